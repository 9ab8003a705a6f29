/*
 * Loads the library, creates one host instance, looks up its pins by name, feeds them, and then
 * renders with each block passed to the sinks. A failure before the render leaves its reason in
 * error, while a sink's failure shows only in the answer. The pins are resolved and fed before the
 * first block, since the start values and the callback rest on them.
 */
#include "module_render.h"

#include "host_instance.h"
#include "pin_options.h"

namespace {

const char kFilePin[] = "Wave File in";
const char* const kOutputPins[] = {"Output L", "Output R", "File Pos", "Play Length (ms)"};

// Pins are looked up by the names the module gives them, so a library whose pins are
// not the ones this tool knows is refused rather than fed the wrong values.
int32_t pinNamed(const HostInstance& host, const std::string& name, int32_t direction,
                 std::string& error) {
  const int32_t pin = host.findPin(name, direction);
  // The first missing pin is the one told: once error holds a reason, later lookups leave it
  // alone.
  if (pin < 0 && error.empty()) {
    error = std::string("the module has no ") + (direction == PIN_INPUT ? "input" : "output") +
            " named '" + name + "'";
  }
  return pin;
}

bool feedInputs(HostInstance& host, const RenderOptions& options, const std::string& inputPath,
                std::string& error) {
  const int32_t filePin = pinNamed(host, kFilePin, PIN_INPUT, error);
  if (filePin >= 0) host.setControl(filePin, inputPath, 0);
  for (const auto& [name, position] : options.lists) {
    const int32_t pin = pinNamed(host, name, PIN_INPUT, error);
    if (pin >= 0) host.setListValue(pin, position, 0);
  }
  for (const auto& [name, timeline] : options.inputs) {
    const int32_t pin = pinNamed(host, name, PIN_INPUT, error);
    if (pin < 0) continue;
    host.setInputTimeline(pin, timeline);
  }
  // Answers for the file pin, lists and timelines together, which holds only if error was empty on
  // entry.
  return error.empty();
}

// The pin's value at sample 0, or 0 when the module has no such input, which is no error here.
float firstValue(const HostInstance& host, const std::string& name) {
  const int32_t pin = host.findPin(name, PIN_INPUT);
  return pin < 0 ? 0.0f : host.pins()[pin].signal.at(0);
}

}  // namespace

bool renderThroughModule(const RenderOptions& options, const std::string& libraryPath,
                         const std::string& inputPath, int64_t sampleCount,
                         const RenderProgress& progress, const std::vector<RenderSink*>& sinks,
                         RenderStart& start, std::string& error) {
  auto library = ModuleLibrary::load(libraryPath, error);
  if (library == nullptr) return false;
  HostSettings settings;
  settings.sampleRate = static_cast<float>(options.sampleRate);
  settings.blockSize = options.blockSize;
  auto host = HostInstance::create(library, settings, error);
  if (host == nullptr) return false;

  // In the order of kOutputPins, which the block below relies on.
  int32_t outputs[4];
  for (int i = 0; i < 4; ++i) outputs[i] = pinNamed(*host, kOutputPins[i], PIN_OUTPUT, error);
  if (!error.empty() || !feedInputs(*host, options, inputPath, error)) {
    error = libraryPath + ": " + error;
    return false;
  }
  start.startAdj = firstValue(*host, "Start Adj");
  start.endAdj = firstValue(*host, "End Adj");
  start.repeat = listOn(options.lists, "Repeat");

  bool taken = true;
  host->render(sampleCount, progress, [&](const HostInstance& instance, int32_t length) {
    // The clock already stands past the block, so its first sample is length back: a clock of 512
    // and a length of 256 give 256.
    const RenderedBlock block{instance.sampleClock() - length,  length,
                              instance.blockOutput(outputs[0]), instance.blockOutput(outputs[1]),
                              instance.blockOutput(outputs[2]), instance.blockOutput(outputs[3])};
    // Once a sink refuses a block, the sinks after it are not handed that block, and the callback
    // answers false.
    for (RenderSink* sink : sinks) taken = taken && sink->take(block);
    return taken;
  });
  return taken;
}
