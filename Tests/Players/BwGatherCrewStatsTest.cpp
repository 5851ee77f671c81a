/*
 * Checks how the end-of-match crew figures are gathered and how they are written to the log. The
 * fixture logs three players into an economy test world, and each test then sets player state,
 * gold ledgers or tower counters by hand before gathering. BwGatherCrewStats turns the match state
 * into one entry per participant, combining the player's own figures with sums over their towers.
 * BwLogCrewAwards is tested through captured log text, so its wording, number format and titles
 * are part of what is checked.
 */
#include "Players/BwGatherCrewStats.h"

#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"

namespace BwGatherCrewStatsTest
{
// Ann and Bo play with towers of their own; the AI teammate Cog stands in a seat.
class CrewStatsTest : public BwEconomyTest::EconomyWorld
{
protected:
    // The base world has to stand before anyone logs in. The login order matters too: the tests
    // read Crew[0] as Ann, Crew[1] as Bo and Crew[2] as Cog.
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Ann = LogInPlayer("Ann", false);
        Bo = LogInPlayer("Bo");
        Cog = LogInPlayer("Cog");
        Cog->SetIsABot(true);
    }

    // Spawns a tower and writes its damage and effect counters directly, so no fight has to be
    // simulated. With bTraits false the spec has neither a delivery nor traits, which makes a
    // wall. Callers give each tower an X of its own, 1000 apart.
    ABwTowerBase* Tower(ABwPlayerState* Owner, const double X, const float Damage, const int64 Slows,
                        const int64 Freezes, const bool bTraits = true)
    {
        const FBwTowerSpec Spec = bTraits ? BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow}, "Spark")
                                          : BwMakeTestTowerSpec(EBwDelivery::None, {}, "Wall");
        ABwTowerBase* const Built = SpawnTower(Spec, Owner, FVector(X, 0.0, 0.0));
        Built->AddDamageByKind(0, Damage);
        Built->AddEffectCounts(Slows, Freezes, 0);
        return Built;
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    ABwPlayerState* Cog = nullptr;
};
} // namespace BwGatherCrewStatsTest

using BwGatherCrewStatsTest::CrewStatsTest;

TEST_F(CrewStatsTest, SpectatorsNeverTakePartAndAWatchedGameListsOnlyItsAI)
{
    struct FCase
    {
        const char* Name;
        bool bWatching;
        bool bBoSpectates;
        TArray<FString> Listed;
    };
    const FCase Cases[] = {
        {"everyone plays", false, false, {"Ann", "Bo", "Cog"}},
        {"one watches", false, true, {"Ann", "Cog"}},
        {"a watched game", true, false, {"Cog"}},
    };
    for (const FCase& Case : Cases)
    {
        // The cases share one match, so both flags are written on each pass. In the third case Bo
        // is a player again, and his absence comes from bWatching alone.
        State->bWatching = Case.bWatching;
        Bo->SetIsOnlyASpectator(Case.bBoSpectates);
        TArray<FString> Listed;
        for (const FBwCrewStats& Stats : BwGatherCrewStats(State))
        {
            Listed.push_back(Stats.PlayerName);
        }
        // Compares order as well as names, so a list in another order fails.
        EXPECT_EQ(Listed, Case.Listed) << Case.Name;
    }
    EXPECT_FALSE(State->CountsForAwards(nullptr));
    EXPECT_TRUE(BwGatherCrewStats(nullptr).empty());
}

