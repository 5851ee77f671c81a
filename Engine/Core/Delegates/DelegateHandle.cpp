#include "Delegates/DelegateHandle.h"

#include <atomic>

uint64 FDelegateHandle::GenerateNewID()
{
    // Delegates belong to the game thread, but a handle made elsewhere must still never repeat one.
    static std::atomic<uint64> NextID{1};
    return NextID.fetch_add(1, std::memory_order_relaxed);
}
