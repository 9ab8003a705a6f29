// What --info tells of one file: the module's verdict, the file's format, length and loop, its
// levels and the warnings, as lines for people and as a JSON object for scripts.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "playable_file.h"

struct InfoSettings {
  std::optional<int32_t> hostRate;  // --rate: the host's sample rate
};

// The file is named in UTF-8 (on POSIX, by its bytes as they stand): the text gives the name
// as the system's output carries it, the JSON in UTF-8.
// The verdict line, then indented lines for the loop and each channel's levels; no newline
// after the last.
std::string infoText(const std::string& utf8Name, const PlayableFile& file,
                     const InfoSettings& settings);
nlohmann::ordered_json infoJson(const std::string& utf8Name, const PlayableFile& file,
                                const InfoSettings& settings);
// The warnings --info adds to the file's own for the settings given.
std::vector<std::string> infoWarnings(const PlayableFile& file, const InfoSettings& settings);
