#include "playable_check.h"

#include <filesystem>

#include "byte_order.h"
#include "wave_file.h"
#include "wave_result_text.h"
#include "wave_survey.h"

namespace {

// Below this a fmt body does not reach the bits per sample.
constexpr int64_t kShortestFormat = 16;
// The module asks the host for the file's full path into a field of 300 bytes, the
// terminator included; a longer path reaches it cut short and names no file.
constexpr size_t kLongestPath = 299;

std::string chunkAt(const SurveyedChunk& chunk) {
  return "'" + chunk.id + "' chunk at byte " + std::to_string(chunk.offset);
}

std::string notWaveReason(const WaveSurvey& survey) {
  if (survey.fileBytes < RIFF_HEADER_BYTES) {
    return "is not a WAVE file: it holds only " + std::to_string(survey.fileBytes) +
           " bytes, fewer than a WAVE header";
  }
  if (survey.riffId == "RIFF") {
    return "is a RIFF file of the form '" + survey.form + "', not a WAVE file";
  }
  return "is not a WAVE file (it does not begin with RIFF and WAVE)";
}

std::string formatReason(const WaveSurvey& survey, const WaveFile& wave) {
  for (const SurveyedChunk& chunk : survey.chunks) {
    if (chunk.id != "fmt ") continue;
    uint8_t format[FORMAT_BYTES] = {};
    std::copy(chunk.head.begin(), chunk.head.end(), format);
    if (formatProblem(format) == FormatProblem::None) continue;
    if (chunk.bodyHeld < std::min<int64_t>(chunk.statedSize, kShortestFormat)) {
      return "is cut short inside its fmt chunk: the file ends after " +
             std::to_string(survey.fileBytes) + " bytes, " + std::to_string(chunk.bodyHeld) +
             " bytes into a fmt chunk of " + std::to_string(chunk.statedSize);
    }
    if (chunk.statedSize < kShortestFormat) {
      return "has a fmt chunk of only " + std::to_string(chunk.statedSize) +
             " bytes, too short to describe its samples (16 at least)";
    }
    return formatProblemText(formatProblem(format), format);
  }
  return formatProblemText(formatProblem(wave.format), wave.format);
}

// The reader wants a fmt chunk, then a data chunk, before the first header that ends its walk.
std::string chunksReason(const WaveSurvey& survey) {
  bool format = false;
  for (const SurveyedChunk& chunk : survey.chunks) {
    if (chunk.id == "data" && !format) {
      return "has its data chunk (at byte " + std::to_string(chunk.offset) +
             ") before its fmt chunk; the module needs the fmt chunk first";
    }
    if (chunk.id == "data" && chunk.statedSize == 0) {
      return "has an empty data chunk (at byte " + std::to_string(chunk.offset) +
             "): there is no sound in it";
    }
    if (chunk.id == "data") return waveResultText(WAVE_ERR_CHUNKS);
    if (chunk.statedSize == 0) {
      return "has an empty " + chunkAt(chunk) +
             " before its data chunk; the module stops reading at an empty chunk and never "
             "reaches the data";
    }
    if (chunk.statedSize < 0) {
      return "has a " + chunkAt(chunk) + " that states a size of " +
             std::to_string(static_cast<uint32_t>(chunk.statedSize)) +
             " bytes, more than a WAVE file can hold; the module stops reading there";
    }
    format = format || chunk.id == "fmt ";
  }
  const std::string where = " (the chunks end at byte " + std::to_string(survey.endOffset) + ")";
  if (survey.end == WaveSurvey::NotAHeader) {
    return "has bytes at byte " + std::to_string(survey.endOffset) +
           " that are no chunk header, before any data chunk; the module stops reading there";
  }
  if (!format) return "has no fmt chunk, so nothing says how its samples are stored" + where;
  return "has no data chunk, so it holds no sound" + where;
}

std::string refusal(int32_t code, const std::string& path, const WaveFile& wave) {
  if (code != WAVE_ERR_NOT_WAVE && code != WAVE_ERR_FORMAT && code != WAVE_ERR_CHUNKS) {
    return waveResultText(code);
  }
  const WaveSurvey survey = surveyWaveFile(path);
  if (!survey.opened) return waveResultText(code);
  if (code == WAVE_ERR_NOT_WAVE) return notWaveReason(survey);
  if (code == WAVE_ERR_FORMAT) return formatReason(survey, wave);
  return chunksReason(survey);
}

// The data chunk's size as its header states it, which the reader clips to the file.
int32_t statedFrames(const std::string& path, const WaveFile& wave, int32_t blockAlign) {
  for (const SurveyedChunk& chunk : surveyWaveFile(path).chunks) {
    if (chunk.offset + CHUNK_HEADER_BYTES == wave.dataStart && chunk.statedSize >= 0) {
      return chunk.statedSize / blockAlign;
    }
  }
  return 0;
}

void takeFormat(const WaveFile& wave, PlayableFile& file) {
  file.channels = loadLe16(wave.format + FMT_CHANNELS);
  file.bits = loadLe16(wave.format + FMT_BITS_PER_SAMPLE);
  file.sampleRate = wave.sampleRate();
}

void takeLoop(WaveFile& wave, PlayableFile& file) {
  file.loopStart = wave.loopStart();
  file.loopEnd = wave.loopEnd();
  file.hasLoop = file.loopEnd > 0;
  if (!file.hasLoop) return;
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

void takeFrames(const std::string& path, WaveFile& wave, PlayableFile& file) {
  file.frames = wave.countFrames();
  const int32_t blockAlign = loadLe16(wave.format + FMT_BLOCK_ALIGN);
  file.claimedFrames = std::max(file.frames, statedFrames(path, wave, blockAlign));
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
  if (!std::filesystem::exists(path, error)) {
    file.problem = "does not exist";
    return file;
  }
  if (std::filesystem::is_directory(path, error)) {
    file.problem = "is a folder, not a file";
    return file;
  }
  const std::string full = std::filesystem::absolute(path, error).string();
  if (full.size() > kLongestPath) {
    file.problem = "has a full path of " + std::to_string(full.size()) +
                   " characters; the module takes at most " + std::to_string(kLongestPath) +
                   " and would not find it";
    return file;
  }
  WaveFile wave;
  const int32_t code = wave.open(path.c_str());
  if (wave.fmtId == ID_FMT) takeFormat(wave, file);
  if (code != WAVE_OK) {
    file.problem = refusal(code, path, wave);
    return file;
  }
  takeFrames(path, wave, file);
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
