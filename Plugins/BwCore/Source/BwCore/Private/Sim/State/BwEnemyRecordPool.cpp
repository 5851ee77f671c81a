#include "Sim/State/BwEnemyRecordPool.h"

#include "Sim/State/BwSimEnemy.h"

#include <algorithm>
#include <memory>
#include <new>

namespace BwEnemyRecordPoolPrivate
{
constexpr size_t SlotBytes = (sizeof(FBwSimEnemy) + FBwEnemyRecordPool::CacheLine - 1) / FBwEnemyRecordPool::CacheLine *
                             FBwEnemyRecordPool::CacheLine;
static_assert(alignof(FBwSimEnemy) <= FBwEnemyRecordPool::CacheLine);
constexpr std::align_val_t BlockAlignment{FBwEnemyRecordPool::CacheLine};
} // namespace BwEnemyRecordPoolPrivate

FBwEnemyRecordPool::~FBwEnemyRecordPool()
{
    using namespace BwEnemyRecordPoolPrivate;
    for (void* const Block : Blocks)
    {
        ::operator delete(Block, BlockAlignment);
    }
}

size_t FBwEnemyRecordPool::GetSlotBytes()
{
    return BwEnemyRecordPoolPrivate::SlotBytes;
}

void FBwEnemyRecordPool::AddBlock()
{
    using namespace BwEnemyRecordPoolPrivate;
    std::byte* const Block = static_cast<std::byte*>(::operator new(SlotBytes* SlotsPerBlock, BlockAlignment));
    Blocks.push_back(Block);
    FreeSlots.reserve(Blocks.size() * SlotsPerBlock);
    // Listed from the last slot down, so that a new block's slots are taken in address order.
    for (size_t Slot = SlotsPerBlock; Slot-- > 0;)
    {
        FreeSlots.push_back(Block + Slot * SlotBytes);
    }
}

FBwSimEnemy* FBwEnemyRecordPool::Make(const FBwEnemyStats& Stats)
{
    using namespace BwEnemyRecordPoolPrivate;
    if (FreeSlots.empty())
    {
        AddBlock();
    }
    void* const Slot = FreeSlots.back();
    FreeSlots.pop_back();
    return ::new (Slot) FBwSimEnemy(Stats);
}

void FBwEnemyRecordPool::Release(FBwSimEnemy* const Record)
{
    using namespace BwEnemyRecordPoolPrivate;
    if (!Record)
    {
        return;
    }
    std::destroy_at(Record);
    FreeSlots.push_back(Record);
}

void FBwEnemyRecordRelease::operator()(FBwSimEnemy* const Record) const
{
    Pool->Release(Record);
}
