// Replaces the global operator new and delete for the program; a module library loaded at
// run time takes them from here too. Each block carries its size in
// a header, so what is freed can be taken off what is live.
#include "allocation_count.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

bool counting = false;
AllocationCount counted;

constexpr size_t kHeader = alignof(std::max_align_t);

void* allocate(size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = counting ? size : 0;
  if (counting) {
    ++counted.allocations;
    counted.bytesLive += static_cast<int64_t>(size);
  }
  return block + kHeader;
}

void release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  // Only blocks allocated while counting carry a size, so nothing else is taken off.
  if (counting) counted.bytesLive -= static_cast<int64_t>(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

void* allocateOrThrow(size_t size) {
  void* pointer = allocate(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

CountingAllocations::CountingAllocations() { counting = true; }
CountingAllocations::~CountingAllocations() { counting = false; }

AllocationCount countedSoFar() { return counted; }

void* operator new(size_t size) { return allocateOrThrow(size); }
void* operator new[](size_t size) { return allocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
