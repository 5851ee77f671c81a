#include "Match/BwSavedTower.h"
#include "BwMatchTestWorld.h"
#include "Match/BwMatchSave.h"
#include "Match/BwResumeFile.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/Archive.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwSavedTowerTest
{
// A match whose first tower kind stands at (200, 0), owned by Ann.
class SavedTowerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Match.GameMode->LoadedRules, nullptr);
        ASSERT_FALSE(Match.GameMode->LoadedRules->Towers.empty());
        Kind = Match.GameMode->LoadedRules->Towers[0].Get();
        ASSERT_NE(Kind, nullptr);
        Ann = BwGetPlayerState(Match.LogIn("Ann"));
        ASSERT_NE(Ann, nullptr);
        Ann->PlayerKey = "ann-key";
        Tower = Match.GameMode->SpawnTower(Kind->Spec, Kind->TowerClass.Get(), FVector(200.0, 0.0, 0.0), Ann, 1, -1,
                                           250, true);
        ASSERT_NE(Tower, nullptr);
    }

    FBwMatchTestWorld Match;
    UBwTowerDefinition* Kind = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwTowerBase* Tower = nullptr;
};
} // namespace BwSavedTowerTest

using BwSavedTowerTest::SavedTowerTest;

// Continue builds an unmerged tower from its kind as the rules have it now; a resume point from the spec it saved,
// so that the match plays on exactly; a merged tower has no kind and comes back from its saved spec either way.
TEST_F(SavedTowerTest, ContinueTakesTheKindsSpecNowAResumeTheSavedOne)
{
    const FBwSavedTower Saved = BwSaveTower(*Match.GameMode->LoadedRules, *Tower);
    EXPECT_EQ(Saved.Definition, Kind->GetName());
    EXPECT_EQ(Saved.OwnerKey, "ann-key");
    EXPECT_EQ(Saved.Tier, 1);
    EXPECT_EQ(Saved.TotalSpent, 250);
    EXPECT_EQ(Saved.SimId, Tower->SimId);
    const int64 SavedCost = Saved.Spec.Cost;
    Kind->Spec.Cost = SavedCost + 5;

    ABwTowerBase* const Continued = BwBuildSavedTower(*Match.GameMode, Saved, Ann, EBwSavedSpec::CurrentKind);
    ASSERT_NE(Continued, nullptr);
    EXPECT_EQ(Continued->Spec.Cost, SavedCost + 5);
    EXPECT_EQ(Continued->TotalSpent, 250);
    EXPECT_EQ(Continued->Tier, 1);
    ABwTowerBase* const Resumed = BwBuildSavedTower(*Match.GameMode, Saved, Ann, EBwSavedSpec::Saved);
    ASSERT_NE(Resumed, nullptr);
    EXPECT_EQ(Resumed->Spec.Cost, SavedCost);

    FBwSavedTower Merged = Saved;
    Merged.Definition.Empty();
    Merged.Spec.Cost = 999;
    ABwTowerBase* const MergedAgain = BwBuildSavedTower(*Match.GameMode, Merged, Ann, EBwSavedSpec::CurrentKind);
    ASSERT_NE(MergedAgain, nullptr);
    EXPECT_EQ(MergedAgain->Spec.Cost, 999);
}

// A saved level outside 1 to the highest is refused with a line before anything is spawned: 2^31-1 would be
// raised a level at a time for minutes.
TEST_F(SavedTowerTest, ASavedLevelPastTheHighestIsNotBuiltAgain)
{
    const FBwSavedTower Saved = BwSaveTower(*Match.GameMode->LoadedRules, *Tower);
    const FString Name = Saved.Spec.DisplayName.ToString();
    for (const int32 Tier : {0x7FFFFFFF, 1001, 0, -1})
    {
        FBwSavedTower Crafted = Saved;
        Crafted.Tier = Tier;
        for (const EBwSavedSpec From : {EBwSavedSpec::CurrentKind, EBwSavedSpec::Saved})
        {
            EXPECT_EQ(BwBuildSavedTower(*Match.GameMode, Crafted, Ann, From), nullptr) << Tier;
        }
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning,
                                  FString::Printf("A saved tower (%s) stands at level %d, outside 1 to 1000: it is "
                                                  "not built again.",
                                                  *Name, Tier)),
                  2)
            << Tier;
    }
    for (const int32 Tier : {1, 1000})
    {
        EXPECT_TRUE(BwIsSavedTierValid(Tier)) << Tier;
    }
}

// A resume point's record reads back every field it writes, the owner as a place in the point's players.
TEST_F(SavedTowerTest, AResumeRecordReadsBackWhatItWrote)
{
    FBwSavedTower Saved = BwSaveTower(*Match.GameMode->LoadedRules, *Tower);
    Saved.GoldEarned = 31;
    Saved.MergedByKeys = {"bo-key", "cy-key"};
    Saved.MergedFromIds = {4, 9};
    int32 OwnerPlace = 2;
    TArray<uint8> Bytes;
    BwWriteToBytes(Bytes, [&](FArchive& Ar) { Saved.SerializeResumeRecord(Ar, OwnerPlace); });

    FBwSavedTower Read;
    int32 ReadPlace = -1;
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { Read.SerializeResumeRecord(Ar, ReadPlace); });
    EXPECT_EQ(ReadPlace, 2);
    EXPECT_EQ(Read.SimId, Saved.SimId);
    EXPECT_EQ(Read.Definition, Saved.Definition);
    EXPECT_TRUE(Read.Spec.DisplayName.EqualTo(Saved.Spec.DisplayName));
    EXPECT_EQ(Read.Location, FVector(200.0, 0.0, 0.0));
    EXPECT_EQ(Read.Tier, 1);
    EXPECT_EQ(Read.Branch, -1);
    EXPECT_EQ(Read.TotalSpent, 250);
    EXPECT_EQ(Read.GoldEarned, 31);
    EXPECT_EQ(Read.MergedByKeys, Saved.MergedByKeys);
    EXPECT_EQ(Read.MergedFromIds, (TArray<int32>{4, 9}));
    // What the simulation record carries instead is not part of it.
    EXPECT_EQ(Read.OwnerKey, FString());
}

// The merged-by players are those present who have one of the kept keys, each once, in the players' order.
TEST_F(SavedTowerTest, TheMergedByPlayersAreThosePresentWithAKeptKeyEachOnce)
{
    ABwPlayerState* const Bo = BwGetPlayerState(Match.LogIn("Bo"));
    ASSERT_NE(Bo, nullptr);
    Bo->PlayerKey = "bo-key";
    Bo->OtherKeys = {"bo-old-key"};
    const TArray<FString> Keys = {"bo-old-key", "gone-key", "ann-key", "bo-key"};
    BwRestoreMergedBy(*Tower, Keys, {Ann, Bo});
    ASSERT_EQ(Tower->MergedByPlayers.size(), 2u);
    EXPECT_EQ(Tower->MergedByPlayers[0].Get(), Ann);
    EXPECT_EQ(Tower->MergedByPlayers[1].Get(), Bo);
    EXPECT_EQ(Tower->MergedByKeys, Keys);
}
