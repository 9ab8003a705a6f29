/*
 * Turns a finished check into a line of text or a JSON object, without reading the file again.
 * Both forms test ok first, since a refused file may have no format or length to show.
 */
#include "file_info.h"

#include <cstdio>

#include "system_names.h"

namespace {

// Divides by the sample rate, which may still be 0 in a refused file.
std::string seconds(const PlayableFile& file) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(file.frames) / file.sampleRate);
  return text;
}

std::string loop(const PlayableFile& file) {
  if (!file.hasLoop) return "no loop";
  return "loop " + std::to_string(file.loopStart) + " to " + std::to_string(file.loopEnd);
}

// Any count but 1 reads as stereo, even the 0 of a file without a known format.
std::string channels(int32_t count) { return count == 1 ? "mono" : "stereo"; }

}  // namespace

std::string infoLine(const std::string& path, const PlayableFile& file) {
  if (!file.ok) return path + ": refused: " + file.problem;
  std::string line = path + ": plays: " + channels(file.channels) + ", " +
                     std::to_string(file.bits) + "-bit, " + std::to_string(file.sampleRate) +
                     " Hz, " + std::to_string(file.frames) + " frames (" + seconds(file) + "), " +
                     loop(file);
  for (const std::string& warning : file.warnings) line += "; warning: " + warning;
  return line;
}

nlohmann::ordered_json infoJson(const std::string& path, const PlayableFile& file) {
  // The JSON library throws when it dumps a string that is not UTF-8, so the path is converted
  // first.
  nlohmann::ordered_json info = {{"file", platform::utf8Of(path)}, {"plays", file.ok}};
  if (!file.ok) {
    // Carries the sentence for the user, not the Reason code.
    info["reason"] = file.problem;
    info["warnings"] = file.warnings;
    return info;
  }
  info["channels"] = file.channels;
  info["bits"] = file.bits;
  info["sample_rate"] = file.sampleRate;
  info["frames"] = file.frames;
  info["seconds"] = static_cast<double>(file.frames) / file.sampleRate;
  info["claimed_frames"] = file.claimedFrames;
  // The key is there for every file that plays, null without a loop.
  info["loop"] = file.hasLoop
                     ? nlohmann::ordered_json{{"start", file.loopStart}, {"end", file.loopEnd}}
                     : nlohmann::ordered_json(nullptr);
  info["warnings"] = file.warnings;
  return info;
}
