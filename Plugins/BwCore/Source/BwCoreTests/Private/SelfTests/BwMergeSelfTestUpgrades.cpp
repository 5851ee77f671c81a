// The merge self test's upgrades, batch merges and placing, through the match flow's own request handlers.

#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwMergePlanningBatch.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwPlanUpgradeAll.h"
#include "UObject/Object.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace BwMergeSelfTestUpgradesPrivate
{
// Gold for the checks where price must not be the limit. It is also the baseline for what was
// spent: after SetGold(Plenty), the cost of a step is Plenty minus the gold left.
constexpr int64 Plenty = 1000000;
// SpawnFeeders picks from this list with an index modulo 7, so that number has to change with the
// length of the list. Tempest is left out because the merge checks use it as the leader.
const char* const FeederKinds[] = {"Frost", "Blaze", "Marksman", "Poison", "Mortar", "Beacon", "Summoner"};

// The way for a tower's next level: 0 at its way point with no way chosen, else none.
int32 NextBranch(const ABwTowerBase& Tower)
{
    const FBwTowerSpec& Spec = Tower.Spec;
    // The way is due one level before BranchTier. With BranchTier 2, a level-1 tower gets 0. At
    // level 2, or once ChosenBranch is set, the result is -1. A spec with no traits or fewer than
    // two branches also gives -1.
    const bool bAtWayPoint = !Spec.Traits.empty() && Spec.ChosenBranch == -1 && Spec.BranchTier > 1 &&
                             Spec.Branches.size() > 1 && Spec.BranchTier == Tower.Tier + 1;
    return bAtWayPoint ? 0 : -1;
}

// Levels in list order, such as "3,3,2", so one string comparison checks each tower's level and
// its position. A null tower shows as 0, which makes a failed spawn visible in the text.
FString Tiers(const TArray<ABwTowerBase*>& Towers)
{
    TArray<FString> Parts;
    for (const ABwTowerBase* const Tower : Towers)
    {
        Parts.push_back(FString::Printf("%d", Tower ? Tower->Tier : 0));
    }
    return FString::Join(Parts, ",");
}

// The merge checks compare two of these lines to decide whether two towers are equal. Differences
// smaller than the printed precision (0.1 damage, 0.001 s) therefore pass. Traits and hats are
// compared by count, not by which ones they are.
FString SpecLine(const FBwTowerSpec& Spec, const int64 Worth)
{
    return FString::Printf("%s, %.1f damage every %.3f s, range %.0f, %d traits, %d hats, worth %lld",
                           *Spec.DisplayName.ToString(), Spec.Stats.Damage, Spec.Stats.FireInterval, Spec.Stats.Range,
                           static_cast<int32>(Spec.Traits.size()), static_cast<int32>(Spec.Hats.size()),
                           static_cast<long long>(Worth));
}

// True when no entry is a valid tower. A null entry counts as gone, and an empty list gives true,
// so callers check beforehand that the towers really spawned.
bool AllGone(const TArray<ABwTowerBase*>& Towers)
{
    return std::none_of(Towers.begin(), Towers.end(), [](const ABwTowerBase* Tower) { return IsValid(Tower); });
}

// A one-way test: each id must be in MergedFrom, but extra entries there don't fail it.
// CheckMergeAll also compares the length of the list to rule those out.
bool AllListed(const TArray<int32>& Ids, const TArray<int32>& MergedFrom)
{
    return std::all_of(Ids.begin(), Ids.end(),
                       [&MergedFrom](const int32 Id)
                       { return std::find(MergedFrom.begin(), MergedFrom.end(), Id) != MergedFrom.end(); });
}
} // namespace BwMergeSelfTestUpgradesPrivate

// The gold comes from the shared game state, not from the tower. Take the line before the next
// SetGold, or it reports another purchase's change.
FString FBwMergeSelfTest::TowerLine(ABwTowerBase& Tower) const
{
    return FString::Printf("level %d, worth %lld, damage %.2f, %lld gold left", Tower.Tier,
                           static_cast<long long>(Tower.TotalSpent), Tower.GetStats().Damage,
                           static_cast<long long>(GameMode->GetBwGameState()->GetGold()));
}

// Buys single levels until a request returns a refusal text. The caller sets the gold first, since
// running out of it is what ends the loop.
int32 FBwMergeSelfTest::ClickUntilRefused(ABwTowerBase& Tower)
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    int32 Clicks = 0;
    // The way is worked out again for each click: a level-1 Marksman needs 0 for its first level,
    // and -1 once that way is chosen.
    while (GameMode->TryUpgradeTower(nullptr, &Tower, NextBranch(Tower)).IsEmpty())
    {
        ++Clicks;
    }
    return Clicks;
}

FString FBwMergeSelfTest::ShiftUpgrade(ABwTowerBase& Tower, const int32 Branch, int32& OutLevels)
{
    // Cleared first, so a refused request can't leave the count of an earlier one. The returned
    // text is empty on success, as with the other request handlers.
    OutLevels = 0;
    return GameMode->TryUpgradeTowerBy(nullptr, &Tower, Branch, &OutLevels);
}

