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
//
// Loading the x87 word stalls the processor for about as long as a block of 64 samples
// takes to play. Where the compiler does all float maths in SSE, the x87 word governs
// nothing the scope computes: the x87 unit only moves values in and out unchanged, and
// with every x87 exception already masked not even a signalling NaN can trap there. Then
// the word is loaded only when the scope calls out (callingOut), so that whoever it calls
// meets the whole truncating state, and put back at the end only if it was loaded.
class TruncatingScope {
 public:
  TruncatingScope();
  ~TruncatingScope();
  TruncatingScope(const TruncatingScope&) = delete;
  TruncatingScope& operator=(const TruncatingScope&) = delete;

 private:
  FpState saved_;
  uint16_t x87Status_ = 0;  // taken only where the host's word unmasks an exception
};

// Inside a TruncatingScope, before a call that leaves the module (to the host).
void callingOut();

// Runs the module's arithmetic outside the play loops (opening, loading, the dispatcher)
// under the host's own rounding, so every result is the one the host's state gives, but
// with every exception masked, so no rate or file the host passes on can trap. A host
// that masks every exception already is left alone, its flags gathering what the module
// raises as they always have. Otherwise the scope puts back the exact state it found,
// sticky flags included: what the module raised has been answered by the masked result,
// and a flag left raised under an unmasked exception would trap at the host's next x87
// instruction.
class MaskedScope {
 public:
  MaskedScope();
  ~MaskedScope();
  MaskedScope(const MaskedScope&) = delete;
  MaskedScope& operator=(const MaskedScope&) = delete;

 private:
  FpState saved_;
  uint16_t x87Status_ = 0;
  bool masking_ = false;
};

// For a caller that plays a host which traps. The exceptions such a host unmasks:
// invalid operation, division by zero, overflow, underflow and precision. The
// denormal-operand exception stays masked, as no host can unmask it without trapping in
// its own loads of the denormal values it hands on.
constexpr uint16_t kX87HostExceptions = 0x003D;
constexpr uint32_t kMxcsrHostExceptions = 0x1E80;
constexpr uint32_t kMxcsrFlags = 0x003F;

// The given state with those exceptions unmasked and no SSE flag raised.
inline FpState trappingFrom(const FpState& state) {
  return {static_cast<uint16_t>(state.x87Control & ~kX87HostExceptions),
          state.mxcsr & ~(kMxcsrHostExceptions | kMxcsrFlags)};
}

// Lowers every sticky flag of both units, so that unmasking finds none pending.
void clearExceptionFlags();

// Whether either unit holds a raised flag of an unmasked exception: on the x87 that traps
// at the next floating-point instruction.
bool exceptionPending();

}  // namespace platform
