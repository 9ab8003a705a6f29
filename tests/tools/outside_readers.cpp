#include "outside_readers.h"

#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "test_wav.h"

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A command's standard output, with its standard error in `err` and its exit status.
std::string run(const std::string& command, std::string& err, bool& ok) {
  const std::string errPath = testPath("outside-reader-stderr.txt");
  FILE* pipe = popen((command + " 2>" + quoted(errPath)).c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    ok = false;
    return out;
  }
  char chunk[65536];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  ok = pclose(pipe) == 0;
  std::ifstream in(errPath, std::ios::binary);
  err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out;
}

std::string source(const std::string& path, const ReadAs& as) {
  return as.pipe ? "cat " + quoted(path) + " | " : "";
}

// The file named as the reader takes it: by path, or "-" on a pipe.
std::string input(const std::string& path, const ReadAs& as, const char* stdinName = "-") {
  return as.pipe ? stdinName : quoted(path);
}

// ffmpeg notes, at the level of its warnings, that it took a stereo layout for a file whose
// fmt chunk has no channel mask: every 16- and 18-byte fmt chunk, as the tool writes for
// RIFF, and as sox writes. The file is not at fault.
std::string withoutLayoutGuess(std::string said) {
  const std::string guess = "Guessed Channel Layout for Input Stream #0.0 : stereo\n";
  for (size_t at; (at = said.find(guess)) != std::string::npos;) said.erase(at, guess.size());
  return said;
}

Reading viaSox(const std::string& path, const ReadAs& as) {
  Reading r;
  r.reader = "sox";
  const std::string to = as.samples ? "-t raw -" : "-t null /dev/null";
  r.samples = run(source(path, as) + "sox -V2 -t wav " + input(path, as) + " " + to, r.warnings,
                  r.ran);
  r.hasSamples = as.samples;
  return r;
}

Reading viaSoxi(const std::string& path, const ReadAs& as) {
  Reading r;
  r.reader = "soxi";
  const std::string count =
      run(source(path, as) + "soxi -V2 -s " + input(path, as), r.warnings, r.ran);
  r.frames = count.empty() ? -1 : std::stoll(count);
  return r;
}

Reading viaFfmpeg(const std::string& path, int bits, const ReadAs& as) {
  Reading r;
  r.reader = "ffmpeg";
  const char* raw = bits == 32 ? "f32le" : bits == 24 ? "s24le" : "s16le";
  const std::string to = as.samples ? std::string("-c:a copy -f ") + raw + " -" : "-f null -";
  r.samples = run(source(path, as) + "ffmpeg -nostdin -v warning -i " +
                      input(path, as, "pipe:0") + " " + to,
                  r.warnings, r.ran);
  r.hasSamples = as.samples;
  r.warnings = withoutLayoutGuess(r.warnings);
  return r;
}

// ffprobe counts the frames of a file it can seek in; through a pipe it gives none.
Reading viaFfprobe(const std::string& path) {
  Reading r;
  r.reader = "ffprobe";
  const std::string count = run("ffprobe -v warning -show_entries stream=duration_ts "
                                "-of default=nw=1:nk=1 " + quoted(path),
                                r.warnings, r.ran);
  r.frames = count.empty() ? -1 : std::stoll(count);
  return r;
}

Reading viaPythonWave(const std::string& path, const ReadAs& as) {
  Reading r;
  r.reader = "python wave";
  const std::string script =
      "import sys, wave\n"
      "w = wave.open(sys.stdin.buffer if sys.argv[1] == '-' else sys.argv[1])\n"
      "sys.stdout.buffer.write(w.readframes(w.getnframes()) if sys.argv[2] == '1' else b'')\n"
      "print(w.getnframes(), file=sys.stderr)\n";
  std::string said;
  r.samples = run(source(path, as) + "python3 -c \"" + script + "\" " + input(path, as) + " " +
                      (as.samples ? "1" : "0"),
                  said, r.ran);
  r.hasSamples = as.samples;
  // The count on its last line; anything before it is what Python said.
  const size_t last = said.find_last_of('\n', said.size() >= 2 ? said.size() - 2 : 0);
  const std::string count = last == std::string::npos ? said : said.substr(last + 1);
  r.warnings = last == std::string::npos ? "" : said.substr(0, last + 1);
  r.frames = r.ran && !count.empty() ? std::stoll(count) : -1;
  return r;
}

// libsndfile logs what it finds odd in a header: "***" before a complaint, "should be" after
// a size that does not add up.
Reading viaLibsndfile(const std::string& path, const ReadAs& as) {
  Reading r;
  r.reader = "libsndfile";
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    r.warnings = sf_strerror(nullptr);
    return r;
  }
  r.ran = true;
  r.frames = info.frames;
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const std::string said = log;
  if (said.find("***") != std::string::npos || said.find("should be") != std::string::npos) {
    r.warnings = said;
  }
  if (as.samples) {
    r.samples.resize(static_cast<size_t>(info.frames) * 2 * 4);
    const sf_count_t got = sf_read_raw(file, r.samples.data(), static_cast<sf_count_t>(r.samples.size()));
    r.samples.resize(static_cast<size_t>(got));
    r.hasSamples = true;
  }
  sf_close(file);
  return r;
}

}  // namespace

std::vector<Reading> readEverywhere(const std::string& path, int bits, bool rf64, ReadAs as) {
  std::vector<Reading> readings = {viaLibsndfile(path, as), viaSox(path, as), viaSoxi(path, as),
                                   viaFfmpeg(path, bits, as)};
  if (!as.pipe) readings.push_back(viaFfprobe(path));
  if (bits != 32 && !rf64) readings.push_back(viaPythonWave(path, as));
  return readings;
}
