// What the tool tells of a file before it renders it: every reason it gives for a file the
// module will not play, the file's format and loop, and the warnings for one that plays.
#include "playable_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "system_names.h"
#include "test_wav.h"
#include "wav_builder.h"
#include "wave_format.h"

namespace {

// Writes WAVE files to disk, hands their paths to checkPlayable and compares the result field by
// field: the refusal, the format, the frame counts, the loop, the warnings and, where asked for,
// the levels. The small helpers build the bytes, mostly through WavBuilder, and patch single ones
// where a rare or malformed header is needed; `written` then stores them under a prefixed test
// path. A later file of the same name replaces the earlier one, so a file is checked before its
// name is used again. Messages are compared as literal text, so a change of wording in the checker
// has to be made here too.
std::string written(const std::string& name, const Bytes& bytes) {
  const std::string path = testPath("playable-" + name);
  // Binary mode keeps Windows from turning a 0x0A byte into two. The stream is a temporary, so it
  // is flushed and closed at the end of this statement, before the path goes to a reader.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Four bytes make one frame only in 16-bit stereo. Under another format the count is just a
// quarter of the byte size: frames(6) is 24 bytes, which are 4 frames of three 16-bit channels.
Bytes frames(size_t count) { return WavBuilder::zeros(count * 4); }

// Only the low byte of the little-endian tag is replaced, so this works for tags up to 255. The
// format is otherwise mono with 32-bit samples, which is where the "32-bit" in the floating point
// refusal comes from.
Bytes withTag(uint16_t tag) {
  Bytes format = WavBuilder::pcmFormat(1, 32);
  format[0] = static_cast<uint8_t>(tag);
  return format;
}

// Works on its own copy, so a builder's result can be passed straight in. `at` must lie inside the
// bytes, as the index is not checked. In an extensible fmt chunk byte 24 is the first of the
// subformat GUID, so a 2 there makes it differ from the PCM one.
Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// The canonical file cut after `bytes` bytes.
Bytes cutAfter(size_t bytes) {
  // The whole file is 84 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header and 40 of
  // samples. A cut at 30 leaves 10 bytes of the fmt body, which begins at byte 20. A count above
  // 84 would pad with zeros instead of cutting.
  Bytes whole = WavBuilder().fmt(2, 16).data(frames(10)).bytes();
  whole.resize(bytes);
  return whole;
}

TEST(PlayableCheck, EveryReasonForAFileTheModuleWillNotPlayNamesWhatIsWrong) {
  // The offsets in the messages follow from the layout: the first chunk starts at byte 12, and a
  // 16-byte fmt chunk with its 8-byte header puts the next one at 36. What a file holds after a
  // chunk is counted from the end of that chunk's header: for the 2 GB JUNK chunk that is its 4
  // bytes plus a data chunk of 8 + 16, so 28.
  const struct {
    std::string name;
    Bytes bytes;
    // How the message must begin, not always all of it: several cases stop before the part that
    // names what the module does play.
    std::string problem;
  } cases[] = {
      {"short.wav",
       {'R', 'I', 'F'},
       "is not a WAVE file: it holds only 3 bytes, fewer than a WAVE header"},
      {"bare-wave.wav", WavBuilder().bytes(),
       "has no fmt chunk, so nothing says how its samples are stored (the chunks end at byte 12)"},
      {"text.wav", Bytes(40, 'x'), "is not a WAVE file (it does not begin with RIFF and WAVE)"},
      {"riff-avi.wav",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0, 0, 0, 0},
       "is a RIFF file of the form 'AVI ', not a WAVE file"},
      {"riff-odd-form.wav",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 0x01, 0x00, 0xE9, 0, 0, 0, 0},
       "is a RIFF file of the form 'W\\x01\\x00\\xE9', not a WAVE file"},
      {"cut-in-fmt.wav", cutAfter(30),
       "is cut short inside its fmt chunk: the file ends after 30 bytes, 10 bytes into a fmt "
       "chunk of 16"},
      {"short-fmt.wav", WavBuilder().chunk("fmt ", Bytes(12, 1)).data(frames(4)).bytes(),
       "has a fmt chunk of only 12 bytes, too short to describe its samples (16 at least)"},
      {"float.wav", WavBuilder().chunk("fmt ", withTag(3)).data(frames(4)).bytes(),
       "stores its samples as 32-bit floating point (format tag 3), not as PCM; the module plays "
       "16-bit and 24-bit PCM, mono or stereo"},
      {"tag-9.wav", WavBuilder().chunk("fmt ", withTag(9)).data(frames(4)).bytes(),
       "stores its samples as format tag 9, not as PCM"},
      {"extensible-float.wav",
       WavBuilder()
           .chunk("fmt ", WavBuilder::extensibleFormat(2, 32, 32, false))
           .data(frames(4))
           .bytes(),
       "stores its samples as 32-bit floating point (an extensible WAVE file), not as PCM"},
      {"not-pcm-guid.wav",
       WavBuilder()
           .chunk("fmt ", withByte(WavBuilder::extensibleFormat(2, 16, 16), 24, 2))
           .data(frames(4))
           .bytes(),
       "is an extensible WAVE file whose samples are not PCM"},
      {"valid-bits.wav",
       WavBuilder().chunk("fmt ", WavBuilder::extensibleFormat(2, 24, 20)).data(frames(4)).bytes(),
       "holds 20 valid bits in 24-bit samples; the module plays only samples whose every bit is "
       "valid"},
      {"three-channels.wav", WavBuilder().fmt(3, 16).data(frames(6)).bytes(),
       "has 3 channels; the module plays 16-bit and 24-bit PCM, mono or stereo"},
      {"eight-bit.wav", WavBuilder().fmt(1, 8).data(frames(4)).bytes(),
       "has 8-bit samples; the module plays 16-bit and 24-bit PCM, mono or stereo"},
      {"rate-0.wav",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 0)).data(frames(4)).bytes(),
       "states a sample rate of 0 Hz, which no file can be played at"},
      {"block-align.wav",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, 3)).data(frames(4)).bytes(),
       "states 3 bytes a frame, which do not hold 2 samples of 16 bits"},
      {"block-align-odd.wav",
       WavBuilder().chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, 5)).data(frames(4)).bytes(),
       "states 5 bytes a frame, which do not part into 2 equal slots, one a channel, as the "
       "module reads a frame"},
      {"data-first.wav", WavBuilder().data(frames(4)).fmt(2, 16).bytes(),
       "has its data chunk (at byte 12) before its fmt chunk; the module needs the fmt chunk "
       "first"},
      {"empty-data.wav", WavBuilder().fmt(2, 16).data({}).bytes(),
       "has an empty data chunk (at byte 36): there is no sound in it"},
      {"empty-list.wav", WavBuilder().fmt(2, 16).chunk("LIST", {}).data(frames(4)).bytes(),
       "has an empty 'LIST' chunk at byte 36 before its data chunk; the module stops reading at "
       "an empty chunk and never reaches the data"},
      {"huge-chunk.wav", WavBuilder().fmt(2, 16).chunkStating("junk", 0xFFFFFFF0, {}).bytes(),
       "has a 'junk' chunk at byte 36 that claims 4294967280 bytes, more than the file holds "
       "after it (0), and the module stops there, before any data chunk"},
      {"junk-2-gb.wav",
       WavBuilder()
           .fmt(2, 16)
           .chunkStating("JUNK", 2000000000, Bytes(4, 0))
           .data(frames(4))
           .bytes(),
       "has a 'JUNK' chunk at byte 36 that claims 2000000000 bytes, more than the file holds "
       "after it (28), and the module stops there, before any data chunk"},
      {"junk-past-2-gib.wav",
       WavBuilder()
           .fmt(2, 16)
           .chunkStating("JUNK", 0x7FFFFFF0, Bytes(4, 0))
           .data(frames(4))
           .bytes(),
       "has a 'JUNK' chunk at byte 36 that claims 2147483632 bytes, more than the file holds "
       "after it (28), and the module stops there, before any data chunk"},
      {"junk-first.wav", WavBuilder().chunkStating("JUNK", 1000, Bytes(4, 0)).bytes(),
       "has a 'JUNK' chunk at byte 12 that claims 1000 bytes, more than the file holds after it "
       "(4), and the module stops there, before any fmt chunk"},
      {"stray-bytes.wav", WavBuilder().fmt(2, 16).raw({'a', 'b', 'c'}).bytes(),
       "ends in 3 stray bytes at byte 36, before any data chunk, too few for a chunk header"},
      {"bad-id.wav",
       WavBuilder().fmt(2, 16).raw({0xFF, 0xFE, 0x00, 0x01, 0, 0, 0, 0}).data(frames(4)).bytes(),
       "has an empty '\\xFF\\xFE\\x00\\x01' chunk at byte 36 before its data chunk"},
      {"zero-id.wav", WavBuilder().fmt(2, 16).raw({0, 0, 0, 0, 4, 0, 0, 0}).data(frames(4)).bytes(),
       "has bytes at byte 36 that are no chunk header, before any data chunk; the module stops "
       "reading there (they read '\\x00\\x00\\x00\\x00')"},
      {"rf64.wav",
       {'R', 'F', '6', '4', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E', 0, 0, 0, 0},
       "is an RF64 file (the form of WAVE for files of 4 GiB and more), which the module does "
       "not read"},
      {"rate-4e9.wav",
       WavBuilder()
           .chunk("fmt ", WavBuilder::pcmFormat(2, 16, static_cast<int>(4000000000u)))
           .data(frames(4))
           .bytes(),
       "states a sample rate of 4000000000 Hz, which the module reads as a negative number and "
       "cannot play at"},
      {"no-header.wav", WavBuilder().fmt(2, 16).raw(Bytes(8, 0)).data(frames(4)).bytes(),
       "has bytes at byte 36 that are no chunk header, before any data chunk; the module stops "
       "reading there"},
      {"no-fmt.wav", WavBuilder().chunk("LIST", Bytes(4, 1)).bytes(),
       "has no fmt chunk, so nothing says how its samples are stored (the chunks end at byte 24)"},
      {"no-data.wav", WavBuilder().fmt(2, 16).bytes(),
       "has no data chunk, so it holds no sound (the chunks end at byte 36)"},
      {"one-frame.wav", WavBuilder().fmt(2, 16).data(frames(1)).bytes(),
       "holds only 1 frame; the module needs 2 or more to play"},
      {"part-frame.wav", WavBuilder().fmt(2, 16).data(Bytes(2, 0)).bytes(),
       "holds no whole frame; the module needs 2 or more to play"},
  };
  for (const auto& c : cases) {
    const PlayableFile file = checkPlayable(written(c.name, c.bytes));
    EXPECT_FALSE(file.ok) << c.name;
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test. A text found further in gives npos and fails.
    EXPECT_EQ(file.problem.rfind(c.problem, 0), 0u) << c.name << " gave: " << file.problem;
  }
}

