/*
 * Checks the numbers a tower record works out about itself: stats, fusions, trait mask, modifier
 * factor, beam membership, speed, fatigue and Feast's eat count. Stats, fusions and the mask are
 * cached in the record, so those tests fill a cache, change one input and see whether the next ask
 * works it out again. Where a wrong reuse would go unnoticed, a number is planted in the cache to
 * expose it. The speed tests go through the board's state, since they need its clock, its rules
 * and the neighbouring towers. The fusion tests compare several ways of asking the same question
 * and also require that some answer is yes.
 */
#include "BwSimTestBoard.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwFusionTable.h"

#include <gtest/gtest.h>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwSimTowerStatsTest : public ::testing::Test
{
protected:
    // Board.Rules can be edited in place, while passing nullptr to a record's getter asks for the
    // numbers without any rules.
    FBwSimTestBoard Board;

    FBwSimTower& Tower(const int32 TowerId) { return *Board.State.FindTower(TowerId); }
};

// A record without traits is answered from one shared default object, which is why two records
// with different tiers and rules return the same address. The cache is not touched on this path:
// CachedTier stays at -1, its empty mark.
TEST_F(BwSimTowerStatsTest, ASpecWithoutTraitsReportsTheDefaultStatsAndLeavesItsCacheEmpty)
{
    FBwSimTower First;
    FBwSimTower Second;
    Second.Tier = 4;
    const FBwTowerStats& Stats = First.GetStats(Board.Rules.Get());
    EXPECT_EQ(&Stats, &Second.GetStats(nullptr));
    EXPECT_EQ(Stats.Range, FBwTowerStats().Range);
    EXPECT_EQ(First.CachedTier, -1);
    EXPECT_EQ(First.CachedRules, nullptr);

    // Traits taken away give the default stats even while the cache's keys still hold.
    First.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    First.Spec.Stats.Range = 700.0f;
    EXPECT_FLOAT_EQ(First.GetStats(nullptr).Range, 700.0f);
    // Only the traits go; tier, rank and rules still match the filled cache. The check for no
    // traits therefore has to come before the look at the cache, or 700 would be returned.
    First.Spec.Traits.clear();
    EXPECT_EQ(&First.GetStats(nullptr), &Stats);
}

TEST_F(BwSimTowerStatsTest, StatsAreCachedByTierMasteryRankAndRules)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    Spec.Stats.Range = 700.0f;
    FBwSimTower Record;
    Record.Spec = Spec;
    // The first ask fills the cache and notes the keys it was filled for: tier 1, mastery rank 1
    // and no rules.
    EXPECT_FLOAT_EQ(Record.GetStats(nullptr).Range, 700.0f);
    EXPECT_EQ(Record.CachedTier, 1);
    EXPECT_EQ(Record.CachedMasteryRank, 1);

    // A planted number survives as long as the keys hold.
    Record.CachedStats.Range = 1.0f;
    // The returned reference points into the record itself, so it lives no longer than the record
    // and its numbers change with the next refill.
    EXPECT_EQ(&Record.GetStats(nullptr), &Record.CachedStats);
    EXPECT_FLOAT_EQ(Record.GetStats(nullptr).Range, 1.0f);
    // Changing the tower spec alone keeps the cache: whoever changes it empties the cache.
    Record.Spec.Stats.Range = 650.0f;
    EXPECT_FLOAT_EQ(Record.GetStats(nullptr).Range, 1.0f);
    // No tower has tier -1, so the keys can't match and the next ask refills. This is how code
    // that edits Spec directly has to end.
    Record.CachedTier = -1;
    EXPECT_FLOAT_EQ(Record.GetStats(nullptr).Range, 650.0f);

    Record.CachedStats.Range = 1.0f;
    // The rank alone differs now. The planted 1 must give way to 650, read from the spec as it
    // stands.
    ++Record.MasteryRank;
    EXPECT_FLOAT_EQ(Record.GetStats(nullptr).Range, 650.0f);
    Record.CachedStats.Range = 1.0f;
    // Passing rules where there were none is a change of key. Only the planted value is ruled out,
    // as the rules may have a say in the range.
    EXPECT_NE(Record.GetStats(Board.Rules.Get()).Range, 1.0f);
    EXPECT_EQ(Record.CachedRules, Board.Rules.Get());
}

