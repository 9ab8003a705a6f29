// The samples a WAVE output holds: 32-bit floats, or integers of 16 or 24 bits.
#pragma once

enum class SampleFormat { Float, Pcm16, Pcm24 };
