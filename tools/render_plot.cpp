#include "render_plot.h"

#include <algorithm>

#include "envelope.h"
#include "waveform_plot.h"

namespace {

// A loop seam moves File Pos by far more than one sample's step does at any pitch
// the module plays (16 times the recorded speed moves a 10-second file by 0.0004).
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

bool drawRenderPlot(const std::string& path, const std::string& inputName,
                    const StereoSamples& input, const PlayableFile& file,
                    const RenderedSignals& output, int outputRate, std::string& error) {
  return drawWaveformPlot(
      path, {inputPanel(inputName, input, file, output), outputPanel(output, outputRate)}, error);
}