TEST_F(BwSimTowerStatsTest, FusionsAreCachedBySpecRevisionAndRules)
{
    FBwSimTower Record;
    Record.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    // Crit is cascade trait 0, Burn 4, Poison 5.
    const FBwFusionRows Plaguefire = {0x30, 0, 0, 0, 0x21, 0x11, 0, 0, 0, 0, 0, 0, 0};
    // A row is a set of partners, one bit per cascade trait. Row 0 holds 0x30, bits 4 and 5: Crit
    // joins Burn and Poison. Row 4 holds 0x21, bits 0 and 5, and row 5 holds 0x11, bits 0 and 4,
    // so the three rows name each other.
    EXPECT_EQ(Record.GetFusions(nullptr), Plaguefire);
    EXPECT_EQ(Record.FusionsSpecRevision, 0);

    // No real row of this spec has all these bits, so seeing them again proves that the cache was
    // reused.
    Record.FusionsCache[0] = 0xFFFF;
    EXPECT_EQ(Record.GetFusions(nullptr)[0], 0xFFFF);
    // The revision stands in for the spec: the traits are the same as before, yet a new revision
    // is enough to refill.
    ++Record.SpecRevision;
    EXPECT_EQ(Record.GetFusions(nullptr), Plaguefire);

    // With cascades off all rows come out zero. The refill itself is caused by the rules pointer,
    // which goes from null to the board's rules.
    Board.Rules->SignatureFusions.bCascades = false;
    EXPECT_EQ(Record.GetFusions(Board.Rules.Get()), FBwFusionRows{});
    EXPECT_EQ(Record.FusionsRules, Board.Rules.Get());
}

TEST_F(BwSimTowerStatsTest, TheModifierFactorScalesTheMultiplierByTheModifiersStrength)
{
    FBwSimTower Record;
    Record.Spec = BwMakeTestAuraSpec(0.3f, 1000.0f);
    Record.Training.AttackModifiers = {EBwAttackModifier::Overcharge};
    const UBwGameRules* const Rules = Board.Rules.Get();
    const float Strength = Record.Training.GetAttackModifierStrength(Record.Spec, EBwAttackModifier::Overcharge, Rules);
    // At strength 0 the factor would be 1 for whatever multiplier, and the next check would show
    // nothing.
    ASSERT_GT(Strength, 0.0f);
    // The strength scales only the part of the multiplier above 1: 1 + strength x (3 - 1). At
    // strength 0.5 a multiplier of 3 would give 2.
    EXPECT_FLOAT_EQ(Record.GetModifierFactor(EBwAttackModifier::Overcharge, 3.0f, Rules), 1.0f + Strength * 2.0f);
    // A multiplier below 1 is not passed on: the factor stops at 1, so a modifier never weakens
    // its tower here.
    EXPECT_FLOAT_EQ(Record.GetModifierFactor(EBwAttackModifier::Overcharge, 0.5f, Rules), 1.0f);
    // A modifier the tower doesn't hold changes nothing.
    EXPECT_FLOAT_EQ(Record.GetModifierFactor(EBwAttackModifier::Feast, 3.0f, Rules), 1.0f);
}

