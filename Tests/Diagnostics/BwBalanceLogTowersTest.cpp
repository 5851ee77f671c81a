/*
 * Checks how the balance log reports tower damage in its wave, merge, extraction and end lines.
 * Each test spawns towers, books damage through the simulation, has the log write an event and
 * reads the last line of its file back as JSON. The log remembers each tower's total at the last
 * line in TowerDamageAtLastLine, and a wave line reports only the gain since then, so the order of
 * dealing and writing decides the expected numbers. World.Start must come before the first event,
 * as it also sets the path the lines are read from.
 */
#include "BwBalanceLogTestWorld.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

namespace BwBalanceLogTowersTestPrivate
{
// The keys a tower's own fields add to a line; the tests below look at what follows them.
bool IsTowerField(const FString& Key)
{
    // Whole keys are compared, so "towers", the list or count that the lines carry themselves,
    // isn't filtered out.
    return Key == "tower" || Key == "kind" || Key == "level" || Key == "reach";
}

// Keeps the written order, so a comparison with an expected list checks the order of the keys as
// well as their presence.
TArray<FString> KeysBesideTheTowers(const FJsonObject& Object)
{
    TArray<FString> Keys;
    for (const FString& Key : FBwBalanceLogTestWorld::Keys(Object))
    {
        if (!IsTowerField(Key))
        {
            Keys.push_back(Key);
        }
    }
    return Keys;
}

// Towers standing in the balance log's world, their damage booked where the match books it: in their
// simulation record, which the log's lines bring the actors up to date from.
class BwBalanceLogTowersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World.AddGameState();
        // The lines below are about towers the registry holds and whose damage the actor reports: a tower that
        // doesn't register or report fails here, before any line is read.
        ABwTowerBase* const Probe = AddTower("Probe");
        // One point of damage takes the same way as in the tests: into the record, then over to
        // the actor. The two checks below so cover both the registry and the sync.
        Deal(*Probe, EBwTrait::Splash, 1.0f);
        ASSERT_EQ(UBwTowerRegistry::GetTowers(World.Get()).size(), 1u) << "a spawned tower isn't in the registry";
        ASSERT_EQ(Probe->GetTotalDamage(), 1.0) << "a tower doesn't report the damage booked in its record";
        // The probe has to be gone before the tests count towers: the wave test expects exactly
        // three remembered totals at its end, and a standing probe would make a fourth. The tick
        // of 0 seconds passes no game time.
        Probe->Destroy();
        World.Get()->Tick(LEVELTICK_All, 0.0f);
    }

    ABwTowerBase* AddTower(const char* Name, const TArray<EBwTowerRole>& Recipe = {}, const int64 Spent = 100)
    {
        FBwTowerSpec Spec;
        Spec.DisplayName = FText::FromString(Name);
        Spec.Recipe = Recipe;
        Spec.Traits.push_back(FBwTowerTrait());
        // Placed grows with each tower, so no two share a spot. The probe takes x = 100 and a
        // test's first tower x = 200.
        const FTransform Where(FVector(100.0 * static_cast<double>(++Placed), 0.0, 0.0));
        ABwTowerBase* const Tower = World.Get()->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        // Spent is what the extraction line later gives as the tower's worth, for example 900 for
        // the merged tower and 150 for the one taken out.
        Tower->Setup(Spec, nullptr, Spent);
        Tower->FinishSpawning(Where);
        return Tower;
    }

    void Deal(ABwTowerBase& Tower, const EBwTrait Trait, const float Amount)
    {
        UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(World.Get());
        // The record is looked up anew at each call by the tower's SimId, and is null when there
        // is no subsystem or no record for that id.
        FBwSimTower* const Record = Sim ? Sim->Sim.FindTower(Tower.SimId) : nullptr;
        if (Record)
        {
            Sim->Sim.AddTowerDamageByKind(Record->Id, static_cast<uint8>(Trait), Amount);
            // Without this the actor would still hold its old total, and GetTotalDamage in SetUp
            // would not see the damage just booked.
            Sim->SyncTowerActors();
        }
        else
        {
            // A tower without a record gets the damage on the actor itself, so a test's numbers
            // hold either way.
            Tower.AddDamageByKind(static_cast<uint8>(Trait), Amount);
        }
    }

    TArray<TSharedPtr<FJsonObject>> TowersOf(const FJsonObject& Line) const
    {
        TArray<TSharedPtr<FJsonObject>> Towers;
        for (const TSharedPtr<FJsonValue>& Value : Line.GetArrayField("towers"))
        {
            Towers.push_back(Value->AsObject());
        }
        return Towers;
    }

    FBwBalanceLogTestWorld World;
    int32 Placed = 0;
};
} // namespace BwBalanceLogTowersTestPrivate

