// The module's File Pos and Play Length outputs written out as CSV, for plotting or
// checking elsewhere.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One row every `every` samples: the sample, its time in seconds, File Pos (0 to 1 over
// the file) and Play Length in milliseconds.
void writePositionCsv(std::ostream& out, const std::vector<float>& filePos,
                      const std::vector<float>& playLength, int32_t sampleRate, int32_t every);

// The same into a file; false when it cannot be written.
bool writePositionCsvFile(const std::string& path, const std::vector<float>& filePos,
                          const std::vector<float>& playLength, int32_t sampleRate, int32_t every);
