// What --info tells of one file: the module's verdict, the file's format, length and loop, and
// the warnings, as one line for people and as a JSON object for scripts.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "playable_check.h"

std::string infoLine(const std::string& path, const PlayableFile& file);
nlohmann::ordered_json infoJson(const std::string& path, const PlayableFile& file);
