// A libsndfile handle that closes itself.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

using SoundFile = std::unique_ptr<SNDFILE, CloseSoundFile>;

// libsndfile's reason for the last failure of `file` (null: of an open). It puts its own
// words before the system's reason ("System error : No space left on device."); the user is
// told the reason alone, as for the tool's other files.
inline std::string soundFileReason(SNDFILE* file) {
  std::string text = sf_strerror(file);
  const std::string lead = "System error : ";
  if (text.rfind(lead, 0) != 0) return text;
  text.erase(0, lead.size());
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Null, with libsndfile's reason in error, when the file cannot be opened.
inline SoundFile openSoundFile(const std::string& path, int mode, SF_INFO& info,
                               std::string& error) {
  SoundFile file(sf_open(path.c_str(), mode, &info));
  if (file == nullptr) error = soundFileReason(nullptr);
  return file;
}
