// Drives one instance of the module through the host stand-in: the settings and
// timelines of a render fed to its pins, its four outputs handed to sinks block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_instance.h"
#include "render_options.h"
#include "render_sink.h"

// False, with the reason in error (naming the library), when the library or its pins are
// not what the tool needs, or when a sink failed (its own reason is the sink's to tell).
// inputPath is handed to the module as the file pin's text.
bool renderThroughModule(const RenderOptions& options, const std::string& libraryPath,
                         const std::string& inputPath, int64_t sampleCount,
                         const RenderProgress& progress, const std::vector<RenderSink*>& sinks,
                         RenderStart& start, std::string& error);
