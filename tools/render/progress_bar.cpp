#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::ostream& stream, int64_t total, bool enabled, Clock::duration delay)
    : stream_(stream),
      total_(total),
      enabled_(enabled && total > 0),
      showFrom_(Clock::now() + delay) {}

ProgressBar::~ProgressBar() {
  if (shownPercent_ >= 0) stream_ << '\n' << std::flush;
}

void ProgressBar::update(int64_t done) {
  if (!enabled_ || Clock::now() < showFrom_) return;
  const auto percent = static_cast<int>(100 * done / total_);
  if (percent != shownPercent_) draw(percent);
}

// Redrawn in place with a carriage return; only whole percents are drawn, so a long
// render writes a hundred updates at most.
void ProgressBar::draw(int percent) {
  shownPercent_ = percent;
  const int filled = kBarWidth * percent / 100;
  stream_ << "\rrendering [" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ')
          << "] " << percent << "%" << std::flush;
}

bool errorStreamIsTerminal() { return isatty(fileno(stderr)) != 0; }
