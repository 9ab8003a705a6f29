/*
 * The records, entry types and numbers that pass between a host and a module
 * library. Usable from C and C++; every host-facing word is declared here once.
 *
 * On 32-bit builds every word is 32 bits and the layout is fixed to the byte
 * (checked below). On 64-bit builds every word that holds an address widens to
 * pointer size, and so do the words that travel with one (host handle, the host
 * callback's pointer argument and result, the dispatcher's result, the event
 * target, the host's words in ModuleInfo and the words beside processFunction);
 * all other words stay 32-bit and records keep natural C alignment.
 */
#ifndef QUORREL_MODULE_ABI_H
#define QUORREL_MODULE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__i386__) && defined(__GNUC__)
#define QUORREL_CDECL __attribute__((cdecl))
#else
#define QUORREL_CDECL
#endif

typedef struct HostRecord HostRecord;
typedef struct ModuleEvent ModuleEvent;

/*
 * Threads. The library starts no thread and takes no lock; every entry runs to its end on
 * the thread that called it. Different instances may be driven from different threads at
 * once. One instance's entries (dispatcher, event, process) must never run at the same time
 * on two threads: a host that plays an instance on its audio thread sends that instance's
 * events and dispatcher calls between process calls or on the same thread, never during one.
 * Within one thread, event and dispatcher calls may nest: from inside its answer to a call
 * the module makes during one of them, the host may call into the instance (a file pin's
 * status from inside the path request, say), but never MOD_CLOSE. Nothing may come into the
 * instance from inside a call the module makes during its process function (the process
 * change, the outputs' status, the sleep request): the play loop keeps its own copy of the
 * instance's state and writes it back over what the nested call did. Debug builds of the
 * library stop with a message where they meet two threads inside one instance, a call
 * nested in its process function, or a nested MOD_CLOSE.
 *
 * Floating point. Entries may be called with exceptions unmasked: the module masks them for
 * its own arithmetic, keeps the caller's rounding outside the play loops, and returns the
 * caller's state, flags included. Host callbacks made from inside an entry run with
 * exceptions masked.
 */

/* The host's answer to the opcode. The module passes its own record first; a buffer it passes
 * stays the module's, which the host only fills. Runs inside the module entry that asks, on
 * its thread. */
typedef intptr_t(QUORREL_CDECL *HostCallback)(HostRecord *record, int32_t opcode, int32_t index,
                                              int32_t value, intptr_t pointer, float floatArg);
/* Returns what record->self's dispatch answers for the opcode; pointer stays the host's. Runs
 * on the host's calling thread, between or beside process calls as above; MOD_CLOSE answers 1
 * once the instance and its record are freed, after which no entry may be called. */
typedef intptr_t(QUORREL_CDECL *DispatcherEntry)(HostRecord *record, int32_t opcode, int32_t index,
                                                 int32_t value, void *pointer, float floatArg);
/* Returns nothing; the event stays the host's. Runs on the host's calling thread with
 * record->self, never during that instance's process call on another thread: a file pin's
 * status closes the old file and opens the new one within the call. */
typedef void(QUORREL_CDECL *EventEntry)(void *instance, ModuleEvent *event);
/* Returns nothing; writes samples [start, start + count) of the output buffers, which stay
 * the host's. Runs on the host's audio thread with record->self, once per block or part of one,
 * never during that instance's event or dispatcher call on another thread; may read the file,
 * allocates nothing. */
typedef void(QUORREL_CDECL *ProcessEntry)(void *instance, int32_t startOffset, int32_t sampleCount);
/* Returns nothing; an operation of the module itself, run inside the event entry naming it. */
typedef void(QUORREL_CDECL *CallEntry)(void *instance);

#define HOST_RECORD_MAGIC 0x851773F1u
#define HOST_RECORD_VERSION 1
#define MODULE_INTERFACE_VERSION 2230
#define MODULE_INTERFACE_LEVEL 1

