#pragma once
// BlockPool: storage in blocks of one size, for object types made by the thousand and walked in
// the order they were made (the physics writes 10,000 transforms back every step; a crowd's
// steering reads 10,000 rigidbodies). Objects made one after another sit next to each other, so
// such a pass streams through memory instead of jumping across the heap.
//
// A class opts in with VARNOCK_POOLED(ClassName) in its body. Freed blocks are handed out again,
// the last freed first. Storage is taken in chunks and kept until the process ends (it is never
// given back, so objects deleted during static destruction stay valid to free). Any thread may
// allocate and free (a spin lock guards the lists; contention is not expected).
//
// Builds with AddressSanitizer give every object its own heap allocation instead, so use after
// free and overflows of pooled types stay caught by the tests.

#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VARNOCK_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOCK_POOL_BYPASS 1
#endif
#endif
#ifndef VARNOCK_POOL_BYPASS
#define VARNOCK_POOL_BYPASS 0
#endif

namespace engine
{
template <std::size_t BlockSize>
class BlockPool
{
public:
    // Whole cache lines, so fields laid out to share a line do share one.
    static constexpr std::size_t kBlock = (BlockSize + 63) / 64 * 64;
    static constexpr std::size_t kChunkBlocks = 256;

    // A block of at least BlockSize bytes, aligned to 64.
    static void* Allocate()
    {
        Lock lock;
        if (s_Free)
        {
            FreeBlock* b = s_Free;
            s_Free = b->next;
            return b;
        }
        if (s_Next == s_End)
        {
            s_Next = static_cast<char*>(::operator new(kBlock * kChunkBlocks, std::align_val_t{64}));
            s_End = s_Next + kBlock * kChunkBlocks;
        }
        void* p = s_Next;
        s_Next += kBlock;
        return p;
    }

    // Returns a block from Allocate.
    static void Free(void* p)
    {
        if (!p)
            return;
        Lock lock;
        auto* b = static_cast<FreeBlock*>(p);
        b->next = s_Free;
        s_Free = b;
    }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct Lock
    {
        Lock()
        {
            while (s_Busy.test_and_set(std::memory_order_acquire))
            {
            }
        }
        ~Lock() { s_Busy.clear(std::memory_order_release); }
    };
    static inline FreeBlock* s_Free = nullptr;
    static inline char* s_Next = nullptr;
    static inline char* s_End = nullptr;
    static inline std::atomic_flag s_Busy = ATOMIC_FLAG_INIT;
};

// Allocation of one class through a BlockPool (for a final class: every object has its size).
template <class T>
struct Pooled
{
    static void* Allocate(std::size_t size)
    {
        static_assert(alignof(T) <= 64, "BlockPool aligns to 64");
        if (VARNOCK_POOL_BYPASS || size != sizeof(T))
            return ::operator new(size);
        return BlockPool<sizeof(T)>::Allocate();
    }
    static void Free(void* p, std::size_t size)
    {
        if (VARNOCK_POOL_BYPASS || size != sizeof(T))
            ::operator delete(p);
        else
            BlockPool<sizeof(T)>::Free(p);
    }
};
} // namespace engine

// Inside the body of a final class: its objects come from a BlockPool of its size.
#define VARNOCK_POOLED(T)                                                                                   \
    static void* operator new(std::size_t size) { return ::engine::Pooled<T>::Allocate(size); }            \
    static void operator delete(void* p, std::size_t size) { ::engine::Pooled<T>::Free(p, size); }