TEST(PlayableCheck, MissingFilesFoldersAndPathsTooLongForTheModuleAreNamedSo) {
  // No test here may create a file of this name, or the check would see a real one.
  EXPECT_EQ(checkPlayable(testPath("playable-none.wav")).problem, "does not exist");
  EXPECT_EQ(checkPlayable(testFolder()).problem, "is a folder, not a file");

  // The module's path field holds 299 characters; one more and the file is not found. On
  // Windows the system's own limit of 259 comes first.
  const size_t opened = platform::longestOpenName();
  // Each limit is tried from both sides: 259 and 260 around the Windows one, 299 and 300 around
  // the module's.
  for (const size_t length : {259u, 260u, 299u, 300u}) {
    // Folders of at most 100 characters, since a name of more than 255 is refused.
    std::string inner = testPath("playable-long");
    while (length - inner.size() - 10 > 100) inner += "/" + std::string(99, 'd');
    // The last folder takes up what is left. From a base of 60 characters to a length of 300, two
    // rounds reach 260, this adds a slash and 29 letters for 290, and the slash and file name
    // bring it to 300.
    inner += "/" + std::string(length - inner.size() - 11, 'd');
    std::filesystem::create_directories(inner);
    const std::string path = inner + "/" + std::to_string(length) + "-f.wav";
    // The folder arithmetic depends on the name being nine characters long. A change to either
    // that breaks it stops the test here instead of probing the wrong length.
    ASSERT_EQ(path.size(), length);
    rampWav(100).writeTo(path);
    const PlayableFile file = checkPlayable(path);
    // The file itself is sound at every length, so only the path can make it fail. The smaller of
    // the two limits decides.
    EXPECT_EQ(file.ok, length <= std::min<size_t>(299, opened)) << length << file.problem;
    // A path of 300 is over both limits where the system's is 259, and the module's own limit is
    // then the one reported. This case therefore has to come before the system's.
    if (length == 300) {
      EXPECT_EQ(file.problem,
                "has a full path of 300 characters; the module takes at most 299 and would not "
                "find it");
    } else if (length > opened) {
      EXPECT_EQ(file.problem, "has a full path of " + std::to_string(length) +
                                  " characters; the system opens a file by a name of at most "
                                  "259 (without long-path support), so the module would not "
                                  "find it");
    }
  }
}