/* Embedded in every instance; its address is the host's handle for it. */
struct HostRecord {
  uint32_t magic;
  int32_t recordVersion;
  intptr_t hostHandle;
  void *self;
  int32_t zero16;
  DispatcherEntry dispatcherEntry;
  ProcessEntry processEntry; /* always the current process function */
  EventEntry eventEntry;
  int32_t zero32[4];
};

/* Owned by the host; getModuleProperties writes only the three texts and interfaceVersion. */
typedef struct ModuleInfo {
  const char *moduleId;
  const char *displayName;
  const char *aboutText;
  intptr_t hostWord12;
  intptr_t hostWord16;
  int32_t interfaceVersion;
} ModuleInfo;

/* Owned by the caller; getPinProperties writes only the fields a pin needs. */
typedef struct PinInfo {
  void *variableAddress;
  int32_t direction;
  int32_t datatype;
  const char *pinName;
  const char *defaultText;
  const char *datatypeExtra; /* DT_ENUM: comma-separated items; file pin: extension */
  int32_t flags;
  int32_t reserved;
} PinInfo;

/* Owned by the host; the module reads it only inside the event entry. */
struct ModuleEvent {
  int32_t word0;
  int32_t type;
  int32_t value;
  int32_t word3;
  intptr_t target; /* EVENT_PIN_STATUS: pin index; EVENT_CALL: a CallEntry */
};

/* The current process function and the three words that travel with it. */
typedef struct ProcessFunction {
  ProcessEntry entry;
  intptr_t words[3];
} ProcessFunction;

/* Answered by MOD_GET_PROCESS_RECORD: one record per thread, at the same address for every
 * instance asked on that thread, and as long as the thread runs. Each request rewrites the
 * asking thread's record whole to describe the instance that asked, so it names that
 * instance's live processFunction until an instance asks on the same thread, or until that
 * instance is closed on the same thread: then function is null. A request or close on
 * another thread leaves it as it is. A host reads a record on the thread that asked, and
 * never one that names an instance it has closed on another thread. */
typedef struct ProcessRecord {
  int32_t one;
  int32_t functionSize; /* sizeof(ProcessFunction) */
  ProcessFunction *function;
  int32_t zero;
} ProcessRecord;

/* Exported. Returns 1 for a module the library holds, else 0; info stays the host's, and the
 * texts written into it are the library's, valid while it is loaded. Runs on the caller's
 * thread. */
typedef int32_t(QUORREL_CDECL *GetModulePropertiesFn)(int32_t moduleIndex, ModuleInfo *info);
/* Exported. Returns the new instance's record, or null; the module owns the instance until
 * MOD_CLOSE frees it. Runs on the caller's thread and calls nothing in the host. */
typedef HostRecord *(QUORREL_CDECL *MakeModuleFn)(int32_t moduleIndex, int32_t interfaceLevel,
                                                  HostCallback hostCallback, intptr_t hostHandle);

enum DispatcherOpcode {
  MOD_OPEN = 0,
  MOD_CLOSE = 1,
  MOD_SET_SAMPLE_RATE = 2,
  MOD_SET_BLOCK_SIZE = 3,
  MOD_GET_PIN_PROPERTIES = 6,
  MOD_HOOK_8 = 8,
  MOD_HOOK_12 = 12,
  MOD_GET_PROCESS_RECORD = 13
};

enum HostOpcode {
  HOST_SET_PIN_STATUS = 0,
  HOST_GET_SAMPLE_CLOCK = 3,
  HOST_GET_PIN_BUFFER = 7,
  HOST_SLEEP = 10,
  HOST_GET_PIN_COUNT = 14,
  HOST_RESOLVE_FILENAME = 16,
  HOST_PROCESS_CHANGED = 22
};

enum StreamStatus { STREAM_STOP = 0, STREAM_ONE_OFF = 1, STREAM_RUN = 2 };

