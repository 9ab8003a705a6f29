// Rendering: blocks of the settings' size, each split wherever an event falls due.
#include <algorithm>

#include "host_instance.h"

// The record is checked before each block, so a sink that closes the instance ends the render.
// With a block size of 1024, 2500 samples are rendered as 1024, 1024 and 452.
void HostInstance::render(int64_t sampleCount, const RenderProgress& progress,
                          const BlockSink& sink) {
  for (int64_t done = 0; done < sampleCount && record() != nullptr;) {
    const auto length =
        static_cast<int32_t>(std::min<int64_t>(settings_.blockSize, sampleCount - done));
    renderBlock(length);
    done += length;
    if (progress) progress(done, sampleCount);
    // By now the clock has moved past this block, so a render stopped here resumes with the next
    // one.
    if (sink && !sink(*this, length)) return;
  }
}

// With events at 0 and 300 in a block of 1024, the first is delivered, samples 0 to 299 are
// processed, the second is delivered, then 300 to 1023 are processed.
void HostInstance::renderBlock(int32_t length) {
  // The inputs come first because findEventsOfBlock() reads their filled buffers.
  fillInputs(length);
  findEventsOfBlock(length);
  size_t next = 0;
  offset_ = 0;
  while (offset_ < length) {
    while (next < due_.size() && due_[next].offset == offset_) deliver(due_[next++]);
    // Events at offset_ are already delivered and due_ is sorted, so the next one lies further on
    // and every pass makes progress.
    const int32_t end = next < due_.size() ? due_[next].offset : length;
    runProcess(offset_, end - offset_);
    offset_ = end;
  }
  const int64_t blockEnd = clock_ + length;
  // Delivered changes are dropped only now, because the events in due_ point at the value strings
  // held in pendingControls_.
  pendingControls_.erase(
      pendingControls_.begin(),
      std::find_if(pendingControls_.begin(), pendingControls_.end(),
                   [&](const ControlChange& c) { return c.sample >= blockEnd; }));
  collectOutputs(length);
  clock_ += length;
  // Without this reset, a clock asked for between blocks would come out a whole block too late.
  offset_ = 0;
}

void HostInstance::fillInputs(int32_t length) {
  for (HostPin& pin : pins_) {
    if (!pin.isAudioInput()) continue;
    pin.signal.fill(clock_, length, pin.buffer.data());
  }
}

// Control changes due in this block come first at their sample, then the statuses the
// inputs' samples call for; an input's status looks one sample ahead, past the block.
void HostInstance::findEventsOfBlock(int32_t length) {
  std::vector<DueEvent>& due = due_;
  due.clear();
  for (const ControlChange& change : pendingControls_) {
    if (change.sample >= clock_ + length) break;
    // A change set for a sample already past is applied at the start of this block: sample 500 at
    // clock 1024 gives offset 0.
    const auto offset = static_cast<int32_t>(std::max<int64_t>(change.sample - clock_, 0));
    due.push_back({offset, change.pin, STREAM_ONE_OFF, &change.value});
  }
  for (int32_t pin = 0; pin < static_cast<int32_t>(pins_.size()); ++pin) {
    HostPin& input = pins_[pin];
    if (!input.isAudioInput()) continue;
    input.deriver.block(input.lastValue, input.buffer.data(), length,
                        input.signal.at(clock_ + length), [&](int32_t offset, int32_t status) {
                          due.push_back({offset, pin, status, nullptr});
                        });
    // Set after the deriver has run, since it compares the block's first sample with the previous
    // block's last.
    input.lastValue = input.buffer[length - 1];
  }
  // The sort must be stable: it keeps control changes ahead of statuses at the same offset, and
  // changes to one pin in their queued order.
  std::stable_sort(due.begin(), due.end(),
                   [](const DueEvent& a, const DueEvent& b) { return a.offset < b.offset; });
}

void HostInstance::deliver(const DueEvent& event) {
  // The value is written before the event, so the module finds the new value when it hears of the
  // change.
  if (event.value != nullptr) pins_[event.pin].setControl(*event.value);
  // Only pins the module was told of hear of changes.
  if (event.pin < pinCount_) sendPinStatus(event.pin, event.status);
}

// process_ and asleep_ are looked at for each stretch, so a new entry or a sleep takes effect
// within the block, from the next stretch on.
void HostInstance::runProcess(int32_t offset, int32_t count) {
  if (asleep_ || process_ == nullptr) {
    holdOutputs(offset, count);
    return;
  }
  if (settings_.keepHistory) processCalls_.push_back({clock_ + offset, offset, count});
  bare_.process(process_, offset, count);
}

// While an instance sleeps its outputs hold the last value it wrote.
void HostInstance::holdOutputs(int32_t offset, int32_t count) {
  for (HostPin& pin : pins_) {
    if (!pin.isAudioOutput()) continue;
    // After a stretch that ended at 300 the value held is sample 299 of this buffer; at offset 0
    // it is lastValue, saved from the block before.
    const float held = offset > 0 ? pin.buffer[offset - 1] : pin.lastValue;
    std::fill_n(pin.buffer.begin() + offset, count, held);
  }
}

// Runs once all stretches are done, because holdOutputs() still needs the previous block's
// lastValue during them.
void HostInstance::collectOutputs(int32_t length) {
  for (HostPin& pin : pins_) {
    if (!pin.isAudioOutput()) continue;
    if (settings_.keepHistory) {
      pin.rendered.insert(pin.rendered.end(), pin.buffer.begin(), pin.buffer.begin() + length);
    }
    pin.lastValue = pin.buffer[length - 1];
  }
}
