// The real module library playing a file the test wrote, through the host stand-in at
// a host rate twice the file's, so that Pitch 5 V steps half a frame per sample.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expected_play.h"
#include "host_instance.h"
#include "reference_replay.h"
#include "test_wav.h"

constexpr int32_t kHostRate = 44100;
constexpr int32_t kFileRate = 22050;
// Small, so that the play crosses many blocks, and the events split some of them.
constexpr int32_t kBlockSize = 64;

// A step of a timeline at a given sample of the host's.
TimelinePoint stepAt(int64_t sample, double volts);
TimelinePoint rampTo(int64_t sample, double volts);

class PlayedFile : public testing::Test {
 protected:
  // Writes the file, loads the library and makes an instance that loads the file on
  // its first sample. Fails the test when any of it fails.
  void play(const TestWav& wav, const std::string& fileName);

  void feed(const char* input, const std::vector<TimelinePoint>& points);
  void choose(const char* list, const char* item);
  const std::vector<float>& output(const char* name) const;
  // What the host feeds an input at a sample, as the module reads it.
  float inputAt(const char* name, int64_t sample) const;
  // Every sample of the four outputs as the reference player plays the same render.
  testing::AssertionResult matchesReferencePlayer() const;

  std::unique_ptr<HostInstance> host_;
  OracleFrames frames_;
  float lastFrame_ = 0.0f;
  float posScale_ = 0.0f;  // turns a position into the File Pos output
  ReferenceFile reference_;
  ReplayScript script_;

 private:
  int32_t pin(const char* name, int32_t direction) const;
};
