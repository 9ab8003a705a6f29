// The chunk walk of WaveFile::open: its result, the data extents it records, the decoder it
// chooses and the loop points it keeps, for files built chunk by chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wav_builder.h"
#include "wave_file.h"
#include "wave_internals.h"
#include "wave_result_text.h"

namespace {

// Names in a row the member function that should decode the file's frames: RecordsWhatTheFileHolds
// turns k16 into &WaveFile::read16 and any other value into &WaveFile::read24. kNone is the
// default for refused files, whose decoder goes unchecked, so a row that opens has to give k16 or
// k24.
enum Decoder { kNone, k16, k24 };

// Where the walk stops, and the code of the reason a refused file is given.
struct Stop {
  WalkEnd reason;
  // Counted from the start of the file. A chunk that ends the walk is given by the offset of its
  // header, 12 for the first one; FileEnd and AllSeen give the offset after the last chunk read.
  int64_t offset;
  std::string code;
};

// The fields with defaults come last, so a row for a refused file can end after its stop. Their
// zeros are not idle: dataStart is still compared when the file got past its RIFF header.
struct WalkCase {
  std::string name;
  Bytes file;
  int32_t result;
  Stop stop;
  int32_t dataStart = 0;
  int32_t dataSize = 0;
  Decoder decoder = kNone;
  // Loop points as the smpl chunk stores them, taken as signed 32-bit values without a check of
  // order or range: 0xFFFFFFFF is expected back as -1.
  int32_t loopStart = 0;
  int32_t loopEnd = 0;
};

std::ostream& operator<<(std::ostream& out, const WalkCase& c) { return out << c.name; }

const Bytes kFrames = WavBuilder::zeros(40);
// Nine bytes call for a pad byte: data that starts at 44 ends at 53 and the next header is at 54,
// or at 53 when the builder is told to leave the pad out.
const Bytes kOddFrames = WavBuilder::zeros(9);  // three 24-bit mono frames
// The body comes to 60 bytes, 36 before the loops and 24 for one loop. With its header the chunk
// takes 68, so behind the 84-byte file it ends at 152.
const Bytes kLoop = WavBuilder::sampler(1, 1000, 5000);
const Bytes kOddLoop = WavBuilder::sampler(1, 1000, 5000, 61);

// The header bytes after a 16-byte fmt body that reads 40 bytes: they fill cbSize, 24 valid
// bits, a channel mask and the PCM GUID, as if the fmt body went on into this chunk.
Bytes formatLookalike() {
  // Read as a chunk header, these eight bytes are the id 16 00 18 00 and the little-endian size
  // 16, the length of the GUID that follows. A walk that keeps to chunk borders would step over
  // the whole lookalike and land on the next chunk.
  Bytes chunk = {0x16, 0x00, 0x18, 0x00, 0x10, 0x00, 0x00, 0x00};
  const Bytes guid = WavBuilder::extensibleFormat(2, 24, 24);
  chunk.insert(chunk.end(), guid.begin() + 24, guid.end());
  return chunk;
}

// Keeps the extensible tag but drops everything from cbSize on, so the body no longer tells its
// sub-format. With formatLookalike behind it, a parser that read 40 bytes regardless of the stated
// size would find valid 24-bit PCM and open the file instead of refusing it as not-pcm.
Bytes extensibleHead16() {
  Bytes head = WavBuilder::extensibleFormat(2, 24, 24);
  head.resize(16);
  return head;
}

Bytes firstBytesOf(const Bytes& file, size_t count) {
  return Bytes(file.begin(), file.begin() + count);
}

// Works on its own copy, so the caller's bytes stay as they were; at must lie inside them, since
// operator[] does not check.
Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// The full body is 16 bytes with the bits per sample in the last two, so 14 leaves out just that
// field and 2 leaves nothing but the format tag.
Bytes pcmFormatShortenedTo(size_t size) { return firstBytesOf(WavBuilder::pcmFormat(2, 16), size); }

// The canonical 84-byte file (RIFF header, 16-byte fmt, 40 bytes of data) cut short at each
// header boundary and inside each body.
std::vector<WalkCase> truncatedCases() {
  // The RIFF header ends at 12, the fmt header at 20, the fmt body at 36, the data header at 44
  // and the data at 84. A cut shortens the file but leaves the size fields before it at their full
  // values.
  const Bytes whole = WavBuilder().fmt(2, 16).data(kFrames).bytes();
  const auto cut = [&whole](size_t count) { return firstBytesOf(whole, count); };
  // Below 12 bytes the file is too short to be a WAVE. At 14 and 16 fewer than eight bytes follow
  // offset 12, which is no chunk header, and at 20 and 28 the fmt header states 16 bytes that are
  // not all there. From 40 on the fmt is accepted and a data id seen, so the file opens even with
  // nothing to play; the cut at 62 leaves 62 - 44 = 18 bytes of data.
  return {
      {"CutInsideTheRiffIdIsNotWave",
       cut(2),
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "too-short"}},
      {"CutAfterTheRiffIdIsNotWave",
       cut(4),
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "too-short"}},
      {"CutAfterTheRiffSizeIsNotWave",
       cut(8),
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "too-short"}},
      {"CutInsideTheFmtIdHasNoChunks",
       cut(14),
       WAVE_ERR_CHUNKS,
       {WalkEnd::StrayBytes, 12, "stray-bytes"}},
      {"CutAfterTheFmtIdHasNoChunks",
       cut(16),
       WAVE_ERR_CHUNKS,
       {WalkEnd::StrayBytes, 12, "stray-bytes"}},
      {"CutAfterTheFmtHeaderIsRefusedAsAFormat",
       cut(20),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "fmt-cut-short"}},
      {"CutInsideTheFmtBodyIsRefusedAsAFormat",
       cut(28),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "fmt-cut-short"}},
      {"CutAfterTheFmtBodyHasNoData", cut(36), WAVE_ERR_CHUNKS, {WalkEnd::FileEnd, 36, "no-data"}},
      // The four bytes of the data id take the fmt header's size for their own: no frames.
      {"CutAfterTheDataIdHoldsNoFrames",
       cut(40),
       WAVE_OK,
       {WalkEnd::StrayBytes, 36, ""},
       40,
       0,
       k16},
      {"CutAfterTheDataHeaderHoldsNoFrames",
       cut(44),
       WAVE_OK,
       {WalkEnd::PastFileEnd, 36, ""},
       44,
       0,
       k16},
      {"CutInsideTheDataHoldsWhatIsThere",
       cut(62),
       WAVE_OK,
       {WalkEnd::PastFileEnd, 36, ""},
       44,
       18,
       k16},
  };
}

