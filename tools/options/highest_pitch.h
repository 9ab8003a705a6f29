// The highest pitch at which a render plays its file, which decides whether it aliases.
#pragma once

#include <optional>

#include "render_options.h"

// In octaves from the recorded pitch: 0 without --pitch; otherwise the highest value of the
// timeline that the module takes, the recorded pitch where the pin rests before the first
// point, and just under 10 V where a ramp climbs past it. Empty where the module takes none,
// and so steps one file frame per output sample throughout.
std::optional<double> highestPitchOctaves(const RenderOptions& options);
