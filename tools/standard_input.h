// Standard input kept in a temporary file while a render reads it: the module opens its
// file by name and seeks in it, which a pipe cannot do.
#pragma once

#include <istream>
#include <string>

class SavedInput {
 public:
  SavedInput() = default;
  ~SavedInput();
  SavedInput(const SavedInput&) = delete;
  SavedInput& operator=(const SavedInput&) = delete;

  // False, with the reason, when the stream cannot be saved.
  bool save(std::istream& in, std::string& error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
