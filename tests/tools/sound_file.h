// A libsndfile handle that closes itself, for reading the tool's outputs back.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

using SoundFile = std::unique_ptr<SNDFILE, CloseSoundFile>;

// Null, with libsndfile's reason in error, when the file cannot be opened.
inline SoundFile openSoundFile(const std::string& path, int mode, SF_INFO& info,
                               std::string& error) {
  SoundFile file(sf_open(path.c_str(), mode, &info));
  if (file == nullptr) error = sf_strerror(nullptr);
  return file;
}
