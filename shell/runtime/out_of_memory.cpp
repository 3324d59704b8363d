// Replaces the global allocation functions: an allocation the system cannot satisfy ends the
// process at once, after naming the size it asked for. Nothing is unwound.

#include <cstdio>
#include <cstdlib>
#include <new>

#include "shell/runtime/failure_report.h"

namespace {

// Formats the message into a stack buffer and writes it with writeToStandardError, so reporting a
// failed allocation needs no further allocation; abort then ends the process without unwinding.
[[noreturn]] void allocationFailed(std::size_t size) noexcept {
  char message[64];
  const int length = std::snprintf(message, sizeof message, "memory allocation of %zu bytes failed\n", size);
  quorvin::shell::writeToStandardError({message, static_cast<std::size_t>(length)});
  std::abort();
}

void* allocate(std::size_t size) noexcept {
  // A zero-byte request asks malloc for 1 byte, so new returns a non-null pointer for it.
  if (void* block = std::malloc(size ? size : 1)) return block;
  allocationFailed(size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  // A rounding that wrapped around falls below size and is treated as a failure; a zero size asks
  // for one alignment unit.
  if (rounded >= size)
    if (void* block = std::aligned_alloc(align, rounded ? rounded : align)) return block;
  allocationFailed(size);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms share the same path, so a failure aborts instead of returning null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}

// Each delete form calls free, which releases memory from both malloc and aligned_alloc; the size
// and alignment arguments go unused.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
