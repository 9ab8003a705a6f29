/*
 * Runs a reference player beside the host and aborts when the module's sleep requests or outputs
 * differ from it. For each block, prepare applies the step's events, process plays the same calls
 * as the host, and compare checks the results. prepare must come first, because it resets known_,
 * the count of leading samples the reference can vouch for. A block without process calls thus
 * compares no samples.
 */
#include "reference_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kOutputNames[4] = {"Output L", "Output R", "File Pos", "Play Length (ms)"};
constexpr int32_t kStreamOneOff = 1;
constexpr int32_t kStreamRun = 2;

// The module writes 0 to File Pos and Play Length where a value is no finite number.
float shown(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

ReferenceCheck::ReferenceCheck(const FuzzHost& host, const HostSetup& setup, const KnownFile& file)
    : host_(host),
      file_(file),
      player_(setup.sampleRate, setup.blockSize),
      active_(file.knowledge != Knowledge::kUnknown) {
  const std::vector<OutputPin>& outputs = host.outputs();
  for (int k = 0; k < 4; ++k) {
    // -1 marks an output not found yet. Pins are matched by name, so the module may list its
    // outputs in any order, while k keeps the order of kOutputNames that process fills.
    hostOutput_[k] = -1;
    for (size_t i = 0; i < outputs.size(); ++i) {
      if (std::strcmp(outputs[i].name, kOutputNames[k]) == 0) {
        hostOutput_[k] = static_cast<int32_t>(i);
      }
    }
    if (hostOutput_[k] < 0) {
      std::fprintf(stderr, "the module describes no output %s\n", kOutputNames[k]);
      std::abort();
    }
    outputs_[k].assign(static_cast<size_t>(setup.blockSize), 0.0f);
  }
  for (int i = 0; i < kListPins; ++i) {
    player_.setList(static_cast<ReferenceList>(i), setup.lists[i]);
  }
  load(FileChoice::kWave, kStreamOneOff);
  player_.pinStatus(host.inputPin(0), kStreamRun);
}

const ReferenceFile* ReferenceCheck::fileFor(FileChoice file) const {
  return file == FileChoice::kWave && file_.knowledge == Knowledge::kPlays ? &file_.file : nullptr;
}

// A missing file, a folder or a refused file loads nothing and keeps the rate and the loop
// of the file before; the input's file, unchanged while the reference is active, is known.
void ReferenceCheck::load(FileChoice file, int32_t status) {
  player_.load(fileFor(file), status);
  // Remembered even when nothing loads, because a later status on the file pin repeats the last
  // choice.
  lastFile_ = file;
}

// The loads nested in a path request finish before the load that asked: the module takes
// everything but the path after the request.
void ReferenceCheck::prepare(const BlockStep& step) {
  known_ = 0;
  if (step.changesList) {
    player_.setList(static_cast<ReferenceList>(step.list), step.listValue);
    player_.pinStatus(host_.listPin(step.list), kStreamOneOff);
  }
  if (step.reloads) {
    // The outer load runs last, so its file is the one left in lastFile_ for a status event below.
    for (int32_t i = 0; i < step.nestedLoads; ++i) load(step.nestedFile, kStreamOneOff);
    load(step.file, kStreamOneOff);
  }
  if (step.sendsStatus) {
    const int32_t pin = host_.statusPin(step);
    if (pin == host_.filePin()) {
      load(lastFile_, step.status);
    } else {
      player_.pinStatus(pin, step.status);
    }
  }
}

void ReferenceCheck::process(const std::vector<int32_t>& calls, const BlockSignals& signals,
                             const std::vector<bool>& sleepRequests) {
  bool knows = true;
  size_t s = 0;
  sleepMismatch_ = -1;
  for (size_t call = 0; call < calls.size(); ++call) {
    const int32_t count = calls[call];
    player_.beginCall();
    for (int32_t i = 0; i < count; ++i, ++s) {
      const ReferenceInputs in{signals.inputs[0][s], signals.inputs[1][s], signals.inputs[2][s],
                               signals.inputs[3][s], signals.inputs[4][s], signals.inputs[5][s]};
      const ReferenceOutputs out = player_.step(in);
      // One inexact sample ends the known stretch for the rest of the block: if sample 5 is the
      // first, known_ stays 5. The player is still stepped, so that its state keeps up with the
      // host.
      knows = knows && player_.exact();
      if (!knows) continue;
      outputs_[0][s] = out.left;
      outputs_[1][s] = out.right;
      outputs_[2][s] = shown(out.filePos);
      outputs_[3][s] = shown(out.playLength);
      known_ = s + 1;
    }
    const bool sleeps = player_.endCall();
    // Carries over from block to block, as a sleep decision may rest on earlier samples; nothing
    // here sets it back to true.
    knowsSleep_ = knowsSleep_ && knows;
    // Only the first differing call is kept. sleepRequests needs an entry for each call.
    if (knowsSleep_ && sleepMismatch_ < 0 && sleeps != sleepRequests[call]) {
      sleepMismatch_ = static_cast<int32_t>(call);
      moduleSlept_ = sleepRequests[call];
    }
  }
}

void ReferenceCheck::compare(int32_t block) const {
  if (sleepMismatch_ >= 0) {
    std::fprintf(stderr,
                 "mismatch: block %d, process call %d: the instance %s to sleep and the "
                 "reference player did%s\n",
                 block, sleepMismatch_, moduleSlept_ ? "asked" : "did not ask",
                 moduleSlept_ ? " not" : "");
    std::abort();
  }
  for (int k = 0; k < 4; ++k) {
    const OutputPin& pin = host_.outputs()[static_cast<size_t>(hostOutput_[k])];
    // Compares only the first known_ samples; later ones in outputs_ may be left from an earlier
    // block.
    expectSameBits(pin, outputs_[k].data(), known_, "the reference player", block);
  }
}
