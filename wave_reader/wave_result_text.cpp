/*
 * Turns the reader's result codes and the faults found in a fmt body into the end of a sentence
 * about the file, and a fault also into a reason code. The two functions for faults switch over
 * the same FormatProblem and take the problem as already decided: they look into the body for the
 * values to print and to pick between wordings, not to judge the format again. Both ask the same
 * helper whether the samples are floating point, so the sentence and the reason agree on that.
 * Nothing here keeps state between calls, so the functions can be called in any order.
 */
#include "wave_result_text.h"

#include <algorithm>

#include "byte_order.h"
#include "wave_file.h"

namespace {

// Fits two-byte fields alone; the sample rate takes four bytes and is loaded separately below.
std::string field(const uint8_t (&format)[FORMAT_BYTES], int offset) {
  return std::to_string(loadLe16(format + offset));
}

// The IEEE float subformat as its bytes stand in the file: the PCM GUID but for its first
// byte, which is the float format tag, as the PCM GUID's is PCM's.
bool floatSubFormat(const uint8_t (&format)[FORMAT_BYTES]) {
  // The tag's high byte needs no test of its own: it is the first of the 15 bytes compared next,
  // and is zero in the PCM GUID.
  return format[FMT_SUB_FORMAT] == WAVE_FORMAT_IEEE_FLOAT &&
         std::equal(format + FMT_SUB_FORMAT + 1, format + FMT_SUB_FORMAT + FMT_SUB_FORMAT_BYTES,
                    PCM_SUB_FORMAT + 1);
}

// The subformat counts only under the extensible tag; with another tag, the bytes at that offset
// are ignored.
bool floatSamples(const uint8_t (&format)[FORMAT_BYTES]) {
  const uint16_t tag = loadLe16(format + FMT_FORMAT_TAG);
  return tag == WAVE_FORMAT_IEEE_FLOAT || (tag == WAVE_FORMAT_EXTENSIBLE && floatSubFormat(format));
}

std::string floatName(const uint8_t (&format)[FORMAT_BYTES]) {
  return field(format, FMT_BITS_PER_SAMPLE) + "-bit floating point";
}

// Tags print in decimal, so 0x11 gives "IMA ADPCM (format tag 17)", while an unlisted 0x50 gives
// just "format tag 80".
std::string tagName(uint16_t tag) {
  static const struct {
    uint16_t tag;
    const char* name;
  } known[] = {{2, "ADPCM"},        {6, "A-law"},       {7, "mu-law"},
               {0x11, "IMA ADPCM"}, {0x31, "GSM 6.10"}, {0x55, "MP3"}};
  for (const auto& entry : known) {
    if (entry.tag == tag)
      return std::string(entry.name) + " (format tag " + std::to_string(tag) + ")";
  }
  return "format tag " + std::to_string(tag);
}

// Begins with its own semicolon, so it must follow a finished clause without a space.
constexpr const char* kPlays = "; the module plays 16-bit and 24-bit PCM, mono or stereo";

}  // namespace

std::string waveResultText(int32_t code) {
  // A switch, so that the compiler asks for a sentence for every code the reader has.
  switch (static_cast<WaveResult>(code)) {
    case WAVE_OK:
      return "is a WAVE file the module plays";
    case WAVE_ERR_OPEN:
      return "cannot be opened for reading";
    case WAVE_ERR_NOT_WAVE:
      return "is not a WAVE file (it does not begin with RIFF and WAVE)";
    case WAVE_ERR_FORMAT:
      return "is in a format the module does not play (it plays 16-bit and 24-bit PCM, mono or "
             "stereo)";
    case WAVE_ERR_CHUNKS:
      return "has no fmt chunk followed by a data chunk where the module looks for them";
    case WAVE_ERR_READ:
      return "could not be read (reading a chunk header failed)";
  }
  // With no default above, a number that matches no case falls through to here.
  return "was refused by the WAVE reader with the unknown code " + std::to_string(code);
}

