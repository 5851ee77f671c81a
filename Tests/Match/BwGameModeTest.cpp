/*
 * Covers the game mode's smaller rules: its default classes, how lanes are dealt, when a match is
 * over, when a tower may choose a branch and when an upgrade is refused. The tests build a match
 * and then write phases, tiers and branches straight into its objects, so each rule is checked
 * without playing up to that point. The lane tests depend on call order, as every draw moves the
 * lane dealing on.
 */
#include "BwMatchTestWorld.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwGameModeTestPrivate
{
FBwMatchTestWorld::FSetUp OnMap(const char* Map, const char* Options = "?Seed=42")
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Map = Map;
    SetUp.Options = Options;
    return SetUp;
}

// Draws lanes one after another and so uses up the match's lane dealing. Two matches compare equal
// only if both are dealt from the same position, here from the start.
TArray<int32> Deal(ABwGameMode& GameMode, const int32 Count)
{
    TArray<int32> Lanes;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Lanes.push_back(GameMode.GetWaves().NextLane());
    }
    return Lanes;
}
} // namespace BwGameModeTestPrivate

TEST(BwGameModeClass, TheGameModePlaysTheGamesOwnClasses)
{
    // Reads the class default object, so no world or match is needed. The rules reference is
    // expected to be null there.
    const ABwGameMode* const Defaults = GetDefault<ABwGameMode>();
    EXPECT_EQ(Defaults->GameStateClass.Get(), ABwGameState::StaticClass());
    EXPECT_EQ(Defaults->PlayerControllerClass.Get(), ABwPlayerController::StaticClass());
    EXPECT_EQ(Defaults->PlayerStateClass.Get(), ABwPlayerState::StaticClass());
    EXPECT_TRUE(Defaults->PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(Defaults->Rules.IsNull());
}

TEST(BwGameModeLanes, ThreeLanesAreDealtAsPermutationsAndTheSameSeedDealsTheSame)
{
    using namespace BwGameModeTestPrivate;
    FBwMatchTestWorld First(OnMap("/Game/Tests/Maps/L_MatchLanes"));
    FBwMatchTestWorld Second(OnMap("/Game/Tests/Maps/L_MatchLanes"));
    ASSERT_EQ(First.GameMode->EnemyLanes.size(), 3u);
    const TArray<int32> Dealt = Deal(*First.GameMode, 9);
    for (int32 Round = 0; Round < 3; ++Round)
    {
        // Each run of three draws must hold every lane once, in whatever order: 2, 0, 1 passes
        // once sorted, while 2, 2, 0 fails. Independent random draws would not promise that.
        TArray<int32> Bag(Dealt.begin() + Round * 3, Dealt.begin() + Round * 3 + 3);
        std::sort(Bag.begin(), Bag.end());
        EXPECT_EQ(Bag, (TArray<int32>{0, 1, 2})) << "round " << Round;
    }
    // The second match hasn't dealt yet, so its first nine lanes line up with the first match's
    // nine.
    EXPECT_EQ(Deal(*Second.GameMode, 9), Dealt);

    // Lanes are dealt per enemy; a wave's lane holds for all of it.
    First.GameMode->GetWaves().SetWaveLane(2);
    EXPECT_EQ(First.GameMode->GetWaves().PickLane(), 2);
}

TEST(BwGameModeLanes, ALevelWithOnePathAlwaysGivesLaneZero)
{
    FBwMatchTestWorld Match(BwGameModeTestPrivate::OnMap("/Game/Maps/L_Meadow"));
    // Lane 3 doesn't exist on this map. The pick must still give 0, or it would point past the
    // single lane.
    Match.GameMode->GetWaves().SetWaveLane(3);
    for (int32 Index = 0; Index < 5; ++Index)
    {
        EXPECT_EQ(Match.GameMode->GetWaves().PickLane(), 0);
    }
}

TEST(BwGameModeHelpers, TheMatchIsOverOnceWonOrLost)
{
    FBwMatchTestWorld Match;
    ABwGameState* const State = Match.State();
    ASSERT_NE(State, nullptr);
    const struct
    {
        EBwMatchPhase Phase;
        bool bOver;
    } Cases[] = {{EBwMatchPhase::Building, false},
                 {EBwMatchPhase::WaveInProgress, false},
                 {EBwMatchPhase::Won, true},
                 {EBwMatchPhase::Lost, true}};
    for (const auto& Case : Cases)
    {
        // The phase is written directly, so IsMatchOver is tested on the phase alone.
        State->Phase = Case.Phase;
        EXPECT_EQ(Match.GameMode->IsMatchOver(), Case.bOver) << static_cast<int32>(Case.Phase);
    }
    EXPECT_FALSE(ABwGameMode::IsHostController(nullptr));
}

// All conditions must hold together: the tower has traits, more than one branch, none chosen yet
// (-1), and a tier exactly one below the branch tier, so 4 for a branch tier of 5.
TEST(BwTowerBranchPoint, ATowerChoosesItsBranchOnTheLevelBeforeTheBranchTier)
{
    FBwMatchTestWorld Match;
    ABwTowerBase* const Tower = Match.GetWorld()->SpawnActor<ABwTowerBase>();
    ASSERT_NE(Tower, nullptr);
    Tower->Spec.Traits.push_back(FBwTowerTrait());
    Tower->Spec.BranchTier = 5;
    Tower->Spec.Branches.resize(2);
    const struct
    {
        const char* What;
        int32 Tier;
        int32 Chosen;
        int32 Branches;
        bool bChoosing;
    } Cases[] = {
        {"tier 4 of branch tier 5, two branches, none chosen", 4, -1, 2, true},
        {"tier 5: past the point", 5, -1, 2, false},
        {"a branch already chosen", 4, 1, 2, false},
        {"a single branch", 4, -1, 1, false},
    };
    // Sets all three values in every row, so that nothing carries over from the row before.
    for (const auto& Case : Cases)
    {
        Tower->Tier = Case.Tier;
        Tower->Spec.ChosenBranch = Case.Chosen;
        Tower->Spec.Branches.resize(Case.Branches);
        EXPECT_EQ(Tower->IsChoosingBranch(), Case.bChoosing) << Case.What;
    }
    // The rest is put back to the first row's values, the one that allowed a choice, so the
    // missing traits alone make the difference.
    Tower->Spec.Traits.clear();
    Tower->Tier = 4;
    Tower->Spec.ChosenBranch = -1;
    Tower->Spec.Branches.resize(2);
    EXPECT_FALSE(Tower->IsChoosingBranch()) << "a tower without traits";
}

TEST(BwGameModeUpgrade, AnUpgradeIsRefusedWhileWatchingAfterTheMatchOrWithoutATower)
{
    FBwMatchTestWorld::FSetUp Watched;
    Watched.Options = "?Seed=3?Watch";
    FBwMatchTestWorld Match(Watched);
    ABwPlayerController* const Person = Match.GetWorld()->SpawnActor<ABwPlayerController>();
    // The spawned controller must have a player state of its own, as nobody logs in here.
    ASSERT_NE(BwGetPlayerState(Person), nullptr);
    ABwTowerBase* const Tower = Match.GetWorld()->SpawnActor<ABwTowerBase>();
    EXPECT_EQ(Match.GameMode->TryUpgradeTower(Person, Tower, -1),
              "You're watching the AI play: they build, you watch.");
    // The match is still being watched, but a call without a player isn't stopped by that and gets
    // as far as the missing tower.
    EXPECT_EQ(Match.GameMode->TryUpgradeTower(nullptr, nullptr, -1), "There's no tower there.");
    Match.State()->Phase = EBwMatchPhase::Won;
    // With a tower given and still no player, the finished match is what refuses.
    EXPECT_EQ(Match.GameMode->TryUpgradeTower(nullptr, Tower, -1), "The match is over.");
}
