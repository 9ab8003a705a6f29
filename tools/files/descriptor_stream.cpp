/*
 * Gathers what is written to the stream in a fixed buffer and passes it on to a file descriptor,
 * keeping the errno of the first failure. A full buffer, a flush and a seek all go through
 * flushHeld. Once a failure is set, nothing more is written and every later flush fails too.
 */
#include "descriptor_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "descriptor_calls.h"

DescriptorStream::Buffer::Buffer() { setp(held.data(), held.data() + held.size()); }

int DescriptorStream::Buffer::overflow(int c) {
  if (!flushHeld()) return traits_type::eof();
  // The buffer was just emptied, so this cannot overflow again. Called with eof there is only the
  // flush, and not_eof keeps that success from looking like a failure.
  if (c != traits_type::eof()) sputc(static_cast<char>(c));
  return traits_type::not_eof(c);
}

int DescriptorStream::Buffer::sync() { return flushHeld() ? 0 : -1; }

bool DescriptorStream::Buffer::flushHeld() {
  const char* next = pbase();
  while (failure == 0 && next < pptr()) {
    const int64_t written = writeSome(fd, next, static_cast<size_t>(pptr() - next));
    // A write of 0 bytes counts as an I/O error; otherwise the loop would never end.
    if (written <= 0) failure = written < 0 ? errno : EIO;
    next += written > 0 ? written : 0;
  }
  setp(held.data(), held.data() + held.size());
  return failure == 0;
}

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekoff(off_type offset,
                                                                     std::ios_base::seekdir from,
                                                                     std::ios_base::openmode) {
  const int whence = from == std::ios_base::beg   ? SEEK_SET
                     : from == std::ios_base::cur ? SEEK_CUR
                                                  : SEEK_END;
  // Held bytes belong before the move. Asking for the position comes this way too, and the flush
  // makes the answer include them.
  if (!flushHeld()) return pos_type(off_type(-1));
  return pos_type(seekTo(fd, offset, whence));
}

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekpos(
    pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

DescriptorStream::DescriptorStream() : std::ostream(&buffer_) {}

DescriptorStream::~DescriptorStream() {
  // A failure here is lost; only a call to close() tells of it.
  std::string ignored;
  if (isOpen()) close(ignored);
}

std::string DescriptorStream::failure() const {
  return buffer_.failure == 0 ? "" : std::strerror(buffer_.failure);
}

std::string streamFailure(const std::ostream& out, const std::string& otherwise) {
  const auto* stream = dynamic_cast<const DescriptorStream*>(&out);
  const std::string reason = stream == nullptr ? "" : stream->failure();
  return reason.empty() ? otherwise : reason;
}
