/*
 * Checks what happens to an enemy once it is in a mouth: chewing damage, bites, armour, statuses,
 * and the ways a chew can end. Tests put an enemy into a slot with Swallow and then chew that slot
 * directly for a chosen time, without stepping the board, so the expected health can be worked out
 * by hand. The last tests leave the mouth aside and feed NoteEaten to see how eats are turned into
 * lives.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace BwSimEatingTestPrivate
{
// Together with the two seconds below, a full chew deals 100: an enemy of 1000 health survives it
// and one of 80 does not.
constexpr float EaterDamagePerSecond = 50.0f;
constexpr float EaterSeconds = 2.0f;

class BwSimEatingTest : public ::testing::Test
{
protected:
    // Bites are off unless a case turns them on, so that a chew deals only its chewing damage.
    BwSimEatingTest() { Board.Rules->EatHitSeconds = 0.0f; }

    int32 AddEater(const std::initializer_list<EBwTrait> Traits = {EBwTrait::Eat}, const float ArmorPierce = 0.0f)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, Traits, "Test Eater");
        Spec.Stats.Range = 600.0f;
        Spec.Stats.EatCount = 1;
        Spec.Stats.EatSeconds = EaterSeconds;
        Spec.Stats.EatDamagePerSecond = EaterDamagePerSecond;
        // Ten eats for the first life; the tests on earning lives build their sums on this figure.
        Spec.Stats.EatsPerLife = 10;
        Spec.Stats.ArmorPierce = ArmorPierce;
        return Board.AddTower(Spec, FVector(0.0, 300.0, 0.0));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    int32 Spawn(const double X, const float Health = 1000.0f, const float Armour = 0.0f)
    {
        FBwEnemyStats EnemyStats = BwMakeTestEnemyStats(Health, 0.0f);
        EnemyStats.Armor = Armour;
        return BwSpawnTestEnemyAt(Board, FVector(X, 0.0, 0.0), EnemyStats);
    }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // The scope operator is needed inside because this helper hides the free function of the same
    // name. A failed ASSERT leaves only the helper, not the test that called it.
    void Swallow(const int32 TowerId, const int32 EnemyId)
    {
        ::Swallow(Board.State, Tower(TowerId), Enemy(EnemyId), Stats(TowerId), false, 0);
        ASSERT_FALSE(Tower(TowerId).Mouth.empty());
    }
    // Chews the tower's first slot by the seconds, in a step of the same length.
    EBwChewOutcome Chew(const int32 TowerId, const float Seconds)
    {
        FBwSimTower& Eater = Tower(TowerId);
        // The null summon means that the tower's own mouth is chewing. The call reports how the
        // chew ended but leaves the slot in the mouth, so a test can chew the same slot again
        // afterwards.
        return ChewMouthSlot(Board.State, Eater, Eater.Mouth[0], Seconds, Seconds, Stats(TowerId), nullptr);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimEatingTestPrivate

using namespace BwSimEatingTestPrivate;

TEST_F(BwSimEatingTest, AChewDealsItsDamageAndSpitsTheEnemyOutWhenTheTimeIsUp)
{
    const int32 Eater = AddEater();
    const int32 Meal = Spawn(100.0);
    Swallow(Eater, Meal);

    EXPECT_EQ(Chew(Eater, 0.5f), EBwChewOutcome::Going);
    // Half a second takes 25 off, leaving 975; the remaining second and a half brings it down to
    // 900.
    EXPECT_FLOAT_EQ(Enemy(Meal).Health, 1000.0f - 0.5f * EaterDamagePerSecond);
    EXPECT_TRUE(Enemy(Meal).bHeld) << "held again between chews";
    EXPECT_FLOAT_EQ(Tower(Eater).Mouth[0].ChewLeft, EaterSeconds - 0.5f);

    // Drops the event of the swallow, so that what is counted next comes from the chewing.
    Board.Events.Clear();
    EXPECT_EQ(Chew(Eater, 1.5f), EBwChewOutcome::SpatOut);
    EXPECT_FLOAT_EQ(Enemy(Meal).Health, 1000.0f - EaterSeconds * EaterDamagePerSecond);
    EXPECT_FALSE(Enemy(Meal).bHeld);
    EXPECT_EQ(Enemy(Meal).HolderTowerId, 0);
    EXPECT_GT(Enemy(Meal).EatImmuneUntil, Board.State.SimTime) << "safe from eating for a while";
    // The enemy must be back in its sorted place among the walking, or this binary search would
    // miss it.
    EXPECT_TRUE(std::binary_search(Board.State.WalkingIds.begin(), Board.State.WalkingIds.end(), Meal));
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEat %d %d kind 2", Eater, Meal)), 1);
    EXPECT_EQ(Tower(Eater).EatsDone, 0);

    // The search goes by position, so an enemy entered twice on its return would be listed twice.
    TArray<int32> Around;
    Board.State.FindEnemiesInRadius(FVector(100.0, 0.0, 0.0), 50.0f, Around);
    EXPECT_EQ(Around, TArray<int32>{Meal}) << "back in play once, not twice";
}

TEST_F(BwSimEatingTest, AnEnemyThatDiesInTheMouthIsEatenAndBooked)
{
    const int32 Eater = AddEater();
    const int32 Meal = Spawn(100.0, 80.0f);
    Swallow(Eater, Meal);
    Board.Events.Clear();

    // The chew uses up the whole time and also kills, since 100 damage meets 80 health. Death
    // wins: the outcome is Eaten and not SpatOut.
    EXPECT_EQ(Chew(Eater, EaterSeconds), EBwChewOutcome::Eaten);
    EXPECT_TRUE(Enemy(Meal).bDead);
    EXPECT_EQ(Enemy(Meal).KillerTowerId, Eater);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEat %d %d kind 1", Eater, Meal)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Meal)), 1);
    EXPECT_EQ(Tower(Eater).EatsDone, 1);
    EXPECT_EQ(Tower(Eater).EatsTowardLife, 1);
    // The slot still names the dead enemy, and chewing it again must not count a second eat.
    EXPECT_EQ(Chew(Eater, EaterSeconds), EBwChewOutcome::Gone) << "a dead enemy is gone from the slot";
}

TEST_F(BwSimEatingTest, ASlotWhoseEnemyIsNoLongerItsOwnIsGone)
{
    const int32 Eater = AddEater();
    const int32 Other = AddEater();
    const int32 Meal = Spawn(100.0);
    Swallow(Eater, Meal);
    // A copy of the slot is handed to the other tower. The enemy exists and is held, but by the
    // first eater, and that has to be noticed before any damage is dealt.
    FBwMouthSlot Stolen = Tower(Eater).Mouth[0];
    EXPECT_EQ(ChewMouthSlot(Board.State, Tower(Other), Stolen, 1.0f, 1.0f, Stats(Other), nullptr),
              EBwChewOutcome::Gone);
    EXPECT_FLOAT_EQ(Enemy(Meal).Health, 1000.0f) << "another tower's meal is not chewed";

    // Here the id finds no enemy at all, which must end the same way.
    FBwMouthSlot Missing;
    Missing.EnemyId = 999;
    EXPECT_EQ(ChewMouthSlot(Board.State, Tower(Eater), Missing, 1.0f, 1.0f, Stats(Eater), nullptr),
              EBwChewOutcome::Gone);
}

TEST_F(BwSimEatingTest, ArmourHalvesTheChewingUnlessTheRopesLetThePierceThrough)
{
    struct FCase
    {
        const char* Name;
        bool bRopes;
        bool bPierceTrait;
        float Pierce;
        float Armour;
        float ExpectedShare;
    };
    // Armour takes half of the chewing away. With the ropes on and the ArmorPierce trait, the
    // pierce wins that half back in proportion to the armour: 10 against 20 returns half of it, so
    // 0.75 of the damage gets through, or 37.5 in a second. The fourth case has the pierce value
    // without the trait, and it does not count.
    const FCase Cases[] = {
        {"armour without ropes", false, false, 0.0f, 20.0f, 0.5f},
        {"ropes and a pierce that matches the armour", true, true, 20.0f, 20.0f, 1.0f},
        {"ropes and half the pierce", true, true, 10.0f, 20.0f, 0.75f},
        {"ropes without the pierce trait", true, false, 20.0f, 20.0f, 0.5f},
        {"no armour, no ropes", false, false, 0.0f, 0.0f, 1.0f},
        {"no armour, ropes", true, true, 20.0f, 0.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        // The cases share one board, so each one has to set the rule itself.
        Board.Rules->Merge.bEaterRopes = Case.bRopes;
        const int32 Eater = Case.bPierceTrait ? AddEater({EBwTrait::Eat, EBwTrait::ArmorPierce}, Case.Pierce)
                                              : AddEater({EBwTrait::Eat}, Case.Pierce);
        const int32 Meal = Spawn(100.0, 1000.0f, Case.Armour);
        Swallow(Eater, Meal);
        Chew(Eater, 1.0f);
        EXPECT_FLOAT_EQ(1000.0f - Enemy(Meal).Health, EaterDamagePerSecond * Case.ExpectedShare) << Case.Name;
    }
}

TEST_F(BwSimEatingTest, TheArmourFactorCountsOnlyTheArmourLeftStanding)
{
    FBwEnemyStats ArmouredStats;
    ArmouredStats.Armor = 20.0f;
    // The factor is worked out from the record alone, so this enemy never has to be on the board.
    FBwSimEnemy Armoured(ArmouredStats);
    FBwSimState& State = Board.State;
    EXPECT_FLOAT_EQ(GetEatArmourFactor(State, Armoured, 0.0f, true), 1.0f) << "a crit pierce goes through";
    // More pierce than armour gives the full damage and no bonus on top.
    EXPECT_FLOAT_EQ(GetEatArmourFactor(State, Armoured, 30.0f, false), 1.0f);

    // 20 armour less 15 and 5 leaves nothing, so the chewing is whole. Once the 5 are given back,
    // 5 armour stands and the factor drops straight to a half: any armour left halves the damage,
    // however little.
    Armoured.TowerSunder = 15.0f;
    Armoured.LostSegmentArmor = 5.0f;
    EXPECT_FLOAT_EQ(GetEatArmourFactor(State, Armoured, 0.0f, false), 1.0f) << "sundered down to nothing";
    Armoured.LostSegmentArmor = 0.0f;
    EXPECT_FLOAT_EQ(GetEatArmourFactor(State, Armoured, 0.0f, false), 0.5f);

    // Both the crit and a pierce above the armour would let everything through, yet neither counts
    // without rules.
    State.Rules = nullptr;
    EXPECT_FLOAT_EQ(GetEatArmourFactor(State, Armoured, 30.0f, true), 0.5f) << "without rules, no ropes";
}

TEST_F(BwSimEatingTest, BitesComeInTheirRhythmAndACritBiteMakesTheChewingCrit)
{
    Board.Rules->EatHitSeconds = 1.0f;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat, EBwTrait::Crit}, "Test Eater");
    // Longer than the 6.5 seconds chewed in all, so the enemy is never spat out midway.
    Spec.Stats.EatSeconds = 10.0f;
    Spec.Stats.EatDamagePerSecond = EaterDamagePerSecond;
    Spec.Stats.CritInterval = 2;
    Spec.Stats.CritRate = 1.0f;
    Spec.Stats.CritMultiplier = 3.0f;
    const int32 Eater = Board.AddTower(Spec, FVector(0.0, 300.0, 0.0));
    // The expected figures assume that the multiplier comes through GetStats unchanged, so the
    // test stops here if it does not.
    ASSERT_FLOAT_EQ(Stats(Eater).CritMultiplier, 3.0f);
    const int32 Meal = Spawn(100.0, 10000.0f);
    Swallow(Eater, Meal);

    // One bite falls due in each second and every second bite is a crit, which triples the chewing
    // from 50 to 150. The bite is taken before the damage of the same chew, so a crit already
    // raises the second in which it lands.
    const float Expected[] = {50.0f, 150.0f, 50.0f, 150.0f};
    for (int32 Second = 0; Second < 4; ++Second)
    {
        const float Before = Enemy(Meal).Health;
        Chew(Eater, 1.0f);
        EXPECT_FLOAT_EQ(Before - Enemy(Meal).Health, Expected[Second]) << "second " << Second;
        EXPECT_EQ(Tower(Eater).EatHitCount, Second + 1);
        EXPECT_EQ(Tower(Eater).Mouth[0].bCrit, Second % 2 == 1);
    }

    // Four whole seconds have left the bite timer at zero. Two and a half more give two bites,
    // making six, and the odd half second stays on the timer.
    Chew(Eater, 2.5f);
    EXPECT_EQ(Tower(Eater).EatHitCount, 6) << "a long chew takes every bite it gathered";
    EXPECT_FLOAT_EQ(Tower(Eater).Mouth[0].BiteTimer, 0.5f);
}

TEST_F(BwSimEatingTest, TheEatersOwnStatusesKeepHurtingWhileTheEnemysClocksStandStill)
{
    struct FCase
    {
        const char* Name;
        bool bFromEater;
    };
    const FCase Cases[] = {{"the eater's own poison", true}, {"another tower's poison", false}};
    for (const FCase& Case : Cases)
    {
        Board.Events.Clear();
        const int32 Eater = AddEater();
        const int32 Poisoner = AddEater();
        const int32 Source = Case.bFromEater ? Eater : Poisoner;
        const int32 Meal = Spawn(100.0);
        Swallow(Eater, Meal);
        FBwSimEnemy& Held = Enemy(Meal);
        // Every status gets a different end time, so that a shift applied to the wrong one would
        // show.
        Held.Poison.Stacks = 2;
        Held.Poison.DamagePerSecond = 10.0f;
        Held.Poison.TowerId = Source;
        Held.Poison.EndTime = 5.0;
        Held.Burn.Stacks = 3;
        Held.Burn.DamagePerSecond = 4.0f;
        Held.Burn.TowerId = Source;
        Held.Burn.EndTime = 6.0;
        Held.bSlowed = true;
        Held.SlowEndTime = 7.0;
        FBwTowerSunder& Sunder = Held.AddTowerSunderEntry();
        Sunder.TowerA = Source;
        Sunder.EndTime = 8.0;

        Chew(Eater, 0.5f);
        // Statuses from the eater have their end put off by the half second chewed. Those from
        // another tower keep their end time and so run down while the enemy is held.
        const double Moved = Case.bFromEater ? 0.5 : 0.0;
        EXPECT_DOUBLE_EQ(Held.Poison.EndTime, 5.0 + Moved) << Case.Name;
        EXPECT_DOUBLE_EQ(Held.Burn.EndTime, 6.0 + Moved) << Case.Name;
        EXPECT_DOUBLE_EQ(Held.SlowEndTime, 7.5) << Case.Name << ": a slow waits whoever gave it";
        EXPECT_DOUBLE_EQ(Held.TowerSunders[0].EndTime, 8.0 + Moved) << Case.Name;
        // The eater's poison deals 2 x 10 x 0.5 = 10 and its burn 3 x 4 x 0.5 = 6, on top of 25
        // from the chewing. Another tower's poison and burn deal nothing in the mouth.
        const float StatusDamage = Case.bFromEater ? 2.0f * 10.0f * 0.5f + 3.0f * 4.0f * 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(1000.0f - Held.Health, 0.5f * EaterDamagePerSecond + StatusDamage) << Case.Name;
    }
}

TEST_F(BwSimEatingTest, ABossSpatOutAliveIsRentAndAnOrdinaryEnemyIsNot)
{
    TStrongObjectPtr<UBwEnemyDefinition> Miniboss(NewObject<UBwEnemyDefinition>());
    Miniboss->bMiniboss = true;
    struct FCase
    {
        const char* Name;
        bool bBoss;
        bool bMiniboss;
        bool bRent;
    };
    const FCase Cases[] = {
        {"boss", true, false, true}, {"miniboss", false, true, true}, {"ordinary", false, false, false}};
    for (const FCase& Case : Cases)
    {
        const int32 Eater = AddEater();
        FBwEnemyStats EnemyStats = BwMakeTestEnemyStats(1000.0f, 0.0f);
        EnemyStats.bBoss = Case.bBoss;
        // The miniboss is marked by its definition only, as its stats say it is no boss.
        UBwEnemyDefinition* const Definition = Case.bMiniboss ? Miniboss.Get() : Board.Definition.Get();
        const int32 Meal = Board.State.SpawnEnemy(Definition, EnemyStats, 100.0f, 1, nullptr, 0);
        Swallow(Eater, Meal);
        ASSERT_EQ(Chew(Eater, EaterSeconds), EBwChewOutcome::SpatOut) << Case.Name;
        const FBwSimEnemy& Out = Enemy(Meal);
        EXPECT_EQ(Out.RendEndTime > Board.State.SimTime, Case.bRent) << Case.Name;
        if (Case.bRent)
        {
            // The expected values are read from the rules, so the test still holds when the rend
            // is tuned.
            EXPECT_DOUBLE_EQ(Out.RendEndTime, Board.State.SimTime + Board.Rules->EatRendSeconds) << Case.Name;
            EXPECT_FLOAT_EQ(Out.RendBonus, Board.Rules->EatRendBonus) << Case.Name;
        }
    }
}

TEST_F(BwSimEatingTest, ASummonChewsWithItsOwnHealthAndStopsWhenItIsSpent)
{
    const int32 Eater = AddEater({EBwTrait::Eat, EBwTrait::Summon});
    FBwSimSummon Summon;
    // Takes the next id from the state and moves the counter on, so that no later summon gets the
    // same one.
    Summon.Id = Board.State.NextSummonId++;
    Summon.TowerId = Eater;
    Summon.Health = 30.0f;
    Summon.MaxHealth = 30.0f;
    Board.State.Summons.push_back(Summon);
    const int32 Meal = Spawn(100.0);
    const int32 Second = Spawn(200.0);

    ::Swallow(Board.State, Tower(Eater), Enemy(Meal), Stats(Eater), false, Summon.Id);
    // A reference into the list of summons: adding another summon while it is in use could move
    // the storage and leave it dangling.
    FBwSimSummon& Holder = Board.State.Summons[0];
    EXPECT_EQ(Holder.Hold.EnemyId, Meal);
    // A swallow that names a summon fills the summon's hold and leaves the tower's mouth alone.
    EXPECT_TRUE(Tower(Eater).Mouth.empty());
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnSummonEat %d %d kind 0", Eater, Meal)), 1);

    ::Swallow(Board.State, Tower(Eater), Enemy(Second), Stats(Eater), false, Summon.Id);
    EXPECT_EQ(Holder.Hold.EnemyId, Meal) << "a full hold takes nothing";
    EXPECT_FALSE(Enemy(Second).bHeld);
    ::Swallow(Board.State, Tower(Eater), Enemy(Second), Stats(Eater), false, 999);
    EXPECT_FALSE(Enemy(Second).bHeld) << "a summon that is gone takes nothing";

    Board.Events.Clear();
    const EBwChewOutcome Outcome =
        ChewMouthSlot(Board.State, Tower(Eater), Holder.Hold, 1.0f, 1.0f, Stats(Eater), &Holder);
    EXPECT_EQ(Outcome, EBwChewOutcome::SpatOut);
    // A second of chewing would deal 50, but the summon pays for the damage with its own health
    // and has only 30. The enemy drops to 970 and is spat out with half of its chewing time still
    // to go.
    EXPECT_FLOAT_EQ(Enemy(Meal).Health, 1000.0f - 30.0f) << "no more than the summon has left";
    // Allows for a tiny remainder from the float subtraction.
    EXPECT_LE(Holder.Health, 0.0001f);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnSummonEat %d %d kind 2", Eater, Meal)), 1);
}

TEST_F(BwSimEatingTest, EachLifeEarnedByEatingMakesTheNextOneDearer)
{
    const int32 Eater = AddEater();
    const FBwTowerStats& EaterStats = Stats(Eater);
    EXPECT_EQ(Board.State.GetEatsForLife(EaterStats), 10);

    TArray<int32> EatsAtLives;
    // Stops at 48 because that is where the third life falls due, with nothing left over.
    for (int32 Eats = 1; Eats <= 48; ++Eats)
    {
        const int32 Before = Board.State.LivesEarnedByEating;
        NoteEaten(Board.State, Tower(Eater), EaterStats);
        if (Board.State.LivesEarnedByEating != Before)
        {
            EatsAtLives.push_back(Eats);
        }
    }
    // 10, then 15 more, then 23 more (10 x 1.5^2 = 22.5, rounded up).
    EXPECT_EQ(EatsAtLives, (TArray<int32>{10, 25, 48}));
    EXPECT_EQ(Tower(Eater).EatsDone, 48);
    EXPECT_EQ(Tower(Eater).EatsTowardLife, 0);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEarnedLives %d 1", Eater)), 3);
    // Three lives are earned by now, so the price is 10 x 1.5^3 = 33.75, rounded up to 34.
    EXPECT_EQ(Board.State.GetEatsForLife(EaterStats), 34) << "the price is the match's, for every eater";

    // Eats beyond a price that fell (a tower made cheaper) carry over toward the next life.
    Board.State.LivesEarnedByEating = 0;
    // One more eat makes 9. With no lives earned the price is 5, so a life is paid for and 4 eats
    // remain.
    Tower(Eater).EatsTowardLife = 8;
    // Changes a copy, so the tower's own stats keep their price.
    FBwTowerStats Cheap = EaterStats;
    Cheap.EatsPerLife = 5;
    NoteEaten(Board.State, Tower(Eater), Cheap);
    EXPECT_EQ(Tower(Eater).EatsTowardLife, 4);

    // Even from a base price of 1, 1.5^60 is about 37 thousand million, far above the cap, so the
    // cap is what comes back.
    Board.State.LivesEarnedByEating = 1000;
    Cheap.EatsPerLife = 1;
    EXPECT_EQ(Board.State.GetEatsForLife(Cheap), 1073741823) << "priced by 60 lives at most, and capped";
}

TEST_F(BwSimEatingTest, AnEaterThatEarnsNoLivesOnlyCountsItsEats)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}, "Test Eater");
    // A price of zero means that no life can be earned, not that every eat earns one.
    Spec.Stats.EatsPerLife = 0;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    EXPECT_EQ(Board.State.GetEatsForLife(Stats(Eater)), 0);
    for (int32 Eats = 0; Eats < 5; ++Eats)
    {
        NoteEaten(Board.State, Tower(Eater), Stats(Eater));
    }
    EXPECT_EQ(Tower(Eater).EatsDone, 5);
    // The count toward a life stays at zero as well, so no eats are saved up.
    EXPECT_EQ(Tower(Eater).EatsTowardLife, 0);
    EXPECT_EQ(Board.State.LivesEarnedByEating, 0);
    EXPECT_EQ(Board.Events.Count("OnTowerEarnedLives"), 0);
}