TEST(PlayableCheck, APlayableFileGivesItsFormatFramesAndLoop) {
  const PlayableFile file =
      checkPlayable(loopedRamp(500, 100, 400, 22050).writeTo(testPath("playable-looped.wav")));
  ASSERT_TRUE(file.ok) << file.problem;
  EXPECT_EQ(file.channels, 2);
  EXPECT_EQ(file.bits, 16);
  EXPECT_EQ(file.sampleRate, 22050);
  EXPECT_EQ(file.frames, 500);
  // An uncut file claims just what it holds. The two counts part only when the stated data size is
  // wrong.
  EXPECT_EQ(file.claimedFrames, 500);
  EXPECT_TRUE(file.hasLoop);
  EXPECT_EQ(file.loopStart, 100);
  EXPECT_EQ(file.loopEnd, 400);
  EXPECT_TRUE(file.warnings.empty());

  // The counterpart to the stereo file: one channel, three-byte samples and no sampler chunk, so
  // the loop flag must stay off.
  const PlayableFile mono = checkPlayable(rampWav(300, 1, 24).writeTo(testPath("playable-24.wav")));
  ASSERT_TRUE(mono.ok);
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.bits, 24);
  EXPECT_FALSE(mono.hasLoop);
}

// These faults do not stop the module from playing, so each file must pass as playable and carry
// its warning. The cut chunk states 400 bytes, 100 frames at 4 bytes each, but holds 40. The loops
// are set against 50 frames, whose last is 49, and the start 0xFFFFFFF6 reads as -10 in signed 32
// bits.
TEST(PlayableCheck, WarnsOfACutDataChunkAndOfLoopsTheFileCannotHold) {
  const struct {
    std::string name;
    Bytes bytes;
    std::string warning;
  } cases[] = {
      {"cut-data.wav", WavBuilder().fmt(2, 16).chunkStating("data", 400, frames(40)).bytes(),
       "the data chunk claims 100 frames but the file holds 40 (cut short?); the module plays "
       "the frames it holds"},
      {"loop-past-end.wav",
       WavBuilder()
           .fmt(2, 16)
           .data(frames(50))
           .chunk("smpl", WavBuilder::sampler(1, 10, 80))
           .bytes(),
       "the loop ends at frame 80, past the last frame (49): a repeat over it plays silence there"},
      {"loop-backwards.wav",
       WavBuilder()
           .fmt(2, 16)
           .data(frames(50))
           .chunk("smpl", WavBuilder::sampler(1, 30, 20))
           .bytes(),
       "the loop starts at frame 30, not before its end: Use File Loop holds one frame"},
      {"loop-end-zero.wav",
       WavBuilder()
           .fmt(2, 16)
           .data(frames(50))
           .chunk("smpl", WavBuilder::sampler(1, 10, 0))
           .bytes(),
       "the loop states its end as frame 0, which the module takes as the last frame (49)"},
      {"loop-before-start.wav",
       WavBuilder()
           .fmt(2, 16)
           .data(frames(50))
           .chunk("smpl", WavBuilder::sampler(1, 0xFFFFFFF6u, 20))
           .bytes(),
       "the loop starts at frame -10, before the first frame: a repeat over it plays silence "
       "there"},
  };
  for (const auto& c : cases) {
    const PlayableFile file = checkPlayable(written(c.name, c.bytes));
    EXPECT_TRUE(file.ok) << c.name << ": " << file.problem;
    // The whole list is compared, so a second warning fails too. A loop from 10 to 0, for one,
    // must be told only as an end of zero and not also as a loop that runs backwards.
    EXPECT_EQ(file.warnings, std::vector<std::string>{c.warning}) << c.name;
  }
}

}  // namespace