TEST_F(CrewStatsTest, TheFiguresComeFromThePlayerAndTheirLiveTowersWithTraits)
{
    // Differs on purpose from the 300 + 900 = 1200 on Ann's towers: the total must come from the
    // player, not from a sum over towers.
    Ann->DamageDealt = 1234.4;
    Ann->TowersBuilt = 3;
    Ann->MergesApproved = 2;
    Ann->KillScore = 560;
    Ann->FavouriteTower = "Frost";
    Ann->FavouriteBuilt = 2;
    Ann->GoldLedger.Add(EBwGoldSource::Kills, 100);
    Ann->GoldLedger.Add(EBwGoldSource::WaveBonus, 25);
    Ann->GoldLedger.Add(EBwGoldSource::Spending, 90);
    Tower(Ann, 0.0, 300.0f, 4, 1);
    ABwTowerBase* const Strongest = Tower(Ann, 1000.0, 900.0f, 6, 0);
    // A tower without traits (a wall) counts for nothing, nor does a sold one.
    Tower(Ann, 2000.0, 5000.0f, 50, 50, false);
    // With 7000 damage this tower would win as strongest, and its 70 slows would show in the sum,
    // if destroyed towers were still counted.
    Tower(Ann, 3000.0, 7000.0f, 70, 70)->Destroy();
    Tower(Bo, 4000.0, 10.0f, 1, 0);

    const TArray<FBwCrewStats> Crew = BwGatherCrewStats(State);
    ASSERT_EQ(Crew.size(), 3u);
    const FBwCrewStats& A = Crew[0];
    EXPECT_DOUBLE_EQ(A.DamageDealt, 1234.4);
    EXPECT_EQ(A.TowersBuilt, 3);
    // Kills 100 + wave bonus 25 = 125; the 90 booked as spending must not lower it.
    EXPECT_EQ(A.GoldEarned, 125) << "earned only, not spent";
    EXPECT_EQ(A.MergesApproved, 2);
    EXPECT_EQ(A.KillScore, 560);
    EXPECT_EQ(A.FavouriteTower, "Frost");
    EXPECT_EQ(A.FavouriteBuilt, 2);
    // Effects add up over both live towers, 4 + 6 = 10, while the strongest tower is the single
    // highest damage, 900 rather than 1200.
    EXPECT_EQ(A.Slows, 10);
    EXPECT_EQ(A.Freezes, 1);
    EXPECT_FLOAT_EQ(A.StrongestDamage, 900.0f);
    EXPECT_EQ(A.StrongestTower, Strongest->Spec.DisplayName.ToString());
    EXPECT_EQ(Crew[1].Slows, 1);
    EXPECT_FLOAT_EQ(Crew[1].StrongestDamage, 10.0f);
    // Cog has no towers: nothing from them.
    EXPECT_EQ(Crew[2].Slows, 0);
    EXPECT_TRUE(Crew[2].StrongestTower.IsEmpty());
}

TEST_F(CrewStatsTest, TheLogShowsEachPlayersLineTitleAndBannerAsTheEndScreenDoes)
{
    Ann->DamageDealt = 5000.0;
    Bo->TowersBuilt = 8;
    Cog->SetIsOnlyASpectator(true);
    Ann->Cosmetics.Prestige = 2;
    Ann->Cosmetics.Banner = FName("Tinkerer");
    FLogCapture Log;
    BwLogCrewAwards(*State);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Crew: Ann:  5,000 damage  |  0 towers  |  0 slows, 0 freezes  |  0 gold  "
                                            "|  0 merges approved  |  Wrecking Ball"),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "  Ann (prestige 2), Tinkerer:  Score 0  |  Favorite tower: -  |  "
                                            "Strongest tower: -"),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Crew: Bo:  0 damage  |  8 towers  |  0 slows, 0 freezes  |  0 gold  |  "
                                            "0 merges approved  |  Architect"),
              1);
    // A spectator gets no line, just as one gets no entry in the gathered list.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Crew: Cog"), 0);

    // A crew of one has no title to stand out with.
    Bo->SetIsOnlyASpectator(true);
    // A fresh capture keeps the titled line of the first call out of the searches below.
    FLogCapture Alone;
    BwLogCrewAwards(*State);
    EXPECT_EQ(Alone.Count(ELogVerbosity::Log, "Crew: Ann:  5,000 damage  |  0 towers  |  0 slows, 0 freezes  |  "
                                              "0 gold  |  0 merges approved"),
              1);
    // The text searched for above ends before the place where a title would stand, so a title
    // needs this search of its own to be ruled out.
    EXPECT_EQ(Alone.Count(ELogVerbosity::Log, "Wrecking Ball"), 0);
}
