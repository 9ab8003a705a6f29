// Drives one instance of the module through the host stand-in: the settings and
// timelines of a render fed to its pins, its four outputs collected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_instance.h"
#include "render_options.h"

struct RenderedSignals {
  std::vector<float> left;
  std::vector<float> right;
  std::vector<float> filePos;     // 0 to 1 over the file
  std::vector<float> playLength;  // milliseconds / 10
  float startAdj = 0.0f;          // the range inputs on the first sample, in signal units
  float endAdj = 1.0f;
};

// False, with the reason in error (naming the library), when the library or its pins are
// not what the tool needs. inputPath is handed to the module as the file pin's text.
bool renderThroughModule(const RenderOptions& options, const std::string& libraryPath,
                         const std::string& inputPath, int64_t sampleCount,
                         const RenderProgress& progress, RenderedSignals& rendered,
                         std::string& error);
