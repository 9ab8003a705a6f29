// How many samples a render writes: the --duration given, or the default length, with a note
// where the default stops short of what play would do or where reverse play stops at once,
// and a warning where --module names another library than the one beside the tool, whose
// rules the default length may not follow.
#pragma once

#include <cstdint>

#include "playable_file.h"
#include "render_options.h"
#include "tool_messages.h"

int64_t renderLength(const RenderOptions& options, const PlayableFile& file,
                     const ToolMessages& messages);
