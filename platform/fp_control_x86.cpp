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
constexpr uint32_t kMxcsrExceptionMasks = 0x1F80;
constexpr int kMxcsrMaskShift = 7;  // each mask stands seven bits above its flag

uint16_t currentX87Status() {
  uint16_t word;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word;
}

// The x87 environment as fnstenv stores it, in 32-bit protected mode and in 64-bit mode.
struct X87Environment {
  uint16_t control;
  uint16_t unused0;
  uint16_t status;
  uint16_t unused1;
  uint32_t rest[5];  // tags and the last instruction's and operand's addresses
};
static_assert(sizeof(X87Environment) == 28, "the layout fnstenv stores");

// The six flags, stack fault, error summary and busy: what an exception leaves behind.
constexpr uint16_t kX87StatusExceptionBits = 0x80FF;

// The status word is written only through the environment; the stack's tags and top are
// kept as they stand, so a value the compiler holds on the stack survives.
void loadX87ControlAndExceptions(uint16_t control, uint16_t status) {
  X87Environment env;
  __asm__ volatile("fnstenv %0" : "=m"(env));
  env.control = control;
  env.status = static_cast<uint16_t>((env.status & ~kX87StatusExceptionBits) |
                                     (status & kX87StatusExceptionBits));
  __asm__ volatile("fldenv %0" : : "m"(env));
}

bool unmasksAny(const FpState& state) {
  return (state.x87Control & kX87ExceptionMasks) != kX87ExceptionMasks ||
         (state.mxcsr & kMxcsrExceptionMasks) != kMxcsrExceptionMasks;
}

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
  const bool x87Masked = (saved_.x87Control & kX87ExceptionMasks) == kX87ExceptionMasks;
  if (!x87Masked) x87Status_ = currentX87Status();
  if (!(kSseMaths && x87Masked)) loadX87Control(truncating.x87Control);
  loadMxcsr(truncating.mxcsr);
}

// Even SSE maths leaves work to the x87 (a 64-bit integer to float on a 32-bit build), so
// a host word that unmasks an exception comes back with the host's flags, not ours.
TruncatingScope::~TruncatingScope() {
  if (currentX87Control() != saved_.x87Control) {
    if ((saved_.x87Control & kX87ExceptionMasks) == kX87ExceptionMasks) {
      loadX87Control(saved_.x87Control);
    } else {
      loadX87ControlAndExceptions(saved_.x87Control, x87Status_);
    }
  }
  loadMxcsr(saved_.mxcsr);
}

MaskedScope::MaskedScope() : saved_(currentFpState()) {
  masking_ = unmasksAny(saved_);
  if (!masking_) return;
  x87Status_ = currentX87Status();
  loadX87Control(static_cast<uint16_t>(saved_.x87Control | kX87ExceptionMasks));
  loadMxcsr(saved_.mxcsr | kMxcsrExceptionMasks);
}

MaskedScope::~MaskedScope() {
  if (!masking_) return;
  loadX87ControlAndExceptions(saved_.x87Control, x87Status_);
  loadMxcsr(saved_.mxcsr);
}

void clearExceptionFlags() {
  __asm__ volatile("fnclex");
  loadMxcsr(currentFpState().mxcsr & ~kMxcsrFlags);
}

bool exceptionPending() {
  const FpState state = currentFpState();
  const bool x87 = (currentX87Status() & ~state.x87Control & kX87ExceptionMasks) != 0;
  const bool sse = (state.mxcsr & ~(state.mxcsr >> kMxcsrMaskShift) & kMxcsrFlags) != 0;
  return x87 || sse;
}

void callingOut() {
  const uint16_t word = currentX87Control();
  const uint16_t truncating = word | kX87TruncatingBits;
  if (word != truncating) loadX87Control(truncating);
}

}  // namespace platform