TEST_F(BwSimTowerStatsTest, ATowerStandsInABeamWithinHalfItsWidthAndItsFootprint)
{
    FBwMergeRules Merge;
    Merge.BeamWidth = 120.0f;
    // The beam runs between towers 7 and 8 at height 120, while the cases stand at heights 0 and
    // 900: only the distance on the ground counts.
    const TArray<FBwBeaconBeam> Beam = {{7, 8, FVector(0, 0, 120), FVector(1000, 0, 120)}};
    // Both ends in one place give a beam without length or direction. It has to act as a disc
    // round that point.
    const TArray<FBwBeaconBeam> Point = {{7, 8, FVector(0, 0, 120), FVector(0, 0, 120)}};
    // The limit is 170, itself included. Past an end the distance to that end counts: (1120, 120)
    // lies 120 along and 120 aside of the end at 1000, about 169.7, so it is inside, while -171 is
    // just out. Round the point beam, (100, 100) is about 141 away and inside. Towers 7 and 8
    // stand right on the beam but are its own ends, and those never count.
    struct FCase
    {
        int32 Id;
        FVector Location;
        const TArray<FBwBeaconBeam>* Beams;
        bool bInside;
    };
    // Footprint 110: the tower stands in the beam within 60 + 110 of it.
    const FCase Cases[] = {
        {1, {500, 170, 0}, &Beam, true},  {1, {500, 170.5, 0}, &Beam, false}, {1, {-170, 0, 900}, &Beam, true},
        {1, {1120, 120, 0}, &Beam, true}, {1, {-171, 0, 0}, &Beam, false},    {7, {500, 0, 0}, &Beam, false},
        {8, {500, 0, 0}, &Beam, false},   {1, {100, 100, 0}, &Point, true},   {1, {200, 0, 0}, &Point, false},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTower Record;
        Record.Id = Case.Id;
        Record.Location = Case.Location;
        Record.Spec.FootprintRadius = 110.0f;
        EXPECT_EQ(Record.IsInBeaconBeam(*Case.Beams, Merge), Case.bInside)
            << Case.Id << " at " << Case.Location.X << ", " << Case.Location.Y;
    }
    FBwSimTower Alone;
    // With no beams at all the answer is no, wherever the tower stands.
    EXPECT_FALSE(Alone.IsInBeaconBeam({}, Merge));
}

TEST_F(BwSimTowerStatsTest, SpeedFactorWithRampAuraAndFatigue)
{
    Board.Rules->MutatorRules.bFatigue = true;
    Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
    const int32 Shooter = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
    Tower(Shooter).RampBonus = 0.2f;
    // At time 0 the tower has stood for no time, so fatigue takes nothing and only the ramp bonus
    // shows: 1 + 0.2.
    EXPECT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(Shooter)), 1.2f);

    // Ten minutes later: 1 - 1 / (10 × 0.1 + 1) = 0.5.
    Board.State.SimTime = 600.0;
    // The parts multiply: 1.2 from the ramp times the half that fatigue leaves.
    EXPECT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(Shooter)), 0.6f);

    const FBwTowerSpec AuraSpec = BwMakeTestAuraSpec(0.5f, 1000.0f);
    Board.AddTower(AuraSpec, {100, 0, 0});
    // Read back from the state rather than written down, so the checks below are about how the
    // factors combine and not about how large the aura is.
    const float Aura = Board.State.GetAuraBonus(Tower(Shooter));
    EXPECT_GT(Aura, 0.0f);
    EXPECT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(Shooter)), 1.2f * (1.0f + Aura) * 0.5f);

    // The clock still stands at ten minutes, so turning the mutator off must take the whole
    // fatigue factor away at once.
    Board.Rules->MutatorRules.bFatigue = false;
    EXPECT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(Shooter)), 1.2f * (1.0f + Aura));
}

