// The least any player of this design can do for a sample, written as tightly as we can:
// its own six steady inputs scanned for change with the module's own SSE2 scan, a window of 1024
// frames filled by one lseek and one read and converted in a vectorised loop to separate left and
// right floats, then per sample a double position, an int slot, one linear interpolation per
// channel and the four output writes. The window test is hoisted out of the sample loop:
// a span is played up to the window's edge (or the repeat seam), then the window refills.
#pragma once

#include <cstdint>
#include <vector>

#include "play_case.h"

namespace bench {

class FloorPlayer {
 public:
  FloorPlayer() = default;
  ~FloorPlayer();
  FloorPlayer(const FloorPlayer&) = delete;
  FloorPlayer& operator=(const FloorPlayer&) = delete;

  bool start(const PlayCase& c, int32_t instance);
  void process();

 private:
  static constexpr int32_t kWindow = 1024;

  void refill();
  int32_t spanOf(int32_t room) const;

  int fd_ = -1;
  int32_t dataStart_ = 0;
  int32_t frames_ = 0;
  FileFormat format_{};
  int32_t block_ = 0;
  std::vector<float> buffers_;  // six inputs, then Output L, Output R, File Pos, Play Length
  std::vector<uint8_t> raw_;
  // Two spare slots: a span's last position may round onto the window's edge.
  alignas(16) float left_[kWindow + 2] = {};
  alignas(16) float right_[kWindow + 2] = {};
  int32_t first_ = 0;
  int32_t end_ = 0;  // the window holds positions [first_, end_)
  double position_ = 0.0;
  double step_ = 1.0;
  double seamFirst_ = 0.0;  // Repeat On: the range that play wraps in
  double seamEnd_ = 0.0;
  bool repeat_ = false;
  float posScale_ = 0.0f;
  float length_ = 0.0f;
};

}  // namespace bench
