/*
 * Opens a render's outputs, hands the caller a sink for each, and finishes them once the render is
 * over. A successful open must come before complete, which uses the wave writer and its stream
 * unchecked. The sinks are raw pointers to members, so this object must outlive their use.
 * Temporary files belong to pending_, whose entries give them up on destruction unless keepAll has
 * put them in place.
 */
#include "render_outputs.h"

#include "output_files.h"
#include "standard_stream.h"

PendingFile* RenderOutputs::pendingFor(const std::string& path, std::string& error) {
  // The vector holds pointers, so the one returned stays valid when later outputs make it grow.
  pending_.push_back(std::make_unique<PendingFile>(path));
  return pending_.back()->create(error) ? pending_.back().get() : nullptr;
}

std::string RenderOutputs::waveFailure(const std::string& reason) const {
  if (options_.output == kStandardStream) {
    return "-o -: standard output cannot be written: " + reason;
  }
  return options_.output + ": " + reason;
}

bool RenderOutputs::openWave(int64_t samples, std::string& error) {
  auto sizes = WaveWriter::Sizes::Told;
  if (options_.output == kStandardStream) {
    waveStream_ = &out_;
  } else if (isStreamPath(options_.output)) {
    if (device_.open(options_.output, error)) waveStream_ = &device_;
  } else if (const PendingFile* file = pendingFor(options_.output, error)) {
    if (waveFile_.open(file->temporaryPath(), error)) waveStream_ = &waveFile_;
    sizes = WaveWriter::Sizes::Written;
  }
  // One check covers a device that does not open, a temporary file that cannot be made and one
  // that cannot be opened; error holds the bare reason until here.
  if (waveStream_ == nullptr) {
    error = waveFailure(error);
    return false;
  }
  wave_ = std::make_unique<WaveWriter>(*waveStream_, sizes, samples, options_.sampleRate,
                                       options_.format);
  return true;
}

bool RenderOutputs::openCsv(std::vector<RenderSink*>& sinks, std::string& error) {
  if (options_.csv.empty()) return true;
  if (options_.csv != kStandardStream) {
    const PendingFile* file = pendingFor(options_.csv, error);
    if (file == nullptr || !csvFile_.open(file->temporaryPath(), error)) {
      error = options_.csv + ": " + error;
      return false;
    }
  }
  // With "--csv -" csvFile_ is never opened, so finishCsv skips its close and flushes out_
  // instead.
  std::ostream& rows = options_.csv == kStandardStream ? out_ : csvFile_;
  csv_ = std::make_unique<PositionCsv>(rows, options_.sampleRate, options_.csvEvery);
  sinks.push_back(csv_.get());
  return true;
}

bool RenderOutputs::openPlot(int64_t samples, std::vector<RenderSink*>& sinks, std::string& error) {
  if (options_.plot.empty()) return true;
  // Made before the render though drawn only after it, so a folder that takes no file fails early.
  plotFile_ = pendingFor(options_.plot, error);
  if (plotFile_ == nullptr) {
    error = options_.plot + ": " + error;
    return false;
  }
  plot_ = std::make_unique<RenderPlot>(samples, options_.sampleRate, options_.inputs);
  sinks.push_back(plot_.get());
  return true;
}

bool RenderOutputs::open(int64_t samples, std::vector<RenderSink*>& sinks, std::string& error) {
  if (!openWave(samples, error)) return false;
  sinks.push_back(wave_.get());
  // On failure here sinks already holds the wave writer, so the caller must not go by its
  // contents.
  return openCsv(sinks, error) && openPlot(samples, sinks, error);
}

bool RenderOutputs::finishWave(std::string& error) {
  if (!wave_->finish()) {
    error = waveFailure(streamFailure(*waveStream_, "a write failed"));
    return false;
  }
  std::string reason;
  // At most one of the two is open, and neither with "-o -". The close follows finish, which may
  // still write to the stream.
  for (DescriptorStream* file : {&device_, &waveFile_}) {
    if (file->isOpen() && !file->close(reason)) {
      error = options_.output + ": " + reason;
      return false;
    }
  }
  return true;
}

bool RenderOutputs::finishCsv(std::string& error) {
  std::string reason;
  if (csvFile_.isOpen() && !csvFile_.close(reason)) {
    error = options_.csv + ": cannot be written: " + reason;
    return false;
  }
  if (options_.csv == kStandardStream && !out_.flush()) {
    error = "--csv -: standard output cannot be written: " + streamFailure(out_, "a write failed");
    return false;
  }
  return true;
}

bool RenderOutputs::drawPlot(const PlottedInput& input, std::string& error) {
  std::string reason;
  // Without a plot the first test ends the condition, so the null plotFile_ is not followed.
  if (plot_ == nullptr || drawRenderPlot(plotFile_->temporaryPath(), input.name, input.path,
                                         input.file, input.start, *plot_, reason)) {
    return true;
  }
  error = options_.plot + ": " + reason;
  return false;
}

bool RenderOutputs::complete(const PlottedInput& input, std::string& error) {
  // The chain stops at the first failure, so no rename happens until the wave, the CSV and the
  // plot are all written.
  return finishWave(error) && finishCsv(error) && drawPlot(input, error) &&
         PendingFile::keepAll(pending_, error);
}
