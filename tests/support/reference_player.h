// A second player of the module's play rules, written to be read rather than to be fast:
// the whole file decoded in memory, no sample window and no fast path, one sample at a
// time. Tests and the module's fuzz host play the same inputs through it and through the
// module and compare every output, so that a rule the module gets wrong in all of its
// paths alike (the wrap, the seam gain, a rewind's target, Play Length) still shows.
//
// One ReferencePlayer stands for one opened instance. Drive it as a host drives the
// module, in the same order: list values and status events between process calls, and for
// each process call beginCall(), step() once per sample, endCall().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TestWav;

// What a load takes from a file that opened.
struct ReferenceFile {
  // The frames the file holds, decoded as the module decodes them (each sample rounded once,
  // toward zero); a mono file has the same values in both. May be shorter than frameCount
  // where the data chunk states more than the file holds.
  std::vector<float> left;
  std::vector<float> right;
  // As the module's reader counts them at load: the data chunk's size, as far as the file
  // holds it, over the block align.
  int32_t frameCount = 0;
  int32_t sampleRate = 0;  // nSamplesPerSec, as a signed 32-bit integer
  int32_t loopStart = 0;   // the first sample loop, both 0 without one
  int32_t loopEnd = 0;
};

// A TestWav as the module loads it.
ReferenceFile referenceFileOf(const TestWav& wav);

// The bytes of a data chunk as far as the file holds them: every whole frame of `blockAlign`
// bytes, split into a slot per channel, each sample in the low bytes of its slot (so in a
// packed frame the right sample right after the left). The count, rate and loop are taken
// as given.
struct ReferenceLayout {
  int32_t channels = 2;
  int32_t bits = 16;
  int32_t blockAlign = 4;
  int32_t frameCount = 0;
  int32_t sampleRate = 44100;
  int32_t loopStart = 0;
  int32_t loopEnd = 0;
};
ReferenceFile referenceFileFromData(const uint8_t* data, size_t bytes,
                                    const ReferenceLayout& layout);

// The five list pins, by what they choose.
enum class ReferenceList { kDirection, kRepeat, kUseFileLoop, kRewindMode, kGateMode };

// One sample of the six audio inputs, and the four outputs the module writes for it. The
// outputs follow the play rules also where File Pos or Play Length come out infinite or not
// a number (a host rate of 0 or not finite, such inputs): a module that writes 0 for those
// differs there, and only there.
struct ReferenceInputs {
  float gate = 0.0f;
  float rewind = 0.0f;
  float filePos = 0.0f;
  float startAdj = 0.0f;
  float endAdj = 1.0f;
  float pitch = 0.5f;
};
struct ReferenceOutputs {
  float left = 0.0f;
  float right = 0.0f;
  float filePos = 0.0f;     // play position / (frames - 1)
  float playLength = 0.0f;  // milliseconds / 10
};

// The process function in force: the host calls this one next.
enum class ReferenceLoop { kPlay, kRepeat, kIdle };

class ReferencePlayer {
 public:
  // An instance just opened with these host settings (the rate and block size the host set
  // before MOD_OPEN): play loop in force, no file, every list at its pin's default.
  ReferencePlayer(float hostRate, int32_t blockSize);

  // The host writes a list pin's value through its variable. Nothing else happens until a
  // status event (as the module, which reads Direction's sign only on an event on pin 7).
  void setList(ReferenceList list, int16_t value);
  // A status event on input pin 0 to 11 other than the file pin (2): Gate 0, Rewind 1,
  // File Pos 3, Start Adj 4, End Adj 5, Pitch 6, the lists 7 to 11 in the order of
  // ReferenceList. Chooses the process function from every input's status.
  void pinStatus(int32_t pin, int32_t status);
  // A status event on the file pin: the old file goes, and `file` is loaded, or nothing
  // when it is null (a file that does not open, a missing or refused one).
  void load(const ReferenceFile* file, int32_t status = 1);
  // MOD_SET_BLOCK_SIZE after open: moves the sleep threshold, not the play loops' handover.
  void setBlockSize(int32_t blockSize) { blockSize_ = blockSize; }

  // A process call: beginCall, one step per sample, endCall. endCall answers whether the
  // module asks the host to sleep at the end of this call (its outputs then declared
  // one-off). Sleep changes no output: a module called on while asleep plays on as before.
  void beginCall();
  ReferenceOutputs step(const ReferenceInputs& in);
  bool endCall();

  ReferenceLoop loop() const { return loop_; }
  // False from the first sample whose outputs the file's frames alone do not decide: a
  // backward fetch of a frame that the data chunk states but the file does not hold (the
  // module then interpolates what its window held before). Again true after the next load.
  // A file that changes on disk after its load is beyond the reference altogether, as what
  // the module's window still holds of it plays on: compare again from the next load.
  bool exact() const { return exact_; }
  // The frame count as it stands: lowered where a fetch found no frame to read.
  int32_t frameCount() const { return frameCount_; }
  double playPos() const { return playPos_; }

 private:
  struct Frame {
    float left;
    float right;
  };
  bool fetch(double position, Frame& out);
  bool playsHere(const ReferenceInputs& in) const;
  void takeRange(const ReferenceInputs& in);
  void takeRewind(const ReferenceInputs& in);
  void takeGate(const ReferenceInputs& in);
  void lookUpPitch(float pitch);
  void wrap(float filePos);
  void applySeamGain(Frame& frame) const;
  void silent(float filePos);
  void chooseLoop();

  // The process function this call was made to, and the loop it plays: the one in force,
  // or under idle the one Repeat names at the call.
  bool idleThisCall_ = false;
  bool repeatsThisCall_ = false;
  ReferenceLoop loop_ = ReferenceLoop::kPlay;
  int32_t status_[12] = {};

  // The list values, at their pins' defaults.
  int16_t direction_ = 0;
  int16_t repeat_ = 1;
  int16_t useFileLoop_ = 0;
  int16_t rewindMode_ = 0;
  int16_t gateMode_ = 0;

  // Taken at open.
  float hostRate_;
  int32_t idleLimit_;
  int32_t blockSize_;

  // From the file.
  const ReferenceFile* file_ = nullptr;
  int32_t frameCount_ = 0;
  float lastFrame_ = 0.0f;
  float posScale_ = 0.0f;
  int32_t fileRate_ = 0;
  float rateRatio_ = 1.0f;
  float loopStart_ = 0.0f;
  float loopEnd_ = 0.0f;

  // Carried from sample to sample.
  float startPos_ = 0.0f;
  float endPos_ = 1.0f;
  float playLength_ = 0.0f;
  float lengthScale_ = 0.0f;
  double playPos_ = 0.0;
  bool playing_ = false;
  float prevGate_ = 0.0f;
  float prevRewind_ = 0.0f;
  float prevFilePos_ = 0.0f;
  float prevPitch_ = 0.5f;
  float increment_ = 1.0f;
  int32_t idleCount_ = 0;
  bool exact_ = true;
};
