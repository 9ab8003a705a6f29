#include "conversion.h"

#include "wave_format.h"

namespace {

// sox mixes more channels down to two itself where -c asks for fewer.
std::string command(const std::string& input, const std::string& encoding, int32_t bits,
                    int32_t channels) {
  std::string line = "sox " + input + " " + encoding;
  if (bits != 0) line += "-b " + std::to_string(bits) + " ";
  if (channels > 2) line += "-c 2 ";
  return line + "out.wav";
}

constexpr const char* kIntegers = "-e signed-integer ";

// 16 bits hold what fewer bits held; 24 bits what more bits hold, but for the lowest.
int32_t playedBits(int32_t bits) { return bits == 16 || bits == 24 ? 0 : bits < 16 ? 16 : 24; }

}  // namespace

std::string conversionCommand(const PlayableFile& file, const WalkStop& stop) {
  if (file.ok) return "";
  switch (file.reason) {
    case Reason::Rf64:
      return command("in.wav", kIntegers, 24, 0);
    case Reason::NotWave:
      // The format inside is not known: 24 bits keep whatever it holds.
      if (stop.id == fourCc("riff")) return command("-t w64 in.wav", kIntegers, 24, 0);
      return "";
    case Reason::Float:
      return command("in.wav", kIntegers, 24, file.channels);
    case Reason::NotPcm:
      // Compressed and companded samples decode to 16 bits at most.
      return command("in.wav", kIntegers, 16, file.channels);
    case Reason::SampleBits:
    case Reason::Channels:
      return command("in.wav", "", playedBits(file.bits), file.channels);
    default:
      return "";
  }
}