using BwBalanceLogTowersTestPrivate::BwBalanceLogTowersTest;

TEST_F(BwBalanceLogTowersTest, AWaveLineCountsOnlyWhatEachTowerDealtSinceTheLastLine)
{
    using namespace BwBalanceLogTowersTestPrivate;
    // Idle deals nothing throughout. It is spawned to show that such a tower stays out of a wave
    // line's list while its total is remembered all the same.
    ABwTowerBase* const Idle = AddTower("Idle");
    ABwTowerBase* const Small = AddTower("Small");
    ABwTowerBase* const Big = AddTower("Big");
    World.Start();
    Deal(*Small, EBwTrait::Chain, 100.0f);
    Deal(*Big, EBwTrait::Splash, 300.0f);
    World.Log->WriteWaveEvent(1, 1.0f);

    const TSharedPtr<FJsonObject> First = World.LastLine();
    EXPECT_EQ(First->GetNumberField("damage"), 400);
    TArray<TSharedPtr<FJsonObject>> Towers = TowersOf(*First);
    // Two of the three standing towers are listed, the biggest damage first: Big with 300 of 400,
    // a share of 0.75, then Small with 100.
    ASSERT_EQ(Towers.size(), 2u);
    EXPECT_EQ(KeysBesideTheTowers(*Towers[0]), (TArray<FString>{"by", "damage", "share", "total"}));
    EXPECT_EQ(Towers[0]->GetNumberField("tower"), Big->SimId);
    EXPECT_EQ(Towers[0]->GetNumberField("damage"), 300);
    EXPECT_DOUBLE_EQ(Towers[0]->GetNumberField("share"), 0.75);
    EXPECT_EQ(Towers[1]->GetNumberField("tower"), Small->SimId);
    EXPECT_EQ(World.Log->TowerDamageAtLastLine.count(Idle->SimId), 1u);

    // Sold between the waves: it drops out; a new tower counts all it dealt; the others only their gain.
    const int32 SoldId = Small->SimId;
    Small->Destroy();
    World.Get()->Tick(LEVELTICK_All, 0.0f);
    ABwTowerBase* const Fresh = AddTower("Fresh");
    Deal(*Fresh, EBwTrait::Burn, 50.0f);
    Deal(*Big, EBwTrait::Splash, 60.0f);
    World.Log->WriteWaveEvent(2, 1.0f);

    const TSharedPtr<FJsonObject> Second = World.LastLine();
    // Big's total went from 300 to 360, a gain of 60, and Fresh has no earlier total, so its whole
    // 50 counts: 110 together.
    EXPECT_EQ(Second->GetNumberField("damage"), 110);
    Towers = TowersOf(*Second);
    ASSERT_EQ(Towers.size(), 2u);
    EXPECT_EQ(Towers[0]->GetNumberField("tower"), Big->SimId);
    EXPECT_EQ(Towers[0]->GetNumberField("damage"), 60);
    EXPECT_EQ(Towers[0]->GetNumberField("total"), 360);
    EXPECT_EQ(Towers[1]->GetNumberField("tower"), Fresh->SimId);
    EXPECT_EQ(Towers[1]->GetNumberField("damage"), 50);
    // A sold tower's remembered total is dropped too, so the map follows the towers that still
    // stand.
    EXPECT_EQ(World.Log->TowerDamageAtLastLine.count(SoldId), 0u);

    // A wave in which nobody dealt damage still takes every tower's total.
    World.Log->WriteWaveEvent(3, 1.0f);
    EXPECT_EQ(World.LastLine()->GetNumberField("damage"), 0);
    EXPECT_TRUE(World.LastLine()->GetArrayField("towers").empty());
    // The three are Idle, Big and Fresh.
    EXPECT_EQ(World.Log->TowerDamageAtLastLine.size(), 3u);
}

