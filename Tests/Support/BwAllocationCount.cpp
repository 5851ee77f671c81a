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

// Null when the heap is out of room.
void* TryAllocate(const std::size_t Size, const std::size_t Alignment)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    NoteSize(static_cast<int64>(Size));
    const std::size_t Bytes = Size == 0 ? 1 : Size;
    if (Alignment <= alignof(std::max_align_t))
    {
        return std::malloc(Bytes);
    }
    // aligned_alloc wants a whole number of alignments.
    return std::aligned_alloc(Alignment, (Bytes + Alignment - 1) / Alignment * Alignment);
}

void* Allocate(const std::size_t Size, const std::size_t Alignment = alignof(std::max_align_t))
{
    if (void* const Block = TryAllocate(Size, Alignment))
    {
        return Block;
    }
    throw std::bad_alloc();
}

std::size_t AlignmentOf(const std::align_val_t Alignment)
{
    return static_cast<std::size_t>(Alignment);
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

// Every form is replaced, so that whatever form a block was made with, the form that frees it is ours too (the
// library's stable sort, say, takes its buffer with the nothrow form and gives it back with the plain one).
void* operator new(const std::size_t Size)
{
    return BwAllocationCountPrivate::Allocate(Size);
}

void* operator new[](const std::size_t Size)
{
    return BwAllocationCountPrivate::Allocate(Size);
}

void* operator new(const std::size_t Size, const std::nothrow_t&) noexcept
{
    return BwAllocationCountPrivate::TryAllocate(Size, alignof(std::max_align_t));
}

void* operator new[](const std::size_t Size, const std::nothrow_t&) noexcept
{
    return BwAllocationCountPrivate::TryAllocate(Size, alignof(std::max_align_t));
}

void* operator new(const std::size_t Size, const std::align_val_t Alignment)
{
    return BwAllocationCountPrivate::Allocate(Size, BwAllocationCountPrivate::AlignmentOf(Alignment));
}

void* operator new[](const std::size_t Size, const std::align_val_t Alignment)
{
    return BwAllocationCountPrivate::Allocate(Size, BwAllocationCountPrivate::AlignmentOf(Alignment));
}

void* operator new(const std::size_t Size, const std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    return BwAllocationCountPrivate::TryAllocate(Size, BwAllocationCountPrivate::AlignmentOf(Alignment));
}

void* operator new[](const std::size_t Size, const std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    return BwAllocationCountPrivate::TryAllocate(Size, BwAllocationCountPrivate::AlignmentOf(Alignment));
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

void operator delete(void* const Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete(void* const Block, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete(void* const Block, std::size_t, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, std::size_t, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete(void* const Block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete[](void* const Block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(Block);
}