namespace {

// The header states `dataSize` while 40 bytes, 10 frames, follow it whatever the size. The size is
// part of the name, so each one gets its own file.
std::string stating(uint32_t dataSize) {
  return written("stating-" + std::to_string(dataSize) + ".wav",
                 WavBuilder().fmt(2, 16).chunkStating("data", dataSize, frames(10)).bytes());
}

// From 2 GiB up a stated size reads as negative in 32 bits; the frames it claims must not.
TEST(PlayableCheck, ADataChunkOfTwoGigabytesAndMoreClaimsItsFramesUnsigned) {
  // 0x80000000 is the first size whose sign bit is set. Its claim must come out as 536870912
  // frames, where a signed division would give the same number below zero.
  for (const uint32_t size : {0x80000000u, 0xC0000000u, 0xFFFFFFF0u}) {
    const PlayableFile file = checkPlayable(stating(size));
    ASSERT_TRUE(file.ok) << file.problem;
    EXPECT_EQ(file.frames, 10);
    EXPECT_EQ(file.heldFrames, 10);
    EXPECT_EQ(file.claimedFrames, size / 4);
    EXPECT_EQ(file.warnings,
              std::vector<std::string>{"the data chunk claims " + std::to_string(size / 4) +
                                       " frames but the file holds 10 (cut "
                                       "short?); the module plays the frames it "
                                       "holds"});
  }
  // The highest size of all is taken as "not stated" and gets a warning of its own in place of the
  // one about a cut file. The claimed count is still the plain division, 1073741823 frames.
  const PlayableFile unset = checkPlayable(stating(0xFFFFFFFFu));
  EXPECT_EQ(unset.claimedFrames, 0xFFFFFFFFu / 4);
  EXPECT_EQ(unset.warnings,
            std::vector<std::string>{"the data chunk states no size (0xFFFFFFFF, as writers that "
                                     "stream leave it); the module takes the data to run to the "
                                     "end of the file"});
}

// A sparse file, so that 2.5 GB cost no disk: the module stops 2 GiB into it.
TEST(PlayableCheck, AFilePastTwoGigabytesSaysWhatTheModuleNeverReaches) {
  // Fits in an unsigned 32-bit size field but is more than a signed one can hold, so the file
  // crosses the point where the module stops.
  constexpr uint32_t kDataBytes = 2500000000u;
  const std::string path =
      written("sparse.wav", WavBuilder().fmt(2, 16).chunkStating("data", kDataBytes, {}).bytes());
  std::error_code error;
  // The builder writes only the 44 header bytes, and growing the file adds zeros up to the stated
  // size. A file system that keeps no holes may need the full space, and a failure to grow skips
  // the test.
  std::filesystem::resize_file(path, 44 + uint64_t{kDataBytes}, error);
  if (error) GTEST_SKIP() << "no room for a sparse file: " << error.message();
  const PlayableFile file = checkPlayable(path);
  // Removed before the checks, since a failing ASSERT leaves the test at once and would leave the
  // 2.5 GB file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(file.ok) << file.problem;
  // The module reaches byte 2147483647. Less the 44 header bytes that leaves 2147483603, or
  // 536870900 whole frames, with the remainder dropped. The other 88129100 of the 625000000 are
  // the ones the warning counts, and its seconds are those frames at 44100 Hz.
  EXPECT_EQ(file.frames, (0x7FFFFFFF - 44) / 4);
  EXPECT_EQ(file.heldFrames, kDataBytes / 4);
  EXPECT_EQ(file.claimedFrames, kDataBytes / 4);
  EXPECT_EQ(file.warnings,
            std::vector<std::string>{
                "the module reads no further than 2 GiB into a file: it "
                "reaches the first 536870900 frames of the 625000000 the "
                "file holds, and the last 88129100 (1998.392 s, from 12173.943 s on) never play"});
}

// A frame may be wider than its samples as long as it splits evenly between the channels: 6 bytes
// give 2 slots of 3. Widths of 3, too narrow for two samples, and 5, which does not divide by 2,
// are refused in the table of reasons.
TEST(PlayableCheck, AFrameWiderThanItsSamplesIsToldHowTheModuleReadsIt) {
  const PlayableFile file = checkPlayable(
      written("block-align-6.wav", WavBuilder()
                                       .chunk("fmt ", WavBuilder::pcmFormat(2, 16, 44100, 6))
                                       .data(Bytes(60, 0))
                                       .bytes()));
  ASSERT_TRUE(file.ok) << file.problem;
  // Frames are counted by the stated width: 60 bytes at 6 each make 10, where the packed width of
  // 4 would give 15.
  EXPECT_EQ(file.frames, 10);
  EXPECT_EQ(file.warnings,
            std::vector<std::string>{
                "the fmt chunk states 6 bytes a frame, where 2 channels of 16-bit samples take 4: "
                "the module reads each sample from the first 2 bytes of a 3-byte slot, so a file "
                "whose samples are packed 4 bytes a frame plays as noise"});
}

// A sampler chunk has 36 bytes of fields before its first loop. In that loop the type is at byte
// 40 and the play count at byte 56, both little-endian 32-bit numbers, so setting the low byte is
// enough for the values used here.
Bytes loopOf(uint8_t type, uint8_t playCount) {
  Bytes sampler = WavBuilder::sampler(1, 10, 40);
  sampler[40] = type;
  sampler[56] = playCount;
  return sampler;
}

// Type 0 is a forward loop and a play count of 0 means endless, which is what the module does, so
// that pair asks for no warning. The last case departs in both ways and fixes the order: type
// first, then count.
TEST(PlayableCheck, WhatTheFilesLoopAsksThatTheModuleDoesNotDoIsTold) {
  const struct {
    uint8_t type;
    uint8_t playCount;
    std::vector<std::string> warnings;
  } cases[] = {
      {0, 0, {}},
      {1, 0, {"the file's loop is ping-pong; the module plays every loop forward"}},
      {2, 0, {"the file's loop is backward; the module plays every loop forward"}},
      {0,
       3,
       {"the file's loop asks to be played 3 times; the module repeats it for as long as "
        "Repeat is On"}},
      {9,
       1,
       {"the file's loop is type 9; the module plays every loop forward",
        "the file's loop asks to be played once; the module repeats it for as long as "
        "Repeat is On"}},
  };
  for (const auto& c : cases) {
    const PlayableFile file =
        checkPlayable(written("loop-kind.wav", WavBuilder()
                                                   .fmt(2, 16)
                                                   .data(frames(50))
                                                   .chunk("smpl", loopOf(c.type, c.playCount))
                                                   .bytes()));
    ASSERT_TRUE(file.ok) << file.problem;
    EXPECT_EQ(file.loopType, c.type);
    EXPECT_EQ(file.loopPlayCount, c.playCount);
    // The type is widened to int for the message because a uint8_t would be printed as a
    // character.
    EXPECT_EQ(file.loopWarnings, c.warnings) << int{c.type};
    // What the loop asks for is kept in a list apart from the general warnings, and must not
    // appear in both.
    EXPECT_TRUE(file.warnings.empty());
  }
}

// The levels come from the module's own decoder: full scale is its 1.0, and a clipped sample
// is one at either end of the integer range.
TEST(PlayableCheck, LevelsAreMeasuredPerChannelWithTheStepAtTheSeam) {
  TestWav wav;
  // Samples alternate left and right, so these are four frames: left 32767, -32768, 0, 16384 and
  // right 100, -100, 300, -300. The left has both ends of the range to count as clipped, and the
  // right sums to zero so that its offset must vanish.
  wav.samples = {32767, 100, -32768, -100, 0, 300, 16384, -300};
  wav.hasLoop = true;
  wav.loopStart = 1;
  // The end frame itself does not sound, so the seam runs from frame 2 back to frame 1. The left
  // steps by 32768 there and the right by only 400, and the single seam figure expected is the
  // left's.
  wav.loopEnd = 3;
  const PlayableFile file = checkPlayable(wav.writeTo(testPath("levels.wav")), Measure::Levels);
  ASSERT_TRUE(file.ok) << file.problem;
  ASSERT_EQ(file.levels.size(), 2u);
  // The product is made in float and only then widened, so that it carries the same rounding as a
  // float decoder. Multiplying in double could differ by more than EXPECT_DOUBLE_EQ allows.
  const auto decoded = [](int sample) { return double{static_cast<float>(sample) * SCALE_16}; };
  const double left[] = {decoded(32767), decoded(-32768), 0.0, decoded(16384)};
  // The peak is a magnitude: -32768 lies further from zero than 32767, so the negative sample sets
  // it.
  EXPECT_DOUBLE_EQ(file.levels[0].peak, -left[1]);
  // The silent third frame adds nothing to the sum but still counts, hence the division by 4 with
  // three terms. The RMS is taken the same way.
  EXPECT_DOUBLE_EQ(file.levels[0].dcOffset, (left[0] + left[1] + left[3]) / 4);
  EXPECT_DOUBLE_EQ(file.levels[0].rms,
                   std::sqrt((left[0] * left[0] + left[1] * left[1] + left[3] * left[3]) / 4));
  EXPECT_EQ(file.levels[0].clipped, 2);
  EXPECT_DOUBLE_EQ(file.levels[1].peak, decoded(300));
  EXPECT_DOUBLE_EQ(file.levels[1].dcOffset, 0.0);
  EXPECT_EQ(file.levels[1].clipped, 0);
  // Frame 2 sounds last before the wrap to frame 1: left 0 against -32768.
  EXPECT_DOUBLE_EQ(file.seamJump, -left[1]);

  TestWav mono = rampWav(100, 1, 24);
  const PlayableFile one =
      checkPlayable(mono.writeTo(testPath("levels-mono.wav")), Measure::Levels);
  EXPECT_EQ(one.levels.size(), 1u);
  // A negative step stands for "no seam", as this file has no loop. Zero would not do, since a
  // loop can join without any step.
  EXPECT_LT(one.seamJump, 0.0);
  // The same file checked without Measure::Levels gives none, so callers that want levels have to
  // ask for them.
  EXPECT_TRUE(checkPlayable(testPath("levels.wav")).levels.empty());
}

}  // namespace
