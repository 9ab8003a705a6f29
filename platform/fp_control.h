// The floating-point control state of the calling thread: the x87 control word and,
// where the compiler does its maths with SSE, the MXCSR register as well.
#pragma once

#include <cstdint>

namespace platform {

struct FpState {
  uint16_t x87Control = 0;
  uint32_t mxcsr = 0;
};

// Masks all six exceptions and selects rounding toward zero on the x87.
constexpr uint16_t kX87TruncatingBits = 0x0C3F;
// Masks all six exceptions (bits 7-12) and selects rounding toward zero (bits 13-14).
constexpr uint32_t kMxcsrTruncatingBits = 0x7F80;

FpState currentFpState();
void loadFpState(const FpState& state);

// The given state with rounding toward zero and every exception masked; precision,
// denormal flushing and the sticky flags are left as they were.
inline FpState truncatingFrom(const FpState& state) {
  return {static_cast<uint16_t>(state.x87Control | kX87TruncatingBits),
          state.mxcsr | kMxcsrTruncatingBits};
}

// Runs a scope under the truncating state and puts back exactly the state it found,
// so a host's own settings on its audio thread survive every block.
class TruncatingScope {
 public:
  TruncatingScope() : saved_(currentFpState()) { loadFpState(truncatingFrom(saved_)); }
  ~TruncatingScope() { loadFpState(saved_); }
  TruncatingScope(const TruncatingScope&) = delete;
  TruncatingScope& operator=(const TruncatingScope&) = delete;

 private:
  FpState saved_;
};

}  // namespace platform
