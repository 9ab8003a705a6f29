// Temporary files that a signal ending the tool removes, so that an interrupted render
// leaves none behind: Ctrl-C, a closed pipe, a kill, a timer or a user signal alike, every
// signal whose default is to end the process. On Windows the signals are the console's
// Ctrl-C, Ctrl-Break and the closing of its window.
#pragma once

#include <memory>
#include <string>

// While one lives, the signals that end the tool wait: what it guards runs whole or, the
// signal coming first, not at all. Then they are taken as usual.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  struct Before;  // what the system held before
  std::unique_ptr<Before> before_;
};

// Has the signals that end the tool remove its temporary files first, and a write past
// `ulimit -f` fail with its reason rather than end the tool: before the first file is written,
// named or not. Once is enough; again does nothing.
void takeEndingSignals();

// Makes a new file from `name`, a mkstemps template whose last `suffixLength` characters
// stay, and has a signal that ends the tool remove it from the moment it exists: no signal
// comes between the two. The open descriptor, or -1 with the system's reason.
int makeTemporaryFile(std::string& name, int suffixLength, std::string& error);
// Gives the unnamed file behind `fd` (made with O_TMPFILE) a name from `name`, a mkstemps
// template without suffix, which a signal then removes as it removes one made above. Call while
// signals are held. False, with errno, when it cannot have one.
bool nameTemporaryFile(int fd, std::string& name);
// A name that opens the file behind a descriptor of this process again, as long as it is open.
std::string descriptorPath(int fd);
// Whether that name opens the very file, which it does not where /proc is not mounted.
bool reopensByDescriptorPath(int fd);
// The file is removed (or, renamed into place, is no longer temporary) and no signal
// removes it any more. Call while signals are held.
void forgetOnSignal(const std::string& name);
// Removes a temporary file for good.
void removeTemporaryFile(const std::string& name);
