#include "format_check.h"

#include <cstring>

#include "byte_order.h"

namespace {

int32_t bytesPerSample(uint16_t bits) {
  if (bits == 16) return 2;
  if (bits == 24) return 3;
  return 0;
}

FormatProblem tagProblem(const uint8_t (&format)[FORMAT_BYTES]) {
  const uint16_t tag = loadLe16(format + FMT_FORMAT_TAG);
  if (tag == WAVE_FORMAT_PCM) return FormatProblem::None;
  if (tag != WAVE_FORMAT_EXTENSIBLE) return FormatProblem::NotPcm;
  if (std::memcmp(format + FMT_SUB_FORMAT, PCM_SUB_FORMAT, FMT_SUB_FORMAT_BYTES) != 0) {
    return FormatProblem::NotPcmSubtype;
  }
  if (loadLe16(format + FMT_VALID_BITS) != loadLe16(format + FMT_BITS_PER_SAMPLE)) {
    return FormatProblem::ValidBits;
  }
  return FormatProblem::None;
}

}  // namespace

FormatProblem formatProblem(const uint8_t (&format)[FORMAT_BYTES]) {
  if (const FormatProblem tag = tagProblem(format); tag != FormatProblem::None) return tag;
  const int32_t channels = loadLe16(format + FMT_CHANNELS);
  if (channels != 1 && channels != 2) return FormatProblem::Channels;
  const int32_t sampleBytes = bytesPerSample(loadLe16(format + FMT_BITS_PER_SAMPLE));
  if (sampleBytes == 0) return FormatProblem::SampleBits;
  // A rate of 0 would be divided by when the file is loaded, and a negative one would play it
  // backwards.
  if (loadLeI32(format + FMT_SAMPLE_RATE) <= 0) return FormatProblem::SampleRate;
  // Each channel needs a whole slot that holds its sample; the decoders take nothing else.
  const int32_t blockAlign = loadLe16(format + FMT_BLOCK_ALIGN);
  if (blockAlign % channels != 0 || blockAlign / channels < sampleBytes) {
    return FormatProblem::BlockAlign;
  }
  return FormatProblem::None;
}

int32_t acceptedSampleBytes(const uint8_t (&format)[FORMAT_BYTES]) {
  if (formatProblem(format) != FormatProblem::None) return 0;
  return bytesPerSample(loadLe16(format + FMT_BITS_PER_SAMPLE));
}