TEST_F(BwSimTowerStatsTest, FatigueGrowsWithTheMinutesSinceTheTowerWasPlaced)
{
    const int32 Shooter = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
    // A start other than 0 shows that the minutes are counted from the placing and not from the
    // start of the simulation.
    Tower(Shooter).PlacedTime = 120.0;
    struct FCase
    {
        bool bFatigue;
        float PerMinute;
        double Now;
        float Expected;
    };
    // Worked by hand: 1 - 1 / (1 + m x rate), m in minutes since the tower was placed at 120 s.
    const FCase Cases[] = {
        {false, 0.25f, 720.0, 0.0f},   // the mutator off: never tired
        {true, 0.25f, 120.0, 0.0f},    // the moment it is placed
        {true, 0.25f, 60.0, 0.0f},     // a clock before its placing counts no minutes
        {true, 0.25f, 360.0, 0.5f},    // 1 / rate = 4 minutes: one half
        {true, 0.25f, 840.0, 0.75f},   // 12 minutes: 1 - 1/4
        {true, 0.5f, 180.0, 1.0f / 3}, // 1 minute at 0.5: 1 - 1/1.5
    };
    for (const FCase& Case : Cases)
    {
        Board.Rules->MutatorRules.bFatigue = Case.bFatigue;
        Board.Rules->MutatorRules.FatiguePerMinute = Case.PerMinute;
        Board.State.SimTime = Case.Now;
        EXPECT_NEAR(Board.State.GetFatigue(Tower(Shooter)), Case.Expected, 1e-6) << "at " << Case.Now;
    }
    // A state without rules has no fatigue to apply and answers 0. The record comes from the other
    // board, which works because the question needs only the record, the clock and the rules.
    FBwSimState WithoutRules;
    EXPECT_EQ(WithoutRules.GetFatigue(Tower(Shooter)), 0.0f);
}

TEST_F(BwSimTowerStatsTest, ATurnSpendsItsCooldownAtTheSpeedFactorOfItsFatigueAndAura)
{
    Board.Rules->MutatorRules.bFatigue = true;
    Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
    const int32 Shooter = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
    Board.AddTower(BwMakeTestAuraSpec(0.5f, 1000.0f), {100, 0, 0});
    FBwSimTower& Record = Tower(Shooter);
    Record.RampBonus = 0.2f;
    Record.LastAttackTime = 600.0;
    // Far more than a step of 0.1 s can use up, so the turn only counts down and does not come to
    // an attack.
    Record.AttackCooldown = 5.0f;
    Board.State.SimTime = 600.0;
    const float Factor = Board.State.GetTowerSpeedFactor(Record);
    // Makes sure fatigue really lowers the factor here; otherwise the turn could leave it out and
    // still pass.
    ASSERT_LT(Factor, 1.2f * (1.0f + Board.State.GetAuraBonus(Record)));

    StepTowerAttack(Board.State, Record, 0.1f, 600.0);
    // Compared exactly, so the turn has to reach the very same factor as the state's own function.
    // Were the aura bonus its full 0.5, the factor would be 1.2 x 1.5 x 0.5 = 0.9 and the cooldown
    // 4.91.
    EXPECT_EQ(Record.AttackCooldown, 5.0f - Factor * 0.1f);
    // The turn also leaves the fatigue it used in the record. Ten minutes at 0.1 per minute make 1
    // - 1/2 = 0.5.
    EXPECT_EQ(Record.Fatigue, Board.State.GetFatigue(Record));
    EXPECT_FLOAT_EQ(Record.Fatigue, 0.5f);
}

TEST_F(BwSimTowerStatsTest, TheTraitMaskFollowsTheSpecThroughUpdatesAndLoads)
{
    const FBwTowerSpec Splash = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    const FBwTowerSpec BurnAndCrit = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit});
    const int32 Shooter = Board.AddTower(Splash, {0, 0, 0});
    const UBwGameRules* const Rules = Board.Rules.Get();
    // Asking here fills the cached mask, so that the update below has an old one to replace.
    EXPECT_EQ(Tower(Shooter).GetTraitMask(Rules), BwTraitBit(EBwTrait::Splash));

    ASSERT_TRUE(Board.State.UpdateTower(Shooter, BurnAndCrit, 1, FBwTraining(), 100));
    EXPECT_EQ(Tower(Shooter).GetTraitMask(Rules), BwTraitBit(EBwTrait::Burn) | BwTraitBit(EBwTrait::Crit));

    // A record loaded over one whose mask was made for another spec.
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Tower(Shooter).Serialize(Writer);
    }
    FBwSimTower Loaded;
    Loaded.Spec = Splash;
    // This ask is needed for the same reason: without it the load would meet an empty cache and
    // could not show a stale one.
    EXPECT_EQ(Loaded.GetTraitMask(Rules), BwTraitBit(EBwTrait::Splash));
    {
        FMemoryReader Reader(Bytes);
        // The same Serialize reads or writes depending on the archive. On reading it replaces the
        // spec, so a mask made for Splash may not outlive it.
        Loaded.Serialize(Reader);
        ASSERT_FALSE(Reader.IsError());
    }
    EXPECT_EQ(Loaded.GetTraitMask(Rules), BwTraitBit(EBwTrait::Burn) | BwTraitBit(EBwTrait::Crit));

    // Traits taken away: no bits, whatever the cache held.
    Loaded.Spec.Traits.clear();
    EXPECT_EQ(Loaded.GetTraitMask(Rules), 0u);
}

