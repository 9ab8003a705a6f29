// The reference player beside the host instance: the same setup, events and process calls,
// and every output sample the module writes held to the reference's, bit for bit, wherever
// the reference can know it. It cannot from a change of the file under the instance (what
// the module's window still holds of the old bytes plays on), nor from a load of the changed
// file (its frame count, so its loop end, may differ, and a failed load keeps them), until
// the next load it can follow; nor from a sample the file's frames alone do not decide
// (ReferencePlayer::exact) until the next load; nor in an input whose file it cannot decode,
// which leaves the file's rate and loop unknown for the rest of the input.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_host.h"
#include "fuzz_script.h"
#include "reference_file.h"
#include "reference_player.h"
#include "scratch_files.h"

class ReferenceCheck {
 public:
  // After the host has made, opened and loaded its instance, under the host's floating-
  // point settings (the reference's pitch table is built, once, where the first is made,
  // under the rounding the module's first open had).
  ReferenceCheck(const FuzzHost& host, const HostSetup& setup, const KnownFile& file,
                 const ScratchFiles& files);

  bool active() const { return active_; }
  // The file changed on disk before the block.
  void fileChanged() { following_ = false; }
  // The step's events, as the host sent them in FuzzHost::prepare.
  void prepare(const BlockStep& step);
  // The host's process calls of the block.
  void process(const std::vector<int32_t>& calls, const BlockSignals& signals);
  // Aborts, saying where, unless the host's outputs hold the reference's, where it knows.
  void compare(int32_t block) const;

 private:
  void load(FileChoice file, int32_t status);
  const ReferenceFile* fileFor(FileChoice file) const;

  const FuzzHost& host_;
  const KnownFile& file_;
  const ScratchFiles& files_;
  ReferencePlayer player_;
  bool active_;
  bool following_ = true;
  // What a load keeps of the file before it (rate, loop) is as the reference has it.
  bool carriedKnown_ = true;
  FileChoice lastFile_ = FileChoice::kWave;
  // The reference's outputs of the block: Output L, Output R, File Pos, Play Length; how
  // many of them, from the first, it knows; and where the host keeps each.
  std::vector<float> outputs_[4];
  size_t known_ = 0;
  int32_t hostOutput_[4] = {};
};
