#pragma once
// Counts every allocation of the benchmark program that includes this header (include it in
// one source file of the program only: it replaces the global operators new and delete).

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <new>

// g++ sees the replaced new and delete inlined as malloc and free and warns that they do not
// match, which for replacements of the global operators is wrong.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace hs::bench {
inline std::atomic<std::size_t> g_allocations{0};
// Allocations made by the program so far.
inline std::size_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

// The benchmark's loop over `step` (a frame, a refresh), reporting the allocations it made
// per iteration as "allocs_per_frame".
template <class Step> void runCountingAllocations(benchmark::State& state, Step&& step) {
    const std::size_t before = allocationCount();
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocationCount() - before),
                                                            benchmark::Counter::kAvgIterations);
}
} // namespace hs::bench

void* operator new(std::size_t size) {
    hs::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