// Shift + Upgrade against plain clicks, on four level-1 Marksmen and one each at levels 2 and 3.
void FBwMergeSelfTest::CheckShiftUpgrades(ABwTowerBase& U1, ABwTowerBase& U2, ABwTowerBase& Two, ABwTowerBase& Three,
                                          ABwTowerBase& Exact, ABwTowerBase& Short)
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwGameState* const State = GameMode->GetBwGameState();
    // The prices of levels 1 to 2, 2 to 3 and 3 to 4, each read from a tower standing at that
    // level. Two and Three serve as price tags and are not upgraded here.
    const int64 C1 = U1.GetNextLevelCost(NextBranch(U1));
    const int64 C2 = Two.GetNextLevelCost(-1);
    const int64 C3 = Three.GetNextLevelCost(-1);
    // Three levels plus half the price of the first. If the prices were 100, 150 and 200, this is
    // 500 gold: 450 is spent and the 50 left over is too little for a fourth level.
    const int64 HalfMore = C1 + C3 + C2 + C1 / 2;
    State->SetGold(HalfMore);
    const int32 Clicks = ClickUntilRefused(U1);
    const FString ClickedLine = TowerLine(U1);
    // The same gold again, for a fresh tower of the same level. Both lines end with the gold left,
    // so they can match only if both routes started from the same sum.
    State->SetGold(HalfMore);
    int32 Levels = 0;
    const FString ShiftText = ShiftUpgrade(U2, NextBranch(U2), Levels);
    const FString ShiftedLine = TowerLine(U2);
    // Clicks > 2 keeps the comparison from passing when both routes buy little or nothing, which
    // would also give equal lines.
    Check(ShiftText.IsEmpty() && Levels == Clicks && Clicks > 2 &&
              ShiftedLine.Equals(ClickedLine, ESearchCase::IgnoreCase),
          FString::Printf("Shift + Upgrade with gold for 3 levels and a half: %d levels (%s); clicking %d times: %s",
                          Levels, *ShiftedLine, Clicks, *ClickedLine));

    // The edge of what can be paid: a price equal to the gold must still be accepted, for the last
    // level too. The tower goes from level 1 to 4 and the gold ends at 0.
    State->SetGold(C1 + C3 + C2);
    int32 ExactLevels = 0;
    ShiftUpgrade(Exact, NextBranch(Exact), ExactLevels);
    const int64 ExactLeft = State->GetGold();
    // The other side of the edge. One gold too few for the first level must give a refusal text,
    // no level, and the gold untouched at C1 - 1.
    State->SetGold(C1 - 1);
    int32 ShortLevels = 0;
    const FString ShortText = ShiftUpgrade(Short, NextBranch(Short), ShortLevels);
    Check(ExactLevels == 3 && Exact.Tier == 4 && ExactLeft == 0 && !ShortText.IsEmpty() && ShortLevels == 0 &&
              Short.Tier == 1 && State->GetGold() == C1 - 1,
          FString::Printf("Shift + Upgrade with the gold for exactly 3 levels buys 3 and leaves %lld gold; one gold "
                          "short of a level it buys nothing (\"%s\")",
                          static_cast<long long>(ExactLeft), *ShortText));
}

// Tries Upgrade all, Max, Shift + Upgrade and the affordable-levels plan on freshly spawned
// towers. Gold and level rules are shared with the rest of the run, so each way out puts back the
// gold it found, and the rules once they have been changed.
void FBwMergeSelfTest::CheckUpgrades()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwGameState* const State = GameMode->GetBwGameState();
    const int64 GoldBefore = State->GetGold();
    const UBwGameRules* const Rules = LoadedRules.Get();

    TArray<ABwTowerBase*> Five;
    // The level-2 towers stand between higher ones. A batch that spent its gold in list order
    // would raise the first tower to 4, which the level string would show.
    for (const int32 Tier : {3, 2, 2, 2, 4})
    {
        Five.push_back(SpawnTower("Marksman", Tier));
    }
    if (std::find(Five.begin(), Five.end(), nullptr) != Five.end())
    {
        Check(false, "the upgrade checks need a Marksman and a Frost");
        State->SetGold(GoldBefore);
        return;
    }
    // Exactly the price of one level for each of the three level-2 towers, read before the batch
    // changes their levels. Raising the lowest towers first uses it up and gives 3,3,3,3,4.
    const int64 Given = Five[1]->GetNextLevelCost(-1) + Five[2]->GetNextLevelCost(-1) + Five[3]->GetNextLevelCost(-1);
    State->SetGold(Given);
    const FString AllText = GameMode->TryUpgradeBatch(nullptr, Five, false, -1);
    Check(AllText.IsEmpty() && Tiers(Five).Equals("3,3,3,3,4") && State->GetGold() == 0,
          FString::Printf("Upgrade all with %lld gold: levels 3,2,2,2,4 became %s, %lld gold left (expected 3,3,3,3,4 "
                          "and 0)",
                          static_cast<long long>(Given), *Tiers(Five), static_cast<long long>(State->GetGold())));

    TArray<ABwTowerBase*> Frosts;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Frosts.push_back(SpawnTower("Frost", 2));
    }
    // With no Frost the batch is skipped and Tiers reads "0,0,0", so the check below fails without
    // a branch of its own.
    if (Frosts.front())
    {
        const int64 Cost = Frosts.front()->GetNextLevelCost(-1);
        // Two and a half levels. With a price of 100 this is 250: two Frosts go to level 3 and 50
        // is left, too little for the third. The expected 3,3,2 also shows that Max spreads levels
        // instead of putting both on the first tower.
        State->SetGold(Cost / 2 + 2 * Cost);
        GameMode->TryUpgradeBatch(nullptr, Frosts, true, -1);
    }
    Check(Tiers(Frosts).Equals("3,3,2"),
          FString::Printf("Max with gold for 2.5 levels on three level-2 Frosts: levels %s (expected 3,3,2)",
                          *Tiers(Frosts)));
    State->SetGold(GoldBefore);

    ABwTowerBase* const U1 = SpawnTower("Marksman", 1);
    ABwTowerBase* const U2 = SpawnTower("Marksman", 1);
    ABwTowerBase* const Two = SpawnTower("Marksman", 2);
    ABwTowerBase* const Three = SpawnTower("Marksman", 3);
    ABwTowerBase* const Exact = SpawnTower("Marksman", 1);
    ABwTowerBase* const Short = SpawnTower("Marksman", 1);
    if (U1 && U2 && Two && Three && Exact && Short)
    {
        CheckShiftUpgrades(*U1, *U2, *Two, *Three, *Exact, *Short);
    }
    else
    {
        // Two failures, one for each check that CheckShiftUpgrades would have made, so neither
        // result goes missing from the run.
        Check(false, "Shift + Upgrade with gold for 3 levels and a half can't be checked: a Marksman didn't spawn");
        Check(false, "Shift + Upgrade with the gold for exactly 3 levels can't be checked: a Marksman didn't spawn");
    }
    State->SetGold(GoldBefore);

    if (ABwTowerBase* const Frost = SpawnTower("Frost", 2))
    {
        const int64 Gold = 5 * Frost->GetNextLevelCost(NextBranch(*Frost));
        // The plan is made before buying, from the same level, way and gold that the purchase will
        // start with. After ShiftUpgrade the tower has a new level and the same call would answer
        // a different question.
        const FBwAffordableLevels Plan = Frost->Spec.GetAffordableLevels(Frost->Tier, NextBranch(*Frost), Gold, Rules);
        State->SetGold(Gold);
        int32 Bought = 0;
        ShiftUpgrade(*Frost, NextBranch(*Frost), Bought);
        // What was really paid, taken from the shared gold. Comparing it with Plan.Cost as well as
        // the levels catches a plan with the right count but the wrong price.
        const int64 Spent = Gold - State->GetGold();
        Check(Plan.Levels > 0 && Plan.Levels == Bought && Spent == Plan.Cost,
              FString::Printf("the plan shown (%d levels for %lld) is what Shift + Upgrade spent (%d levels for %lld)",
                              Plan.Levels, static_cast<long long>(Plan.Cost), Bought, static_cast<long long>(Spent)));
    }

    // A full copy of the level rules, because the next line changes the loaded rules that the
    // other checks also use. Both ways out from here have to put it back.
    const FBwLevelRules LevelsBefore = LoadedRules->Levels;
    // Slower growth in price lets one very large sum buy well over a thousand levels, which is the
    // case wanted here.
    LoadedRules->Levels.CostGrowth = 1.01f;
    ABwTowerBase* const W1 = SpawnTower("Marksman", 1);
    ABwTowerBase* const W2 = SpawnTower("Marksman", 1);
    if (!W1 || !W2)
    {
        LoadedRules->Levels = LevelsBefore;
        Check(false, "Shift + Upgrade at a large count can't be checked: a Marksman didn't spawn");
        State->SetGold(GoldBefore);
        return;
    }
    constexpr int64 Fortune = 1000000000000;
    // The time is for the report text and doesn't decide the result. steady_clock is used because
    // it doesn't jump when the system clock is set.
    const auto Started = std::chrono::steady_clock::now();
    State->SetGold(Fortune);
    int32 Many = 0;
    const FString ManyText = ShiftUpgrade(*W1, NextBranch(*W1), Many);
    const double Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
    const FString ManyLine = TowerLine(*W1);
    // The second tower starts with the same sum, as the gold left is part of both lines.
    State->SetGold(Fortune);
    const int32 ManyClicks = ClickUntilRefused(*W2);
    const FString ClickLine = TowerLine(*W2);
    // Read while the slower growth is still in force, like the two tower lines, so that all the
    // figures belong to the same rules.
    const float WDamage = W1->GetStats().Damage;
    LoadedRules->Levels = LevelsBefore;
    // The finite check is needed beside the equal lines: if damage overflowed to infinity in both
    // towers, both lines would print the same text and match.
    Check(ManyText.IsEmpty() && Many > 1499 && Many == ManyClicks &&
              ManyLine.Equals(ClickLine, ESearchCase::IgnoreCase) && std::isfinite(WDamage),
          FString::Printf("Shift + Upgrade at a large count: %d levels in one request (%.1f ms) = %d single upgrades "
                          "(%s vs %s)",
                          Many, Milliseconds, ManyClicks, *ManyLine, *ClickLine));
    State->SetGold(GoldBefore);
}

