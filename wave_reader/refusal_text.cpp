// The reasons for a refused file, told from where the chunk walk stopped.
#include <algorithm>
#include <cstdio>

#include "byte_order.h"
#include "wave_file.h"
#include "wave_result_text.h"

namespace {

// The text starts with a space so it can be appended straight to a word; callers that put it right
// after an opening parenthesis drop that space with substr(1).
std::string at(int64_t offset) { return " at byte " + std::to_string(offset); }

// Gives, for example, "'LIST' chunk at byte 36".
std::string chunkAt(const WalkStop& stop) {
  return "'" + chunkIdText(stop.id) + "' chunk" + at(stop.offset);
}

// What the walk had not yet met when it stopped, which is why the file is refused.
std::string missing(const WaveFile& wave) {
  // A walk that had met both chunks would have returned WAVE_OK and never been refused, so once
  // fmt is known it is the data chunk that is still missing.
  return wave.hasFormat() ? ", before any data chunk" : ", before any fmt chunk";
}

// For a 100-byte file and a header at byte 36 this is 100 - 36 - 8 = 56. It goes negative when the
// file ends inside the header or its size is unknown (-1), so callers test fileBytes first and
// clamp the number before printing it.
int64_t heldAfterHeader(const WalkStop& stop) {
  return stop.fileBytes - stop.offset - CHUNK_HEADER_BYTES;
}

// A chunk whose stated size sends the walk past the file's end or past 32-bit offsets.
Refusal claimsTooMuch(const WalkStop& stop, const WaveFile& wave) {
  const std::string claims =
      "has a " + chunkAt(stop) + " that claims " + std::to_string(stop.statedSize) + " bytes";
  // The file's size picks the sentence, not the walk's reason: a chunk at byte 36 stating
  // 0x80000000 bytes in a 1000-byte file stops the walk as HugeChunk, yet 956 held is less than
  // stated, so it is told as running past the file's end. The comparison is in 64 bits, which
  // keeps such sizes positive.
  if (stop.fileBytes >= 0 && heldAfterHeader(stop) < stop.statedSize) {
    return {Reason::ChunkPastFileEnd,
            claims + ", more than the file holds after it (" +
                std::to_string(std::max<int64_t>(0, heldAfterHeader(stop))) +
                "), and the module stops there" + missing(wave)};
  }
  // Left for a file that does hold the chunk, or one whose size is unknown.
  return {Reason::ChunkPast2Gib, claims +
                                     ", reaching past the first 2 GiB of the file, which is "
                                     "all the module reads; it stops there" +
                                     missing(wave)};
}

// The length has to be tested first. The reader's header buffer starts out as "RIFF" and zeros, so
// an empty file stops as NotWaveForm with id 0 and would otherwise be described as a RIFF file of
// an unprintable form.
Refusal notWave(const WalkStop& stop) {
  if (stop.fileBytes >= 0 && stop.fileBytes < RIFF_HEADER_BYTES) {
    return {Reason::TooShort, "is not a WAVE file: it holds only " +
                                  std::to_string(stop.fileBytes) +
                                  " bytes, fewer than a WAVE header"};
  }
  if (stop.id == ID_RF64) {
    return {Reason::Rf64,
            "is an RF64 file (the form of WAVE for files of 4 GiB and more), which the "
            "module does not read"};
  }
  // Wave64's header is a GUID whose first four bytes spell "riff".
  if (stop.reason == WalkEnd::NotRiff && stop.id == fourCc("riff")) {
    return {Reason::NotWave,
            "is a Wave64 file (it begins as Wave64 does, with 'riff', not RIFF and WAVE), which "
            "the module does not read"};
  }
  // Here the id is the form at byte 8, such as 'AVI ', not the file's first four bytes.
  if (stop.reason == WalkEnd::NotWaveForm) {
    return {Reason::RiffForm,
            "is a RIFF file of the form '" + chunkIdText(stop.id) + "', not a WAVE file"};
  }
  return {Reason::NotWave, waveResultText(WAVE_ERR_NOT_WAVE)};
}

// Below this a fmt body does not reach the bits per sample.
constexpr int64_t kShortestFormat = 16;

// Truncation is ruled out before any field is judged: the reader zeroes what it could not read,
// and those zeros would be blamed as bad values.
Refusal formatRefused(const WalkStop& stop, const WaveFile& wave) {
  const int64_t held = heldAfterHeader(stop);
  // With 10 bytes held, a stated size of 40 needs 16 and counts as cut short; a stated 12 with all
  // 12 held passes here and is refused below as too short.
  const int64_t needed = std::min<int64_t>(stop.statedSize, kShortestFormat);
  if (stop.fileBytes >= 0 && held < needed) {
    return {Reason::FmtCutShort, "is cut short inside its fmt chunk: the file ends after " +
                                     std::to_string(stop.fileBytes) + " bytes, " +
                                     std::to_string(std::max<int64_t>(0, held)) +
                                     " bytes into a fmt chunk of " +
                                     std::to_string(stop.statedSize)};
  }
  if (stop.statedSize < kShortestFormat) {
    return {Reason::FmtTooShort, "has a fmt chunk of only " + std::to_string(stop.statedSize) +
                                     " bytes, too short to describe its samples (16 at least)"};
  }
  const FormatProblem problem = formatProblem(wave.formatChunk());
  return {formatProblemReason(problem, wave.formatChunk()),
          formatProblemText(problem, wave.formatChunk())};
}

// A walk that ended without both a fmt chunk and a data chunk after it.
Refusal chunksMissing(const WalkStop& stop, const WaveFile& wave) {
  const std::string end = " (the chunks end" + at(stop.offset) + ")";
  // Tested first, so a file with neither chunk is reported for its fmt chunk.
  if (!wave.hasFormat()) {
    return {Reason::NoFmt, "has no fmt chunk, so nothing says how its samples are stored" + end};
  }
  return {Reason::NoData, "has no data chunk, so it holds no sound" + end};
}

Refusal walkEnded(const WalkStop& stop, const WaveFile& wave) {
  switch (stop.reason) {
    case WalkEnd::NotOpened:
      return {Reason::CannotOpen, waveResultText(WAVE_ERR_OPEN)};
    case WalkEnd::NotRiff:
    case WalkEnd::NotWaveForm:
      return notWave(stop);
    case WalkEnd::FormatRefused:
      return formatRefused(stop, wave);
    case WalkEnd::DataBeforeFormat:
      return {Reason::DataBeforeFmt, "has its data chunk (" + at(stop.offset).substr(1) +
                                         ") before its fmt chunk; the module needs the fmt chunk "
                                         "first"};
    case WalkEnd::ReadFailed:
      return {Reason::ReadFailed,
              "could not be read: the system failed the read of the chunk "
              "header" +
                  at(stop.offset)};
    case WalkEnd::EmptyChunk:
      // The walk tests for a zero size before it looks at the order of chunks, so an empty data
      // chunk ahead of fmt is told as empty too.
      if (stop.id == ID_DATA) {
        return {Reason::EmptyData, "has an empty data chunk (" + at(stop.offset).substr(1) +
                                       "): there is no sound in it"};
      }
      return {Reason::EmptyChunk,
              "has an empty " + chunkAt(stop) +
                  " before its data chunk; the module stops reading at an empty "
                  "chunk and never reaches the data"};
    case WalkEnd::HugeChunk:
    case WalkEnd::PastLastOffset:
    case WalkEnd::PastFileEnd:
      return claimsTooMuch(stop, wave);
    case WalkEnd::StrayBytes:
      return {Reason::StrayBytes, "ends in " + std::to_string(stop.fileBytes - stop.offset) +
                                      " stray bytes" + at(stop.offset) + missing(wave) +
                                      ", too few for a chunk header"};
    case WalkEnd::NotAHeader:
      return {Reason::NotAHeader,
              "has bytes" + at(stop.offset) +
                  " that are no chunk header, before any data chunk; the module "
                  "stops reading there (they read '" +
                  chunkIdText(stop.id) + "')"};
    // Of these three only FileEnd comes with a refusal; the walk returns WAVE_OK with the other
    // two.
    case WalkEnd::FileEnd:
    case WalkEnd::AllSeen:
    case WalkEnd::StreamingData:
      return chunksMissing(stop, wave);
  }
  // Only a value that is no WalkEnd comes here: the tool's own fault, not the file's.
  return {Reason::Internal, waveResultText(WAVE_ERR_CHUNKS)};
}

}  // namespace

// The result only separates success from refusal; the detail comes from the stop, so `wave` must
// be the object whose open returned it. Accepted files record a stop as well, often FileEnd, hence
// the early return.
Refusal refusalOf(int32_t result, const WaveFile& wave) {
  if (result == WAVE_OK) return {};
  return walkEnded(wave.stop(), wave);
}

// Takes the low byte first, which is the order in the file: 0x20746D66 gives "fmt ".
std::string chunkIdText(uint32_t id) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<uint8_t>(id >> (8 * i));
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      // Room for the backslash, the x, two hex digits and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}
