// The files one render writes: the WAVE output, and the CSV and the plot when asked for, each
// to a temporary file beside its own (pending_file.h), to a device or a pipe, or to standard
// output. Opened before the render, fed block by block as it runs, and completed after it;
// only when all are complete are the files put in place, together.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "csv_writer.h"
#include "descriptor_stream.h"
#include "pending_file.h"
#include "playable_file.h"
#include "render_options.h"
#include "render_plot.h"
#include "render_sink.h"
#include "wave_writer.h"

// What the plot's input panel shows: the file played and how the render began.
struct PlottedInput {
  std::string name;  // as the picture names it
  std::string path;  // where its outline is read
  const PlayableFile& file;
  const RenderStart& start;
};

class RenderOutputs {
 public:
  RenderOutputs(const RenderOptions& options, std::ostream& out) : options_(options), out_(out) {}

  // Adds a sink for each output to sinks; false, with the sentence for the user, when one
  // cannot be opened.
  bool open(int64_t samples, std::vector<RenderSink*>& sinks, std::string& error);
  // Completes every output, then puts the files in place; false, with the sentence for the
  // user, when one fails, and then none is put in place.
  bool complete(const PlottedInput& input, std::string& error);

 private:
  bool openWave(int64_t samples, std::string& error);
  bool openCsv(std::vector<RenderSink*>& sinks, std::string& error);
  bool openPlot(int64_t samples, std::vector<RenderSink*>& sinks, std::string& error);
  bool finishWave(std::string& error);
  bool finishCsv(std::string& error);
  bool drawPlot(const PlottedInput& input, std::string& error);
  // Null, with the reason, when the temporary file cannot be made.
  PendingFile* pendingFor(const std::string& path, std::string& error);
  std::string waveFailure(const std::string& reason) const;

  const RenderOptions& options_;
  std::ostream& out_;
  std::vector<std::unique_ptr<PendingFile>> pending_;
  DescriptorStream device_;    // an output that is a device or a pipe
  DescriptorStream waveFile_;  // the WAVE output's temporary file
  std::ostream* waveStream_ = nullptr;  // whichever of the streams the WAVE output goes to
  std::unique_ptr<WaveWriter> wave_;
  DescriptorStream csvFile_;  // the CSV's temporary file
  std::unique_ptr<PositionCsv> csv_;
  PendingFile* plotFile_ = nullptr;
  std::unique_ptr<RenderPlot> plot_;
};
