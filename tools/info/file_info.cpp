/*
 * Turns one examined PlayableFile into a report, as text or as JSON. Both forms branch on file.ok
 * first: a refused file gives its reason and, if there is one, a conversion hint, while a file
 * that plays goes on to length, loop, levels and warnings. They share the helpers for seconds,
 * host samples, channel names and warnings, so their figures come from the same sums. Figures at
 * the host's rate appear only when settings.hostRate is set. The file is only read, and nothing is
 * kept between calls.
 */
#include "file_info.h"

#include <cmath>
#include <cstdio>

#include "aliasing_warning.h"
#include "decibels.h"
#include "play_model.h"
#include "playable_check.h"
#include "printable_text.h"
#include "system_names.h"

namespace {

using Json = nlohmann::ordered_json;

// The name as the system's narrow output carries it, with what cannot be printed escaped.
std::string shownName(const std::string& utf8Name) {
  return platform::shownText(printableText(utf8Name));
}

// The format must take exactly one double. snprintf cuts a longer result to 47 characters and the
// terminator, so the buffer cannot overflow.
std::string fixed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Taking frames as a double keeps the division from dropping the fraction: 66150 frames at 44100
// Hz give 1.5 s.
double fileSeconds(const PlayableFile& file, double frames) { return frames / file.sampleRate; }

// Samples from the first frame to the last at the host's rate, by the module's own play.
int64_t hostSamples(const PlayableFile& file, int32_t hostRate) {
  return playback::wholeFilePass(loadedFile(file), static_cast<float>(hostRate));
}

// decibels gives no value for a level that has none, which the text words as "-inf"; the JSON
// writes null there.
std::string dbText(double level) {
  const auto db = decibels(level);
  return db ? fixed("%.1f dBFS", *db) : "-inf dBFS";
}

// Only one and two channels are told apart: in a file that is not mono, every channel after the
// first is called "right".
std::string channelName(const PlayableFile& file, size_t channel) {
  if (file.channels == 1) return "mono";
  return channel == 0 ? "left" : "right";
}

std::string loopSummary(const PlayableFile& file) {
  if (!file.hasLoop) return "no loop";
  return "loop " + std::to_string(file.loopStart) + " to " + std::to_string(file.loopEnd);
}

std::string playCountText(uint32_t count) {
  return count == 0 ? "endless" : "to play " + timesText(count);
}

// A loop whose start is not before its end has no length, and no end that play reaches.
bool loopSpans(const PlayableFile& file) { return file.loopStart < file.loopEnd; }

// The length is worked out only when loopSpans holds, so it is above zero: frames 1000 to 45100 at
// 44100 Hz give "1.000 s".
std::string loopLine(const PlayableFile& file) {
  std::string line =
      "  loop: frames " + std::to_string(file.loopStart) + " to " + std::to_string(file.loopEnd) +
      ", " +
      (loopSpans(file) ? fixed("%.3f s", fileSeconds(file, file.loopEnd - file.loopStart))
                       : std::string("its start not before its end")) +
      ", " + loopTypeName(file.loopType) + ", " + playCountText(file.loopPlayCount);
  // Type 0 with play count 0 is the one pair that draws no remark; either value differing adds it.
  if (file.loopType != 0 || file.loopPlayCount != 0) {
    line += " (the module ignores this: it loops forward for as long as Repeat is On)";
  }
  if (loopSpans(file)) {
    line += "; frame " + std::to_string(file.loopEnd) +
            " (the end) never sounds: play wraps on reaching it";
  }
  // A negative seamJump means there is no step to tell, so zero still gets its text.
  if (file.seamJump >= 0.0) line += "; the step at the seam is " + dbText(file.seamJump);
  return line;
}

std::string levelsLine(const PlayableFile& file, size_t channel) {
  const ChannelLevels& l = file.levels[channel];
  return "  " + channelName(file, channel) + ": peak " + dbText(l.peak) + fixed(" (%.4f)", l.peak) +
         ", RMS " + dbText(l.rms) + ", DC offset " + fixed("%+.5f", l.dcOffset) + ", " +
         std::to_string(l.clipped) + " clipped samples";
}

std::string playsLine(const PlayableFile& file, const InfoSettings& settings) {
  std::string line = std::string(file.channels == 1 ? "mono" : "stereo") + ", " +
                     std::to_string(file.bits) + "-bit, " + std::to_string(file.sampleRate) +
                     " Hz, " + std::to_string(file.frames) + " frames (" +
                     fixed("%.3f s", fileSeconds(file, file.frames)) + "), " + loopSummary(file);
  // The seconds come from the samples counted at the host's rate, not from the file's own length:
  // 96000 samples at 48000 Hz read "2.000 s".
  if (settings.hostRate) {
    const int64_t samples = hostSamples(file, *settings.hostRate);
    line += "; at " + std::to_string(*settings.hostRate) + " Hz it plays for " +
            fixed("%.3f s", static_cast<double>(samples) / *settings.hostRate) + " (" +
            std::to_string(samples) + " samples)";
  }
  return line;
}

Json levelsJson(const PlayableFile& file) {
  Json list = Json::array();
  for (size_t c = 0; c < file.levels.size(); ++c) {
    const ChannelLevels& l = file.levels[c];
    const auto peakDb = decibels(l.peak);
    const auto rmsDb = decibels(l.rms);
    list.push_back({{"channel", channelName(file, c)},
                    {"peak", l.peak},
                    {"peak_db", peakDb ? Json(*peakDb) : Json(nullptr)},
                    {"rms", l.rms},
                    {"rms_db", rmsDb ? Json(*rmsDb) : Json(nullptr)},
                    {"dc_offset", l.dcOffset},
                    {"clipped", l.clipped}});
  }
  return list;
}

// A file without a loop gives JSON null, so the "loop" key is still present for scripts. A null
// "seam_step_db" covers both a negative seamJump and a step that has no decibel value.
Json loopJson(const PlayableFile& file) {
  if (!file.hasLoop) return nullptr;
  const auto seam = file.seamJump >= 0.0 ? decibels(file.seamJump) : std::nullopt;
  return {{"start", file.loopStart},
          {"end", file.loopEnd},
          {"seconds", loopSpans(file) ? Json(fileSeconds(file, file.loopEnd - file.loopStart))
                                      : Json(nullptr)},
          {"type", loopTypeName(file.loopType)},
          {"play_count", file.loopPlayCount},
          {"seam_step_db", seam ? Json(*seam) : Json(nullptr)}};
}

// The fields of the fmt body that the file holds whole, by where they end in it.
void addFormat(const PlayableFile& file, Json& info) {
  // Each field is kept only if its last byte lies within formatBytesHeld. With 14 bytes held, the
  // tag, channels, sample rate and block align are written, but bits, which ends at 16, is left
  // out. The table's order is the order of the keys in the output, since ordered_json keeps
  // insertion order.
  if (!file.formatKnown) return;
  const struct {
    const char* name;
    int32_t end;
    int64_t value;
  } fields[] = {{"format_tag", 2, file.formatTag},
                {"channels", 4, file.channels},
                {"bits", 16, file.bits},
                {"sample_rate", 8, file.sampleRate},
                {"block_align", 14, file.blockAlign}};
  for (const auto& field : fields) {
    if (field.end <= file.formatBytesHeld) info[field.name] = field.value;
  }
}

}  // namespace

