/*
 * Renders one input through the module library and puts the results in place. Run first checks
 * names, input and library and settles the sample count, then opens the outputs as sinks that the
 * render feeds, and at last finishes the writers, draws the plot and renames the files. The order
 * is fixed: the writers are given the count when they are opened, and the plot needs the whole
 * output. Plain files are written under temporary names held in pending_, so none gets its final
 * name before everything has succeeded.
 */
#include "render_tool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "audio_writer.h"
#include "csv_writer.h"
#include "descriptor_stream.h"
#include "ignored_values.h"
#include "info_tool.h"
#include "library_check.h"
#include "module_render.h"
#include "output_files.h"
#include "pending_file.h"
#include "play_duration.h"
#include "playable_check.h"
#include "progress_bar.h"
#include "render_plot.h"
#include "standard_input.h"
#include "terminal.h"
#include "tool_version.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;
constexpr char kStandardStream[] = "-";

// One sample other than zero in either channel settles the answer for the rest of the render. The
// comparison is exact, so even the faintest noise counts as sound, while negative zero counts as
// silence. Before any block has come the answer is silent, and take never stops the render.
class SilenceCheck : public RenderSink {
 public:
  bool take(const RenderedBlock& block) override {
    auto silent = [&](const float* channel) {
      return std::all_of(channel, channel + block.length, [](float v) { return v == 0.0f; });
    };
    silent_ = silent_ && silent(block.left) && silent(block.right);
    return true;
  }
  bool silent() const { return silent_; }

 private:
  bool silent_ = true;
};

// A CSV written as the render runs, into its file's temporary name.
struct CsvOutput {
  // Declared before rows, which writes into it, so that rows is destroyed first. It stays closed
  // when the CSV goes to standard output.
  DescriptorStream file;
  std::unique_ptr<PositionCsv> rows;
};

class Run {
 public:
  Run(const RenderOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
      bool terminal, int outDescriptor)
      : options_(options),
        in_(in),
        out_(out),
        err_(err),
        terminal_(terminal),
        outDescriptor_(outDescriptor) {}

  // A step that returns false has told its reason and keeps the later steps from running; the exit
  // code is then 1.
  int operator()() { return prepare() && render() && complete() ? 0 : kFailed; }

 private:
  // Says what went wrong; false, so that a step can end with it.
  bool fail(const std::string& message) {
    err_ << "quorrel-render: error: " << message << '\n';
    return false;
  }
  void note(const std::string& message) { err_ << "quorrel-render: note: " << message << '\n'; }
  void warn(const std::string& message) { err_ << "quorrel-render: warning: " << message << '\n'; }

  bool fromStandardInput() const { return options_.input == kStandardStream; }
  std::string inputName() const { return fromStandardInput() ? "standard input" : options_.input; }

  std::vector<NamedOutput> namedOutputs() const {
    std::vector<NamedOutput> outputs = {{"-o", options_.output, true}};
    // An output not asked for has an empty name and is left out of the check.
    if (!options_.csv.empty()) outputs.push_back({"--csv", options_.csv, false});
    if (!options_.plot.empty()) outputs.push_back({"--plot", options_.plot, true});
    return outputs;
  }

  // What the render reads or runs, which no output may replace.
  std::vector<UsedFile> usedFiles() const {
    std::vector<UsedFile> used = {
        {library_, "the module library, which the render loads"},
        {runningProgram(), "the program of quorrel-render itself"},
    };
    // Standard input has no name of its own to compare, so only a named input is listed.
    if (!fromStandardInput()) {
      used.insert(used.begin(),
                  {options_.input, "the input file, which the render would overwrite"});
    }
    return used;
  }

