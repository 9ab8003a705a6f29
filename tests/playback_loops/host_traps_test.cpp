// A host that traps on floating-point exceptions meets no trap from the module, whatever
// rates it and its files give, finds its own state after every call with no exception
// left pending, and gets the very results its rounding gives when it traps on nothing.
// A program of its own, so that the first open in it builds the pitch table.
#include <limits>

#include "fp_control.h"
#include "module_fixture.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSignallingNan = std::numeric_limits<float>::signaling_NaN();
constexpr uint32_t kPrecisionFlag = 0x20;  // SSE's sticky flag of an inexact result

// The rounding control of both units (0 nearest, 1 down, 2 up, 3 toward zero), with no
// SSE flag raised.
platform::FpState withRounding(const platform::FpState& state, uint32_t rounding) {
  return {static_cast<uint16_t>((state.x87Control & ~0x0C00u) | (rounding << 10)),
          (state.mxcsr & ~(0x6000u | platform::kMxcsrFlags)) | (rounding << 13)};
}

// A trapping host with the one flag it can hold raised: denormal operand, which it masks.
platform::FpState trappingHost(const platform::FpState& state) {
  platform::FpState host = platform::trappingFrom(state);
  host.mxcsr |= 0x02u;
  return host;
}

class HostTraps : public ModuleFixture {
 protected:
  platform::FpState hostState = trappingHost(platform::currentFpState());
  // Where the host traps, the module leaves even its SSE flags as it found them; where it
  // does not, they gather what the module raised, as they always have.
  bool sameFlags = true;

  // One call as the host makes it, under its state; then a float operation of the host's
  // own on the x87 (long double is computed there in every build), at which a flag left
  // raised and unmasked traps.
  template <class Call>
  platform::FpState asHost(const char* what, Call call) {
    const platform::FpState own = platform::currentFpState();
    platform::clearExceptionFlags();
    platform::loadFpState(hostState);
    call();
    volatile long double probe = 1.0L;
    probe = probe * 2.0L;
    const platform::FpState after = platform::currentFpState();
    const bool pending = platform::exceptionPending();
    platform::clearExceptionFlags();
    platform::loadFpState(own);
    EXPECT_EQ(after.x87Control, hostState.x87Control) << what;
    const uint32_t compared = sameFlags ? ~0u : ~platform::kMxcsrFlags;
    EXPECT_EQ(after.mxcsr & compared, hostState.mxcsr & compared) << what;
    EXPECT_FALSE(pending) << what;
    return after;
  }

  void openAt(float rate) {
    module = new PlaybackModule(&RecordingHost::callback, host.handle());
    asHost("set sample rate", [&] { dispatch(MOD_SET_SAMPLE_RATE, 0, rate); });
    asHost("set block size", [&] { dispatch(MOD_SET_BLOCK_SIZE, 64); });
    asHost("open", [&] { dispatch(MOD_OPEN); });
    connect(128);
  }
  platform::FpState loadAs(const TestWav& wav, const std::string& name) {
    host.resolvedPath = writeWav(wav, name);
    return asHost("load", [&] { pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF); });
  }
  void playBlocks(bool repeatOn) {
    asHost("stream", [&] { stream(repeatOn); });
    asHost("direction", [&] { setList(PIN_DIRECTION, repeatOn ? 1 : 0); });
    asHost("first block", [&] { run(0, 64); });
    set(PITCH, 0.75f);
    asHost("second block", [&] { run(64, 64); });
  }
  void closeModule() {
    asHost("close", [&] { dispatch(MOD_CLOSE); });
    module = nullptr;
  }
};

// The rates that overflow a quotient, divide by zero or carry NaN and infinities through
// the load, the pitch lookups and the loops; a file of rate 0 after one of 44100 Hz.
TEST_F(HostTraps, NoHostRateOrFileRateTraps) {
  const float hostRates[] = {0.0f, kNan, kSignallingNan, kInf, -kInf, 1e-45f, 1e-37f, 48000.0f};
  const int32_t fileRates[] = {44100, 0, 22050, 0};
  for (const float hostRate : hostRates) {
    SCOPED_TRACE(testing::Message() << "host rate " << hostRate);
    openAt(hostRate);
    int32_t n = 0;
    for (const int32_t fileRate : fileRates) {
      SCOPED_TRACE(testing::Message() << "file rate " << fileRate);
      loadAs(rampWav(500, 2, 16, fileRate), std::to_string(n));
      playBlocks(n++ % 2 == 0);
    }
    closeModule();
  }
}

