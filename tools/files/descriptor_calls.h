// The two calls a DescriptorStream makes on its descriptor while it writes, each system its
// own; the stream's buffering and its keeping of the first failure are the same on both.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes written, or -1 with errno. A write the system broke off before any byte (a
// signal) is made again.
int64_t writeSome(int fd, const char* bytes, size_t count);
// The new offset from the file's start, or -1 with errno; whence as for lseek.
int64_t seekTo(int fd, int64_t offset, int whence);
