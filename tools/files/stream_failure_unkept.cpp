// The Windows build writes through the C++ library's streams, which keep no reason for a write
// that failed: only that one did.
#include "descriptor_stream.h"

std::string streamFailure(const std::ostream&, const std::string& otherwise) { return otherwise; }
