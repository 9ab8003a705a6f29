/*
 * Walks a WAVE file's chunk headers and records each one, along with what ended the walk.
 * surveyWaveFile measures the file and checks its two ids; listChunks then loops, reading a
 * header, listing it and asking nextOffset for the following position. Reads go through bytesAt,
 * which seeks each time, so none depends on where the last left the stream.
 */
#include "wave_survey.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "byte_order.h"
#include "pad_choice.h"
#include "wave_format.h"

namespace {

constexpr int64_t kLastOffset = std::numeric_limits<int32_t>::max();
// A file can hold no more headers than this; a bound keeps a hostile file from taking long.
constexpr size_t kMostChunks = 100000;

std::vector<uint8_t> bytesAt(std::ifstream& file, int64_t offset, size_t count) {
  std::vector<uint8_t> bytes(count);
  // A read that ran into the end of the file leaves its failure flags set, and with them the next
  // seek would fail.
  file.clear();
  file.seekg(offset);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, file.gcount())));
  return bytes;
}

std::string idText(const std::vector<uint8_t>& bytes, size_t at) {
  if (bytes.size() < at + 4) return "";
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Where the header after this chunk stands, with the reader's own choice about a pad byte.
int64_t nextOffset(std::ifstream& file, const SurveyedChunk& chunk) {
  // In 64 bits, so that the sum can pass kLastOffset without overflow. A chunk at 12 stating 5
  // bytes ends at 12 + 8 + 5 = 25; 5 is odd, so the bytes from 25 on decide about a pad.
  const int64_t end = chunk.offset + CHUNK_HEADER_BYTES + chunk.statedSize;
  if (chunk.statedSize % 2 == 0 || end > kLastOffset) return end;
  // Zeros stand in for bytes past the end of the file.
  uint8_t after[9] = {};
  const std::vector<uint8_t> bytes = bytesAt(file, end, sizeof after);
  std::copy(bytes.begin(), bytes.end(), after);
  return end + padBytesToSkip(after);
}

void listChunks(std::ifstream& file, WaveSurvey& survey) {
  int64_t offset = RIFF_HEADER_BYTES;
  while (survey.chunks.size() < kMostChunks) {
    survey.endOffset = offset;
    if (offset >= survey.fileBytes || offset > kLastOffset) {
      survey.end = WaveSurvey::FileEnd;
      return;
    }
    const std::vector<uint8_t> header = bytesAt(file, offset, CHUNK_HEADER_BYTES);
    if (header.size() < CHUNK_HEADER_BYTES) {
      survey.end = WaveSurvey::StrayBytes;
      return;
    }
    // The id as a signed number: a fourth byte of 0x80 or more makes it negative, four zero bytes
    // make it 0.
    if (loadLeI32(header.data()) <= 0) {
      survey.end = WaveSurvey::NotAHeader;
      return;
    }
    SurveyedChunk chunk;
    chunk.id = idText(header, 0);
    chunk.offset = offset;
    chunk.statedSize = loadLeI32(header.data() + 4);
    const int64_t bodyStart = offset + CHUNK_HEADER_BYTES;
    const int64_t held = std::max<int64_t>(0, survey.fileBytes - bodyStart);
    chunk.bodyHeld = chunk.statedSize < 0 ? held : std::min<int64_t>(chunk.statedSize, held);
    chunk.head = bytesAt(
        file, bodyStart,
        static_cast<size_t>(std::min<int64_t>(FORMAT_BYTES, std::max(0, chunk.statedSize))));
    // Listed before its size is judged, so that a chunk ending the walk is the last in the list.
    survey.chunks.push_back(chunk);
    if (chunk.statedSize == 0) {
      survey.end = WaveSurvey::EmptyChunk;
      return;
    }
    if (chunk.statedSize < 0) {
      survey.end = WaveSurvey::HugeSize;
      return;
    }
    offset = nextOffset(file, chunk);
  }
}

}  // namespace

WaveSurvey surveyWaveFile(const std::string& path) {
  WaveSurvey survey;
  std::ifstream file(path, std::ios::binary);
  if (!file) return survey;
  survey.opened = true;
  file.seekg(0, std::ios::end);
  survey.fileBytes = std::max<int64_t>(0, static_cast<int64_t>(file.tellg()));
  const std::vector<uint8_t> riff = bytesAt(file, 0, RIFF_HEADER_BYTES);
  survey.riffId = idText(riff, 0);
  survey.form = idText(riff, 8);
  if (survey.riffId == "RIFF" && survey.form == "WAVE") listChunks(file, survey);
  return survey;
}
