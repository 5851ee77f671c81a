#include "BwAllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace BwAllocationCountPrivate
{
std::atomic<int64> Allocations{0};

void* Allocate(const std::size_t Size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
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

// The nothrow forms too (std::stable_sort's buffer uses them): a library one paired with the free above would be
// a mismatch the sanitizers stop on.
void* operator new(const std::size_t Size, const std::nothrow_t&) noexcept
{
    BwAllocationCountPrivate::Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(Size == 0 ? 1 : Size);
}

void* operator new[](const std::size_t Size, const std::nothrow_t&) noexcept
{
    BwAllocationCountPrivate::Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(Size == 0 ? 1 : Size);
}

void operator delete(void* const Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}