TEST_F(BwSimTowerStatsTest, FeastRaisesTheEatCountAndNeverLowersIt)
{
    FBwSimTower Eater;
    Eater.Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat});
    FBwTowerStats Stats;
    Stats.EatCount = 3;
    UBwGameRules& Rules = *Board.Rules;
    FBwSimState& State = Board.State;
    // Without the modifier the count passes through unchanged.
    EXPECT_EQ(ApplyFeast(State, Eater, Stats), 3);

    Eater.Training.AttackModifiers = {EBwAttackModifier::Feast};
    ASSERT_TRUE(Eater.Training.HasAttackModifier(Eater.Spec, EBwAttackModifier::Feast));
    const float Strength = Eater.Training.GetAttackModifierStrength(Eater.Spec, EBwAttackModifier::Feast, &Rules);
    struct FCase
    {
        float RopeMultiplier;
        int32 EatCount;
        int32 Expected;
    };
    // The count grows by strength x (multiplier - 1), is rounded, and never falls below the
    // original. At full strength, 3 with a multiplier of 2 gives 6, and 1 with 1.5 gives 1.5,
    // rounded to 2. A multiplier of 0.5 would shrink 3, so 3 stays, and 0 stays 0.
    const FCase Cases[] = {
        {2.0f, 3, FMath::Max(3, FMath::RoundToInt32(3.0f * (1.0f + Strength)))},
        {1.5f, 1, FMath::Max(1, FMath::RoundToInt32(1.0f + 0.5f * Strength))},
        {0.5f, 3, 3},
        {2.0f, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        Rules.Modifiers.FeastRopeMultiplier = Case.RopeMultiplier;
        Stats.EatCount = Case.EatCount;
        EXPECT_EQ(ApplyFeast(State, Eater, Stats), Case.Expected) << Case.RopeMultiplier << " " << Case.EatCount;
    }
    Rules.Modifiers.FeastRopeMultiplier = 2.0f;
    Stats.EatCount = 3;
    EXPECT_EQ(ApplyFeast(State, Eater, Stats), 6) << "a primary Eat holds the modifier fully";
    // Only the state's pointer is cleared; the board's own rules are left alone. With no rules to
    // give a multiplier, Feast adds nothing.
    State.Rules = nullptr;
    EXPECT_EQ(ApplyFeast(State, Eater, Stats), 3);
}

