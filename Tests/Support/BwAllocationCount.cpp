#include "BwAllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace BwAllocationCountPrivate
{
std::atomic<int64> Allocations{0};
std::atomic<int64> Largest{0};

void NoteSize(const int64 Size)
{
    int64 Seen = Largest.load(std::memory_order_relaxed);
    while (Size > Seen && !Largest.compare_exchange_weak(Seen, Size, std::memory_order_relaxed))
    {
    }
}

void* Allocate(const std::size_t Size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    NoteSize(static_cast<int64>(Size));
    if (void* const Block = std::malloc(Size == 0 ? 1 : Size))
    {
        return Block;
    }
    throw std::bad_alloc();
}
} // namespace BwAllocationCountPrivate

int64 BwAllocationCount()
{
    return BwAllocationCountPrivate::Allocations.load(std::memory_order_relaxed);
}

int64 BwLargestAllocation()
{
    return BwAllocationCountPrivate::Largest.load(std::memory_order_relaxed);
}

void BwResetLargestAllocation()
{
    BwAllocationCountPrivate::Largest.store(0, std::memory_order_relaxed);
}

// The counting allocator pairs malloc with free on purpose; inlined containers make GCC think otherwise.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Aligned forms are left to the library: nothing on the paths measured asks for over-aligned blocks.
void* operator new(const std::size_t Size)
{
    return BwAllocationCountPrivate::Allocate(Size);
}

void* operator new[](const std::size_t Size)
{
    return BwAllocationCountPrivate::Allocate(Size);
}

void operator delete(void* const Block) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block) noexcept
{
    std::free(Block);
}

void operator delete(void* const Block, std::size_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, std::size_t) noexcept
{
    std::free(Block);
}
