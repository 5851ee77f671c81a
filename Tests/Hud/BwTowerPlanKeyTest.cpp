#include "Hud/BwTowerPlanKey.h"
#include "../Match/BwHudTestMatch.h"
#include "Math/LinearColor.h"
#include "Players/BwGameState.h"
#include "Rules/BwTowerStats.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace BwTowerPlanKeyTest
{
using TowerPlanKeyTest = FBwHudTestMatch;

TEST_F(TowerPlanKeyTest, TheKeyMovesWithEveryTowersIdLevelWaySpecAndTheRules)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    const uint32 Key = BwTowerPlanKey({Tower}, Rules, 0);
    EXPECT_EQ(BwTowerPlanKey({Tower}, Rules, 0), Key) << "nothing changed";
    EXPECT_NE(BwTowerPlanKey({Tower}, nullptr, 0), Key) << "other rules";

    struct FCase
    {
        const char* What;
        void (*Change)(ABwTowerBase&);
    };
    for (const FCase& Case : {FCase{"a new tower in the same place", [](ABwTowerBase& T) { T.SimId += 1000; }},
                              FCase{"a level", [](ABwTowerBase& T) { T.Tier += 1; }},
                              FCase{"a way", [](ABwTowerBase& T) { T.Branch += 1; }}})
    {
        const int32 SimId = Tower->SimId;
        const int32 Tier = Tower->Tier;
        const int32 Branch = Tower->Branch;
        Case.Change(*Tower);
        EXPECT_NE(BwTowerPlanKey({Tower}, Rules, 0), Key) << Case.What;
        Tower->SimId = SimId;
        Tower->Tier = Tier;
        Tower->Branch = Branch;
    }
    // A spec that arrives again moves the registry's counter, as every spec change does.
    Tower->OnRep_Spec();
    EXPECT_NE(BwTowerPlanKey({Tower}, Rules, 0), Key) << "a spec";

    EXPECT_NE(BwMixColour(7, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)),
              BwMixColour(7, FLinearColor(1.0f, 1.0f, 0.9f, 1.0f)))
        << "the palette";
}
TEST(BwTowerStatsKey, TheStatsGoInFieldByFieldSoTheBytesBetweenThemDontCount)
{
    // Two equal blocks made over different leftovers: the gaps between their fields differ, the key doesn't.
    alignas(FBwTowerStats) unsigned char Zeroes[sizeof(FBwTowerStats)];
    alignas(FBwTowerStats) unsigned char Ones[sizeof(FBwTowerStats)];
    std::memset(Zeroes, 0x00, sizeof(Zeroes));
    std::memset(Ones, 0xAB, sizeof(Ones));
    // Value-made over zeroes, default-made over 0xAB (default-making leaves the gaps alone).
    const FBwTowerStats* const A = new (Zeroes) FBwTowerStats();
    const FBwTowerStats* const B = new (Ones) FBwTowerStats;
    EXPECT_EQ(BwMixTowerStats(7, *A), BwMixTowerStats(7, *B));
    EXPECT_NE(BwMixTowerStats(7, *A), BwMixTowerStats(8, *A)) << "the seed counts";
    const auto Changed = [&](const auto Change)
    {
        FBwTowerStats Copy = *A;
        Change(Copy);
        return BwMixTowerStats(7, Copy) != BwMixTowerStats(7, *A);
    };
    EXPECT_TRUE(Changed([](FBwTowerStats& S) { S.Damage += 1.0f; }));
    EXPECT_TRUE(Changed([](FBwTowerStats& S) { S.bAuraGlobal = !S.bAuraGlobal; }));
    EXPECT_TRUE(Changed([](FBwTowerStats& S) { S.IncomeDelayWaves += 1; }));
    EXPECT_TRUE(Changed([](FBwTowerStats& S) { S.bSunderInRange = !S.bSunderInRange; }));
    // A field that isn't a plain value would go into the key as an address, or not at all.
    for (const FProperty* const Field : FBwTowerStats::StaticStruct()->GetProperties())
    {
        EXPECT_LE(Field->GetKind(), EPropertyKind::Enum) << *Field->GetName();
        // Every byte of every field counts, the last field's last byte too.
        for (const int32 Byte : {0, Field->GetSize() - 1})
        {
            EXPECT_TRUE(Changed([&](FBwTowerStats& S)
                                { static_cast<unsigned char*>(Field->ContainerPtrToValuePtr(&S))[Byte] ^= 0x01; }))
                << *Field->GetName() << " byte " << Byte;
        }
    }
}
} // namespace BwTowerPlanKeyTest
