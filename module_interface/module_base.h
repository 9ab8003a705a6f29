// The base of every module instance: its side of the host interface.
#pragma once

#include <cstdint>

#include "entry_overlap.h"
#include "module_abi.h"
#include "module_pin.h"

class ModuleBase {
 public:
  ModuleBase(HostCallback callback, intptr_t hostHandle);
  ModuleBase(const ModuleBase&) = delete;
  ModuleBase& operator=(const ModuleBase&) = delete;

  // The virtual operations stand in this order, which the host interface fixes.
  virtual ~ModuleBase();
  virtual void onPinStatusChange(ModulePin* pin);
  virtual void handleEvent(const ModuleEvent* event);
  virtual intptr_t dispatch(int32_t opcode, int32_t index, int32_t value, void* pointer,
                            float floatArg);
  virtual void open();
  virtual void close();
  virtual void spareHook(int32_t, int32_t);
  virtual void setSampleRate(float rate);
  virtual void setBlockSize(int32_t size);
  virtual float getSampleRate();
  virtual int32_t getBlockSize();
  virtual bool getPinProperties(int32_t index, PinInfo* info);
  virtual bool spareQueryA(int32_t);
  virtual bool spareQueryB(int32_t);
  virtual void onDispatch8();
  virtual void onDispatch8Index(int32_t index);
  virtual void onEventType2(int32_t word0, int32_t value, int16_t word3);
  virtual void onDispatch12(int32_t value, int32_t index, void* pointer);

  // Every call into the host goes through here: 0 without a callback.
  intptr_t callHost(int32_t opcode, int32_t index = 0, int32_t value = 0, intptr_t pointer = 0,
                    float floatArg = 0.0f);
  void setProcessFunction(ProcessEntry entry, intptr_t word1 = 0, intptr_t word2 = 0,
                          intptr_t word3 = 0);
  void setupPins();

  HostRecord* record() { return &hostRecord; }
  const ProcessFunction& currentProcess() const { return processFunction; }
  const PinArray& pinArray() const { return pins; }
  // What every entry holds for its span; nothing in release builds.
#ifdef NDEBUG
  EntryOverlap* entryOverlap() { return nullptr; }
#else
  EntryOverlap* entryOverlap() { return &overlap; }
#endif

  static void QUORREL_CDECL processNone(void* instance, int32_t startOffset, int32_t sampleCount);

 protected:
  HostCallback hostCallback;
  HostRecord hostRecord;
  float sampleRate = 44100.0f;
  int32_t blockSize = 1024;
  PinArray pins;
  ProcessFunction processFunction;

 private:
  bool baseOpened = false;  // set by the first run of the base's open
#ifndef NDEBUG
  EntryOverlap overlap;
#endif
};

// The instance a record's self word names.
inline ModuleBase* moduleFromInstance(void* instance) { return static_cast<ModuleBase*>(instance); }
