// The Windows side of the tool's files tells a failure as the POSIX side does, by errno, so
// that the code above them words each reason once.
#pragma once

// The errno that stands for a system error code (GetLastError) best; EIO for one without.
int errnoOf(unsigned long code);
// errnoOf(GetLastError()) put in errno; returns `result` for a caller to pass on.
int failWithLastError(int result = -1);
