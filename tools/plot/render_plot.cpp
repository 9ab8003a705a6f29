#include "render_plot.h"

#include "play_model.h"

namespace {

// A jump of File Pos by more than 1 % of the file in one sample is taken for a seam, a
// rewind or a move: at the highest pitch, 32 times the recorded speed, play moves that
// far in one sample only through files shorter than 3200 frames.
constexpr float kJumpThreshold = 0.01f;
// Beyond this many, marks of jumps would hide the waveform.
constexpr size_t kMostJumpMarks = 400;

PlotPanel inputPanel(const std::string& inputName, const StereoOutline& input,
                     const PlayableFile& file, const RenderStart& start) {
  PlotPanel panel;
  panel.title = "input " + inputName + ": " + std::to_string(file.frames) + " frames at " +
                std::to_string(file.sampleRate) + " Hz";
  panel.left = input.left;
  panel.right = input.right;
  panel.mono = input.mono;
  panel.samples = static_cast<double>(input.frames);
  panel.sampleRate = file.sampleRate;
  // The range as the module clamps it on the first sample. Start Adj above End Adj plays
  // nothing without Repeat, and with it holds the frame at Start Adj.
  const playback::PlayRange range = playback::playRange(file.frames, start.startAdj, start.endAdj);
  panel.bandFrom = range.start;
  panel.bandTo = range.end;
  panel.hasBand = panel.bandFrom <= panel.bandTo;
  panel.bandLabel = "play range (Start Adj to End Adj)";
  if (!panel.hasBand) {
    panel.markers.push_back({panel.bandFrom, start.repeat
                                                 ? "Start Adj above End Adj: holds this frame"
                                                 : "Start Adj above End Adj: plays nothing"});
  }
  if (file.hasLoop) {
    panel.markers.push_back({static_cast<double>(file.loopStart), "loop start"});
    panel.markers.push_back({static_cast<double>(file.loopEnd), "loop end"});
  }
  return panel;
}

}  // namespace

RenderPlot::RenderPlot(int64_t totalSamples, int outputRate,
                       const std::map<std::string, InputTimeline>& inputs)
    : total_(totalSamples),
      outputRate_(outputRate),
      left_(totalSamples, plotColumns()),
      right_(totalSamples, plotColumns()),
      filePos_(totalSamples, plotColumns()),
      jumps_(kJumpThreshold, kMostJumpMarks),
      controls_(inputs, outputRate, totalSamples, plotColumns()) {}

bool RenderPlot::take(const RenderedBlock& block) {
  const auto length = static_cast<size_t>(block.length);
  left_.add(block.left, length);
  right_.add(block.right, length);
  filePos_.add(block.filePos, length);
  jumps_.add(block.filePos, length);
  controls_.add(block.first, block.length);
  return true;
}

std::vector<PlotPanel> RenderPlot::panels(const std::string& inputName, const StereoOutline& input,
                                          const PlayableFile& file,
                                          const RenderStart& start) const {
  PlotPanel output;
  output.title = "output at " + std::to_string(outputRate_) +
                 " Hz; the green line is File Pos, red lines mark where play jumped";
  output.left = left_.ranges();
  output.right = right_.ranges();
  output.samples = static_cast<double>(total_);
  output.sampleRate = outputRate_;
  output.trace = filePos_.ranges();
  output.traceLabel = "File Pos";
  output.controls = controls_.lanes();
  if (jumps_.found().size() <= kMostJumpMarks) {
    for (int64_t at : jumps_.found()) output.markers.push_back({static_cast<double>(at), ""});
  }
  return {inputPanel(inputName, input, file, start), output};
}

bool drawRenderPlot(const std::string& path, const std::string& inputName,
                    const std::string& inputPath, const PlayableFile& file,
                    const RenderStart& start, const RenderPlot& output, std::string& error) {
  StereoOutline input;
  return readStereoOutline(inputPath, plotColumns(), input, error) &&
         drawWaveformPlot(path, output.panels(inputName, input, file, start), error);
}
