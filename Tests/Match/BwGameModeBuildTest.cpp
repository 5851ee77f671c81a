#include "BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwSavingList.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwGameModeBuildTest
{
using BwEconomyTest::EconomyWorld;
using BwEconomyTest::MakeKind;

// A world with flat ground, a path along y = 0 and rules of three kinds: a plain one (index 0), one that
// branches at level 3 into two ways (index 1; levels cost 20, 30, ... and the second way's level 3 1000) and one
// only in endless games (index 2).
class BuildTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        UBwTowerDefinition* const Branching = AddBuildingBoard();
        // The Blizzard way brings its own dear level 3.
        FBwTowerUpgrade Dear;
        Dear.Cost = 1000;
        Branching->Spec.Branches[1].Upgrades.push_back(Dear);
        UBwTowerDefinition* const Endless = MakeKind("Railgun", 400);
        Endless->bEndlessOnly = true;
        Rules->Towers.push_back(Endless);
        Host = LogIn("Ann", false);
    }

    FString Build(const int32 Index, const int32 Level = 1, const int32 Branch = -1, bool* bShort = nullptr)
    {
        return GameMode->TryBuildTower(Host, Clear, Index, Level, Branch, bShort);
    }

    // Far enough from the path for the default clearance.
    const FVector Clear{0.0, 1000.0, 0.0};
    APlayerController* Host = nullptr;
};
} // namespace BwGameModeBuildTest

using BwGameModeBuildTest::BuildTest;

TEST_F(BuildTest, BuildsAreRefusedInTheirOrder)
{
    bool bShort = true;
    EXPECT_EQ(Build(7, 1, -1, &bShort), "That tower isn't available in this mode.");
    EXPECT_FALSE(bShort);
    EXPECT_EQ(Build(-1), "That tower isn't available in this mode.");
    EXPECT_EQ(Build(2), "That tower isn't available in this mode.");

    EXPECT_EQ(Build(0, 1, -1, &bShort), "Not enough gold: Marksman costs 100.");
    EXPECT_TRUE(bShort);

    State->SetGold(100);
    EXPECT_EQ(GameMode->TryBuildTower(Host, FVector(0.0, 200.0, 0.0), 0, 1, -1, &bShort),
              "Can't build there: Too close to the path.");
    EXPECT_FALSE(bShort);
    EXPECT_EQ(GameMode->TryBuildTower(Host, FVector(50000.0, 0.0, 0.0), 0, 1, -1, nullptr),
              "Can't build there: Off the map.");

    State->SetPhaseAndWave(EBwMatchPhase::Won, 10);
    EXPECT_EQ(Build(0), "The match is over.");
    GameMode->bWatch = true;
    EXPECT_EQ(Build(0), "You're watching the AI play: they build, you watch.");
    // The automatic player is no player controller: it builds in a watched game.
    EXPECT_EQ(GameMode->TryBuildTower(nullptr, Clear, 0, 1, -1, nullptr), "The match is over.");
    GameMode->LoadedRules = nullptr;
    GameMode->bWatch = false;
    EXPECT_EQ(Build(0), "The game has no rules loaded, so nothing can be built.");
    EXPECT_EQ(State->Gold, 100);
}

TEST_F(BuildTest, TheLevelIsCappedAndABranchingTowerStopsBelowItsBranchPoint)
{
    struct FLevelCase
    {
        int32 Kind;
        int32 Level;
        int32 Branch;
        const char* Refusal;
    };
    // The poor purse's refusal names the level the build would be made at and what that costs.
    const FLevelCase Cases[] = {
        {0, 0, -1, "Not enough gold: Marksman costs 100."},
        {0, -3, -1, "Not enough gold: Marksman costs 100."},
        {1, 5, -1, "Not enough gold: Frost at level 2 costs 170."},
        {1, 5, 0, "Not enough gold: Frost at level 5 costs 290."},
        {1, 5, 2, "Not enough gold: Frost at level 2 costs 170."},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Build(Case.Kind, Case.Level, Case.Branch), Case.Refusal) << Case.Level << " " << Case.Branch;
    }
}