// Checks that merging a list in one go gives the same tower as merging its members one at a time
// in the same order.
void FBwMergeSelfTest::CheckBatchOfFour()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwTowerBase* const T = SpawnTower("Tempest", 2);
    ABwTowerBase* const Frost = SpawnTower("Frost", 1);
    ABwTowerBase* const Blaze = SpawnTower("Blaze", 3);
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 1);
    if (!T || !Frost || !Blaze || !Marksman)
    {
        Check(false, "a batch of four can't be built: the rules lack a Tempest, Frost, Blaze or Marksman");
        return;
    }
    // The batch result is worked out first, as a spec and a cost, while the four towers still
    // stand. The single merges on the next line use them up.
    const FBwLevelledTower S = BwMergeTowerList(T, {Frost, Blaze, Marksman}, LoadedRules.Get(), nullptr, nullptr);
    // Read from the inside out: the Tempest takes the Frost, the result takes the Blaze, and that
    // result takes the Marksman. This is the order of the list above, which a fair comparison
    // needs.
    ABwTowerBase* const Q = MergeInto(MergeInto(MergeInto(T, Frost), Blaze), Marksman);
    const FString BatchLine = SpecLine(S.Spec, S.Cost);
    const FString SingleLine = Q ? SpecLine(Q->Spec, Q->TotalSpent) : FString();
    Check(Q && BatchLine.Equals(SingleLine, ESearchCase::IgnoreCase),
          FString::Printf("a 4-tower batch makes [%s]; 3 single merges make [%s]", *BatchLine, *SingleLine));
}

// The kinds repeat every 7 and the levels every 3: index 0 is a level-1 Frost, index 1 a level-2
// Blaze, index 7 a level-2 Frost. Two calls with the same count ask for the same series, which
// lets CheckMergeAll compare two merges.
TArray<ABwTowerBase*> FBwMergeSelfTest::SpawnFeeders(const int32 Count, const bool bEarned)
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    TArray<ABwTowerBase*> Feeders;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        ABwTowerBase* const Feeder = SpawnTower(FeederKinds[Index % 7], Index % 3 + 1);
        if (!Feeder)
        {
            // A tower that didn't spawn is left out without shifting the kinds and levels after
            // it. The list can then be shorter than Count, so callers test its size.
            continue;
        }
        // A known sum on each feeder lets CheckMergeAll work out the merged tower's total as 10
        // times the number of feeders.
        if (bEarned)
        {
            Feeder->AddGoldEarned(10);
        }
        Feeders.push_back(Feeder);
    }
    return Feeders;
}

