/*
 * Turns a playing case into its host rate, step and printed label through one table indexed by the
 * Step enumerator.
 */
#include "play_case.h"

namespace bench {
namespace {

struct StepRow {
  float hostRate;
  double step;
  const char* label;
};

// Rows must stay in the order of Step's enumerators, since the enumerator's value is the index.
constexpr StepRow kSteps[] = {
    {48000.0f, 1.0, "1.0"},      {44100.0f, 48000.0 / 44100.0, "48000/44100"},
    {96000.0f, 0.5, "0.5"},      {24000.0f, 2.0, "2.0"},
    {48000.0f, -1.0, "reverse"},
};

const StepRow& rowOf(Step step) { return kSteps[static_cast<int>(step)]; }

}  // namespace

float hostRateOf(Step step) { return rowOf(step).hostRate; }
double stepOf(Step step) { return rowOf(step).step; }
const char* stepLabel(Step step) { return rowOf(step).label; }

// Each instance gets the middle of its share of 0.1 to 0.9: of four, the first starts at 0.2 and
// the last at 0.8.
double startFractionOf(int32_t instance, int32_t instances) {
  return 0.1 + 0.8 * (static_cast<double>(instance) + 0.5) / instances;
}

std::string caseLabel(const PlayCase& c) {
  std::string label = std::to_string(c.instances) + (c.instances == 1 ? " instance" : " instances");
  label += ", block " + std::to_string(c.block) + ", ";
  label += c.repeat ? "Repeat On, seam every " + std::to_string(kRepeatFrames) : stepLabel(c.step);
  if (c.kind != FileKind::kStereo16) label += std::string(", ") + formatOf(c.kind).label;
  return label;
}

}  // namespace bench
