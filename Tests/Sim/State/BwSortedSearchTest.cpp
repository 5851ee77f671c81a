#include "Sim/State/BwSortedSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Every length up to past two powers of two and every place an id can fall (before the first, on each, between
// each two, after the last): the halvings' ends are where an off-by-one hides.
TEST(BwSortedSearch, FindsWhereStdLowerBoundDoesAtEveryLengthAndPlace)
{
    for (size_t Count = 0; Count <= 70; ++Count)
    {
        // Odd ids, so that every even one falls between two.
        std::vector<int32_t> Ids;
        for (size_t Index = 0; Index < Count; ++Index)
        {
            Ids.push_back(static_cast<int32_t>(2 * Index + 1));
        }
        for (int32_t Sought = -1; Sought <= static_cast<int32_t>(2 * Count + 1); ++Sought)
        {
            const int32_t* const Found =
                BwPartitionPoint(Ids.data(), Ids.size(), [Sought](const int32_t Id) { return Id < Sought; });
            const auto Expected = std::lower_bound(Ids.begin(), Ids.end(), Sought);
            ASSERT_EQ(Found - Ids.data(), Expected - Ids.begin()) << Count << " ids, seeking " << Sought;
        }
    }
}

// The pool's use: the last block starting at or before an address, which is one before the partition point of
// "starts at or before", and the first entry itself when the address lies before every block.
TEST(BwSortedSearch, FindsTheLastEntryAtOrBeforeAKeyAmongSpreadStarts)
{
    const std::vector<std::pair<uintptr_t, size_t>> Starts = {{0x1000, 2}, {0x5000, 0}, {0x9000, 3}, {0x20000, 1}};
    struct FCase
    {
        uintptr_t Address;
        size_t EntriesAtOrBefore;
    };
    const FCase Cases[] = {
        {0x0, 0},    {0xfff, 0},  {0x1000, 1},  {0x4fff, 1},  {0x5000, 2},
        {0x8fff, 2}, {0x9000, 3}, {0x1ffff, 3}, {0x20000, 4}, {~uintptr_t(0), 4},
    };
    for (const FCase& Case : Cases)
    {
        const auto* const After = BwPartitionPoint(Starts.data(), Starts.size(),
                                                   [&Case](const std::pair<uintptr_t, size_t>& Start)
                                                   { return Start.first <= Case.Address; });
        EXPECT_EQ(static_cast<size_t>(After - Starts.data()), Case.EntriesAtOrBefore) << std::hex << Case.Address;
    }
}
