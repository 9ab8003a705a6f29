// The picture of one render: the input file with its play range and loop points above,
// the output with its File Pos and the places where play jumped below, under lanes of the
// control inputs it was played with. The output's
// outline is gathered block by block while the render runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "control_lanes.h"
#include "envelope.h"
#include "playable_file.h"
#include "render_sink.h"
#include "wave_outline.h"
#include "waveform_plot.h"

class RenderPlot : public RenderSink {
 public:
  // `inputs`, the timelines the module is fed by pin name, get a lane each above the output.
  RenderPlot(int64_t totalSamples, int outputRate,
             const std::map<std::string, InputTimeline>& inputs = {});

  bool take(const RenderedBlock& block) override;

  // The two panels: the input's, from its outline, and the output's.
  std::vector<PlotPanel> panels(const std::string& inputName, const StereoOutline& input,
                                const PlayableFile& file, const RenderStart& start) const;

 private:
  int64_t total_;
  int outputRate_;
  EnvelopeBuilder left_, right_, filePos_;
  JumpFinder jumps_;
  ControlLanes controls_;
};

// Reads the input's outline from inputPath and draws both panels into path.
bool drawRenderPlot(const std::string& path, const std::string& inputName,
                    const std::string& inputPath, const PlayableFile& file,
                    const RenderStart& start, const RenderPlot& output, std::string& error);
