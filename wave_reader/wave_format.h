// The parts of the RIFF WAVE format the reader acts on and the render tool writes: chunk ids,
// field offsets within the bodies, and the scales of the reader's two sample sizes.
#pragma once

#include <cstdint>

// A chunk id as the 32-bit little-endian word its four characters make in the file.
constexpr uint32_t fourCc(const char (&id)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24);
}

constexpr uint32_t ID_RIFF = fourCc("RIFF");
constexpr uint32_t ID_WAVE = fourCc("WAVE");
constexpr uint32_t ID_FMT = fourCc("fmt ");
constexpr uint32_t ID_DATA = fourCc("data");
constexpr uint32_t ID_SMPL = fourCc("smpl");
// RIFF's form for files of 4 GiB and more: the reader refuses it by name, the render tool
// writes it where a render outgrows RIFF.
constexpr uint32_t ID_RF64 = fourCc("RF64");

constexpr int32_t RIFF_HEADER_BYTES = 12;
constexpr int32_t CHUNK_HEADER_BYTES = 8;
constexpr int32_t FORMAT_BYTES = 40;
constexpr int32_t SAMPLER_BYTES = 64;

// Offsets in the fmt body (WAVEFORMATEXTENSIBLE layout).
constexpr int FMT_FORMAT_TAG = 0;
constexpr int FMT_CHANNELS = 2;
constexpr int FMT_SAMPLE_RATE = 4;
constexpr int FMT_BYTE_RATE = 8;
constexpr int FMT_BLOCK_ALIGN = 12;
constexpr int FMT_BITS_PER_SAMPLE = 14;
constexpr int FMT_EXTENSION_SIZE = 16;
constexpr int FMT_VALID_BITS = 18;
constexpr int FMT_CHANNEL_MASK = 20;
constexpr int FMT_SUB_FORMAT = 24;
constexpr int FMT_SUB_FORMAT_BYTES = 16;

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM as its bytes stand in the file.
constexpr uint8_t PCM_SUB_FORMAT[FMT_SUB_FORMAT_BYTES] = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Offsets in the smpl body.
constexpr int SMPL_LOOP_COUNT = 28;
constexpr int SMPL_FIRST_LOOP = 36;
constexpr int SMPL_LOOP_TYPE = 40;
constexpr int SMPL_LOOP_START = 44;
constexpr int SMPL_LOOP_END = 48;
constexpr int SMPL_LOOP_PLAY_COUNT = 56;
constexpr int SMPL_AFTER_FIRST_LOOP = 60;

// Slightly above 1/32768 and 1/8388608, so full-scale negative samples come out just below
// -1.0: the values are fixed by files and patches made with earlier releases.
constexpr uint32_t SCALE_16_BITS = 0x38000200;
constexpr uint32_t SCALE_24_BITS = 0x34000002;

constexpr float SCALE_16 = 0x1.0004p-15f;    // bits SCALE_16_BITS
constexpr float SCALE_24 = 0x1.000004p-23f;  // bits SCALE_24_BITS