  bool prepare() {
    std::string error;
    // Made absolute so that the name no longer depends on the working directory.
    library_ =
        options_.module.empty() ? moduleLibraryPath("") : fs::absolute(options_.module).string();
    // Runs before anything is read or created, so naming the input as the output stops here with
    // the input untouched.
    const std::string problem = outputProblem(usedFiles(), namedOutputs(), outDescriptor_);
    if (!problem.empty()) return fail(problem);
    // Reading from a terminal would leave the tool waiting for typed text.
    if (fromStandardInput() && platform::standardInputIsTerminal()) {
      return fail(inputName() + ": is the terminal, which holds no file: give one with < " +
                  "FILE.wav or a pipe");
    }
    // Saved before the check below, which takes a file name as the module does.
    if (fromStandardInput() && !savedInput_.save(in_, error)) {
      return fail(inputName() + ": " + error);
    }
    if (savedInput_.cut()) {
      warn(
          "standard input goes on past 2 GiB, where the module stops reading a file; the "
          "render takes the first 2 GiB");
    }
    // From here on both kinds of input are a file with a name. Messages still use inputName(), so
    // that the user reads "standard input" and not a temporary name.
    inputPath_ = fromStandardInput() ? savedInput_.path() : options_.input;
    file_ = checkPlayable(inputPath_);
    if (!file_.ok) return fail(inputName() + ": " + file_.problem);
    for (const std::string& warning : file_.warnings) warn(inputName() + ": " + warning);
    for (const std::string& warning : ignoredSettingWarnings(options_.lists, file_)) {
      warn(inputName() + ": " + warning);
    }
    if (!checkLibrary()) return false;
    // Comes last because the default length is computed from file_, which must have passed its
    // check.
    decideLength();
    return true;
  }

  bool checkLibrary() {
    // Only the default library's message suggests building it; a library named by the user is
    // reported under the name as typed.
    if (options_.module.empty()) {
      const std::string problem = libraryProblem(library_);
      if (!problem.empty()) {
        return fail("the module library " + library_ + " " + problem +
                    "; build it, or name another with --module");
      }
    } else {
      const std::string problem = libraryProblem(options_.module);
      if (!problem.empty()) return fail("--module " + options_.module + ": " + problem);
    }
    return true;
  }

  void decideLength() {
    if (options_.duration) {
      // Rounded to the nearest sample: 0.5 s at 44100 Hz gives 22050, and 0.00001 s gives 0. The
      // longest allowed render, 86400 s at 768000 Hz, is about 66 billion samples, too many for 32
      // bits. A given duration skips both notes below.
      count_ = std::llround(*options_.duration * options_.sampleRate);
      return;
    }
    const PlayDuration duration = defaultDuration(options_, file_);
    count_ = duration.samples;
    if (duration.capped) {
      note("play would last longer than " + std::to_string(std::lround(kLongestDefaultSeconds)) +
           " s; the render stops there (give --duration to render longer)");
    }
    // The suggested pulse holds Rewind at 10 V for the first millisecond, which is 44 samples at
    // 44100 Hz.
    if (reverseStartsAtTheFirstFrame(options_)) {
      note(
          "reverse play starts at the file's first frame and stops at once; to start from the "
          "end, add --rewind 0+0.001:10");
    }
  }

  // Fills sinks with plain pointers to writers that the members own, so they stay valid through
  // the render and in complete.
  bool openOutputs(std::vector<RenderSink*>& sinks) {
    std::string error;
    // Standard output, a device or a pipe is written directly, since renaming a finished file over
    // a device or a pipe would replace it. Any other output goes to a temporary file first.
    if (options_.output == kStandardStream) {
      wave_ = WaveWriter::toStream(out_, count_, options_.sampleRate, options_.format, error);
    } else if (isStreamPath(options_.output)) {
      if (device_.open(options_.output, error)) {
        wave_ = WaveWriter::toStream(device_, count_, options_.sampleRate, options_.format, error);
      }
    } else if (const PendingFile* file = pendingFor(options_.output, error)) {
      wave_ = WaveWriter::toFile(file->temporaryPath(), count_, options_.sampleRate,
                                 options_.format, error);
    }
    // Each of the three ways leaves wave_ null and its reason in error when it fails, so one test
    // covers them all.
    if (wave_ == nullptr) return fail(waveFailure(error));
    sinks.push_back(wave_.get());
    if (options_.csv == kStandardStream) {
      csv_.rows = std::make_unique<PositionCsv>(out_, options_.sampleRate, options_.csvEvery);
      sinks.push_back(csv_.rows.get());
    } else if (!options_.csv.empty()) {
      const PendingFile* file = pendingFor(options_.csv, error);
      if (file == nullptr) return fail(options_.csv + ": " + error);
      if (!csv_.file.open(file->temporaryPath(), error)) return fail(options_.csv + ": " + error);
      csv_.rows = std::make_unique<PositionCsv>(csv_.file, options_.sampleRate, options_.csvEvery);
      sinks.push_back(csv_.rows.get());
    }
    if (!options_.plot.empty()) {
      // The temporary file is made now although the picture is drawn in complete, so a folder that
      // cannot be written to stops the tool before the render and not after it.
      plotFile_ = pendingFor(options_.plot, error);
      if (plotFile_ == nullptr) return fail(options_.plot + ": " + error);
      plot_ = std::make_unique<RenderPlot>(count_, options_.sampleRate);
      sinks.push_back(plot_.get());
    }
    sinks.push_back(&silence_);
    return true;
  }

