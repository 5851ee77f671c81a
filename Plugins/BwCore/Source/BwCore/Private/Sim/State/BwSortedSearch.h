#pragma once

#include <cstddef>

// The first of Count entries, split so that every entry bBefore holds for comes ahead of every one it does not,
// for which bBefore does not hold: std::partition_point's answer (First + Count when it holds for all). Each
// halving takes its side by arithmetic instead of a branch. Where the entries sought follow no order (an enemy
// filed among a cell's whose ids follow no order of place, a record released anywhere among the pool's blocks),
// a branch guesses each halving wrong half the time, and at these lists' lengths the wrong guesses cost more than
// the search.
template <class T, class TBefore>
T* BwPartitionPoint(T* const First, const size_t Count, const TBefore& bBefore)
{
    if (Count == 0)
    {
        return First;
    }
    // The answer lies from Base to Base + Left; each halving keeps the half that holds it.
    T* Base = First;
    size_t Left = Count;
    while (Left > 1)
    {
        const size_t Half = Left / 2;
        Base += static_cast<size_t>(bBefore(Base[Half])) * Half;
        Left -= Half;
    }
    return Base + static_cast<size_t>(bBefore(*Base));
}
