#pragma once
// Counts the heap allocations of a benchmark program, so that an allocation budget is measured.
// Replaces the global allocation functions: include it in exactly one file of a program. The count
// is per thread and unlocked, so that counting barely changes the timings.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Bench {

inline thread_local std::uint64_t allocations = 0;

// Allocations made so far by the calling thread.
inline std::uint64_t Allocations() noexcept {
    return allocations;
}

// Reports the allocations made since `before` as a per-iteration counter named "allocs".
inline void ReportAllocationsPerIteration(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace Bench

// The array, nothrow and sized forms of the standard library forward to these.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++Bench::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    ++Bench::allocations;
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
