/*
 * Runs a path through a chain of tests and fills a PlayableFile on the way: first the path itself,
 * then the WAVE reader's verdict, then the frame count and the loop. The first test that fails
 * sets `problem` and returns with `ok` still false, while oddities that still play only add to
 * `warnings`. The frames must be counted before the loop is judged, because its end is compared
 * with the last frame.
 */
#include "playable_check.h"

#include <filesystem>

#include "byte_order.h"
#include "system_names.h"
#include "wave_file.h"
#include "wave_result_text.h"

namespace {

// The module asks the host for the file's full path into a field of 300 bytes, the
// terminator included; a longer path reaches it cut short and names no file.
constexpr size_t kLongestPath = 299;

void takeFormat(const WaveFile& wave, PlayableFile& file) {
  file.channels = loadLe16(wave.format + FMT_CHANNELS);
  file.bits = loadLe16(wave.format + FMT_BITS_PER_SAMPLE);
  file.sampleRate = wave.sampleRate();
}

// A loop end of 0 or less counts as no loop. Neither warning refuses the file, and one loop can
// earn both.
void takeLoop(WaveFile& wave, PlayableFile& file) {
  file.loopStart = wave.loopStart();
  file.loopEnd = wave.loopEnd();
  file.hasLoop = file.loopEnd > 0;
  if (!file.hasLoop) return;
  // Frames count from 0: with 100 frames the last is 99, so a loop end of 100 already warns.
  const int32_t last = file.frames - 1;
  if (file.loopEnd > last) {
    file.warnings.push_back("the loop ends at frame " + std::to_string(file.loopEnd) +
                            ", past the last frame (" + std::to_string(last) +
                            "): a repeat over it plays silence there");
  }
  if (file.loopStart >= file.loopEnd) {
    file.warnings.push_back("the loop starts at frame " + std::to_string(file.loopStart) +
                            ", not before its end: Use File Loop holds one frame");
  }
}

void takeFrames(WaveFile& wave, PlayableFile& file) {
  file.frames = wave.countFrames();
  const int32_t blockAlign = loadLe16(wave.format + FMT_BLOCK_ALIGN);
  const auto stated = static_cast<int32_t>(wave.stop().dataStatedSize);
  // A negative stated size counts as 0, so the claim falls back to the frames held. With blocks of
  // 4 bytes, 4000 stated bytes claim 1000 frames; if the file holds 600, the warning follows.
  file.claimedFrames = std::max(file.frames, stated >= 0 ? stated / blockAlign : 0);
  if (file.claimedFrames > file.frames) {
    file.warnings.push_back("the data chunk claims " + std::to_string(file.claimedFrames) +
                            " frames but the file holds " + std::to_string(file.frames) +
                            " (cut short?); the module plays the frames it holds");
  }
}

}  // namespace

PlayableFile checkPlayable(const std::string& path) {
  PlayableFile file;
  std::error_code error;
  const std::filesystem::path named = platform::pathOf(path);
  if (!std::filesystem::exists(named, error)) {
    file.problem = "does not exist";
    return file;
  }
  if (std::filesystem::is_directory(named, error)) {
    file.problem = "is a folder, not a file";
    return file;
  }
  const std::string full = platform::systemNameOf(std::filesystem::absolute(named, error));
  // Tested before opening, since our reader is not bound by the module's field: 299 passes, 300 is
  // refused.
  if (full.size() > kLongestPath) {
    file.problem = "has a full path of " + std::to_string(full.size()) +
                   " characters; the module takes at most " + std::to_string(kLongestPath) +
                   " and would not find it";
    return file;
  }
  WaveFile wave;
  const int32_t code = wave.open(path.c_str());
  // Comes before the verdict is acted on, so that a refused file still shows its format if a fmt
  // chunk was read.
  if (wave.fmtId == ID_FMT) takeFormat(wave, file);
  if (code != WAVE_OK) {
    file.problem = refusalOf(code, wave).text;
    return file;
  }
  takeFrames(wave, file);
  // The module plays from the first frame to the last; one frame leaves no span to play.
  if (file.frames < 2) {
    file.problem = file.frames == 1 ? "holds only 1 frame; the module needs 2 or more to play"
                                    : "holds no whole frame; the module needs 2 or more to play";
    return file;
  }
  takeLoop(wave, file);
  file.ok = true;
  return file;
}
