// The pins of the probe module and the commands it takes through MOD_HOOK_12, shared by
// the probe library and the tests that drive it through the host.
#pragma once

enum ProbePin {
  kInA,             // audio in, default "10"
  kInB,             // audio in, default "5"
  kFile,            // text in, a file name
  kChoice,          // list in "One,Two,Three", default "1"
  kGain,            // float in, default "0.25"
  kSteps,           // int in, default "7"
  kEnabled,         // bool in, default "1"
  kCopyA,           // out: In A as the module read it
  kCopyB,           // out: In B as the module read it
  kChoiceOut,       // out: the list index
  kGainOut,         // out: the float
  kStepsOut,        // out: the int
  kEnabledOut,      // out: the bool
  kNameLength,      // out: length of the text the variable points at, -1 for none
  kResolvedLength,  // out: length of the path the host resolved at the last file change
  kMarker,          // out: 1 from the first process function, 2 from the second
  kStatusA,         // out: the status pin In A holds
  kSpare,           // audio out with no variable: its buffer comes from HOST_GET_PIN_BUFFER;
                    // the last description, repeated for any further pins the host counts
  kProbePinCount
};

// The value of a MOD_HOOK_12 call.
enum ProbeCommand {
  kSleepInNextProcess = 1,
  kInstallSecondQuietly = 2,   // writes the record's processEntry without telling the host
  kAnnounceProcessChange = 3,  // HOST_PROCESS_CHANGED and nothing else
  kSwitchToSecond = 4,         // setProcessFunction, which tells the host
};

// What the probe writes to its buffer-only outputs.
constexpr float kSpareLevel = 0.75f;