  // Null, with the reason, when the temporary file cannot be made.
  PendingFile* pendingFor(const std::string& path, std::string& error) {
    // Held by pointer so that a PendingFile keeps its address when the vector grows; plotFile_ and
    // the callers rely on that.
    pending_.push_back(std::make_unique<PendingFile>(path));
    return pending_.back()->create(error) ? pending_.back().get() : nullptr;
  }

  bool render() {
    std::vector<RenderSink*> sinks;
    if (!openOutputs(sinks)) return false;
    // Drawn on the error stream, so it cannot mix with samples or rows sent to standard output.
    ProgressBar bar(err_, count_, terminal_);
    std::string error;
    const bool rendered = renderThroughModule(
        options_, library_, fs::absolute(inputPath_).string(), count_,
        [&bar](int64_t done, int64_t) { bar.update(done); }, sinks, start_, error);
    // A sink that failed keeps its own reason, told when it is completed.
    if (!rendered && !error.empty()) return fail(error);
    // silent() is true until a sound arrives, so it means nothing after a render that was broken
    // off.
    if (rendered && silence_.silent()) {
      note("the output is silent throughout (is the gate open and the play range not empty?)");
    }
    // A failed sink with an empty error also ends here in true, so that complete can ask the
    // writers for the reason.
    return true;
  }

  // A bare - would tell the user little, so standard output is named together with its option.
  std::string waveFailure(const std::string& error) {
    if (options_.output == kStandardStream) {
      return "-o -: standard output cannot be written: " + error;
    }
    return options_.output + ": " + error;
  }

  // Every output is completed before any is renamed into place.
  bool complete() {
    std::string error;
    // The writer may still have data to put into device_, so it finishes before the device is
    // closed.
    if (!wave_->finish(error)) return fail(waveFailure(error));
    if (device_.isOpen() && !device_.close(error)) return fail(options_.output + ": " + error);
    if (csv_.file.isOpen() && !csv_.file.close(error)) {
      return fail(options_.csv + ": cannot be written: " + error);
    }
    // Rows can still sit in the stream's buffer, so a full disk or a closed pipe may show only at
    // this flush.
    if (options_.csv == kStandardStream && !out_.flush()) {
      return fail("--csv -: standard output cannot be written: " +
                  streamFailure(out_, "a write failed"));
    }
    // Drawn only now because it needs start_ and the samples that plot_ gathered. The name shown
    // is the last part of the path: music/a.wav becomes a.wav.
    if (plot_ != nullptr &&
        !drawRenderPlot(
            plotFile_->temporaryPath(),
            fromStandardInput() ? inputName() : fs::path(inputPath_).filename().string(),
            inputPath_, file_, start_, *plot_, error)) {
      return fail(options_.plot + ": " + error);
    }
    return PendingFile::keepAll(pending_, error) || fail(error);
  }

  const RenderOptions& options_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
  int outDescriptor_;
  // Its destructor removes the saved copy, so for standard input inputPath_ is good only while
  // this Run lives.
  SavedInput savedInput_;
  std::string inputPath_;
  PlayableFile file_;
  std::string library_;
  int64_t count_ = 0;
  std::vector<std::unique_ptr<PendingFile>> pending_;
  // Points into pending_, which owns it; null when no plot was asked for.
  PendingFile* plotFile_ = nullptr;
  DescriptorStream device_;  // an output that is a device or a pipe
  std::unique_ptr<WaveWriter> wave_;
  CsvOutput csv_;
  std::unique_ptr<RenderPlot> plot_;
  SilenceCheck silence_;
  RenderStart start_;
};

}  // namespace

int runRenderTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                  std::ostream& err, bool terminal, int outDescriptor) {
  if (asksForInfo(argc, argv)) return runInfoTool(argc, argv, in, out, err);
  const ParseOutcome parsed = parseRenderOptions(argc, argv, out, err);
  // Nothing to render: either help was shown, with code 0, or the command line was wrong, with
  // code 2.
  if (!parsed.options) return parsed.exitCode;
  return Run(*parsed.options, in, out, err, terminal, outDescriptor)();
}
