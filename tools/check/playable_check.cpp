/*
 * Decides whether the module plays a file and gathers what its reader saw. A path is first tested
 * for being reachable, then opened with the WAVE reader; the format is taken as soon as a fmt
 * chunk is there, so a refused file can still show it. Frames come next, and must come before the
 * loop, whose ends are compared with the last frame. Levels are measured last, on a file already
 * found to play. Saved standard input takes the same way by its path or, having none, is judged on
 * its first bytes.
 */
#include "playable_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "byte_order.h"
#include "conversion.h"
#include "file_access_memory.h"
#include "file_reason.h"
#include "level_meter.h"
#include "system_names.h"
#include "wave_file.h"
#include "wave_result_text.h"

namespace {

// The module asks the host for the file's full path into a field of 300 bytes, the
// terminator included; a longer path reaches it cut short and names no file.
constexpr size_t kLongestPath = 299;

void takeFormat(const WaveFile& wave, PlayableFile& file) {
  file.formatKnown = true;
  // Only a refused fmt chunk can be the one the file ends in; an accepted one held its fields.
  const WalkStop& stop = wave.stop();
  // What the file holds after the chunk's header: with an 8-byte header, a chunk at offset 12 of a
  // 30-byte file has 10 bytes of its body. It goes negative when the file ends inside the header,
  // which the clamp below turns into 0.
  const int64_t held = stop.fileBytes - stop.offset - CHUNK_HEADER_BYTES;
  const bool cut = stop.reason == WalkEnd::FormatRefused && stop.fileBytes >= 0;
  file.formatBytesHeld = static_cast<int32_t>(std::clamp<int64_t>(
      cut ? std::min<int64_t>(held, stop.statedSize) : FORMAT_BYTES, 0, FORMAT_BYTES));
  file.formatTag = loadLe16(wave.formatChunk() + FMT_FORMAT_TAG);
  file.channels = loadLe16(wave.formatChunk() + FMT_CHANNELS);
  file.bits = loadLe16(wave.formatChunk() + FMT_BITS_PER_SAMPLE);
  file.sampleRate = loadLe32(wave.formatChunk() + FMT_SAMPLE_RATE);
  file.blockAlign = loadLe16(wave.formatChunk() + FMT_BLOCK_ALIGN);
}

// Divides by the channel count, which must not be 0; checkPlayable calls it only for a file the
// reader accepted.
void warnOfFrameLayout(PlayableFile& file) {
  // Two channels of 16 bits pack into 2 * 16 / 8 = 4 bytes. If the file states 8, each slot is 8 /
  // 2 = 4 bytes, of which the first 2 are read.
  const int32_t packed = file.channels * file.bits / 8;
  if (file.blockAlign == packed) return;
  const int32_t slot = file.blockAlign / file.channels;
  file.warnings.push_back(
      "the fmt chunk states " + std::to_string(file.blockAlign) + " bytes a frame, where " +
      std::to_string(file.channels) + " channel" + (file.channels == 1 ? "" : "s") + " of " +
      std::to_string(file.bits) + "-bit samples take " + std::to_string(packed) +
      ": the module reads each sample from the first " + std::to_string(file.bits / 8) +
      " bytes of a " + std::to_string(slot) + "-byte slot, so a file whose samples are packed " +
      std::to_string(packed) + " bytes a frame plays as noise");
}

// Needs file.frames set. Without a loop, loopEnd is still left at the last frame, so callers test
// hasLoop and not the ends.
void takeLoop(const WaveFile& wave, PlayableFile& file) {
  const int32_t last = file.frames - 1;
  const int32_t statedEnd = wave.loopEnd();
  file.loopStart = wave.loopStart();
  // The module takes an end of 0 or below as the last frame, and the start as it stands: a
  // start alone still moves where a repeat over the file's loop begins.
  file.loopEnd = statedEnd > 0 ? statedEnd : last;
  // In a file of 1000 frames, a start of 100 with an end of 0 counts as a loop from 100 to 999,
  // and the stated end earns a warning.
  file.hasLoop = statedEnd > 0 || file.loopStart != 0;
  if (!file.hasLoop) return;
  file.loopType = loadLeI32(wave.samplerChunk() + SMPL_LOOP_TYPE);
  file.loopPlayCount = loadLe32(wave.samplerChunk() + SMPL_LOOP_PLAY_COUNT);
  if (statedEnd <= 0) {
    file.warnings.push_back("the loop states its end as frame " + std::to_string(statedEnd) +
                            ", which the module takes as the last frame (" + std::to_string(last) +
                            ")");
  }
  if (file.loopStart < 0) {
    file.warnings.push_back("the loop starts at frame " + std::to_string(file.loopStart) +
                            ", before the first frame: a repeat over it plays silence there");
  }
  if (file.loopEnd > last) {
    file.warnings.push_back("the loop ends at frame " + std::to_string(file.loopEnd) +
                            ", past the last frame (" + std::to_string(last) +
                            "): a repeat over it plays silence there");
  }
  // Compares with the end as settled above, so a start of 999 with an end of 0 in a file of 1000
  // frames is caught too.
  if (file.loopStart >= file.loopEnd) {
    file.warnings.push_back("the loop starts at frame " + std::to_string(file.loopStart) +
                            ", not before its end: Use File Loop holds one frame");
  }
  // Kept apart from the other warnings, which are told of a file whether or not its loop is used.
  if (file.loopType != 0) {
    file.loopWarnings.push_back("the file's loop is " + loopTypeName(file.loopType) +
                                "; the module plays every loop forward");
  }
  if (file.loopPlayCount != 0) {
    file.loopWarnings.push_back("the file's loop asks to be played " +
                                timesText(file.loopPlayCount) +
                                "; the module repeats it for as long as Repeat is On");
  }
}

std::string framesText(int64_t frames) { return std::to_string(frames) + " frames"; }

// The division is done in double, so parts of a second survive: 22050 frames at 44100 Hz give
// "0.500 s".
std::string secondsText(int64_t frames, const PlayableFile& file) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / file.sampleRate);
  return text;
}

