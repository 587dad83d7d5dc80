/*
 * Counts heap allocations made through the global operator new by replacing it and operator
 * delete. Each new form goes through one of two helpers that bump a shared counter and call the C
 * allocator; the throwing forms wrap them to turn null into bad_alloc. Each delete form ends in
 * free, which takes blocks from both malloc and aligned_alloc. Nothing resets the counter, so the
 * cost of some work is the difference between two readings.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// Every form of the global operator new is replaced, so that no allocation escapes the count
// and every block goes back through the matching operator delete (the sanitizers check that).

namespace {
// Relaxed order is enough: only the total matters and no other data is published through it.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) noexcept {
  // Counted before the attempt, so a failed allocation is included.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure.
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(alignment);
  // Size 100 at alignment 64 becomes 163 / 64 * 64 = 128, and size 0 becomes 64.
  return std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a);  // a whole number of alignments
}

template <class F>
void* OrThrow(F&& allocate) {
  if (void* p = allocate()) return p;
  throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return OrThrow([&] { return Allocate(size); }); }
void* operator new[](std::size_t size) { return OrThrow([&] { return Allocate(size); }); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow([&] { return AllocateAligned(size, a); }); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow([&] { return AllocateAligned(size, a); }); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }

// Frees leave the counter alone, so it never goes down.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