// How a stated size ends the walk. Zero gives EmptyChunk for fmt, data, smpl and LIST alike.
// 0xFFFFFFFF gives HugeChunk in a data chunk before the fmt, but after it means data up to the end
// of the file. A LIST of 0x7FFFFFF0 at 36 would end at 0x8000001C, above the largest signed 32-bit
// offset, and gives PastLastOffset; data of 0x7FFFF000 would end at 0x7FFFF02C, which fits, and is
// clipped with PastFileEnd.
std::vector<WalkCase> walkCases() {
  // Each call starts a new WavBuilder, so chunks added in one row cannot turn up in another.
  const auto riffOnly = [] { return WavBuilder(); };
  // Ends at offset 36, so that is where the header of the next chunk added to it begins, and where
  // a walk stopped by that chunk is expected to stop.
  const auto canonical = [] { return WavBuilder().fmt(2, 16); };
  // Whether an early stop refuses the file depends on what came before it: an empty LIST at 36,
  // before the data, gives WAVE_ERR_CHUNKS, and the same chunk at 84, after it, gives WAVE_OK. A
  // refused fmt fails the file even when an earlier one was good. Until fmt, data and smpl have
  // all been seen, a later fmt or data chunk replaces the earlier one: with a 12-byte LIST between
  // them, the second data starts at 84 + 12 + 8 = 104.
  return {
      {"EmptyFileIsNotWave", {}, WAVE_ERR_NOT_WAVE, {WalkEnd::NotWaveForm, 8, "too-short"}},
      {"ElevenBytesAreNotWave",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'},
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "too-short"}},
      {"RifxIsNotWave",
       {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotRiff, 0, "not-wave"}},
      {"AviFormIsNotWave",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "riff-form"}},
      {"HeaderAloneHasNoChunks",
       riffOnly().bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::FileEnd, 12, "no-fmt"}},
      {"CanonicalStereo16Opens",
       canonical().data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 84, ""},
       44,
       40,
       k16},
      {"ExtensiblePcm24Opens",
       WavBuilder().chunk("fmt ", WavBuilder::extensibleFormat(2, 24, 24)).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 108, ""},
       68,
       40,
       k24},
      {"DataBeforeFmtIsRefused",
       WavBuilder().data(kFrames).fmt(2, 16).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::DataBeforeFormat, 12, "data-before-fmt"}},
      {"EmptyDataChunkEndsTheWalkUnrecorded",
       canonical().data({}).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::EmptyChunk, 36, "empty-data"}},
      {"EmptyDataChunkAfterRecordedDataKeepsIt",
       canonical().data(kFrames).data({}).bytes(),
       WAVE_OK,
       {WalkEnd::EmptyChunk, 84, ""},
       44,
       40,
       k16},
      {"EmptyListBeforeDataEndsTheWalk",
       canonical().chunk("LIST", {}).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::EmptyChunk, 36, "empty-chunk"}},
      {"EmptyListAfterDataEndsTheWalkWell",
       canonical().data(kFrames).chunk("LIST", {}).bytes(),
       WAVE_OK,
       {WalkEnd::EmptyChunk, 84, ""},
       44,
       40,
       k16},
      {"TwentyValidBitsInTwentyFourAreRefused",
       WavBuilder().chunk("fmt ", WavBuilder::extensibleFormat(2, 24, 20)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "valid-bits"}},
      {"ExtensibleFloatIsRefused",
       WavBuilder()
           .chunk("fmt ", WavBuilder::extensibleFormat(2, 24, 24, false))
           .data(kFrames)
           .bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "float"}},
      {"FloatTagIsRefused",
       [] {
         // The block align rows further down turn on the slot, which is the align divided by the
         // channels: 5 over 2 leaves a rest, 4 over 2 gives two bytes where a 24-bit sample needs
         // three, and 8 over 2 gives four, which opens.
         Bytes f = WavBuilder::pcmFormat(2, 16);
         // The low byte of the little-endian format tag: 3 is IEEE float, where PCM has 1. Bits
         // and block align still describe 16-bit stereo, so the tag alone must cause the refusal.
         f[0] = 3;
         return WavBuilder().chunk("fmt ", f).data(kFrames).bytes();
       }(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "float"}},
      {"EightBitIsRefused",
       WavBuilder().fmt(1, 8).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "sample-bits"}},
      {"ThirtyTwoBitIsRefused",
       WavBuilder().fmt(2, 32).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "sample-bits"}},
      {"NoChannelsAreRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(0, 16, 44100, 2)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "channels"}},
      {"ThreeChannelsAreRefused",
       WavBuilder().fmt(3, 16).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "channels"}},
      {"RateZeroIsRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 0)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "sample-rate"}},
      {"NegativeRateIsRefused",
       WavBuilder()
           .chunk("fmt ", WavBuilder::pcmFormat(2, 16, static_cast<int>(0x80000000u)))
           .data(kFrames)
           .bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "sample-rate"}},
      {"BlockAlignNotAMultipleOfChannelsIsRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, 5)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "block-align"}},
      {"SlotSmallerThanSampleIsRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 24, 44100, 4)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "block-align"}},
      {"BlockAlignZeroIsRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(1, 16, 44100, 0)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "block-align"}},
      {"TwentyFourBitInFourByteSlotsOpens",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 24, 44100, 8)).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 84, ""},
       44,
       40,
       k24},
      {"WalkStopsAfterSmplOnceAllThreeAreSeen",
       [] {
         // A float fmt would refuse the file if the walk came to it. It sits at 152, behind fmt,
         // data and smpl, and the expected AllSeen at that same offset shows that the walk ended
         // before it.
         Bytes bad = WavBuilder::pcmFormat(2, 16);
         bad[0] = 3;
         return WavBuilder().fmt(2, 16).data(kFrames).chunk("smpl", kLoop).chunk("fmt ", bad);
       }()
           .bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16,
       1000,
       5000},
      {"SecondDataChunkReplacesTheFirst",
       canonical().data(kFrames).chunk("LIST", Bytes(4, 'x')).data(Bytes(8, 0)).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 112, ""},
       104,
       8,
       k16},
      {"OddSmplBeforeDataIsPadded",
       WavBuilder().fmt(1, 24).chunk("smpl", kOddLoop).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 154, ""},
       114,
       40,
       k24,
       1000,
       5000},
      {"OddListBeforeDataIsPadded",
       canonical().chunk("LIST", Bytes(5, 'x')).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 98, ""},
       58,
       40,
       k16},
      {"OddListWithoutItsPadIsFollowed",
       canonical().chunk("LIST", Bytes(5, 'x'), false).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 97, ""},
       57,
       40,
       k16},
      {"NonZeroPadBeforeAKnownIdIsSkipped",
       canonical().chunk("LIST", Bytes(5, 'x'), false).raw({'x'}).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 98, ""},
       58,
       40,
       k16},
      {"OddDataChunkThenSmplKeepsTheLoop",
       WavBuilder().fmt(1, 24).data(kOddFrames).chunk("smpl", kLoop).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 122, ""},
       44,
       9,
       k24,
       1000,
       5000},
      {"OddDataChunkWithoutPadThenSmplKeepsTheLoop",
       WavBuilder().fmt(1, 24).data(kOddFrames, false).chunk("smpl", kLoop).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 121, ""},
       44,
       9,
       k24,
       1000,
       5000},
      {"SmplShorterThanOneLoopGivesNoLoop",
       canonical().chunk("smpl", WavBuilder::sampler(1, 1000, 5000, 52)).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 144, ""},
       104,
       40,
       k16},
      {"SmplWithoutLoopsGivesNoLoop",
       canonical().chunk("smpl", WavBuilder::sampler(0, 1000, 5000)).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       112,
       40,
       k16},
      {"ShortFmtBodyTakesNothingFromTheNextChunk",
       WavBuilder().chunk("fmt ", extensibleHead16()).raw(formatLookalike()).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "not-pcm"}},
      {"PlaceholderDataSizeRunsToTheEndOfTheFile",
       canonical().chunkStating("data", 0xFFFFFFFF, kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::StreamingData, 36, ""},
       44,
       40,
       k16},
      {"StreamingDataSizeIsClippedToTheFile",
       canonical().chunkStating("data", 0x7FFFF000, kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::PastFileEnd, 36, ""},
       44,
       40,
       k16},
      {"DataRunningPastTheEndIsClipped",
       canonical().chunkStating("data", 100, kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::PastFileEnd, 36, ""},
       44,
       40,
       k16},
      {"NegativeDataSizeBeforeFmtIsRefused",
       WavBuilder().chunkStating("data", 0xFFFFFFFF, kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::HugeChunk, 12, "chunk-past-file-end"}},
      {"IdWithTopBitEndsTheWalk",
       canonical().chunk("LIS\xC0", Bytes(4, 0)).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::NotAHeader, 36, "not-a-header"}},
      {"StrayBytesAfterTheLastChunkLeaveItAlone",
       canonical().data(kFrames).raw({'a', 'b', 'c'}).bytes(),
       WAVE_OK,
       {WalkEnd::StrayBytes, 84, ""},
       44,
       40,
       k16},
      {"RiffIdOffInItsFirstByteIsNotWave",
       withByte(canonical().data(kFrames).bytes(), 0, 'Q'),
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotRiff, 0, "not-wave"}},
      {"WaveIdOffInItsLastByteIsNotWave",
       withByte(canonical().data(kFrames).bytes(), 11, 'F'),
       WAVE_ERR_NOT_WAVE,
       {WalkEnd::NotWaveForm, 8, "riff-form"}},
      {"FmtIdOffByOneByteIsSkippedSoDataComesFirst",
       WavBuilder().chunk("fmt!", WavBuilder::pcmFormat(2, 16)).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::DataBeforeFormat, 36, "data-before-fmt"}},
      {"DataIdOffByOneByteIsSkipped",
       canonical().chunk("dat4", kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::FileEnd, 84, "no-data"}},
      {"FmtOfSizeZeroEndsTheWalk",
       WavBuilder().chunkStating("fmt ", 0, {}).fmt(2, 16).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::EmptyChunk, 12, "empty-chunk"}},
      {"NegativeListSizeBeforeDataEndsTheWalk",
       canonical().chunkStating("LIST", 0xFFFFFFF0, Bytes(4, 'x')).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::HugeChunk, 36, "chunk-past-file-end"}},
      {"OddFmtBodyIsPadded",
       [] {
         Bytes f = WavBuilder::pcmFormat(2, 16);
         // Seventeen bytes end the body at 37, the pad takes the walk to 38 and the data starts at
         // 46. A pad cannot be taken for granted, though: in OddListWithoutItsPadIsFollowed the
         // next header is at 49, right behind the odd body, and has to be found there.
         f.push_back(0);
         return WavBuilder().chunk("fmt ", f).data(kFrames).bytes();
       }(),
       WAVE_OK,
       {WalkEnd::FileEnd, 86, ""},
       46,
       40,
       k16},
      {"ListOfNearlyTwoGigabytesBeforeDataEndsTheWalk",
       canonical().chunkStating("LIST", 0x7FFFFFF0, Bytes(4, 'x')).data(kFrames).bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::PastLastOffset, 36, "chunk-past-file-end"}},
      {"ListOfNearlyTwoGigabytesAfterDataEndsTheWalkWell",
       canonical().data(kFrames).chunkStating("LIST", 0x7FFFFFF0, Bytes(4, 'x')).bytes(),
       WAVE_OK,
       {WalkEnd::PastLastOffset, 84, ""},
       44,
       40,
       k16},
      {"FmtOfTheLargestSizeEndsTheWalkBeforeItsData",
       WavBuilder()
           .chunkStating("fmt ", 0x7FFFFFFF, WavBuilder::pcmFormat(2, 16))
           .data(kFrames)
           .bytes(),
       WAVE_ERR_CHUNKS,
       {WalkEnd::PastLastOffset, 12, "chunk-past-file-end"}},
      {"SecondFmtReplacesTheFirst",
       canonical().fmt(1, 24).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 108, ""},
       68,
       40,
       k24},
      {"SecondFmtThatIsRefusedRefusesTheFile",
       canonical().fmt(2, 8).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 36, "sample-bits"}},
      {"FmtAfterDataReplacesTheFormat",
       canonical().data(kFrames).fmt(1, 24).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 108, ""},
       44,
       40,
       k24},
      {"FmtWithoutItsBitsIsRefused",
       WavBuilder().chunk("fmt ", pcmFormatShortenedTo(14)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "fmt-too-short"}},
      {"FmtOfTwoBytesIsRefused",
       WavBuilder().chunk("fmt ", pcmFormatShortenedTo(2)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "fmt-too-short"}},
      {"SmplCutInsideItsLoopCountGivesNoLoop",
       canonical().data(kFrames).chunk("smpl", WavBuilder::sampler(1, 1000, 5000, 30)).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 122, ""},
       44,
       40,
       k16},
      {"EmptySmplAfterDataEndsTheWalkWell",
       canonical().data(kFrames).chunk("smpl", {}).bytes(),
       WAVE_OK,
       {WalkEnd::EmptyChunk, 84, ""},
       44,
       40,
       k16},
      {"TwoLoopsKeepTheFirst",
       canonical().data(kFrames).chunk("smpl", WavBuilder::sampler(2, 1000, 5000)).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16,
       1000,
       5000},
      {"TheLargestLoopCountKeepsTheFirst",
       canonical().data(kFrames).chunk("smpl", WavBuilder::sampler(0x7FFFFFFF, 1000, 5000)).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16,
       1000,
       5000},
      {"NegativeLoopCountGivesNoLoop",
       canonical()
           .data(kFrames)
           .chunk("smpl", WavBuilder::sampler(static_cast<int32_t>(0x80000000u), 1000, 5000))
           .bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16},
      {"ReversedLoopIsKeptAsStored",
       canonical().data(kFrames).chunk("smpl", WavBuilder::sampler(1, 5000, 1000)).bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16,
       5000,
       1000},
      {"LoopOutsideTheFileIsKeptAsStored",
       canonical()
           .data(kFrames)
           .chunk("smpl", WavBuilder::sampler(1, 0xFFFFFFFF, 0x7FFFFFFF))
           .bytes(),
       WAVE_OK,
       {WalkEnd::AllSeen, 152, ""},
       44,
       40,
       k16,
       -1,
       0x7FFFFFFF},
      {"TheLargestChannelCountIsRefused",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(65535, 16, 44100, 2)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "channels"}},
      {"TheLargestRateOpens",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 0x7FFFFFFF)).data(kFrames).bytes(),
       WAVE_OK,
       {WalkEnd::FileEnd, 84, ""},
       44,
       40,
       k16},
      {"ExtensibleWithTheGuidOffInItsLastByteIsRefused",
       WavBuilder()
           .chunk("fmt ", withByte(WavBuilder::extensibleFormat(2, 24, 24), 39, 0x72))
           .data(kFrames)
           .bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "not-pcm"}},
      {"MoreValidBitsThanBitsAreRefused",
       WavBuilder().chunk("fmt ", WavBuilder::extensibleFormat(2, 24, 32)).data(kFrames).bytes(),
       WAVE_ERR_FORMAT,
       {WalkEnd::FormatRefused, 12, "valid-bits"}},
  };
}

