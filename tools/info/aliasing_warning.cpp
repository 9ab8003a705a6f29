#include "aliasing_warning.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

std::string hertz(double rate) { return std::to_string(std::llround(rate)) + " Hz"; }

std::string semitones(double octaves) {
  std::ostringstream text;
  text << std::showpos << std::setprecision(4) << octaves * 12.0 << " st";
  return text.str();
}

}  // namespace

// Played `speed` times as fast, the file's content up to half its rate comes out up to half
// its rate times the speed; what lies above half the host's rate folds back below it.
std::string aliasingWarning(uint32_t fileRate, int32_t hostRate, double octaves) {
  const double speed = std::exp2(octaves);
  const double played = fileRate * speed;
  if (!(played > hostRate)) return "";
  const std::string host = "the host's (" + std::to_string(hostRate) + " Hz)";
  const std::string rate = "the file's rate (" + std::to_string(fileRate) + " Hz)";
  const std::string above =
      std::to_string(static_cast<int64_t>(std::floor(hostRate / (2.0 * speed))));
  return (octaves == 0.0 ? rate + " is above " + host
                         : rate + ", at its highest pitch (" + semitones(octaves) + "), plays as " +
                               hertz(played) + ", above " + host) +
         ": the module does not filter, so what the file holds above " + above +
         " Hz comes back as audible tones (aliasing)";
}