// Builds two matching sets of a Tempest and its feeders, merges one set tower by tower and the
// other in a single batch, and compares the results. The batch also has to carry over the ids, the
// recipe and the gold earned.
void FBwMergeSelfTest::CheckMergeAll()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwTowerBase* const Leader = SpawnTower("Tempest", 2);
    const TArray<ABwTowerBase*> Feeders = SpawnFeeders(40, true);
    ABwTowerBase* Running = SpawnTower("Tempest", 2);
    const TArray<ABwTowerBase*> SecondFeeders = SpawnFeeders(40, true);
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 1);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 1);
    if (!Leader || !Running || !BeaconA || !BeaconB || Feeders.size() <= 16 || Feeders.size() != SecondFeeders.size())
    {
        Check(false, "the merge all check needs a Tempest, a Beacon and more than 16 other towers");
        return;
    }
    // The leader has to stand in the beam between two Beacons, so it goes midway between this
    // pair. The other beam checks use other y values, which keeps their pairs apart from this one.
    BeaconA->SetActorLocation(FVector(100000.0, 250000.0, 0.0));
    BeaconB->SetActorLocation(FVector(101000.0, 250000.0, 0.0));
    Leader->SetActorLocation(FVector(100500.0, 250000.0, 0.0));
    // The ids are collected now because the merge removes the towers, and with them the records
    // the ids are read from.
    TArray<int32> Ids = {Leader->SimId};
    for (const ABwTowerBase* const Feeder : Feeders)
    {
        Ids.push_back(Feeder->SimId);
    }
    for (ABwTowerBase* const Feeder : SecondFeeders)
    {
        // Each merge hands back the tower that leads the next one. After a failed merge Running
        // stays null, the single line stays empty and the comparison fails.
        Running = Running ? MergeInto(Running, Feeder) : nullptr;
    }
    ABwTowerBase* Merged = nullptr;
    const FString Text = GameMode->GetMerges().ExecuteMerge(nullptr, Leader, Feeders, &Merged);
    // The leader counts too: 40 feeders make a merge of 41 towers.
    const int32 Count = static_cast<int32>(Feeders.size()) + 1;
    if (!Merged)
    {
        Check(false, FString::Printf("a batch of %d towers merged into one (\"%s\")", Count, *Text));
        return;
    }
    // This tower comes straight from ExecuteMerge, so it is added to the test's own list of towers
    // by hand, as PlaceAt does with the tower it builds.
    Towers.push_back(Merged);
    const FString BatchLine = SpecLine(Merged->Spec, Merged->TotalSpent);
    const FString SingleLine = Running ? SpecLine(Running->Spec, Running->TotalSpent) : FString();
    Check(Text.IsEmpty() && BatchLine.Equals(SingleLine, ESearchCase::IgnoreCase),
          FString::Printf("%d towers merged as one batch make [%s]; %d single merges in a row make [%s]", Count,
                          *BatchLine, 40, *SingleLine));
    TArray<ABwTowerBase*> Parts = Feeders;
    Parts.push_back(Leader);
    const int32 Listed = static_cast<int32>(Merged->MergedFromIds.size());
    const int32 Recipe = static_cast<int32>(Merged->Spec.Recipe.size());
    const int64 Earned = 10 * static_cast<int64>(Feeders.size());
    // The equal length closes the gap that AllListed leaves open: with each id found and as many
    // entries as towers, there is no room for an extra one. The earned gold comes from the feeders
    // alone, 400 for 40 of them.
    Check(AllGone(Parts) && AllListed(Ids, Merged->MergedFromIds) && Listed == Count && Recipe == Count &&
              Merged->GoldEarned == Earned,
          FString::Printf(
              "the %d towers are all gone, all %d are in its merged-from list (%d), its recipe is %d towers "
              "long and it has earned the %d gold they did together (%lld)",
              Count, Count, Listed, Recipe, static_cast<int32>(Earned), static_cast<long long>(Merged->GoldEarned)));
}

// Sends a large merge to BwPlanMergeBatch in slices, tries the ways a sequence can go wrong, then
// really merges the 1200 feeders. Planning doesn't merge anything, so the feeders are still there
// for the last step.
void FBwMergeSelfTest::CheckMergeSlices()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 1);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 1);
    ABwTowerBase* const Leader = SpawnTower("Tempest", 2);
    const TArray<ABwTowerBase*> Feeders = SpawnFeeders(1200, false);
    if (!BeaconA || !BeaconB || !Leader || Feeders.size() < 1200)
    {
        Check(false, "the big merge check needs a Tempest, two Beacons and 1200 other towers");
        return;
    }
    BeaconA->SetActorLocation(FVector(100000.0, 260000.0, 0.0));
    BeaconB->SetActorLocation(FVector(101000.0, 260000.0, 0.0));
    Leader->SetActorLocation(FVector(100500.0, 260000.0, 0.0));
    // Holds the slices received so far and is shared by all the cases below. Each case has to
    // leave it empty, which is why they check Held() == 0, or the next one would start with
    // leftovers.
    FBwPendingMergeBatch Pending;
    TArray<AActor*> Back;
    bool bReady = false;
    // From and To choose the feeders really sent; Offset and Whole are what the request claims
    // about them. Keeping them apart lets a case send a claim that doesn't fit. The 5000 is the
    // largest whole merge accepted.
    const auto Send = [&](const int32 From, const int32 To, const int32 Offset, const int32 Whole)
    {
        TArray<AActor*> Slice;
        for (int32 Index = From; Index < To; ++Index)
        {
            Slice.push_back(Feeders[Index]);
        }
        // Cleared before each request so that a result left from the previous slice can't pass for
        // this one's.
        Back.clear();
        bReady = false;
        return BwPlanMergeBatch(Pending, Leader, Slice, Offset, Whole, 5000, Back, bReady);
    };
    const auto Held = [&Pending]() { return static_cast<int32>(Pending.Feeders.size()); };

    // An accepted slice that isn't the last gives no text and isn't ready; the count held grows
    // from 500 to 1000.
    const FString First = Send(0, 500, 0, 1200);
    bool bPassed = First.IsEmpty() && !bReady && Held() == 500;
    const FString Second = Send(500, 1000, 500, 1200);
    bPassed = bPassed && Second.IsEmpty() && !bReady && Held() == 1000;
    const FString Third = Send(1000, 1200, 1000, 1200);
    // The same towers in the same order, compared by pointer. The sizes are compared first, so a
    // short answer fails at once.
    const bool bInOrder =
        Back.size() == Feeders.size() && std::equal(Back.begin(), Back.end(), Feeders.begin(), Feeders.end());
    bPassed = bPassed && Third.IsEmpty() && bReady && bInOrder && Held() == 0;
    Check(bPassed, FString::Printf("%d partners sent as 500, 500 and 200 are held until the last slice and come back "
                                   "whole, in order (\"%s\" \"%s\" \"%s\", %d back)",
                                   1200, *First, *Second, *Third, static_cast<int32>(Back.size())));

    // Starts a new merge with 500 held. The next slice claims to begin at 1000 instead of 500, so
    // it must be refused, and the 500 already held must be dropped with it.
    Send(0, 500, 0, 1200);
    const FString Skipped = Send(1000, 1200, 1000, 1200);
    Check(!Skipped.IsEmpty() && !bReady && Held() == 0,
          FString::Printf("a slice that skips one is refused and nothing is held (\"%s\")", *Skipped));
    // The 500 towers are real, but the claimed whole of 5001 is one above the limit of 5000. The
    // refusal has to come with the first slice, not after all of them have been held.
    const FString TooMany = Send(0, 500, 0, 5001);
    Check(!TooMany.IsEmpty() && !bReady && Held() == 0,
          FString::Printf("a merge of more towers than the map has is refused (\"%s\")", *TooMany));
    const FString One = Send(0, 1, 0, 1);
    Check(One.IsEmpty() && bReady && Back.size() == 1, "a merge that fits one request comes back at once");
    if (ABwTowerBase* const Frost = SpawnTower("Frost", 1))
    {
        Back.clear();
        // Called directly because Send takes its towers from Feeders, and destroying one of those
        // would leave too few for the merge of 1201 below. The Frost is held as the first of two.
        BwPlanMergeBatch(Pending, Leader, {Frost}, 0, 2, 5000, Back, bReady);
        DestroyTower(Frost);
        // The second slice would complete the merge, and this is when the held Frost has to be
        // found missing. The refusal must say "gone" and leave nothing held.
        const FString Gone = Send(0, 1, 1, 2);
        Check(Gone.Contains("gone", ESearchCase::IgnoreCase) && !bReady && Held() == 0,
              FString::Printf("a tower gone between slices stops the merge (\"%s\")", *Gone));
    }

    TArray<int32> Ids = {Leader->SimId};
    for (const ABwTowerBase* const Feeder : Feeders)
    {
        Ids.push_back(Feeder->SimId);
    }
    ABwTowerBase* Merged = nullptr;
    const FString Text = GameMode->GetMerges().ExecuteMerge(nullptr, Leader, Feeders, &Merged);
    if (!Merged)
    {
        Check(false, FString::Printf("a batch of %d towers merged into one (\"%s\")", 1201, *Text));
        return;
    }
    Towers.push_back(Merged);
    TArray<ABwTowerBase*> Parts = Feeders;
    Parts.push_back(Leader);
    const int32 Recipe = static_cast<int32>(Merged->Spec.Recipe.size());
    // 1200 feeders and the leader give a recipe of 1201. Text has to be empty as well, so a merge
    // that succeeds with a complaint still fails.
    Check(Text.IsEmpty() && AllGone(Parts) && AllListed(Ids, Merged->MergedFromIds) && Recipe == 1201,
          FString::Printf("%d towers merge as one: all gone, all listed, a recipe %d long (\"%s\")", 1201, Recipe,
                          *Text));
}

