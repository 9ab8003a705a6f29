// A closer look at a WAVE file's chunks than the module's reader takes, so that the tool can
// say what in the file made the reader refuse it: the reader only answers with a code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SurveyedChunk {
  std::string id;             // the four characters as they stand
  int64_t offset = 0;         // of the chunk header in the file
  int32_t statedSize = 0;     // as the header states it, signed as the reader takes it
  int64_t bodyHeld = 0;       // bytes of the body that the file holds
  std::vector<uint8_t> head;  // the body's first bytes, up to 40
};

struct WaveSurvey {
  enum End {
    FileEnd,     // the chunks run to the end of the file
    StrayBytes,  // fewer bytes than a chunk header remain at the end
    EmptyChunk,  // the last chunk listed states a size of 0
    HugeSize,    // the last chunk listed states a size of 2 GB or more
    NotAHeader,  // the bytes at endOffset cannot be a chunk id
  };
  bool opened = false;
  int64_t fileBytes = 0;
  std::string riffId;  // the first four bytes, and bytes 8 to 11
  std::string form;
  std::vector<SurveyedChunk> chunks;
  End end = FileEnd;
  int64_t endOffset = 0;
};

// Lists the chunks from byte 12 as the module's reader steps over them, to the first header
// that ends its walk.
WaveSurvey surveyWaveFile(const std::string& path);
