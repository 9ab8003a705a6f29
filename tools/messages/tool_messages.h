// What the render tool tells the user on standard error, after its name: an error, with which
// a step ends; a warning of what will not play as the user may mean; a note of what it chose.
#pragma once

#include <ostream>
#include <string>

class ToolMessages {
 public:
  explicit ToolMessages(std::ostream& err) : err_(err) {}

  // False, so that a step can end with it.
  bool fail(const std::string& message) const {
    tell("error", message);
    return false;
  }
  void warn(const std::string& message) const { tell("warning", message); }
  void note(const std::string& message) const { tell("note", message); }
  std::ostream& stream() const { return err_; }

 private:
  void tell(const char* kind, const std::string& message) const {
    err_ << "quorrel-render: " << kind << ": " << message << '\n';
  }

  std::ostream& err_;
};