TEST_F(BwBalanceLogTowersTest, MergesAndExtractionsAreLinesOfTheirOwnAndRestartTheTowersCount)
{
    using namespace BwBalanceLogTowersTestPrivate;
    using R = EBwTowerRole;
    World.Start();
    // The recipe names three roles, and the merge line below gives 3 as its number of towers.
    ABwTowerBase* const Merged = AddTower("Storm Mortar", {R::Splash, R::Chain, R::SingleTarget}, 900);
    Deal(*Merged, EBwTrait::Splash, 500.0f);
    // No player is passed, which the line shows as an empty "by" rather than by leaving the key
    // out. The last argument is 0, yet the line must say wave 1.
    World.Log->WriteMergeEvent(*Merged, nullptr, {"Mortar", "Tempest", "Marksman"}, true, false, 0);

    const TSharedPtr<FJsonObject> Merge = World.LastLine();
    EXPECT_EQ(KeysBesideTheTowers(*Merge),
              (TArray<FString>{"event", "wave", "t", "made", "from", "towers", "mega", "signature", "by"}));
    EXPECT_EQ(Merge->GetNumberField("wave"), 1);
    EXPECT_EQ(Merge->GetStringField("made"), "Storm Mortar");
    EXPECT_EQ(Merge->GetArrayField("from").size(), 3u);
    EXPECT_EQ(Merge->GetArrayField("from")[1]->AsString(), "Tempest");
    EXPECT_EQ(Merge->GetNumberField("towers"), 3);
    EXPECT_TRUE(Merge->GetBoolField("mega"));
    EXPECT_FALSE(Merge->GetBoolField("signature"));
    EXPECT_EQ(Merge->GetStringField("by"), "");

    // The recipe is empty, and such a tower still counts as one tower in the "taken" part below.
    ABwTowerBase* const Taken = AddTower("Marksman", {}, 150);
    Deal(*Taken, EBwTrait::Crit, 30.0f);
    World.Log->WriteExtractEvent(*Merged, *Taken, 77, nullptr, 4);
    const TSharedPtr<FJsonObject> Extract = World.LastLine();
    EXPECT_EQ(KeysBesideTheTowers(*Extract),
              (TArray<FString>{"event", "wave", "t", "from", "made", "towers", "taken", "worth", "by"}));
    // Here "from" is the number 77 handed to the call, while in a merge line the same key holds a
    // list of names. A reader has to look at the event first.
    EXPECT_EQ(Extract->GetNumberField("from"), 77);
    EXPECT_EQ(Extract->GetNumberField("worth"), 900);
    // The reference stays good because Extract keeps the whole line alive.
    const FJsonObject& Part = *Extract->GetObjectField("taken");
    EXPECT_EQ(KeysBesideTheTowers(Part), (TArray<FString>{"towers", "worth"}));
    EXPECT_EQ(Part.GetNumberField("towers"), 1);
    EXPECT_EQ(Part.GetNumberField("worth"), 150);

    // What the towers dealt before the merge or extraction isn't counted again.
    Deal(*Merged, EBwTrait::Splash, 20.0f);
    World.Log->WriteWaveEvent(4, 1.0f);
    // The merge took Merged's 500 as its starting point and the extraction Taken's 30, so only the
    // 20 dealt since is left. Without those restarts the line would say 550.
    EXPECT_EQ(World.LastLine()->GetNumberField("damage"), 20);
}

TEST_F(BwBalanceLogTowersTest, TheEndLineRanksTheStandingTowersWithTheirShareByTrait)
{
    using namespace BwBalanceLogTowersTestPrivate;
    World.Start();
    // Spawned first but ranked last, so the list's order comes from the damage and not from the
    // order of spawning.
    ABwTowerBase* const Quiet = AddTower("Quiet");
    ABwTowerBase* const Loud = AddTower("Loud");
    Deal(*Loud, EBwTrait::Splash, 300.0f);
    Deal(*Loud, EBwTrait::Burn, 100.0f);
    World.Log->WriteEndEvent(false, 8);

    const TArray<TSharedPtr<FJsonObject>> Towers = TowersOf(*World.LastLine());
    ASSERT_EQ(Towers.size(), 2u);
    EXPECT_EQ(KeysBesideTheTowers(*Towers[0]), (TArray<FString>{"by", "total", "share", "traits"}));
    EXPECT_EQ(Towers[0]->GetNumberField("tower"), Loud->SimId);
    EXPECT_EQ(Towers[0]->GetNumberField("total"), 400);
    // Loud dealt all 400, so its share is 1. Its traits are shares of its own total: 300 / 400 and
    // 100 / 400.
    EXPECT_EQ(Towers[0]->GetNumberField("share"), 1);
    const FJsonObject& Traits = *Towers[0]->GetObjectField("traits");
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(Traits), (TArray<FString>{"Splash", "Burn"}));
    EXPECT_DOUBLE_EQ(Traits.GetNumberField("Splash"), 0.75);
    EXPECT_DOUBLE_EQ(Traits.GetNumberField("Burn"), 0.25);
    EXPECT_EQ(Towers[1]->GetNumberField("tower"), Quiet->SimId);
    // Unlike a wave line, the end line also lists a tower that dealt nothing. Its share is a plain
    // 0 and its traits are an empty object, although there is no total to divide by.
    EXPECT_EQ(Towers[1]->GetNumberField("total"), 0);
    EXPECT_EQ(Towers[1]->GetNumberField("share"), 0);
    EXPECT_TRUE(Towers[1]->GetObjectField("traits")->Values.IsEmpty());
}
