// A progress bar on a terminal for renders that take more than a moment; nothing at
// all for quick ones, or when the stream is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // `delay` is how long a render runs before the bar appears.
  ProgressBar(std::ostream& stream, int64_t total, bool enabled,
              Clock::duration delay = std::chrono::milliseconds(300));
  ~ProgressBar();  // ends the bar's line, if one was drawn

  void update(int64_t done);

 private:
  void draw(int percent);

  std::ostream& stream_;
  int64_t total_;
  bool enabled_;
  Clock::time_point showFrom_;
  int shownPercent_ = -1;
};

// Whether standard error is a terminal, where a bar belongs.
bool errorStreamIsTerminal();