// Tests how a merge is chosen when two players' towers are selected together: who leads, who
// feeds, whose towers are left out and which refusal is given. It plans without merging, so the
// same four towers serve for every plan.
void FBwMergeSelfTest::CheckPlayersMergeAll()
{
    ABwPlayerState* const Anna = SpawnTestPlayer("Anna");
    ABwPlayerState* const Ben = SpawnTestPlayer("Ben");
    const UBwTowerDefinition* const Kind = FindKind("Marksman");
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 1);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 1);
    // Takes the two pointers by value and skips a null one, so it works on each way out, also when
    // just one of the players spawned.
    const auto DestroyPlayers = [Anna, Ben]()
    {
        for (ABwPlayerState* const Player : {Anna, Ben})
        {
            if (Player)
            {
                Player->Destroy();
            }
        }
    };
    if (!Anna || !Ben || !Kind || !BeaconA || !BeaconB)
    {
        Check(false, "the merge all plan check needs a Marksman, a Beacon and two players");
        DestroyPlayers();
        return;
    }
    BeaconA->SetActorLocation(FVector(100000.0, 300000.0, 0.0));
    BeaconB->SetActorLocation(FVector(101000.0, 300000.0, 0.0));
    // The four towers share one spec and differ by owner and place, so the plans below turn on
    // those two things alone.
    const auto Owned = [this, Kind](ABwPlayerState* Owner) { return SpawnSpec(Kind->Spec, -1, 1, 0, Owner); };
    ABwTowerBase* const A1 = Owned(Anna);
    ABwTowerBase* const B1 = Owned(Ben);
    ABwTowerBase* const A2 = Owned(Anna);
    ABwTowerBase* const A3 = Owned(Anna);
    if (!A1 || !B1 || !A2 || !A3)
    {
        Check(false, "the merge all plan check needs a Marksman, a Beacon and two players");
        DestroyPlayers();
        return;
    }
    // Puts A2 alone between the Beacons. A1 and A3 have to stay outside the beam, since the third
    // plan expects a merge of those two to find no leader.
    A2->SetActorLocation(FVector(100500.0, 300000.0, 0.0));
    const FBwMergeRules& Merge = LoadedRules->Merge;
    // Builds the selection as Anna would see it: the permission verdict for each tower is asked in
    // her name, so Ben's tower arrives with a refusal. The order of Picked is kept, because the
    // feeders are expected in that order.
    const auto Plan = [&](const std::initializer_list<ABwTowerBase*> Picked, ABwTowerBase* Clicked)
    {
        TArray<FBwSelectedTower> Selection;
        for (ABwTowerBase* const Tower : Picked)
        {
            // The planner reads the tower's record, not the actor. Without this the record could
            // still hold the place A2 had before it was moved into the beam.
            Tower->SyncSimRecord(true);
            const FBwPermission Verdict = BwPermissions::CheckTowerAction(EBwTowerAction::Merge, Tower, Anna);
            Selection.push_back({&Tower->SimRecord, Verdict.Kind, Verdict.Message, false});
        }
        Clicked->SyncSimRecord(true);
        return BwFindMergePartners(Selection, &Clicked->SimRecord, BwGetBeaconBeams(GameMode, Merge), Merge);
    };
    const auto IsMerge = [](const FBwMergeSelection& Choice) { return Choice.Leader && !Choice.Feeders.empty(); };
    // Compares by the address of the tower's own record, in order. The size test comes first
    // because std::equal with three iterators reads as many expected entries as there are feeders.
    const auto Feeds = [](const FBwMergeSelection& Choice, const std::initializer_list<ABwTowerBase*> Expected)
    {
        return Choice.Feeders.size() == Expected.size() &&
               std::equal(Choice.Feeders.begin(), Choice.Feeders.end(), Expected.begin(),
                          [](const FBwSimTower* Record, const ABwTowerBase* Tower)
                          { return Record == &Tower->SimRecord; });
    };
    // A1 is clicked but stands outside the beam, so A2 leads. The feeders are then A1 and A3, the
    // selected order without the leader and without Ben's B1.
    const FBwMergeSelection P1 = Plan({A1, B1, A2, A3}, A1);
    Check(IsMerge(P1) && P1.Leader == &A2->SimRecord && Feeds(P1, {A1, A3}) && P1.LeftOut.size() == 1,
          FString::Printf("Anna's open tower is out of the beam, so the one in it leads, the others merge in the order "
                          "selected, Ben's is left out (%d left out: \"%s\")",
                          static_cast<int32>(P1.LeftOut.size()), P1.LeftOut.empty() ? "" : *P1.LeftOut.front()));
    const FBwMergeSelection P2 = Plan({A1, B1, A2, A3}, A2);
    Check(P2.Leader == &A2->SimRecord && Feeds(P2, {A1, A3}),
          "Anna's open tower leads the merge when it stands in the beam");
    // Two of Anna's towers would be enough for a merge, but neither is in the beam. The flag must
    // be set as well as the text, as it tells this refusal from the one below.
    const FBwMergeSelection P3 = Plan({A1, A3}, A1);
    Check(!IsMerge(P3) && P3.bNoLeaderInBeam && !P3.Refusal.IsEmpty(),
          "with none of her towers in a beam there is no merge, and it says so");
    // Without Ben's tower just A1 remains. It is outside the beam too, yet the flag must stay
    // false: the reason here is too few towers, not the beam.
    const FBwMergeSelection P4 = Plan({A1, B1}, A1);
    Check(!IsMerge(P4) && !P4.bNoLeaderInBeam && !P4.Refusal.IsEmpty() && P4.LeftOut.size() == 1,
          "one of Anna's towers is not a merge, and Ben's is left out of it");
    // The towers go before the players they name.
    for (ABwTowerBase* const Tower : {A1, B1, A2, A3})
    {
        DestroyTower(Tower);
    }
    DestroyPlayers();
}

