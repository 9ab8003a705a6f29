#include "csv_writer.h"

#include <fstream>

void writePositionCsv(std::ostream& out, const std::vector<float>& filePos,
                      const std::vector<float>& playLength, int32_t sampleRate, int32_t every) {
  out << "sample,seconds,file_pos,play_length_ms\n";
  out.precision(9);
  for (size_t i = 0; i < filePos.size(); i += static_cast<size_t>(every)) {
    // The module writes Play Length as milliseconds / 10, which a host shows in volts.
    out << i << ',' << static_cast<double>(i) / sampleRate << ',' << filePos[i] << ','
        << playLength[i] * 10.0 << '\n';
  }
}

bool writePositionCsvFile(const std::string& path, const std::vector<float>& filePos,
                          const std::vector<float>& playLength, int32_t sampleRate, int32_t every) {
  std::ofstream out(path);
  if (!out) return false;
  writePositionCsv(out, filePos, playLength, sampleRate, every);
  out.close();
  return !out.fail();
}