TEST_F(BuildTest, ARowBuildsWhatItCanAndStopsWhenTheGoldRunsOut)
{
    // Five spots, the third on the path; the purse pays for three.
    State->SetGold(300);
    const TArray<FVector> Spots = {FVector(0, 800, 0), FVector(0, 1200, 0), FVector(0, 100, 0), FVector(0, 1600, 0),
                                   FVector(0, 2000, 0)};
    int32 Built = -1;
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryBuildRow(Host, Spots, 0, 1, -1, {}, &Built), "");
    EXPECT_EQ(Built, 3);
    EXPECT_EQ(State->Gold, 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann built a row: 3 of 5 towers, 1 spots refused, out of gold."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann built Marksman at (0, 800) (200 gold left)."), 1);

    // With nothing built the refusal for gold is the answer.
    EXPECT_EQ(GameMode->TryBuildRow(Host, Spots, 0, 1, -1, {}, &Built), "Not enough gold: Marksman costs 100.");
    EXPECT_EQ(Built, 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann built a row: 0 of 5 towers, out of gold."), 1);
    EXPECT_EQ(GameMode->TryBuildRow(Host, {}, 0, 1, -1, {}, &Built), "There's nowhere to build.");
}

TEST_F(BuildTest, ABuiltTowerIsPaidForCountedAndStandsWhereTheGroundIs)
{
    State->SetGold(1000);
    EXPECT_EQ(Build(1, 5, 0), "");
    EXPECT_EQ(State->Gold, 710);
    EXPECT_EQ(State->TeamGoldLedger.Spent, 290);
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(World.Get());
    ASSERT_EQ(Towers.size(), 1u);
    EXPECT_EQ(Towers[0]->Tier, 5);
    EXPECT_EQ(Towers[0]->Spec.ChosenBranch, 0);
    EXPECT_EQ(Towers[0]->OwningPlayer, BwGetPlayerState(Host));
    EXPECT_EQ(BwGetPlayerState(Host)->TowersBuilt, 1);
    EXPECT_EQ(BwGetPlayerState(Host)->FavouriteTower, "Frost");
    // The next one may not overlap it.
    EXPECT_EQ(Build(0), "Can't build there: Too close to another tower.");
}

TEST_F(BuildTest, CombosAreRefusedInTheirOrderAndOnlyInABeaconBeam)
{
    // One kind a role: the Marksman, the Frost and the endless Railgun each start a role of their own.
    Rules->Towers[0]->Spec.Look = EBwTowerRole::SingleTarget;
    Rules->Towers[1]->Spec.Look = EBwTowerRole::Slow;
    Rules->Towers[2]->Spec.Look = EBwTowerRole::Railgun;
    bool bShort = true;
    EXPECT_EQ(GameMode->TryBuildCombo(Host, Clear, {0}, &bShort), "That isn't a combo.");
    EXPECT_FALSE(bShort);
    EXPECT_EQ(GameMode->TryBuildCombo(Host, Clear, {0, 7}, nullptr), "That isn't a combo.");
    EXPECT_EQ(GameMode->TryBuildCombo(Host, Clear, TArray<int32>(41, 0), nullptr),
              "That combo has 41 towers, more than 40 can be placed at once: make it by merging.");
    EXPECT_EQ(GameMode->TryBuildCombo(Host, Clear, {0, 2}, nullptr),
              "That combo has a tower that's only in endless mode.");

    const FString Poor = GameMode->TryBuildCombo(Host, Clear, {0, 1}, &bShort);
    EXPECT_TRUE(Poor.StartsWith("Not enough gold: ") && Poor.EndsWith(" costs 250.")) << *Poor;
    EXPECT_TRUE(bShort);
    // Paid for, but no Beacon's beam stands there: nothing is built and nothing paid.
    State->SetGold(1000);
    const FString Open = GameMode->TryBuildCombo(Host, Clear, {0, 1}, &bShort);
    EXPECT_EQ(Open, "Can't build there: No Beacon beam runs there: a combo goes where a merge could happen.");
    EXPECT_FALSE(bShort);
    EXPECT_EQ(State->Gold, 1000);
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(World.Get()).empty());
}