// Builds a tower through the match's build request and returns it, with the gold it cost in
// OutSpent. Null means that no spot was found or the request was refused, and OutSpent is then 0.
// The level isn't promised: a Beacon asked for at 3 with no way is expected to stand at 1.
ABwTowerBase* FBwMergeSelfTest::PlaceAt(const FString& KindName, const int32 Level, const int32 Branch, int64& OutSpent)
{
    OutSpent = 0;
    const UBwTowerDefinition* const Kind = FindKind(KindName);
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode->GetWorld());
    FVector Spot = FVector::ZeroVector;
    if (!Kind || !Placement || !Placement->FindNearbySpot(LoadedRules.Get(), Kind->Spec, Spot))
    {
        return nullptr;
    }
    const auto& Kinds = LoadedRules->Towers;
    // The build request names a kind by its position in the rules' tower list, so the definition
    // is turned into an index first.
    const int32 Index = static_cast<int32>(std::find(Kinds.begin(), Kinds.end(), Kind) - Kinds.begin());
    ABwGameState* const State = GameMode->GetBwGameState();
    const int64 Before = State->GetGold();
    if (!GameMode->TryBuildTower(nullptr, Spot, Index, Level, Branch).IsEmpty())
    {
        return nullptr;
    }
    OutSpent = Before - State->GetGold();
    ABwTowerBase* Nearest = nullptr;
    // The request returns a text and no tower, so the new one is looked up as the registered tower
    // nearest to the spot. On equal distances the first one found stays.
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(GameMode))
    {
        if (Tower && (!Nearest || FVector::Dist(Tower->GetActorLocation(), Spot) <
                                      FVector::Dist(Nearest->GetActorLocation(), Spot)))
        {
            Nearest = Tower;
        }
    }
    if (Nearest)
    {
        Towers.push_back(Nearest);
    }
    return Nearest;
}

// Placing a tower at level 4 must give the same tower for the same gold as placing it at level 1
// and upgrading three times. Way 0 is used on both routes: passed to PlaceAt for the first, and
// given by NextBranch for the second.
void FBwMergeSelfTest::CheckPlacingAtALevel()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwGameState* const State = GameMode->GetBwGameState();
    const int64 GoldBefore = State->GetGold();
    int64 Spent4 = 0;
    int64 Spent1 = 0;
    State->SetGold(Plenty);
    ABwTowerBase* const P4 = PlaceAt("Marksman", 4, 0, Spent4);
    State->SetGold(Plenty);
    ABwTowerBase* const P1 = PlaceAt("Marksman", 1, -1, Spent1);
    if (!P4 || !P1)
    {
        Check(false, "couldn't place the two Marksmen for the placing-at-a-level check");
        State->SetGold(GoldBefore);
        return;
    }
    for (int32 Upgrade = 0; Upgrade < 3; ++Upgrade)
    {
        GameMode->TryUpgradeTower(nullptr, P1, NextBranch(*P1));
    }
    // Replaces the price of the build alone with build and upgrades together. That works because
    // the gold was set to Plenty just before P1 was placed and hasn't been set since.
    Spent1 = Plenty - State->GetGold();
    const FBwTowerStats A = P4->GetStats();
    const FBwTowerStats B = P1->GetStats();
    // The stats are compared with ==, without a tolerance, so both routes have to arrive at
    // exactly the same values and not merely close ones.
    Check(P4->Tier == 4 && P1->Tier == 4 && Spent4 == Spent1 && P4->TotalSpent == P1->TotalSpent &&
              P4->GetNextLevelCost(-1) == P1->GetNextLevelCost(-1) && A.Damage == B.Damage &&
              A.CritMultiplier == B.CritMultiplier && A.Range == B.Range && A.FireInterval == B.FireInterval,
          FString::Printf(
              "placed at level 4: %lld gold, worth %lld, next level %lld, %.1f damage; built and upgraded 3 "
              "times: %lld gold, worth %lld, next level %lld, %.1f damage",
              static_cast<long long>(Spent4), static_cast<long long>(P4->TotalSpent),
              static_cast<long long>(P4->GetNextLevelCost(-1)), A.Damage, static_cast<long long>(Spent1),
              static_cast<long long>(P1->TotalSpent), static_cast<long long>(P1->GetNextLevelCost(-1)), B.Damage));
    State->SetGold(GoldBefore);
}

