/*
 * Walks the Pitch timeline once, raising a running maximum from the resting pitch, the points the
 * module takes and ramps that climb out of its range, and returns that maximum less 5 V as
 * octaves.
 */
#include "highest_pitch.h"

#include <algorithm>
#include <cmath>

#include "pitch_range.h"

namespace {

constexpr double kRecordedPitchVolts = 5.0;

void raise(std::optional<double>& highest, double volts) {
  highest = std::max(highest.value_or(volts), volts);
}

}  // namespace

std::optional<double> highestPitchOctaves(const RenderOptions& options) {
  const auto pitch = options.inputs.find("Pitch");
  if (pitch == options.inputs.end()) return 0.0;
  const auto& points = pitch->second.points();
  std::optional<double> highest;
  // A first point that rounds to sample 0 hides the resting pitch: at 44100 Hz, 0.00001 s gives
  // 0.441, so 0.
  if (points.empty() || std::llround(points.front().time * options.sampleRate) > 0) {
    raise(highest, kRecordedPitchVolts);
  }
  double held = kRecordedPitchVolts;
  for (const TimelinePoint& point : points) {
    if (pitchTaken(point.volts)) {
      raise(highest, point.volts);
    } else if (point.kind == TimelinePoint::Ramp && pitchAboveTaken(point.volts) &&
               !pitchAboveTaken(held)) {
      raise(highest, kTopPitchVolts);
    }
    // A pulse returns to the value before it.
    if (point.kind != TimelinePoint::Pulse) held = point.volts;
  }
  if (!highest) return std::nullopt;
  return *highest - kRecordedPitchVolts;
}