TEST_F(BuildTest, AComboIsRefusedWhenThePuzzleForbidsOneOfItsParts)
{
    Rules->Towers[0]->Spec.Look = EBwTowerRole::SingleTarget;
    Rules->Towers[1]->Spec.Look = EBwTowerRole::Slow;
    struct FPuzzleCase
    {
        const char* Puzzle;
        TArray<int32> Parts;
        const char* Refusal;
    };
    // Allowed combos get as far as the missing Beacon beam; a forbidden part is named, whichever place it has.
    const char* const NoBeam = "Can't build there: No Beacon beam runs there: a combo goes where a merge could happen.";
    const FPuzzleCase Cases[] = {
        {"", {0, 1}, NoBeam},
        {"SlowDown", {0, 1}, NoBeam},
        {"Interest", {0, 1}, "Frost isn't in this puzzle."},
        {"Interest", {1, 0}, "Frost isn't in this puzzle."},
        {"LightTheWay", {1, 0}, "Frost isn't in this puzzle."},
        {"LightTheWay", {0, 1}, "Marksman isn't in this puzzle."},
    };
    State->SetGold(1000);
    for (const FPuzzleCase& Case : Cases)
    {
        State->PuzzleId = FName(Case.Puzzle);
        bool bShort = true;
        EXPECT_EQ(GameMode->TryBuildCombo(Host, Clear, Case.Parts, &bShort), Case.Refusal) << Case.Puzzle;
        EXPECT_FALSE(bShort) << Case.Puzzle;
    }
    EXPECT_EQ(State->Gold, 1000);
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(World.Get()).empty());
}

TEST_F(BuildTest, CostsOfKindsAddUpAndSkipWhatIsNoKind)
{
    EXPECT_EQ(BwSumTowerCosts({0, 1, 0, 9, -2}, Rules.Get()), 350);
    EXPECT_EQ(BwSumTowerCosts({0}, nullptr), 0);
    EXPECT_TRUE(BwHasEndlessOnlyTower({0, 2}, Rules.Get()));
    EXPECT_FALSE(BwHasEndlessOnlyTower({0, 1, 5}, Rules.Get()));
}

TEST_F(BuildTest, AnUpgradeIsPaidFromThePurseThatPaysForThePlayer)
{
    State->SetGold(1000);
    ASSERT_EQ(Build(1), "");
    ABwTowerBase* const Tower = UBwTowerRegistry::GetTowers(World.Get()).front();
    GameMode->PayAndLevelUpTower(Host, Tower, 20, -1);
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_EQ(Tower->TotalSpent, 170);
    EXPECT_EQ(State->Gold, 830);
    EXPECT_EQ(State->TeamGoldLedger.Spent, 170);
}

TEST_F(BuildTest, APlannedBuildIsPricedAtItsLevelAndWay)
{
    struct FPriceCase
    {
        int32 Kind;
        int32 Level;
        int32 Branch;
        TArray<int32> Parts;
        int64 Price;
    };
    const FPriceCase Cases[] = {
        {1, 3, 1, {}, 1170},       // the way's own level 3
        {1, 3, -1, {}, 200},       // no way: the plain tower
        {1, 3, 5, {}, 200},        // a way past the end: the plain tower
        {1, 2, 1, {}, 170},        // below the branch point the way doesn't count
        {0, 9, 1, {0, 1, 0}, 350}, // a combo: its parts' costs, whatever the level and way
        {9, 1, -1, {}, 0},
    };
    for (const FPriceCase& Case : Cases)
    {
        FBwSavingFor Entry;
        Entry.TowerIndex = Case.Kind;
        Entry.Level = Case.Level;
        Entry.Branch = Case.Branch;
        Entry.ComboParts = Case.Parts;
        EXPECT_EQ(Entry.GetBuildPrice(Rules.Get()), Case.Price) << Case.Kind << " " << Case.Level << " " << Case.Branch;
    }
    // A level-up costs the tower's next level.
    State->SetGold(1000);
    ASSERT_EQ(Build(1), "");
    FBwSavingFor LevelUp;
    LevelUp.bLevelUp = true;
    LevelUp.Tower = UBwTowerRegistry::GetTowers(World.Get()).front();
    EXPECT_EQ(LevelUp.GetBuildPrice(Rules.Get()), 20);
}

TEST_F(BuildTest, ASavingsEntryOfABuildStopsBelowTheBranchPointWithoutAWay)
{
    const FBwSavingFor NoWay = BwMakeBuildSavingFor(Rules.Get(), 1, 5, -1, 1000);
    EXPECT_EQ(NoWay.TowerIndex, 1);
    EXPECT_EQ(NoWay.Level, 2);
    EXPECT_EQ(NoWay.Branch, -1);
    const FBwSavingFor Way = BwMakeBuildSavingFor(Rules.Get(), 1, 5000, 0, 1000);
    EXPECT_EQ(Way.Level, 1000);
    EXPECT_EQ(Way.Branch, 0);
    EXPECT_EQ(BwMakeBuildSavingFor(Rules.Get(), 9, 5, 0, 1000).TowerIndex, -1);
    EXPECT_EQ(BwMakeComboSavingFor({3}).TowerIndex, -1);
    EXPECT_EQ(BwMakeComboSavingFor({3, 0}).TowerIndex, 3);
}
