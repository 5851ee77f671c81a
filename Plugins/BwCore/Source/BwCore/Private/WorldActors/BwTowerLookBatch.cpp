/*
 * Collects towers whose new look can wait while a batch is open and dresses them when the
 * outermost one ends. Depth counts the open batches, and Waiting holds the towers weakly, so one
 * destroyed in the meantime is skipped.
 */
#include "WorldActors/BwTowerLookBatch.h"

#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <vector>

namespace BwTowerLookBatchPrivate
{
int32 Depth = 0;
std::vector<TWeakObjectPtr<ABwTowerBase>> Waiting;
} // namespace BwTowerLookBatchPrivate

void BwBeginLookBatch()
{
    ++BwTowerLookBatchPrivate::Depth;
}

void BwEndLookBatch()
{
    using namespace BwTowerLookBatchPrivate;
    // An end without a begin leaves Depth at zero; a negative count would make the next batch
    // refuse to defer.
    if (Depth <= 0 || --Depth > 0)
    {
        return;
    }
    // Taken out first: a tower dressed here could level again and must not land in the list being walked.
    std::vector<TWeakObjectPtr<ABwTowerBase>> Towers;
    Towers.swap(Waiting);
    for (const TWeakObjectPtr<ABwTowerBase>& Tower : Towers)
    {
        if (ABwTowerBase* const Live = Tower.Get())
        {
            Live->ApplyTheme();
        }
    }
}

bool BwDeferToLookBatch(ABwTowerBase* const Tower)
{
    using namespace BwTowerLookBatchPrivate;
    if (Depth <= 0)
    {
        return false;
    }
    if (std::none_of(Waiting.begin(), Waiting.end(),
                     [Tower](const TWeakObjectPtr<ABwTowerBase>& Kept) { return Kept.Get() == Tower; }))
    {
        Waiting.emplace_back(Tower);
    }
    return true;
}