enum PinDatatype { DT_ENUM = 0, DT_TEXT = 1, DT_BOOL = 4, DT_AUDIO = 5, DT_FLOAT = 6, DT_INT = 8 };

enum PinDirection { PIN_INPUT = 0, PIN_OUTPUT = 1 };

enum PinFlag {
  PIN_FLAG_REPEAT_LAST = 8,
  PIN_FLAG_FILE_NAME = 16,
  PIN_FLAG_UNCOUNTED = 0x400,
  PIN_FLAG_COUNT_ANYWAY = 0x8000
};

enum EventType { EVENT_PIN_STATUS = 0, EVENT_FORWARD = 2, EVENT_CALL = 21 };

#ifdef __cplusplus
}
#define QUORREL_STATIC_ASSERT static_assert
#else
#define QUORREL_STATIC_ASSERT _Static_assert
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
QUORREL_STATIC_ASSERT(sizeof(struct HostRecord) == 48, "HostRecord is 48 bytes");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, recordVersion) == 4, "recordVersion at 4");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, hostHandle) == 8, "hostHandle at 8");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, self) == 12, "self at 12");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, zero16) == 16, "zero word at 16");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, dispatcherEntry) == 20, "dispatcher at 20");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, processEntry) == 24, "process entry at 24");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, eventEntry) == 28, "event entry at 28");
QUORREL_STATIC_ASSERT(offsetof(struct HostRecord, zero32) == 32, "zero words at 32");
QUORREL_STATIC_ASSERT(sizeof(ModuleInfo) == 24, "ModuleInfo is 24 bytes");
QUORREL_STATIC_ASSERT(offsetof(ModuleInfo, displayName) == 4, "displayName at 4");
QUORREL_STATIC_ASSERT(offsetof(ModuleInfo, aboutText) == 8, "aboutText at 8");
QUORREL_STATIC_ASSERT(offsetof(ModuleInfo, hostWord12) == 12, "host word at 12");
QUORREL_STATIC_ASSERT(offsetof(ModuleInfo, hostWord16) == 16, "host word at 16");
QUORREL_STATIC_ASSERT(offsetof(ModuleInfo, interfaceVersion) == 20, "interfaceVersion at 20");
QUORREL_STATIC_ASSERT(sizeof(PinInfo) == 32, "PinInfo is 32 bytes");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, direction) == 4, "direction at 4");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, datatype) == 8, "datatype at 8");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, pinName) == 12, "pinName at 12");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, defaultText) == 16, "defaultText at 16");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, datatypeExtra) == 20, "datatypeExtra at 20");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, flags) == 24, "flags at 24");
QUORREL_STATIC_ASSERT(offsetof(PinInfo, reserved) == 28, "reserved at 28");
QUORREL_STATIC_ASSERT(sizeof(struct ModuleEvent) == 20, "ModuleEvent is 20 bytes");
QUORREL_STATIC_ASSERT(offsetof(struct ModuleEvent, type) == 4, "type at 4");
QUORREL_STATIC_ASSERT(offsetof(struct ModuleEvent, value) == 8, "value at 8");
QUORREL_STATIC_ASSERT(offsetof(struct ModuleEvent, word3) == 12, "word 3 at 12");
QUORREL_STATIC_ASSERT(offsetof(struct ModuleEvent, target) == 16, "target at 16");
QUORREL_STATIC_ASSERT(sizeof(ProcessFunction) == 16, "processFunction is four words");
QUORREL_STATIC_ASSERT(offsetof(ProcessFunction, words) == 4, "the travelling words at 4");
QUORREL_STATIC_ASSERT(sizeof(ProcessRecord) == 16, "process record is four words");
QUORREL_STATIC_ASSERT(offsetof(ProcessRecord, functionSize) == 4, "functionSize at 4");
QUORREL_STATIC_ASSERT(offsetof(ProcessRecord, function) == 8, "function at 8");
QUORREL_STATIC_ASSERT(offsetof(ProcessRecord, zero) == 12, "zero word at 12");
#endif

#endif
