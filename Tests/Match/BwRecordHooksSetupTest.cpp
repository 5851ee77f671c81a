/*
 * These tests check that the hooks set by BwInstallRecordHooks connect the record and achievement
 * code to the game's own maps, rules, match state and controllers. The fixture swaps both global
 * hook sets for empty ones, installs the real ones and puts the old ones back afterwards. The
 * tests then call through the hooks and compare the answers with what the game reports directly.
 */
#include "Match/BwRecordHooksSetup.h"

#include "BwEconomyTestWorld.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerDefinition.h"

#include <utility>

namespace BwRecordHooksSetupTest
{
using BwEconomyTest::EconomyWorld;

// The hooks as the module installs them at start-up, put back as they were after the test.
class RecordHooksTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        // The exchange leaves empty hooks behind, so a test can only pass on what the install
        // below sets, not on leftovers. It has to come before the install.
        SavedRecords = std::exchange(BwRecordHooks(), FBwRecordHooks());
        SavedTracker = std::exchange(BwAchievementHooks(), FBwAchievementHooks());
        BwInstallRecordHooks();
    }
    void TearDown() override
    {
        BwRecordHooks() = std::move(SavedRecords);
        BwAchievementHooks() = std::move(SavedTracker);
        EconomyWorld::TearDown();
    }

    FBwRecordHooks SavedRecords;
    FBwAchievementHooks SavedTracker;
};
} // namespace BwRecordHooksSetupTest

using BwRecordHooksSetupTest::RecordHooksTest;

TEST_F(RecordHooksTest, TheRecordsSeeTheGamesMapsMutatorsAndSkillLevels)
{
    const TArray<FBwRecordMap> Maps = BwRecordMapList();
    // Stops the test on a mismatch, as the loop reads both lists with the same index.
    ASSERT_EQ(Maps.size(), BwMapList().size());
    for (size_t Index = 0; Index < Maps.size(); ++Index)
    {
        EXPECT_EQ(Maps[Index].Key, BwMapList()[Index].Key);
        EXPECT_EQ(Maps[Index].Level, BwMapList()[Index].Level);
    }
    EXPECT_EQ(BwRecordFindMapOrFirst("L_Meadow"), BwFindMapOrFirst("L_Meadow")->Key);
    // An unknown level falls back to the first map on the list.
    EXPECT_EQ(BwRecordFindMapOrFirst("L_NoSuchMap"), BwMapList()[0].Key);
    EXPECT_EQ(BwRecordMapTypeFromKey(BwRecordMapKey(EBwMapType::OpenPath)), EBwMapType::OpenPath);

    // Spaces and letter case don't matter, and unknown names are dropped, so one of the two
    // entries remains.
    const TArray<FName> Mutators = BwRecordParseMutators(" golddust ,NoSuch");
    ASSERT_EQ(Mutators.size(), 1u);
    // Compared as a std::string, which minds letter case, to show that the proper spelling comes
    // back and not the typed one.
    EXPECT_EQ(Mutators[0].ToString().ToStdString(), "GoldDust");
    EXPECT_TRUE(BwRecordIsCoreMutatorName("TamedScaling"));
    EXPECT_EQ(BwRecordParseSkillLevel("12"), 12);
    // Text that is no number counts as skill level 0.
    EXPECT_EQ(BwRecordParseSkillLevel("twelve"), 0);
}

TEST_F(RecordHooksTest, TheTrackerSeesTheMatchAndItsTowers)
{
    AddGround();
    AddPath(-5000.0, 5000.0);
    Rules->Towers.clear();
    Rules->Towers.push_back(BwEconomyTest::MakeKind("Marksman", 100));
    SetGoldMode(EBwGoldMode::Shared);
    State->SetGold(1000);
    APlayerController* const Host = LogIn("Ann", false);
    // An empty string means the tower was built. The checks below need it standing.
    ASSERT_EQ(GameMode->TryBuildTower(Host, FVector(0.0, 1000.0, 0.0), 0, 1, -1, nullptr), FString());

    const TOptional<FBwTrackedMatch> Match = BwAchievementHooks().GetMatch(*World.Get());
    ASSERT_TRUE(Match.has_value());
    EXPECT_EQ(Match->Rules, Rules.Get());
    EXPECT_EQ(Match->Phase, State->Phase);
    EXPECT_EQ(Match->WaveNumber, State->WaveNumber);
    const TArray<FBwTrackedTower> Towers = BwAchievementHooks().GetTowers(*World.Get());
    ASSERT_EQ(Towers.size(), 1u);
    EXPECT_EQ(Towers[0].OwningPlayer, BwGetPlayerState(Host));
    EXPECT_EQ(Towers[0].Tier, 1);
    EXPECT_FALSE(Towers[0].DisplayName.IsEmpty());
}

TEST_F(RecordHooksTest, AComboMadeForTheFirstTimeJoinsTheControllersKnownCombos)
{
    Rules->Towers.clear();
    for (const char* Name : {"Marksman", "Frost"})
    {
        Rules->Towers.push_back(BwEconomyTest::MakeKind(Name, 100));
    }
    // The looks supply the two roles that the combo key below is made of.
    Rules->Towers[0]->Spec.Look = EBwTowerRole::SingleTarget;
    Rules->Towers[1]->Spec.Look = EBwTowerRole::Slow;
    // The controller starts from the profile's combos: none here.
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // Must happen before the login, or combos already in the profile could make the key known from
    // the start.
    const TArray<FString> Combos = std::exchange(Profile->Combos, TArray<FString>());
    ABwPlayerController* const Host = Cast<ABwPlayerController>(LogIn("Ann", false));
    ASSERT_NE(Host, nullptr);
    const FString Key = "Slow+SingleTarget";
    EXPECT_TRUE(Host->IsNewCombo(Key));
    ASSERT_TRUE(BwAchievementHooks().AddKnownCombo);
    // The same combo with the roles swapped and in small letters.
    BwAchievementHooks().AddKnownCombo(*Host, "singletarget+slow");
    EXPECT_FALSE(Host->IsNewCombo(Key)) << "keys compare in their canonical form";
    EXPECT_TRUE(Host->KnownCombos.contains(BwCanonicalComboKey(Key)));
    // A key with an unknown role is not reported as new, though nobody ever added it.
    EXPECT_FALSE(Host->IsNewCombo("NoSuchRole+Slow"));
    // The profile comes from a static getter and is not among what the fixture puts back, so the
    // test returns its combos itself.
    Profile->Combos = Combos;
}
