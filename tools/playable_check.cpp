#include "playable_check.h"

#include <filesystem>

#include "wave_file.h"

namespace {

// The reader's result code told in words.
std::string waveProblem(int32_t code) {
  // Indexed by the reader's result codes, WAVE_OK first.
  static const char* const reasons[] = {
      "",
      "cannot be opened",
      "is not a WAVE file",
      "is in a format the module does not play (it plays 16-bit and 24-bit PCM, mono or stereo)",
      "has no format or no data chunk",
      "could not be read",
  };
  if (code >= WAVE_OK && code <= WAVE_ERR_READ) return reasons[code];
  return "was refused by the WAVE reader (code " + std::to_string(code) + ")";
}

}  // namespace

PlayableFile checkPlayable(const std::string& path) {
  PlayableFile file;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    file.problem = "does not exist";
    return file;
  }
  if (std::filesystem::is_directory(path, error)) {
    file.problem = "is a folder, not a file";
    return file;
  }
  WaveFile wave;
  const int32_t code = wave.open(path.c_str());
  if (code != WAVE_OK) {
    file.problem = waveProblem(code);
    return file;
  }
  file.frames = wave.countFrames();
  // The module plays from the first frame to the last; one frame leaves no span to play.
  if (file.frames < 2) {
    file.problem = "holds " + std::to_string(file.frames) + " frames, too few to play";
    return file;
  }
  file.ok = true;
  file.sampleRate = wave.sampleRate();
  file.loopStart = wave.loopStart();
  file.loopEnd = wave.loopEnd();
  return file;
}
