#include "render_plot.h"

#include <algorithm>

#include "envelope.h"

namespace {

// A jump of File Pos by more than 1 % of the file in one sample is taken for a seam, a
// rewind or a move: at the highest pitch, 32 times the recorded speed, play moves that
// far in one sample only through files shorter than 3200 frames.
constexpr float kJumpThreshold = 0.01f;
// Beyond this many, marks of jumps would hide the waveform.
constexpr size_t kMostJumpMarks = 400;

PlotPanel inputPanel(const std::string& inputName, const StereoSamples& input,
                     const PlayableFile& file, const RenderedSignals& output) {
  PlotPanel panel;
  panel.title = "input " + inputName + ": " + std::to_string(file.frames) + " frames at " +
                std::to_string(file.sampleRate) + " Hz";
  panel.left = &input.left;
  panel.right = &input.right;
  panel.sampleRate = file.sampleRate;
  // The range as the module clamps it on the first sample.
  const double lastFrame = file.frames - 1;
  panel.hasBand = true;
  panel.bandFrom = std::max(0.0, output.startAdj * lastFrame);
  panel.bandTo = std::min(lastFrame, output.endAdj * lastFrame);
  panel.bandLabel = "play range (Start Adj to End Adj)";
  if (file.loopEnd > 0) {
    panel.markers.push_back({static_cast<double>(file.loopStart), "loop start"});
    panel.markers.push_back({static_cast<double>(file.loopEnd), "loop end"});
  }
  return panel;
}

PlotPanel outputPanel(const RenderedSignals& output, int outputRate) {
  PlotPanel panel;
  panel.title = "output at " + std::to_string(outputRate) +
                " Hz; the green line is File Pos, red lines mark where play jumped";
  panel.left = &output.left;
  panel.right = &output.right;
  panel.sampleRate = outputRate;
  panel.trace = &output.filePos;
  panel.traceLabel = "File Pos (0 to 10 V)";
  const std::vector<size_t> seams = jumps(output.filePos, kJumpThreshold);
  if (seams.size() <= kMostJumpMarks) {
    for (size_t at : seams) panel.markers.push_back({static_cast<double>(at), ""});
  }
  return panel;
}

}  // namespace

std::vector<PlotPanel> renderPlotPanels(const std::string& inputName, const StereoSamples& input,
                                        const PlayableFile& file, const RenderedSignals& output,
                                        int outputRate) {
  return {inputPanel(inputName, input, file, output), outputPanel(output, outputRate)};
}

bool drawRenderPlot(const std::string& path, const std::string& inputName,
                    const StereoSamples& input, const PlayableFile& file,
                    const RenderedSignals& output, int outputRate, std::string& error) {
  return drawWaveformPlot(path, renderPlotPanels(inputName, input, file, output, outputRate),
                          error);
}
