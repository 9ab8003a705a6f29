// Whether standard input is a terminal, where a tool that reads a file from it would wait
// for someone to type one.
#pragma once

namespace platform {

bool standardInputIsTerminal();

}  // namespace platform
