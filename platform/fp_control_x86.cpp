#include "fp_control.h"

namespace platform {

FpState currentFpState() {
  FpState state;
  __asm__ volatile("fnstcw %0" : "=m"(state.x87Control));
  __asm__ volatile("stmxcsr %0" : "=m"(state.mxcsr));
  return state;
}

void loadFpState(const FpState& state) {
  __asm__ volatile("fldcw %0" : : "m"(state.x87Control));
  __asm__ volatile("ldmxcsr %0" : : "m"(state.mxcsr));
}

}  // namespace platform
