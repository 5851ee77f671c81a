#include "TowerNumbers/BwTowerPickOrder.h"

#include <algorithm>
#include <cmath>

namespace BwTowerPickOrderPrivate
{
// Keys this close count as equal, so that towers at the same depth are told apart by the next key.
constexpr float KeyTolerance = 0.00000001f;

// -1, 0 or 1 for a before, equal to or after b.
int32 CompareKeys(const float A, const float B)
{
    if (std::fabs(A - B) <= KeyTolerance)
    {
        return 0;
    }
    return A < B ? -1 : 1;
}

bool PicksFirst(const FBwPickEntry& A, const FBwPickEntry& B)
{
    if (const int32 ByKey = CompareKeys(A.Key, B.Key))
    {
        return ByKey < 0;
    }
    if (const int32 BySecondKey = CompareKeys(A.SecondKey, B.SecondKey))
    {
        return BySecondKey < 0;
    }
    return A.Id < B.Id;
}
} // namespace BwTowerPickOrderPrivate

TArray<int32> BwTowerPickOrder(const TArray<FBwPickEntry>& Entries, const int32 Current)
{
    TArray<FBwPickEntry> Others;
    Others.reserve(Entries.size());
    TSet<int32> Seen;
    bool bCurrentFound = false;
    for (const FBwPickEntry& Entry : Entries)
    {
        if (!Seen.insert(Entry.Id).second)
        {
            continue;
        }
        if (Entry.Id == Current)
        {
            bCurrentFound = true;
            continue;
        }
        Others.push_back(Entry);
    }
    // Keys equal within the tolerance don't make a strict weak order; a merge sort stays within bounds with
    // such an order, where an introsort might not.
    std::stable_sort(Others.begin(), Others.end(), BwTowerPickOrderPrivate::PicksFirst);
    TArray<int32> Order;
    Order.reserve(Others.size() + 1);
    if (bCurrentFound)
    {
        Order.push_back(Current);
    }
    for (const FBwPickEntry& Entry : Others)
    {
        Order.push_back(Entry.Id);
    }
    return Order;
}

int32 BwNextTowerId(const TArray<int32>& Ids, const int32 Current)
{
    if (Ids.empty())
    {
        return -1;
    }
    const auto Found = std::find(Ids.begin(), Ids.end(), Current);
    if (Found == Ids.end())
    {
        return Ids.front();
    }
    const size_t Next = (static_cast<size_t>(Found - Ids.begin()) + 1) % Ids.size();
    return Ids[Next];
}
