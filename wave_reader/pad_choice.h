// Where the next chunk header stands after a chunk of odd size. The format puts a pad byte
// there, but some writers leave it out, so a non-zero byte in its place is weighed.
#pragma once

#include <cstdint>

// `after` holds the 9 bytes that follow the odd chunk's body (0 where the file ends): the pad
// byte and the header behind it. Returns 1 to skip a pad byte, 0 to read the header at once.
int32_t padBytesToSkip(const uint8_t (&after)[9]);
