// The input's file as the reference player takes it: decoded in full where the harness can
// tell for certain how the module reads it, known to be refused where it certainly is, and
// otherwise unknown, so that the reference plays along only where it cannot be misled by
// the harness's own reading of an odd file.
#pragma once

#include "fuzz_script.h"
#include "reference_player.h"

enum class Knowledge {
  kPlays,    // the module loads it, with these frames, this rate and this loop
  kRefused,  // the module loads nothing
  kUnknown,  // nothing certain: the reference follows no load of it
};

struct KnownFile {
  Knowledge knowledge = Knowledge::kUnknown;
  ReferenceFile file;
};

// A made file from its parameters; a file of bytes where it is laid out plainly: "RIFF",
// "WAVE", a fmt chunk at once, its data chunk right after and, after the data, nothing or a
// whole smpl chunk.
KnownFile knownFileOf(const FuzzScript& script);