void takeFrames(WaveFile& wave, PlayableFile& file) {
  file.frames = wave.countFrames();
  const WalkStop& stop = wave.stop();
  const uint32_t stated = stop.dataStatedSize;
  // A data chunk that begins past the end of the file holds 0 bytes, not a negative count.
  const int64_t held = std::max<int64_t>(0, stop.fileBytes - wave.dataOffset());
  // Both counts are of whole frames. At 4 bytes a frame, a chunk that states 4000 bytes where 1002
  // are held claims 1000 frames and holds 250; the 2 bytes left over count for none.
  file.claimedFrames = stated / static_cast<uint32_t>(file.blockAlign);
  file.heldFrames = std::min<int64_t>(stated, held) / file.blockAlign;
  // Tested first, because read as a size it would claim 1073741823 frames at 4 bytes each and the
  // file would be reported as cut short.
  if (stated == 0xFFFFFFFFu) {
    file.warnings.push_back(
        "the data chunk states no size (0xFFFFFFFF, as writers that stream leave it); the "
        "module takes the data to run to the end of the file");
  } else if (file.claimedFrames > file.heldFrames) {
    file.warnings.push_back("the data chunk claims " + framesText(file.claimedFrames) +
                            " but the file holds " + std::to_string(file.heldFrames) +
                            " (cut short?); the module plays the frames it holds");
  }
  // Independent of the warnings above: a file can be cut short and still hold more than the module
  // reaches.
  if (file.heldFrames > file.frames) {
    file.warnings.push_back(
        "the module reads no further than 2 GiB into a file: it reaches the first " +
        framesText(file.frames) + " of the " + std::to_string(file.heldFrames) +
        " the file holds, and the last " + std::to_string(file.heldFrames - file.frames) + " (" +
        secondsText(file.heldFrames - file.frames, file) + ", from " +
        secondsText(file.frames, file) + " on) never play");
  }
}

// Returns false every time, so that a check can record its refusal and fail in one statement. ok
// is not touched: it is false until checkPlayable sets it.
bool refuse(PlayableFile& file, Reason reason, const std::string& problem) {
  file.reason = reason;
  file.problem = problem;
  return false;
}

