// Levels in dB of full scale, computed alike on every system: the C libraries' log10 differ
// in the last bit between glibc and mingw for about one level in five, which --json prints.
#pragma once

#include <optional>

// log10 of a positive finite x from exact steps and + - * / alone, which SSE2 rounds alike
// everywhere; within 3 units in the last place of the true value.
double portableLog10(double x);

// 20 log10(level); none for silence (0 or below), which has no level in dB.
std::optional<double> decibels(double level);