// Follows a tower whose first upgrade already needs a way, through single upgrades, Max, Shift +
// Upgrade and placing. The gold is set anew before each measured purchase, because what was spent
// is read as a difference from Plenty.
void FBwMergeSelfTest::CheckBeaconWays()
{
    using namespace BwMergeSelfTestUpgradesPrivate;
    ABwGameState* const State = GameMode->GetBwGameState();
    const UBwGameRules* const Rules = LoadedRules.Get();
    const int64 GoldBefore = State->GetGold();
    State->SetGold(Plenty);
    ABwTowerBase* const Y = SpawnTower("Beacon", 1);
    ABwTowerBase* const Helper = SpawnTower("Marksman", 2);
    if (!Y || !Helper)
    {
        Check(false, "a Beacon I's way can't be checked: the rules have no Beacon or no Marksman");
        State->SetGold(GoldBefore);
        return;
    }
    // A Beacon at level 1 is at its choice, so an upgrade with way -1 must be refused and leave
    // both its level and the gold as they were.
    const FString Refusal = GameMode->TryUpgradeTower(nullptr, Y, -1);
    const bool bRefused = !Refusal.IsEmpty() && Y->Tier == 1 && State->GetGold() == Plenty;
    // In a batch the missing way must not raise the Beacon: Y has to stay at level 1.
    GameMode->TryUpgradeBatch(nullptr, {Y, Helper}, true, -1);
    const bool bPassedOver = Y->Tier == 1 && Helper->Tier > 1;
    const int64 Cost = Y->GetNextLevelCost(ReachWay);
    // The batch above may have spent gold on Helper, so the sum is filled up again before the
    // price of the way is measured.
    State->SetGold(Plenty);
    const FString Taking = GameMode->TryUpgradeTower(nullptr, Y, ReachWay);
    const bool bTaken = Taking.IsEmpty() && Y->Tier == 2 && Y->Spec.HasTrait(EBwTrait::Reach) &&
                        !Y->IsChoosingBranch() && Plenty - State->GetGold() == Cost;
    Check(bRefused && bPassedOver && bTaken,
          FString::Printf("upgrading a Beacon I: refused without a way (\"%s\"), passed over by Max (%s), then Reach "
                          "for %lld gold (%s)",
                          *Refusal, bPassedOver ? "yes" : "no", static_cast<long long>(Cost),
                          bTaken ? "taken" : "not taken"));

    CheckWayForASelection();

    // CheckWayForASelection sets the gold several times and doesn't put it back, so what it left
    // can't be relied on here.
    State->SetGold(Plenty);
    ABwTowerBase* const V1 = SpawnTower("Beacon", 1);
    ABwTowerBase* const V2 = SpawnTower("Beacon", 1);
    State->SetGold(Plenty);
    int32 None = 0;
    const FString NoWay = V1 ? ShiftUpgrade(*V1, -1, None) : FString("no Beacon");
    const bool bNothingSpent = !NoWay.IsEmpty() && None == 0 && V1 && V1->Tier == 1 && State->GetGold() == Plenty;
    int32 Bought = 0;
    if (V1)
    {
        ShiftUpgrade(*V1, ReachWay, Bought);
    }
    const int64 LeftShift = State->GetGold();
    State->SetGold(Plenty);
    // V2 repeats by clicks what V1 did in one request. The way is named for the first level alone;
    // after that it is chosen and -1 is enough. The loop body is empty because the request in the
    // condition does the buying, until the gold runs short.
    if (V2 && GameMode->TryUpgradeTower(nullptr, V2, ReachWay).IsEmpty())
    {
        while (GameMode->TryUpgradeTower(nullptr, V2, -1).IsEmpty())
        {
        }
    }
    // Both started at level 1, so the final level is the number bought plus one: 5 bought means
    // level 6. Bought > 1 shows that the request went on past the level where the way was taken.
    const bool bSame = V1 && V2 && V2->Tier == V1->Tier && State->GetGold() == LeftShift &&
                       V1->Spec.HasTrait(EBwTrait::Reach) && V2->Tier == Bought + 1 && Bought > 1;
    FBwAffordableLevels A;
    FBwAffordableLevels B;
    if (const UBwTowerDefinition* const Beacon = FindKind("Beacon"))
    {
        // A copy, so that moving the choice to level 3 doesn't change the Beacon in the rules.
        FBwTowerSpec Copy = Beacon->Spec;
        Copy.BranchTier = 3;
        // From level 1 with no way, one level can be bought, to 2, and then the choice at 3 stops
        // the plan however much gold is left. The next line starts at 2 with the way given, so it
        // passes the choice and goes on.
        A = Copy.GetAffordableLevels(1, -1, Plenty, Rules);
        B = Copy.GetAffordableLevels(2, ReachWay, Plenty, Rules);
    }
    Check(bNothingSpent && bSame && A.Levels == 1 && A.bNeedsBranch && B.Levels > A.Levels && !B.bNeedsBranch,
          FString::Printf("Shift + Upgrade on a Beacon I: refused with no way (%s), Reach then %d levels = clicking "
                          "(%s); a branch at III from I stops after %d level (%s), and takes the way and goes on (%d "
                          "levels)",
                          bNothingSpent ? "nothing spent" : "wrong", Bought, bSame ? "same" : "different", A.Levels,
                          A.bNeedsBranch ? "at the choice" : "not at it", B.Levels));
    State->SetGold(Plenty);

    int64 QSpent = 0;
    int64 ZSpent = 0;
    State->SetGold(Plenty);
    ABwTowerBase* const Q = PlaceAt("Beacon", 3, ReachWay, QSpent);
    State->SetGold(Plenty);
    ABwTowerBase* const Z = PlaceAt("Beacon", 3, -1, ZSpent);
    const UBwTowerDefinition* const Beacon = FindKind("Beacon");
    // The price of reaching level 3 by upgrading along the same way. Placing at level 3 must cost
    // exactly this.
    const int64 ToThree = Beacon ? Beacon->Spec.AtTier(3, ReachWay).GetCostToTier(3, Rules) : 0;
    const bool bGlobal = Q && Q->GetStats().bAuraGlobal;
    // Q must have the trait and the global aura as well as the level. Z, asked for at level 3 with
    // no way, is built at level 1 with its choice still open.
    Check(Q && Q->Tier == 3 && Q->Spec.HasTrait(EBwTrait::Reach) && bGlobal && QSpent == ToThree && Z && Z->Tier == 1 &&
              Z->IsChoosingBranch(),
          FString::Printf("a Beacon placed at III the Reach way: tier %d, %s, %lld gold (upgrading: %lld); at III with "
                          "no way: tier %d",
                          Q ? Q->Tier : 0, bGlobal ? "global" : "not global", static_cast<long long>(QSpent),
                          static_cast<long long>(ToThree), Z ? Z->Tier : 0));
    State->SetGold(GoldBefore);
}