// A silent sample of plain play maps File Pos over the frame count less one, which a
// 32-bit build converts on the x87, inexactly past 2^24 (a count set here rather than a
// file that long written): the loop's exit leaves that flag pending for no host.
TEST_F(HostTraps, ThePlayLoopLeavesTheHostNoFlagPending) {
  openAt(44100.0f);
  loadAs(rampWav(500), "file");
  asHost("stream", [&] { stream(false); });
  module->window.frameCount = (1 << 24) + 2;
  set(GATE, 0.0f);
  setFrom(FILE_POS, 32, 0.3f);
  asHost("silent block", [&] { run(0, 64); });
  closeModule();
}

// The idle entry's sleep request, and the outputs' status it sends first, are host calls
// from inside an entry like any other: a trapping host meets them with every exception
// masked, and its own state once the entry returns.
TEST_F(HostTraps, TheIdleEntryCallsTheHostWithExceptionsMasked) {
  openAt(44100.0f);
  loadAs(rampWav(500), "file");  // no input streams, so the idle entry plays
  set(GATE, 0.0f);
  clearCalls();
  for (int block = 0; block < 30 && callsOf(HOST_SLEEP).empty(); ++block) {
    asHost("idle block", [&] { run(0, 64); });
  }
  ASSERT_EQ(callsOf(HOST_SLEEP).size(), 1u);
  for (size_t k = 0; k < host.calls.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "host call " << host.calls[k].opcode);
    EXPECT_EQ(host.fpStates[k].x87Control & 0x3F, 0x3F);
    EXPECT_EQ(host.fpStates[k].mxcsr & 0x1F80u, 0x1F80u);
  }
  closeModule();
}

struct LoadResults {
  float rateRatio;
  float posScale;
  float lengthScale;
};

// Under each rounding of the host, trapping on every exception or on none: the quotients
// of a load (rate ratio, File Pos scale, and the Play Length scale carried across a change
// of file rate) come out bit for bit alike, and rounding up and down give them apart. A
// host that traps on nothing finds the inexact quotients' flag raised, as it always did.
TEST_F(HostTraps, TheLoadRoundsAsTheHostDoesWhetherItTrapsOrNot) {
  const platform::FpState masked = platform::currentFpState();
  LoadResults byRounding[4][2] = {};
  for (uint32_t rounding = 0; rounding < 4; ++rounding) {
    for (int traps = 0; traps < 2; ++traps) {
      SCOPED_TRACE(testing::Message() << "rounding " << rounding << ", traps " << traps);
      hostState = traps != 0 ? trappingHost(withRounding(masked, rounding))
                             : withRounding(masked, rounding);
      sameFlags = traps != 0;
      openAt(48000.0f);
      const platform::FpState afterLoad = loadAs(rampWav(500, 2, 16, 44100), "first");
      if (traps == 0) {
        EXPECT_NE(afterLoad.mxcsr & kPrecisionFlag, 0u) << "the flags it always saw";
      }
      LoadResults& results = byRounding[rounding][traps];
      results.rateRatio = module->settings.rateRatio;
      results.posScale = module->window.posScale;
      playBlocks(false);
      loadAs(rampWav(300, 2, 16, 48000), "second");
      results.lengthScale = module->state.lengthScale;
      closeModule();
    }
    const LoadResults& quiet = byRounding[rounding][0];
    const LoadResults& trapping = byRounding[rounding][1];
    EXPECT_EQ(quiet.rateRatio, trapping.rateRatio) << "rounding " << rounding;
    EXPECT_EQ(quiet.posScale, trapping.posScale) << "rounding " << rounding;
    EXPECT_EQ(quiet.lengthScale, trapping.lengthScale) << "rounding " << rounding;
  }
  EXPECT_NE(byRounding[1][0].rateRatio, byRounding[2][0].rateRatio);
  EXPECT_NE(byRounding[1][0].posScale, byRounding[2][0].posScale);
  EXPECT_NE(byRounding[1][0].lengthScale, byRounding[2][0].lengthScale);
}

}  // namespace