// What the module's reader cannot see: whether the name leads to a file it may open at all.
bool reachable(const std::string& path, PlayableFile& file) {
  const std::filesystem::path named = platform::pathOf(path);
  const PathProblem problem = pathProblem(named);
  if (problem.reason) return refuse(file, *problem.reason, problem.text);
  std::error_code error;
  // The limits apply to the full path, so a short relative name in a deep folder can still be
  // refused.
  const std::string full = platform::systemNameOf(std::filesystem::absolute(named, error));
  const std::string length = "has a full path of " + std::to_string(full.size()) + " characters; ";
  // 299 characters and the terminator fill the field exactly; 300 would need 301 bytes.
  if (full.size() > kLongestPath) {
    return refuse(file, Reason::PathTooLong,
                  length + "the module takes at most " + std::to_string(kLongestPath) +
                      " and would not find it");
  }
  // Matters only where the system's limit is the shorter one: were it 259, a path of 280
  // characters would pass the test above and be refused here.
  if (full.size() > platform::longestOpenName()) {
    return refuse(file, Reason::PathTooLong,
                  length + "the system opens a file by a name of at most " +
                      std::to_string(platform::longestOpenName()) +
                      " (without long-path support), so the module would not find it");
  }
  return true;
}

}  // namespace

playback::LoadedFile loadedFile(const PlayableFile& file) {
  return {file.frames, static_cast<int32_t>(file.sampleRate), file.loopStart, file.loopEnd};
}

// The type comes straight from the file, so its range is tested before it indexes the table: 1
// gives "ping-pong", 7 gives "type 7".
std::string loopTypeName(int32_t type) {
  static const char* const names[] = {"forward", "ping-pong", "backward"};
  return type >= 0 && type < 3 ? names[type] : "type " + std::to_string(type);
}

// A count of 0 would read "0 times"; takeLoop leaves that count out, as it stands for an endless
// loop.
std::string timesText(uint32_t count) {
  return count == 1 ? "once" : std::to_string(count) + " times";
}

PlayableFile checkPlayable(const std::string& path, Measure measure) {
  PlayableFile file;
  if (!reachable(path, file)) return file;
  WaveFile wave;
  const int32_t result = wave.open(path.c_str());
  // Done before the result is looked at, so that a refused file still carries its format, for the
  // report and for the conversion command.
  if (wave.hasFormat()) takeFormat(wave, file);
  // Handled apart from the other failures: the system's reason is told, and no conversion is
  // offered for a file that cannot be read.
  if (result == WAVE_ERR_OPEN) {
    refuse(file, Reason::CannotOpen, "cannot be opened for reading: " + openFailure(path));
    return file;
  }
  if (result != WAVE_OK) {
    const Refusal refusal = refusalOf(result, wave);
    refuse(file, refusal.reason.value_or(Reason::Internal), refusal.text);
    file.convert = conversionCommand(file, wave.stop());
    return file;
  }
  takeFrames(wave, file);
  // The module plays from the first frame to the last; one frame leaves no span to play.
  if (file.frames < 2) {
    // The frame counts and their warnings stay in the result, but the loop is not taken: with no
    // frames its last frame would be -1.
    refuse(file, file.frames == 1 ? Reason::OneFrame : Reason::NoFrames,
           file.frames == 1 ? "holds only 1 frame; the module needs 2 or more to play"
                            : "holds no whole frame; the module needs 2 or more to play");
    return file;
  }
  warnOfFrameLayout(file);
  takeLoop(wave, file);
  // Set only after the last possible refusal; each return above relies on the default of false.
  file.ok = true;
  if (measure == Measure::Levels) measureLevels(wave, file);
  return file;
}

// The reader stops at a head that is no WAVE file's beginning, so its reason is the one the
// whole stream would get; its size is the stream's where the stream ended within it.
PlayableFile checkPlayable(const SavedInput& saved, Measure measure) {
  if (!saved.path().empty()) return checkPlayable(saved.path(), measure);
  const std::string& head = saved.head();
  WaveFile wave;
  const int32_t result = wave.open(
      std::make_unique<platform::MemoryFile>(std::vector<uint8_t>(head.begin(), head.end())));
  // The head is at most 12 bytes, or none for an empty stream, so there is no format to take and
  // nothing to measure.
  PlayableFile file;
  const Refusal refusal = refusalOf(result, wave);
  refuse(file, refusal.reason.value_or(Reason::Internal), refusal.text);
  file.convert = conversionCommand(file, wave.stop());
  return file;
}