std::string formatProblemText(FormatProblem problem, const uint8_t (&format)[FORMAT_BYTES]) {
  switch (problem) {
    case FormatProblem::None:
      return "is in a format the module plays";
    case FormatProblem::NotPcm:
      if (floatSamples(format)) {
        return "stores its samples as " + floatName(format) + " (format tag 3), not as PCM" +
               kPlays;
      }
      return "stores its samples as " + tagName(loadLe16(format + FMT_FORMAT_TAG)) +
             ", not as PCM" + kPlays;
    case FormatProblem::NotPcmSubtype:
      if (floatSamples(format)) {
        return "stores its samples as " + floatName(format) +
               " (an extensible WAVE file), not as PCM" + kPlays;
      }
      // The std::string is needed: two plain character pointers cannot be added.
      return std::string("is an extensible WAVE file whose samples are not PCM") + kPlays;
    case FormatProblem::ValidBits:
      return "holds " + field(format, FMT_VALID_BITS) + " valid bits in " +
             field(format, FMT_BITS_PER_SAMPLE) +
             "-bit samples; the module plays only samples whose every bit is valid";
    case FormatProblem::Channels:
      return "has " + field(format, FMT_CHANNELS) + " channels" + kPlays;
    case FormatProblem::SampleBits:
      return "has " + field(format, FMT_BITS_PER_SAMPLE) + "-bit samples" + kPlays;
    case FormatProblem::SampleRate:
      // The same four bytes are read signed for the test and unsigned for the text: 0x80000000
      // tests as negative and prints as 2147483648.
      if (loadLeI32(format + FMT_SAMPLE_RATE) < 0) {
        return "states a sample rate of " + std::to_string(loadLe32(format + FMT_SAMPLE_RATE)) +
               " Hz, which the module reads as a negative number and cannot play at";
      }
      // The 0 is fixed text, not read from the body, so it is true only while this problem is
      // raised for no positive rate.
      return "states a sample rate of 0 Hz, which no file can be played at";
    // Two 16-bit channels need 2 * (16 / 8) = 4 bytes: a frame of 5 gets the first sentence, a
    // frame of 3 the second.
    case FormatProblem::BlockAlign:
      // Room enough for the samples, but no whole slot for each channel.
      if (loadLe16(format + FMT_BLOCK_ALIGN) >=
          loadLe16(format + FMT_CHANNELS) * (loadLe16(format + FMT_BITS_PER_SAMPLE) / 8)) {
        return "states " + field(format, FMT_BLOCK_ALIGN) + " bytes a frame, which do not part " +
               "into " + field(format, FMT_CHANNELS) +
               " equal slots, one a channel, as the module reads a frame";
      }
      return "states " + field(format, FMT_BLOCK_ALIGN) + " bytes a frame, which do not hold " +
             field(format, FMT_CHANNELS) + " samples of " + field(format, FMT_BITS_PER_SAMPLE) +
             " bits";
  }
  return "is in a format the module does not play";
}

std::optional<Reason> formatProblemReason(FormatProblem problem,
                                          const uint8_t (&format)[FORMAT_BYTES]) {
  switch (problem) {
    case FormatProblem::None:
      return std::nullopt;
    case FormatProblem::NotPcm:
    case FormatProblem::NotPcmSubtype:
      // Both problems share their reasons, so a script sees no difference between a plain and an
      // extensible file.
      return floatSamples(format) ? Reason::Float : Reason::NotPcm;
    case FormatProblem::ValidBits:
      return Reason::ValidBits;
    case FormatProblem::Channels:
      return Reason::Channels;
    case FormatProblem::SampleBits:
      return Reason::SampleBits;
    case FormatProblem::SampleRate:
      return Reason::SampleRate;
    case FormatProblem::BlockAlign:
      return Reason::BlockAlign;
  }
  // Only a value that is no FormatProblem comes here: the tool's own fault, not the file's.
  return Reason::Internal;
}