// The order is fixed: the file's own warnings, then those on its loop, then aliasing. The aliasing
// check leaves octaves at 0, so it judges the file at its recorded pitch.
std::vector<std::string> infoWarnings(const PlayableFile& file, const InfoSettings& settings) {
  std::vector<std::string> warnings = file.warnings;
  warnings.insert(warnings.end(), file.loopWarnings.begin(), file.loopWarnings.end());
  if (!settings.hostRate) return warnings;
  const std::string aliasing = aliasingWarning(file.sampleRate, *settings.hostRate);
  if (!aliasing.empty()) warnings.push_back(aliasing);
  return warnings;
}

std::string infoText(const std::string& utf8Name, const PlayableFile& file,
                     const InfoSettings& settings) {
  const std::string name = shownName(utf8Name);
  if (!file.ok) {
    const std::string refusal = name + ": refused: " + file.problem;
    return file.convert.empty() ? refusal : refusal + "\n  convert: " + file.convert;
  }
  std::string text = name + ": plays: " + playsLine(file, settings);
  for (const std::string& warning : infoWarnings(file, settings)) text += "; warning: " + warning;
  if (file.hasLoop) text += "\n" + loopLine(file);
  for (size_t c = 0; c < file.levels.size(); ++c) text += "\n" + levelsLine(file, c);
  return text;
}

Json infoJson(const std::string& utf8Name, const PlayableFile& file, const InfoSettings& settings) {
  Json info = {{"file", jsonText(utf8Name)}, {"plays", file.ok}};
  if (!file.ok) {
    info["reason"] = file.problem;
    info["reason_code"] = reasonCode(file.reason);
    if (!file.convert.empty()) info["convert"] = file.convert;
  }
  // Added before the verdict is looked at, so a refused file also shows as much of its format as
  // it holds.
  addFormat(file, info);
  if (file.ok) {
    info["frames"] = file.frames;
    info["seconds"] = fileSeconds(file, file.frames);
    info["held_frames"] = file.heldFrames;
    info["claimed_frames"] = file.claimedFrames;
    if (settings.hostRate) {
      const int64_t samples = hostSamples(file, *settings.hostRate);
      info["host_rate"] = *settings.hostRate;
      info["host_seconds"] = static_cast<double>(samples) / *settings.hostRate;
    }
    info["loop"] = loopJson(file);
    info["levels"] = levelsJson(file);
  }
  // A refused file gets only its own warnings; those on the loop and the host's rate concern a
  // file that plays.
  info["warnings"] = file.ok ? infoWarnings(file, settings) : file.warnings;
  return info;
}
