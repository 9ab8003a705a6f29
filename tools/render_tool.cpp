#include "render_tool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "audio_writer.h"
#include "csv_writer.h"
#include "info_tool.h"
#include "library_check.h"
#include "module_render.h"
#include "playable_check.h"
#include "progress_bar.h"
#include "render_plot.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;

// The build puts the tool beside the module library it renders with.
std::string libraryBesideTool() {
  std::error_code error;
  const fs::path tool = fs::read_symlink("/proc/self/exe", error);
  return (tool.parent_path() / "quorrel.so").string();
}

int64_t samplesToRender(const RenderOptions& options, const PlayableFile& file) {
  double seconds = static_cast<double>(file.frames) / file.sampleRate;
  for (const auto& [pin, timeline] : options.inputs)
    seconds = std::max(seconds, timeline.endTime());
  return std::llround(options.duration.value_or(seconds) * options.sampleRate);
}

bool silentThroughout(const RenderedSignals& rendered) {
  auto silent = [](const std::vector<float>& channel) {
    return std::all_of(channel.begin(), channel.end(), [](float v) { return v == 0.0f; });
  };
  return silent(rendered.left) && silent(rendered.right);
}

class Run {
 public:
  Run(const RenderOptions& options, std::ostream& err, bool terminal)
      : options_(options), err_(err), terminal_(terminal) {}

  int operator()() { return checkInput() && render() && writeOutputs() ? 0 : kFailed; }

 private:
  // Says what went wrong; false, so that a step can end with it.
  bool fail(const std::string& message) {
    err_ << "quorrel-render: error: " << message << '\n';
    return false;
  }

  bool checkInput() {
    file_ = checkPlayable(options_.input);
    if (!file_.ok) return fail(options_.input + ": " + file_.problem);
    for (const std::string& warning : file_.warnings) {
      err_ << "quorrel-render: warning: " << options_.input << ": " << warning << '\n';
    }
    if (options_.module.empty()) {
      library_ = libraryBesideTool();
      const std::string problem = libraryProblem(library_);
      if (!problem.empty()) {
        return fail("the module library " + library_ + " " + problem +
                    "; build it, or name another with --module");
      }
    } else {
      library_ = fs::absolute(options_.module).string();
      const std::string problem = libraryProblem(options_.module);
      if (!problem.empty()) return fail("--module " + options_.module + ": " + problem);
    }
    return true;
  }

  bool render() {
    const int64_t count = samplesToRender(options_, file_);
    ProgressBar bar(err_, count, terminal_);
    std::string error;
    const std::string path = fs::absolute(options_.input).string();
    if (!renderThroughModule(
            options_, library_, path, count, [&bar](int64_t done, int64_t) { bar.update(done); },
            rendered_, error)) {
      return fail(error);
    }
    if (silentThroughout(rendered_)) {
      err_ << "quorrel-render: note: the output is silent throughout (is the gate open and the "
              "play range not empty?)\n";
    }
    return true;
  }

  bool writeOutputs() {
    std::string error;
    if (!writeStereoWave(options_.output, rendered_.left, rendered_.right, options_.sampleRate,
                         options_.format, error)) {
      return fail(options_.output + ": " + error);
    }
    if (!options_.csv.empty() &&
        !writePositionCsvFile(options_.csv, rendered_.filePos, rendered_.playLength,
                              options_.sampleRate, options_.csvEvery)) {
      return fail(options_.csv + ": cannot be written");
    }
    return options_.plot.empty() || writePlot();
  }

  bool writePlot() {
    StereoSamples input;
    std::string error;
    if (!readStereoSamples(options_.input, input, error) ||
        !drawRenderPlot(options_.plot, fs::path(options_.input).filename().string(), input, file_,
                        rendered_, options_.sampleRate, error)) {
      return fail(options_.plot + ": " + error);
    }
    return true;
  }

  const RenderOptions& options_;
  std::ostream& err_;
  bool terminal_;
  PlayableFile file_;
  std::string library_;
  RenderedSignals rendered_;
};

}  // namespace

int runRenderTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  bool terminal) {
  if (asksForInfo(argc, argv)) return runInfoTool(argc, argv, out, err);
  const ParseOutcome parsed = parseRenderOptions(argc, argv, out, err);
  if (!parsed.options) return parsed.exitCode;
  return Run(*parsed.options, err, terminal)();
}
