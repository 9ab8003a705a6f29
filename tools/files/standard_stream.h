// The name "-" on the command line: standard input where the tool reads a file, standard
// output where it writes one.
#pragma once

inline constexpr char kStandardStream[] = "-";
