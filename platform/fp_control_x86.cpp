#include "fp_control.h"

namespace platform {
namespace {

uint16_t currentX87Control() {
  uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void loadX87Control(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

void loadMxcsr(uint32_t word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }

constexpr uint16_t kX87ExceptionMasks = 0x003F;

#if defined(__SSE2_MATH__)
constexpr bool kSseMaths = true;
#else
constexpr bool kSseMaths = false;
#endif

}  // namespace

FpState currentFpState() {
  FpState state;
  state.x87Control = currentX87Control();
  __asm__ volatile("stmxcsr %0" : "=m"(state.mxcsr));
  return state;
}

void loadFpState(const FpState& state) {
  loadX87Control(state.x87Control);
  loadMxcsr(state.mxcsr);
}

TruncatingScope::TruncatingScope() : saved_(currentFpState()) {
  const FpState truncating = truncatingFrom(saved_);
  const bool x87Idle = kSseMaths && (saved_.x87Control & kX87ExceptionMasks) == kX87ExceptionMasks;
  if (!x87Idle) loadX87Control(truncating.x87Control);
  loadMxcsr(truncating.mxcsr);
}

TruncatingScope::~TruncatingScope() {
  if (currentX87Control() != saved_.x87Control) loadX87Control(saved_.x87Control);
  loadMxcsr(saved_.mxcsr);
}

void callingOut() {
  const uint16_t word = currentX87Control();
  const uint16_t truncating = word | kX87TruncatingBits;
  if (word != truncating) loadX87Control(truncating);
}

}  // namespace platform
