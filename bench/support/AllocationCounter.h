#pragma once
// Counts heap allocations made through operator new in this process, so a benchmark can report
// allocations per step. Linking varnock_bench_support replaces the global operator new.

#include <cstdint>

namespace bench
{
uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope
{
public:
    AllocationScope() : m_Start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - m_Start; }

private:
    uint64_t m_Start;
};
} // namespace bench
