/*
 * Copies standard input into a new temporary file, which is removed with the object or by a signal
 * that ends the tool.
 */
#include "standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "temporary_files.h"

SavedInput::~SavedInput() {
  // Nothing was saved, so there is no file to remove.
  if (path_.empty()) return;
  forgetOnSignal(path_);
  std::remove(path_.c_str());
}

bool SavedInput::save(std::istream& in, std::string& error) {
  std::string name =
      (std::filesystem::temp_directory_path() / "quorrel-render-XXXXXX.wav").string();
  // Creates the file and fills in the six X in place; 4 is the length of the .wav ending, which is
  // kept.
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  close(fd);
  // Set before the copying starts, so the destructor removes the file even when the copy fails.
  path_ = name;
  removeOnSignal(path_);
  std::ofstream out(path_, std::ios::binary);
  // The last read is usually short and fails, so gcount() decides whether bytes remain: 70000
  // bytes arrive as 65536 and then 4464.
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) out.write(buffer, in.gcount());
  out.close();
  if (out.fail()) {
    error = "could not be saved in " + path_;
    return false;
  }
  return true;
}
