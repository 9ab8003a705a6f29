// The play loops keep both channels, and two samples, side by side in SSE2 registers, and
// their bits depend on the maths being SSE rather than x87.
#pragma once

#if !defined(__SSE2__)
#error "The play loops need SSE2: build with -msse2 -mfpmath=sse, as every preset does."
#endif

#include <emmintrin.h>
