// The reference player beside the host instance: the same setup, events and process calls,
// and every output sample the module writes held to the reference's, bit for bit, wherever
// the reference can know it. It cannot once the file changes under the instance: what the
// module's window still holds of the old bytes plays on, a load of the changed file may
// take another frame count and so another loop end, which a failed load keeps, and samples
// that play or not by the frames found decide the pitch state (the step, the length scale),
// which a load keeps for as long as Pitch stays exactly 0. Nor from a sample the file's
// frames alone do not decide (ReferencePlayer::exact) until the next load; nor in an input
// whose file it cannot decode, which leaves the file's rate and loop unknown throughout.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_host.h"
#include "fuzz_script.h"
#include "reference_file.h"
#include "reference_player.h"

class ReferenceCheck {
 public:
  // After the host has made, opened and loaded its instance, under the host's floating-
  // point settings (the reference's pitch table is built, once, where the first is made,
  // under the rounding the module's first open had).
  ReferenceCheck(const FuzzHost& host, const HostSetup& setup, const KnownFile& file);

  bool active() const { return active_; }
  // The file changed on disk before the block: nothing more is compared in this input.
  void fileChanged() { active_ = false; }
  // The step's events, as the host sent them in FuzzHost::prepare.
  void prepare(const BlockStep& step);
  // The host's process calls of the block, and whether the instance asked to sleep in each.
  void process(const std::vector<int32_t>& calls, const BlockSignals& signals,
               const std::vector<bool>& sleepRequests);
  // Aborts, saying where, unless the host's outputs hold the reference's, where it knows,
  // and the instance asked to sleep in the very calls the reference did.
  void compare(int32_t block) const;

 private:
  void load(FileChoice file, int32_t status);
  const ReferenceFile* fileFor(FileChoice file) const;

  const FuzzHost& host_;
  const KnownFile& file_;
  ReferencePlayer player_;
  bool active_;
  FileChoice lastFile_ = FileChoice::kWave;
  // The reference's outputs of the block: Output L, Output R, File Pos, Play Length; how
  // many of them, from the first, it knows; and where the host keeps each.
  std::vector<float> outputs_[4];
  size_t known_ = 0;
  // Whether a call sleeps hangs on how long the output has been silent, which the first
  // sample the reference cannot know leaves unknown for the rest of the input.
  bool knowsSleep_ = true;
  int32_t sleepMismatch_ = -1;  // the first call of the block whose request differs
  bool moduleSlept_ = false;    // whether the instance asked in that call
  int32_t hostOutput_[4] = {};
};