class ChunkWalk : public testing::TestWithParam<WalkCase> {};

// Every row refused has a reason with a code, every row that opens none: the reasons are
// worked out from the stop alone, without a second look at the file.
TEST_P(ChunkWalk, SaysWhereAndWhyItStopped) {
  const WalkCase& c = GetParam();
  WaveFile wave;
  // Kept rather than asserted, since refused files go through the same checks as those that open;
  // RecordsWhatTheFileHolds compares the result with c.result.
  const int32_t result = wave.open(std::make_unique<platform::MemoryFile>(c.file));
  EXPECT_EQ(wave.stop().reason, c.stop.reason);
  EXPECT_EQ(wave.stop().offset, c.stop.offset);
  EXPECT_EQ(wave.stop().fileBytes, static_cast<int64_t>(c.file.size()));
  const Refusal refusal = refusalOf(result, wave);
  // A file that opens has no reason to dereference, and its row gives an empty code to match.
  EXPECT_EQ(refusal.reason ? reasonCode(*refusal.reason) : "", c.stop.code);
  EXPECT_EQ(refusal.text.empty(), result == WAVE_OK) << refusal.text;
}

TEST_P(ChunkWalk, RecordsWhatTheFileHolds) {
  const WalkCase& c = GetParam();
  WaveFile wave;
  // Fatal on a wrong result, because the returns below choose the checks by c.result and would
  // otherwise compare fields left by a walk that went another way.
  ASSERT_EQ(wave.open(std::make_unique<platform::MemoryFile>(c.file)), c.result);
  if (c.result == WAVE_ERR_NOT_WAVE) return;
  // Files refused with WAVE_ERR_CHUNKS or WAVE_ERR_FORMAT get here too. Their rows leave dataStart
  // at 0, so a refused open must leave no data offset behind and its handle at the start of the
  // file.
  EXPECT_EQ(inside(wave).dataStart, c.dataStart);
  // In an opened file the handle waits at the first frame, although the walk may have gone on to
  // later chunks, so a read without a seek begins with frame 0.
  EXPECT_EQ(inside(wave).readHandle->position(), c.dataStart);
  if (c.result != WAVE_OK) return;
  EXPECT_EQ(inside(wave).dataSize, c.dataSize);
  EXPECT_EQ(inside(wave).dataEnd, c.dataStart + c.dataSize);
  const WaveFile::Decoder expected = c.decoder == k16 ? &WaveFile::read16 : &WaveFile::read24;
  EXPECT_TRUE(inside(wave).readFrames == expected);
  // Zero is expected without a smpl chunk, and also when its loop count is zero or negative or its
  // body is shorter than the 60 bytes that hold the first loop.
  EXPECT_EQ(wave.loopStart(), c.loopStart);
  EXPECT_EQ(wave.loopEnd(), c.loopEnd);
}

// GoogleTest builds the test's name from this, so a row's name is limited to letters, digits and
// underscores and must be unique in its table.
const auto caseName = [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Files, ChunkWalk, testing::ValuesIn(walkCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Truncated, ChunkWalk, testing::ValuesIn(truncatedCases()), caseName);

}  // namespace
