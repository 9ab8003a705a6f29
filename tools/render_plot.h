// The picture of one render: the input file with its play range and loop points above,
// the output with its File Pos and the places where play jumped below.
#pragma once

#include <string>
#include <vector>

#include "module_render.h"
#include "playable_check.h"
#include "wave_samples.h"
#include "waveform_plot.h"

// The two panels; they point into input and output, which must outlive them.
std::vector<PlotPanel> renderPlotPanels(const std::string& inputName, const StereoSamples& input,
                                        const PlayableFile& file, const RenderedSignals& output,
                                        int outputRate);

bool drawRenderPlot(const std::string& path, const std::string& inputName,
                    const StereoSamples& input, const PlayableFile& file,
                    const RenderedSignals& output, int outputRate, std::string& error);
