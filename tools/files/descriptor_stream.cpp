#include "descriptor_stream.h"

#include <cstring>

DescriptorStream::Buffer::Buffer() { setp(held.data(), held.data() + held.size()); }

int DescriptorStream::Buffer::overflow(int c) {
  if (!flushHeld()) return traits_type::eof();
  if (c != traits_type::eof()) sputc(static_cast<char>(c));
  return traits_type::not_eof(c);
}

int DescriptorStream::Buffer::sync() { return flushHeld() ? 0 : -1; }

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekpos(pos_type position,
                                                                     std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

DescriptorStream::DescriptorStream() : std::ostream(&buffer_) {}

DescriptorStream::~DescriptorStream() {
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