// Upgrades a mixed selection with one way given for all: towers at their choice take it, and
// towers past it keep what they have. It changes the gold without restoring it, so the caller sets
// it again.
void FBwMergeSelfTest::CheckWayForASelection()
{
    ABwGameState* const State = GameMode->GetBwGameState();
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const E1 = SpawnTower("Marksman", 1);
    ABwTowerBase* const E2 = SpawnTower("Marksman", 1);
    ABwTowerBase* const E3 = SpawnTower("Marksman", 1);
    ABwTowerBase* const E4 = SpawnTower("Marksman", 3);
    // Way 1 is used further down, so the Marksman has to offer at least two ways and still be at
    // its choice when spawned at level 1.
    if (!E1 || !E2 || !E3 || !E4 || !E1->IsChoosingBranch() || E1->Spec.Branches.size() < 2)
    {
        Check(false, "couldn't build four Marksmen, offering two ways at tier II, for the way-for-a-selection check");
        return;
    }
    const TArray<ABwTowerBase*> Four = {E1, E2, E3, E4};
    // The entries point at the towers' own specs and copy the level, so a list describes the
    // moment it was made. Build a new one after an upgrade.
    const auto AtLevels = [](const TArray<ABwTowerBase*>& Towers)
    {
        TArray<FBwTowerAtLevel> Levels;
        for (const ABwTowerBase* const Tower : Towers)
        {
            Levels.push_back({&Tower->Spec, Tower->Tier});
        }
        return Levels;
    };
    const int64 C = E1->GetNextLevelCost(0);
    int64 Planned = 0;
    // One level each for E1, E2 and E3 and none for E4, which is already at level 3: three entries
    // for 3 times C. The plan buys nothing, so the towers are unchanged for the batch below.
    const TArray<int32> Plan = BwPlanUpgradeAll(AtLevels(Four), 1000000, false, Rules, Planned, 0);
    const int32 PlannedCount = static_cast<int32>(Plan.size());
    const bool bPlan = PlannedCount == 3 && Planned == 3 * C;

    const int32 E4Tier = E4->Tier;
    // Enough for two of the three. The first two in the list take way 0, E3 stays at its choice,
    // E4 doesn't move and the gold ends at 0.
    State->SetGold(2 * C);
    const FString TwoText = GameMode->TryUpgradeBatch(nullptr, Four, false, 0);
    const bool bTwo = TwoText.IsEmpty() && E1->Tier == 2 && E1->Spec.ChosenBranch == 0 && E2->Tier == 2 &&
                      E2->Spec.ChosenBranch == 0 && E3->Tier == 1 && E3->IsChoosingBranch() && E4->Tier == E4Tier &&
                      State->GetGold() == 0;

    State->SetGold(1000000);
    // Read before the batch, while E3 is still at its choice. E3 is then the one tower that takes
    // way 1; E1 and E2 must keep way 0, and the gold must drop by this price alone.
    const int64 OtherCost = E3->GetNextLevelCost(1);
    GameMode->TryUpgradeBatch(nullptr, Four, false, 1);
    const bool bOther = E3->Tier == 2 && E3->Spec.ChosenBranch == 1 && E1->Tier == 2 && E1->Spec.ChosenBranch == 0 &&
                        State->GetGold() == 1000000 - OtherCost;

    ABwTowerBase* const F1 = SpawnTower("Marksman", 1);
    ABwTowerBase* const F2 = SpawnTower("Marksman", 1);
    bool bWaits = false;
    bool bMaxWay = false;
    if (F1 && F2)
    {
        State->SetGold(1000000);
        // With no way given and both towers at their choice there is nothing to buy, so the batch
        // must return a refusal and spend nothing.
        const FString Waits = GameMode->TryUpgradeBatch(nullptr, {F1, F2}, false, -1);
        bWaits = !Waits.IsEmpty() && F1->Tier == 1 && F2->Tier == 1 && State->GetGold() == 1000000;
        // Two and a half times the price of the way. With C at 100 that is 250: both towers go to
        // level 2 for 200, and the 50 left has to be too little for another level.
        const int64 Budget = 2 * C + C / 2;
        int64 MaxPlanned = 0;
        // Planned before the batch, from the same levels and gold, so that MaxPlanned can be held
        // against what the batch really spends.
        const TArray<int32> MaxPlan = BwPlanUpgradeAll(AtLevels({F1, F2}), Budget, true, Rules, MaxPlanned, 0);
        State->SetGold(Budget);
        GameMode->TryUpgradeBatch(nullptr, {F1, F2}, true, 0);
        bMaxWay = MaxPlan.size() >= 2 && F1->Tier == 2 && F2->Tier == 2 && State->GetGold() == Budget - MaxPlanned;
    }
    const auto YesNo = [](const bool bYes) { return bYes ? "yes" : "no"; };
    // bWaits and bMaxWay start as false, so if F1 or F2 didn't spawn this check fails instead of
    // passing untested.
    Check(bPlan && bTwo && bOther && bWaits && bMaxWay,
          FString::Printf("a way chosen for a selection: planned %d of 4 for %lld (3 x %lld); gold for two sent two "
                          "(%s), the third the other way (%s); Upgrade all with no way waits (%s); Max with a way (%s)",
                          PlannedCount, static_cast<long long>(Planned), static_cast<long long>(C), YesNo(bTwo),
                          YesNo(bOther), YesNo(bWaits), YesNo(bMaxWay)));
}