TEST_F(BwSimTowerStatsTest, ATowersFusionWorksWhereItsSpecsDoesForEveryRowWithAndWithoutEachTrait)
{
    int32 Working = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        const TArray<EBwTrait> Traits = BwFusionTraits(Row);
        // The whole row, then the row short of each of its traits in turn.
        for (size_t Left = 0; Left <= Traits.size(); ++Left)
        {
            FBwSimTower Record;
            Record.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {});
            for (size_t Index = 0; Index < Traits.size(); ++Index)
            {
                // Left is one more than the index of the trait to leave out, and 0 leaves out
                // none. For a row of three traits Left runs from 0 to 3, and Left 2 skips index 1.
                if (Index + 1 != Left)
                {
                    FBwTowerTrait Entry;
                    Entry.Trait = Traits[Index];
                    Record.Spec.Traits.push_back(Entry);
                }
            }
            const bool bWorks = FusionWorks(Record.Spec, Row.Id, Board.Rules.Get());
            // The record's answer must agree with the one worked out from the bare spec, for full
            // and for shortened rows alike.
            EXPECT_EQ(TowerFusionWorks(Record, Row.Id, Board.Rules.Get()), bWorks) << Row.Id << " without " << Left;
            // A row short of any one of its traits must not work, so two answers that are wrong in
            // the same way are caught as well.
            EXPECT_TRUE(Left == 0 || !bWorks) << Row.Id << " without " << Left;
            Working += bWorks ? 1 : 0;
        }
    }
    // If both functions always said no, the loop above would pass. At least one full row has to
    // work.
    EXPECT_GT(Working, 0);
    EXPECT_FALSE(TowerFusionWorks(FBwSimTower(), BwFusionId::Plaguefire, Board.Rules.Get()));
}

// Asked together, each fusion answers as it does alone: for towers of every row's traits, by a projectile and by a
// summoner (whose nova rows the rules decide), a list of ids with repeats and bytes past the table.
TEST_F(BwSimTowerStatsTest, FusionsAskedTogetherAnswerEachAsItsOwnAsk)
{
    TArray<int32> Ids;
    // Together with the two ids added below this makes 30, which leaves the list within the 32
    // bits of the answer.
    for (int32 Id = 0; Id < 28; ++Id)
    {
        // Steps of 7 taken round the table bring the ids out of table order, so a bit set by table
        // position instead of list position would show.
        Ids.push_back((Id * 7) % static_cast<int32>(BwFusionTable().size()));
    }
    Ids.push_back(0xff);
    // The low byte is a real id but the whole number is not. Cutting ids down to a byte would
    // mistake it for ArcStrike.
    Ids.push_back(0x100 | BwFusionId::ArcStrike);
    for (const bool bRide : {false, true})
    {
        Board.Rules->Merge.bSummonTraitsRide = bRide;
        int32 Working = 0;
        for (const FBwFusionRow& Row : BwFusionTable())
        {
            for (const EBwDelivery Delivery : {EBwDelivery::Projectile, EBwDelivery::None})
            {
                FBwSimTower Record;
                Record.Spec = BwMakeTestTowerSpec(Delivery, {});
                for (const EBwTrait Trait : BwFusionTraits(Row))
                {
                    FBwTowerTrait Entry;
                    Entry.Trait = Trait;
                    Record.Spec.Traits.push_back(Entry);
                }
                // Puts the row's own id first, so bit 0 tells whether the tower's own fusion
                // works.
                Ids.front() = Row.Id;
                const uint32 Works = TowerFusionsWork(Record, Ids, Board.Rules.Get());
                for (size_t Index = 0; Index < Ids.size(); ++Index)
                {
                    const bool bAlone = TowerFusionWorks(Record, Ids[Index], Board.Rules.Get());
                    // Bit Index answers for Ids[Index]. The shift binds tighter than the &, so
                    // this picks out a single bit.
                    EXPECT_EQ((Works >> Index & 1u) != 0, bAlone) << Row.Id << " asking " << Ids[Index];
                }
                // Bits beyond the list must be clear. The shift is defined only while the list
                // holds fewer than 32 ids, so mind this line when adding more.
                EXPECT_EQ(Works >> Ids.size(), 0u);
                Working += (Works & 1u) != 0 ? 1 : 0;
            }
        }
        // Counted anew for each setting of the rule, so neither setting can pass on no answers
        // alone.
        EXPECT_GT(Working, 0);
    }
    EXPECT_EQ(TowerFusionsWork(FBwSimTower(), Ids, Board.Rules.Get()), 0u);
    EXPECT_EQ(TowerFusionsWork(FBwSimTower(), {}, Board.Rules.Get()), 0u);
}
