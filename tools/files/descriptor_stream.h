// An output stream onto a file the system opens, which keeps the system's reason for the
// first write that failed ("No space left on device"): std::ofstream tells only that one did.
#pragma once

#include <array>
#include <ostream>
#include <string>

class DescriptorStream : public std::ostream {
 public:
  DescriptorStream();
  // Onto a descriptor already open (standard output), which close() leaves open.
  explicit DescriptorStream(int fd);
  ~DescriptorStream() override;
  DescriptorStream(const DescriptorStream&) = delete;
  DescriptorStream& operator=(const DescriptorStream&) = delete;

  // Opens a file (a temporary file, a device, a pipe) for writing from its start, making it
  // if need be. False, with the system's reason, when it cannot.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return buffer_.fd >= 0; }
  // Writes what is held and closes; false, with the system's reason, when any write failed.
  bool close(std::string& error);
  // The system's reason for the first write that failed, or empty.
  std::string failure() const;

 private:
  struct Buffer : std::streambuf {
    Buffer();
    int overflow(int c) override;
    int sync() override;
    // Where the file allows it (not a pipe), what is held is written and the file moves on.
    pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    bool flushHeld();

    int fd = -1;
    bool owned = true;
    int failure = 0;  // errno of the first failed write
    std::array<char, 65536> held{};
  };
  Buffer buffer_;
};

// The system's reason when `out` is a DescriptorStream and a write to it failed; otherwise
// `otherwise` (another stream keeps no reason).
std::string streamFailure(const std::ostream& out, const std::string& otherwise);
