// Names on this system that exist but are no regular file on a disk: devices, and on POSIX
// the device files, on Windows the device names.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> deviceNames();
