#include "TowerNumbers/BwTraitTable.h"

#include "Rules/BwStatsByName.h"

#include <gtest/gtest.h>

namespace BwTraitTableTestPrivate
{
TEST(BwTraitTable, OneRowForEveryTraitFoundByItsNumber)
{
    ASSERT_EQ(BwTraitTable().size(), static_cast<size_t>(BwTraitCount));
    for (int32 Index = 0; Index < BwTraitCount; ++Index)
    {
        const FBwTraitInfo* const Info = BwFindTraitInfo(static_cast<EBwTrait>(Index));
        ASSERT_NE(Info, nullptr) << Index;
        EXPECT_EQ(static_cast<int32>(Info->Trait), Index);
    }
    EXPECT_EQ(BwFindTraitInfo(static_cast<EBwTrait>(BwTraitCount)), nullptr);
    EXPECT_EQ(BwFindTraitInfo(static_cast<EBwTrait>(255)), nullptr);
}

// A key number names a stat of its own trait: levels, training and merges scale it as that trait's strength.
TEST(BwTraitTable, KeyNumbersAreStatsOfTheirOwnTrait)
{
    for (const FBwTraitInfo& Info : BwTraitTable())
    {
        for (int32 Index = 0; Index < Info.NumKeys; ++Index)
        {
            const TOptional<EBwTrait> Owner = BwTraitOfStat(Info.Keys[Index].Stat);
            ASSERT_TRUE(Owner.has_value()) << Info.Label << " #" << Index;
            EXPECT_EQ(*Owner, Info.Trait) << Info.Label << " #" << Index;
        }
    }
}

// Training and the levels approach a capped number's cap softly: the cap must be a number.
TEST(BwTraitTable, CappedKeyNumbersHaveAFiniteCap)
{
    for (const FBwTraitInfo& Info : BwTraitTable())
    {
        for (int32 Index = 0; Index < Info.NumKeys; ++Index)
        {
            if (Info.Keys[Index].Write == EBwKeyWrite::Capped)
            {
                EXPECT_LT(BwGetStatMax(Info.Keys[Index].Stat), 1e30f) << Info.Label << " #" << Index;
            }
        }
    }
}
} // namespace BwTraitTableTestPrivate
