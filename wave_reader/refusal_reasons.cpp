/*
 * Holds the fixed table behind every reason a file is refused: its enum value, the code a script
 * reads, what was being looked at, and the manual's sentence. The enum value doubles as the row's
 * index, so a lookup is a plain array access with no search. That holds only while table and enum
 * keep the same order and length, which is checked at compile time. A new reason therefore needs
 * its row at the matching place, or the build stops.
 */
#include "refusal_reasons.h"

#include <iterator>

namespace {

// What the check was looking at, as the manual names it.
constexpr const char* kName = "the name";
// For reasons found in the file's first 12 bytes, before any chunk is looked at.
constexpr const char* kHeader = "the RIFF header";
// For a fmt chunk that is there but is cut short, or describes samples the module does not play.
constexpr const char* kFormat = "the fmt chunk";
// For the order, sizes and presence of chunks, and for a failed read of a chunk header.
constexpr const char* kChunks = "the chunks";
// For files whose samples amount to fewer than the 2 frames the module needs.
constexpr const char* kFrames = "the frames";
// For the two reasons that say nothing about a file's contents: a terminal as input, and a fault
// of the tool.
constexpr const char* kInfo = "--info";

// A script reads the code; the manual lists the rows as they stand here, and a test holds the
// two to each other. The sentence a user reads for a file is made where the reason is found,
// with what that file holds (offsets, sizes, the system's words).
constexpr ReasonRow kRows[] = {
    {Reason::Missing, "missing", kName,
     "The name leads to no file, or is a symbolic link to a file that does not exist."},
    {Reason::Folder, "folder", kName,
     "The name is a folder; to --info, one that holds no .wav file or cannot be listed."},
    {Reason::NotAFile, "not-a-file", kName,
     "The name is a FIFO, a device or a socket: the module reads regular files only."},
    {Reason::Unreadable, "unreadable", kName,
     "The system cannot look at the name (a loop of symbolic links, say), or standard input "
     "cannot be read; with the system's reason."},
    {Reason::CannotOpen, "cannot-open", kName,
     "The file cannot be opened for reading; with the system's reason."},
    {Reason::PathTooLong, "path-too-long", kName,
     "The full path is longer than the module takes (299 characters) or than the system opens "
     "(259 on Windows)."},
    {Reason::OutsideCodePage, "outside-code-page", kName,
     "On Windows, the name, found in a folder or by a wildcard, holds a character that the "
     "system's code page lacks: the host passes names to the module in the code page, so the "
     "module cannot open the file."},
    {Reason::TooShort, "too-short", kHeader,
     "The file holds fewer than the 12 bytes of a WAVE header."},
    {Reason::NotWave, "not-wave", kHeader, "The file does not begin with RIFF and WAVE."},
    {Reason::Rf64, "rf64", kHeader,
     "The file is RF64, the form of WAVE for files of 4 GiB and more, which the module does not "
     "read."},
    {Reason::RiffForm, "riff-form", kHeader, "The file is a RIFF file of another form than WAVE."},
    {Reason::FmtCutShort, "fmt-cut-short", kFormat, "The file ends inside its fmt chunk."},
    {Reason::FmtTooShort, "fmt-too-short", kFormat,
     "The fmt chunk is shorter than the 16 bytes that describe the samples."},
    {Reason::Float, "float", kFormat, "The samples are floating point, not PCM."},
    {Reason::NotPcm, "not-pcm", kFormat,
     "The samples are in another format than PCM (ADPCM, A-law, mu-law, MP3...)."},
    {Reason::ValidBits, "valid-bits", kFormat,
     "The samples are not valid in every bit (an extensible file that states fewer valid bits)."},
    {Reason::Channels, "channels", kFormat, "The file has other than one or two channels."},
    {Reason::SampleBits, "sample-bits", kFormat, "The samples have other than 16 or 24 bits."},
    {Reason::SampleRate, "sample-rate", kFormat,
     "The sample rate is 0, or so large that the module reads it as negative."},
    {Reason::BlockAlign, "block-align", kFormat,
     "The bytes a frame (the block align) do not hold the samples of every channel, or do not "
     "part into one equal slot a channel."},
    {Reason::DataBeforeFmt, "data-before-fmt", kChunks,
     "The data chunk comes before the fmt chunk."},
    {Reason::EmptyData, "empty-data", kChunks, "The data chunk is empty."},
    {Reason::EmptyChunk, "empty-chunk", kChunks,
     "An empty chunk stands before the data chunk: the module stops reading there."},
    {Reason::ChunkPastFileEnd, "chunk-past-file-end", kChunks,
     "A chunk before the data claims more bytes than the file holds after it: the module stops "
     "there."},
    {Reason::ChunkPast2Gib, "chunk-past-2-gib", kChunks,
     "A chunk before the data reaches past the first 2 GiB of the file, which is all the module "
     "reads."},
    {Reason::StrayBytes, "stray-bytes", kChunks,
     "The file ends in bytes too few for a chunk header, before its fmt or data chunk."},
    {Reason::NotAHeader, "not-a-header", kChunks,
     "Bytes that are no chunk header stand before the data chunk: the module stops reading "
     "there."},
    {Reason::NoFmt, "no-fmt", kChunks, "The file has no fmt chunk."},
    {Reason::NoData, "no-data", kChunks, "The file has a fmt chunk but no data chunk."},
    {Reason::ReadFailed, "read-failed", kChunks, "The system failed a read of a chunk header."},
    {Reason::OneFrame, "one-frame", kFrames,
     "The file holds only 1 frame; the module needs 2 or more to play."},
    {Reason::NoFrames, "no-frames", kFrames, "The file holds no whole frame."},
    {Reason::Terminal, "terminal", kInfo,
     "Standard input (-) is the terminal, which holds no file."},
    {Reason::Internal, "internal", kInfo,
     "A fault of the tool itself, which it names; never a fault of the file."},
};

// Being constexpr, this runs inside the static_assert below and costs nothing when the tool runs.
constexpr bool rowsInOrder() {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    // Row i must carry the enum value i. With the first two rows swapped, row 0 would hold Folder,
    // which is 1, and the check would fail at once.
    if (kRows[i].reason != static_cast<Reason>(i)) return false;
  }
  return true;
}

// Both halves are needed. Without its last row the table would still be in order, and only the
// count would tell; two swapped rows keep the count, and only the order tells.
static_assert(std::size(kRows) == static_cast<size_t>(Reason::Count) && rowsInOrder(),
              "every reason has one row, in the order of the enum");

}  // namespace

// The table has static storage, so its rows stay valid for the whole run. They come in the order
// of the enum, which is also the order the manual lists them in.
ReasonRows reasonRows() { return {kRows, std::size(kRows)}; }

// Float, for example, is value 13 and finds the fourteenth row. Reason::Count is no reason but the
// number of them: as an argument it would index one past the last row, and nothing here checks for
// it.
const ReasonRow& reasonRow(Reason reason) { return kRows[static_cast<size_t>(reason)]; }
