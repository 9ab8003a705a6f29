// The module's list settings and audio inputs as the tool offers them: an option for each,
// named for its pin.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A list setting of the module, offered as an option whose choices are the module's
// items in its own order, written in lower case with '-' for blanks and slashes.
struct ListOption {
  const char* option;
  const char* pin;
  std::vector<std::string> choices;
  int32_t moduleDefault;  // the position of the choice the module takes when none is given
};

// An audio input of the module, offered as an option that takes a timeline.
struct InputOption {
  const char* option;
  const char* pin;
  bool semitones;  // Pitch alone reads "st"
  // What the tool feeds when the option is not given; null leaves the pin at its default.
  const char* fallback;
  const char* help;
};

const std::vector<ListOption>& listOptions();
const std::vector<InputOption>& inputOptions();

// The position of the choice that a list setting plays with, by its pin's name: the one that
// `lists` holds (those given, as RenderOptions keeps them), or else the module's default.
int32_t listChoice(const std::map<std::string, int32_t>& lists, const std::string& pin);
// For a list of Off and On: whether it plays On.
bool listOn(const std::map<std::string, int32_t>& lists, const std::string& pin);
// The signal an audio input of the module rests at before anything feeds it, as the module's
// pin table gives it (0 for a name that is no audio input).
float restingSignal(const std::string& pin);
