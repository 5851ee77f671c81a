/*
 * Checks how towers strengthen each other through the context: a list of tower pointers stamped
 * with version, rules, time and surge. Givers of aura and of reach are picked from that list,
 * tested for range, sorted by strength and added up with falling weights, and the result is kept
 * in the receiver's record. Reach is worked out before aura, because it lengthens the range over
 * which a giver's aura works. Cached lists go stale through a new tower version or through their
 * own time limit, so many tests plant a value or move the clock to tell reuse from a refill.
 */
#include "Sim/Towers/BwTowerContext.h"

#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerSpeed.h"

#include <gtest/gtest.h>

#include <limits>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwTowerContextTest : public ::testing::Test
{
protected:
    // One board per test. Towers are added through it or through its State, and both ways use the
    // same state.
    FBwSimTestBoard Board;

    FBwSimTower& Tower(const int32 TowerId) { return *Board.State.FindTower(TowerId); }
    // Asks the state again each time, which brings time, surge and rules up to date. A reference
    // kept from an earlier call shows the old stamps until someone asks again.
    const FBwTowerContext& Context() { return Board.State.GetTowerContext(); }
    // Without rules: stats are the specs' own and the falloff is the built-in 0.5.
    void DropRules() { Board.State.Rules = nullptr; }
    // The ledger lives outside the fixture and keeps counting across tests, so only differences
    // between two readings mean anything.
    static int64 Counter(const int32 Index) { return BwGetLagLedger().Counters[Index]; }
};

// The largest value counts in full and each further one by another power of the falloff. For 0.1,
// 0.2, 0.2 at one half: 0.2 + 0.2 x 0.5 + 0.1 x 0.25 = 0.325. The order of the input doesn't
// matter, and an empty list gives 0.
TEST(BwStackWithFalloff, StacksFromTheLargestDown)
{
    struct FCase
    {
        TArray<float> Values;
        float Falloff;
        float Expected;
    };
    const FCase Cases[] = {
        {{}, 0.5f, 0.0f},
        {{0.3f}, 0.5f, 0.3f},
        {{0.3f, 0.2f}, 0.5f, 0.4f},
        {{0.2f, 0.3f, 0.2f}, 0.5f, 0.3f + 0.2f * 0.5f + 0.2f * 0.25f},
        {{0.1f, 0.2f, 0.2f}, 0.5f, 0.325f},
        {{0.1f, 0.4f}, 0.25f, 0.425f},
    };
    for (const FCase& Case : Cases)
    {
        TArray<float> Values = Case.Values;
        EXPECT_FLOAT_EQ(BwStackWithFalloff(Values, Case.Falloff), Case.Expected) << Case.Values.size();
    }
}

TEST_F(BwTowerContextTest, TheStackingFalloffIsTheRulesOrOneHalf)
{
    Board.Rules->AuraStackFalloff = 0.3f;
    EXPECT_FLOAT_EQ(Context().GetAuraStackFalloff(), 0.3f);
    DropRules();
    EXPECT_FLOAT_EQ(Context().GetAuraStackFalloff(), 0.5f);
}

TEST_F(BwTowerContextTest, ReachSourcesStackStrongestFirst)
{
    DropRules();
    // Only receives: Splash gives neither aura nor reach, so the lists below hold the other towers
    // alone.
    const int32 Receiver = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
    Board.AddTower(BwMakeTestReachSpec(0.2f, 1000.0f), {100, 0, 0});
    Board.AddTower(BwMakeTestReachSpec(0.3f, 1000.0f), {200, 0, 0});

    const FBwAuraSourceList& Two = Context().GetAuraBonuses(Tower(Receiver));
    ASSERT_EQ(Two.Sources.size(), 2u);
    // The stronger giver was added second, so being first here comes from the sort and not from
    // the order of adding.
    EXPECT_FLOAT_EQ(Two.Sources[0].Strength, 0.3f);
    EXPECT_FLOAT_EQ(Two.Sources[1].Weight, 0.5f);
    EXPECT_FLOAT_EQ(Two.Total, 0.4f);
    // Reach is not tied to a pulse or the surge. The largest double stands for no limit, and only
    // a new tower version ends the list.
    EXPECT_EQ(Two.ValidUntil, std::numeric_limits<double>::max());

    // A new tower raises the version: the cache is filled again.
    Board.AddTower(BwMakeTestReachSpec(0.2f, 1000.0f), {300, 0, 0});
    const FBwAuraSourceList& Three = Context().GetAuraBonuses(Tower(Receiver));
    ASSERT_EQ(Three.Sources.size(), 3u);
    EXPECT_FLOAT_EQ(Three.Sources[2].Weight, 0.25f);
    EXPECT_FLOAT_EQ(Three.Total, 0.4f + 0.2f * 0.25f);
    // The total is a share added to the range: 0.3 + 0.2 x 0.5 + 0.2 x 0.25 = 0.45, so 1000
    // becomes 1450.
    EXPECT_FLOAT_EQ(Context().GetRangeWithAuras(Tower(Receiver), 1000.0f), 1450.0f);
    EXPECT_FLOAT_EQ(Board.State.GetTowerRange(Tower(Receiver)), 1.45f * Tower(Receiver).GetStats(nullptr).Range);
}

TEST_F(BwTowerContextTest, AGiverGetsNoReachFromItselfButAPreviewRecordExcludesNobody)
{
    DropRules();
    const int32 Giver = Board.AddTower(BwMakeTestReachSpec(0.3f, 1000.0f), {0, 0, 0});
    // A giver leaves itself out by its id, even though it stands within its own range.
    EXPECT_TRUE(Context().GetAuraBonuses(Tower(Giver)).Sources.empty());

    // A record with id 0, such as the tower about to be placed, in the context it is asked about.
    FBwSimTower Preview;
    Preview.Spec = BwMakeTestReachSpec(0.2f, 1000.0f);
    Preview.Location = FVector(50, 0, 0);
    // Filled by hand instead of by the state, so it can hold a record that is not on the board.
    FBwTowerContext PreviewContext;
    PreviewContext.Towers = {&Tower(Giver), &Preview};
    PreviewContext.BuiltAtVersion = 1;
    // With id 0 the preview counts its own 0.2 as well: 0.3 from the giver, then 0.2 at half
    // weight, together 0.4.
    EXPECT_FLOAT_EQ(PreviewContext.GetAuraBonuses(Preview).Total, 0.3f + 0.2f * 0.5f);
}

TEST_F(BwTowerContextTest, ReachAppliesWithinTheGiversOwnRange)
{
    DropRules();
    struct FCase
    {
        FBwTowerSpec Spec;
        FVector Point;
        bool bReaches;
    };
    // Has the bonus in its stats but no Reach trait, and must give nothing: the trait decides, not
    // the number.
    FBwTowerSpec NoReachTrait = BwMakeTestAuraSpec(0.3f, 800.0f);
    NoReachTrait.Stats.RangeBonus = 0.3f;
    // Points are measured from a giver at the origin, and the edge is included. (480, 640) is
    // exactly 800 away and reached, 800.01 is not. A global giver skips the distance, yet one with
    // a bonus of 0 still gives nothing.
    const FCase Cases[] = {
        {BwMakeTestReachSpec(0.3f, 800.0f), {800, 0, 0}, true},
        {BwMakeTestReachSpec(0.3f, 800.0f), {480, 640, 0}, true},
        {BwMakeTestReachSpec(0.3f, 800.0f), {800.01, 0, 0}, false},
        // Heights don't count.
        {BwMakeTestReachSpec(0.3f, 800.0f), {0, 0, 5000}, true},
        {BwMakeTestReachSpec(0.3f, 800.0f, true), {90000, 0, 0}, true},
        {BwMakeTestReachSpec(0.0f, 800.0f, true), {10, 0, 0}, false},
        {NoReachTrait, {10, 0, 0}, false},
        {FBwTowerSpec(), {10, 0, 0}, false},
    };
    for (size_t Index = 0; Index < std::size(Cases); ++Index)
    {
        FBwSimTower Giver;
        Giver.Spec = Cases[Index].Spec;
        EXPECT_EQ(Giver.AuraReaches(Cases[Index].Point, nullptr), Cases[Index].bReaches) << Index;
    }
}

// Ties need a fixed order, or the weight a source gets would depend on where it stood in the list.
// Tower 4 leads by strength; among the rest, y = -3 puts 2 first, and at y = 10 the smaller x puts
// 3 before 1.
TEST(BwAuraSourceList, EqualStrengthsAreOrderedByYThenX)
{
    TArray<FBwAuraSource> Sources = {
        {1, FVector(5, 10, 0), 0.2f, 0.0f},
        {2, FVector(9, -3, 0), 0.2f, 0.0f},
        {3, FVector(1, 10, 0), 0.2f, 0.0f},
        {4, FVector(0, 50, 0), 0.4f, 0.0f},
    };
    // Sorts the list in place and fills in the weights, which are 0 until then. It has to run
    // before GetTotal, which uses them.
    FBwAuraSourceList::SortAndWeigh(Sources, 0.5f);
    TArray<int32> Order;
    for (const FBwAuraSource& Source : Sources)
    {
        Order.push_back(Source.TowerId);
    }
    EXPECT_EQ(Order, (TArray<int32>{4, 2, 3, 1}));
    // The weights are 1, 0.5, 0.25 and 0.125, which gives 0.575 in all.
    EXPECT_FLOAT_EQ(FBwAuraSourceList::GetTotal(Sources), 0.4f + 0.1f + 0.05f + 0.025f);
}

TEST_F(BwTowerContextTest, GlobalAurasAreCappedWhileTamedAndGrowOnlyDuringTheSurge)
{
    // The cap is applied before the surge: 1.5 is cut to 1 and then doubled to 2, whereas capping
    // last would leave 1. A cap of 0 means no cap. A surge lasting until 10 is already over at
    // time 10.
    struct FCase
    {
        bool bTamed;
        float Cap;
        double SurgeUntil;
        float Expected;
    };
    // Fire-rate bonus 1.5 against a cap of 1; the context's time is 10; the surge doubles.
    const FCase Cases[] = {
        {true, 1.0f, -1.0, 1.0f}, {false, 1.0f, -1.0, 1.5f}, {true, 0.0f, -1.0, 1.5f},
        {true, 1.0f, 12.0, 2.0f}, {true, 1.0f, 10.0, 1.0f},
    };
    Board.AddTower(BwMakeTestAuraSpec(1.5f, 500.0f, true), {0, 0, 0});
    // A local aura never counts as global.
    Board.AddTower(BwMakeTestAuraSpec(0.9f, 500.0f), {0, 0, 0});
    Board.State.SimTime = 10.0;
    Board.State.SurgeMultiplier = 2.0f;
    for (const FCase& Case : Cases)
    {
        // The rules are edited in place and no tower version moves, so the bonus has to read the
        // cap on each call.
        Board.Rules->Tamed.bOn = Case.bTamed;
        Board.Rules->Tamed.AuraCap = Case.Cap;
        // Written without a new version too. It takes effect because the context is stamped with
        // the surge each time it is asked for.
        Board.State.SurgeUntil = Case.SurgeUntil;
        EXPECT_FLOAT_EQ(Context().GetGlobalAuraBonus(), Case.Expected) << Case.bTamed << " " << Case.Cap;
    }
}

TEST_F(BwTowerContextTest, GlobalReachStacksTheGlobalGiversOnly)
{
    DropRules();
    Board.AddTower(BwMakeTestReachSpec(0.2f, 500.0f, true), {0, 0, 0});
    Board.AddTower(BwMakeTestReachSpec(0.4f, 500.0f, true), {9000, 0, 0});
    Board.AddTower(BwMakeTestReachSpec(0.9f, 500.0f), {0, 0, 0});
    // The local 0.9 would lead the stack if it counted. Left out, 0.4 comes first and 0.2 follows
    // at half weight.
    EXPECT_FLOAT_EQ(Context().GetGlobalReachBonus(), 0.4f + 0.2f * 0.5f);
}

TEST_F(BwTowerContextTest, ATowerGivesItselfNoAuraAlsoThroughASecondRecordWithItsId)
{
    const int32 Giver = Board.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0});
    // The copy has another address but the same id. Comparing pointers would let the tower give
    // itself an aura through it.
    FBwSimTower Copy = Tower(Giver);
    EXPECT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Giver)), 0.0f);
    EXPECT_EQ(Context().GetAuraBetween(Tower(Giver), Copy), 0.0f);
    // Nothing but the id changes. The copy still stands on the giver's spot, so range plays no
    // part in the different answer.
    Copy.Id = 99;
    EXPECT_FLOAT_EQ(Context().GetAuraBetween(Tower(Giver), Copy), 0.3f);
}

TEST_F(BwTowerContextTest, TheAuraReachesAsFarAsTheGiversRangeWithTheReachItReceives)
{
    DropRules();
    const int32 Giver = Board.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0});
    const int32 Receiver =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {1100, 0, 0});
    // The receiver is 1100 away and the giver's own range is 1000, so nothing arrives yet.
    EXPECT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Receiver)), 0.0f);
    // The Reach tower lengthens the giver's range to 1200; it reaches the receiver but gives it no aura.
    Board.AddTower(BwMakeTestReachSpec(0.2f, 100.0f), {-50, 0, 0});
    EXPECT_FLOAT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Receiver)), 0.3f);

    // While the giver's crit pulse runs its aura is multiplied by its crit multiplier.
    Tower(Giver).AuraPulseUntil = 5.0;
    Board.State.SimTime = 4.0;
    EXPECT_FLOAT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Receiver)),
                    0.3f * Tower(Giver).GetStats(nullptr).CritMultiplier);
    // The pulse is over at its end time itself, not just after it, so at 5.0 the plain strength is
    // back.
    Board.State.SimTime = 5.0;
    EXPECT_FLOAT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Receiver)), 0.3f);
}

TEST_F(BwTowerContextTest, AnOverchargeAuraGoesToTheMostValuableFewOnly)
{
    // Four fighters will compete for these three places, so exactly one of them has to go without.
    Board.Rules->Modifiers.OverchargeTowers = 3;
    Board.Rules->Modifiers.OverchargeMultiplier = 2.0f;
    FBwTraining Overcharged;
    Overcharged.AttackModifiers = {EBwAttackModifier::Overcharge};
    const FBwTowerSpec AuraSpec = BwMakeTestAuraSpec(0.3f, 2000.0f);
    ASSERT_TRUE(Overcharged.HasAttackModifier(AuraSpec, EBwAttackModifier::Overcharge));
    // The strength scales only the part of the multiplier above 1, here 2 - 1, and the plain share
    // of 1 is added to it.
    const float Boosted =
        Overcharged.GetAttackModifierStrength(AuraSpec, EBwAttackModifier::Overcharge, Board.Rules.Get()) * 1.0f + 1.0f;
    ASSERT_GT(Boosted, 1.0f);

    FBwSimState& State = Board.State;
    const int32 Giver = State.AddTower(AuraSpec, {0, 0, 0}, 1, Overcharged, 500);
    const FBwTowerSpec Fighter = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    const int32 Worth100 = State.AddTower(Fighter, {100, 0, 0}, 1, FBwTraining(), 100);
    const int32 Worth200 = State.AddTower(Fighter, {200, 0, 0}, 1, FBwTraining(), 200);
    const int32 Worth300 = State.AddTower(Fighter, {300, 0, 0}, 1, FBwTraining(), 300);
    const int32 Worth400 = State.AddTower(Fighter, {400, 0, 0}, 1, FBwTraining(), 400);
    // A support tower is no candidate and takes nobody's place.
    const int32 Support = State.AddTower(BwMakeTestReachSpec(0.0f, 10.0f), {50, 0, 0}, 1, FBwTraining(), 900);

    // Fourth by worth, so it is not chosen. A share of 0 takes the whole aura away and not just
    // the extra, as the next check shows.
    EXPECT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Worth100)), 0.0f);
    EXPECT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Worth100)), 0.0f);
    EXPECT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Support)), 0.0f);
    for (const int32 Chosen : {Worth200, Worth300, Worth400})
    {
        EXPECT_FLOAT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Chosen)), Boosted) << Chosen;
        EXPECT_FLOAT_EQ(Context().GetAuraBetween(Tower(Giver), Tower(Chosen)), 0.3f * Boosted) << Chosen;
    }

    // Equal worth: the lower id ranks first.
    Tower(Worth100).TotalSpent = 200;
    EXPECT_FLOAT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Worth100)), Boosted);
    EXPECT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Worth200)), 0.0f);

    // Without the modifier, or without rules, the share is 1.
    FBwSimTower Plain = Tower(Giver);
    Plain.Training = FBwTraining();
    EXPECT_EQ(Context().GetOverchargeShare(Plain, Tower(Worth100)), 1.0f);
    // Worth200 was refused just above. Without rules there is no limit on places, and it gets the
    // plain share again.
    State.Rules = nullptr;
    EXPECT_EQ(Context().GetOverchargeShare(Tower(Giver), Tower(Worth200)), 1.0f);
}

TEST_F(BwTowerContextTest, AuraSourcesAreCachedUntilAPulseOrTheSurgeEnds)
{
    DropRules();
    const int32 Receiver = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
    const int32 Weak = Board.AddTower(BwMakeTestAuraSpec(0.2f, 1000.0f), {100, 0, 0});
    const int32 Strong = Board.AddTower(BwMakeTestAuraSpec(0.4f, 1000.0f), {200, 0, 0});
    // The pulse ends at 6 and the surge at 8. The two times differ so that each limit can be seen
    // on its own.
    Tower(Weak).AuraPulseUntil = 6.0;
    Board.State.SimTime = 2.0;
    Board.State.SurgeUntil = 8.0;
    Board.State.SurgeMultiplier = 1.5f;
    FBwAuraSourceList& Cache = Tower(Receiver).AuraSourceCache;
    // A reused list keeps whatever it holds: a planted total shows whether it was filled again.
    constexpr float Planted = 42.0f;

    // Counter 12 rises when a list is filled and counter 11 when one is reused, as the checks
    // below rely on.
    const int64 Refilled = Counter(12);
    const FBwAuraSourceList& First = Context().GetAuraSources(Tower(Receiver));
    EXPECT_EQ(&First, &Cache);
    EXPECT_GT(Counter(12), Refilled);
    const float CritMultiplier = Tower(Weak).GetStats(nullptr).CritMultiplier;
    ASSERT_EQ(First.Sources.size(), 2u);
    // The earlier of the two ends, 6 and 8, because the strengths are right only until the first
    // of them.
    EXPECT_EQ(First.ValidUntil, 6.0);
    // The pulse lifts the weak aura to the front at full weight, and the strong one follows at
    // half. The surge multiplies both.
    EXPECT_FLOAT_EQ(First.Total, 0.2f * CritMultiplier * 1.5f + 0.4f * 1.5f * 0.5f);
    EXPECT_FLOAT_EQ(Board.State.GetAuraBonus(Tower(Receiver)), First.Total);

    // Nothing changed and the pulse still runs: reused, and counted as reused.
    Cache.Total = Planted;
    const int64 Reused = Counter(11);
    const int64 RefilledBefore = Counter(12);
    Board.State.SimTime = 5.9;
    EXPECT_EQ(Context().GetAuraSources(Tower(Receiver)).Total, Planted);
    EXPECT_EQ(Counter(11), Reused + 1);
    EXPECT_EQ(Counter(12), RefilledBefore);

    // The pulse ended: filled again, valid until the surge ends.
    Board.State.SimTime = 6.0;
    // A list is used only while the time is before ValidUntil. At exactly 6.0 it is stale.
    const FBwAuraSourceList& AfterPulse = Context().GetAuraSources(Tower(Receiver));
    EXPECT_EQ(AfterPulse.ValidUntil, 8.0);
    // Without the pulse 0.4 beats 0.2 again, so the refill has to sort anew and not just change
    // the numbers.
    EXPECT_EQ(AfterPulse.Sources[0].TowerId, Strong);
    EXPECT_FLOAT_EQ(AfterPulse.Total, (0.4f + 0.2f * 0.5f) * 1.5f);

    // The surge ended: filled again, and nothing limits it by time any more.
    Cache.Total = Planted;
    Board.State.SimTime = 8.0;
    const FBwAuraSourceList& AfterSurge = Context().GetAuraSources(Tower(Receiver));
    EXPECT_EQ(AfterSurge.ValidUntil, std::numeric_limits<double>::max());
    EXPECT_FLOAT_EQ(AfterSurge.Total, 0.4f + 0.2f * 0.5f);

    // A new surge raises the tower version, as adding a tower does.
    Cache.Total = Planted;
    // The cached list has no time limit any more, so the clock can't make it stale. Starting a
    // surge without raising the version would leave the planted total in use.
    ++Board.State.TowerVersion;
    Board.State.SurgeUntil = 20.0;
    EXPECT_FLOAT_EQ(Context().GetAuraSources(Tower(Receiver)).Total, (0.4f + 0.2f * 0.5f) * 1.5f);
    Cache.Total = Planted;
    // No version is raised by hand here: AddTower does it, and the third source shows that the
    // list was filled again.
    Board.AddTower(BwMakeTestAuraSpec(0.1f, 1000.0f), {300, 0, 0});
    EXPECT_EQ(Context().GetAuraSources(Tower(Receiver)).Sources.size(), 3u);
}

// The results are positions in Towers, not tower ids. A null entry is skipped but keeps its place,
// so in the mixed case the tower with both traits is found at 4, and it appears in both lists.
TEST(BwTowerContextGivers, TheGiversAreTheAuraAndReachTowersInListOrder)
{
    enum class EKind
    {
        Empty,
        NoTraits,
        Plain,
        Aura,
        Reach,
        Both,
    };
    struct FCase
    {
        const char* Name;
        TArray<EKind> Kinds;
        TArray<int32> Aura;
        TArray<int32> Reach;
    };
    const FCase Cases[] = {
        {"no towers", {}, {}, {}},
        {"no givers", {EKind::Plain, EKind::NoTraits, EKind::Empty}, {}, {}},
        {"mixed", {EKind::Aura, EKind::Empty, EKind::Reach, EKind::Plain, EKind::Both}, {0, 4}, {2, 4}},
        {"after an empty entry", {EKind::Empty, EKind::Both, EKind::Aura}, {1, 2}, {1}},
    };
    for (const FCase& Case : Cases)
    {
        // Sized once before any address is taken. Growing the array later could move the records
        // and leave the context with dangling pointers.
        TArray<FBwSimTower> Records(Case.Kinds.size());
        FBwTowerContext Context;
        Context.BuiltAtVersion = 1;
        for (size_t Index = 0; Index < Case.Kinds.size(); ++Index)
        {
            FBwTowerSpec& Spec = Records[Index].Spec;
            switch (Case.Kinds[Index])
            {
            case EKind::Empty:
            case EKind::NoTraits:
                break;
            case EKind::Plain:
                Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
                break;
            case EKind::Aura:
                Spec = BwMakeTestAuraSpec(0.3f, 1000.0f);
                break;
            case EKind::Reach:
                Spec = BwMakeTestReachSpec(0.2f, 1000.0f);
                break;
            case EKind::Both:
                Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Reach, EBwTrait::Aura});
                break;
            }
            // An Empty case still has a record, but the context gets a null pointer in its place.
            // NoTraits passes a real record with nothing in it.
            Context.Towers.push_back(Case.Kinds[Index] == EKind::Empty ? nullptr : &Records[Index]);
        }
        EXPECT_EQ(Context.GetAuraGiverIndexes(), Case.Aura) << Case.Name;
        EXPECT_EQ(Context.GetReachGiverIndexes(), Case.Reach) << Case.Name;
    }
}

// The fills ask only the givers: a tower that starts or stops giving must be seen at once, through the version a
// change to its spec moves, and a list that grows at the same version is looked at again.
TEST_F(BwTowerContextTest, AFillSeesEveryChangeOfWhoGives)
{
    DropRules();
    const FBwTowerSpec Plain = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    const int32 Receiver = Board.AddTower(Plain, {0, 0, 0});
    const int32 Other = Board.AddTower(Plain, {100, 0, 0});
    // Both asks fill the receiver's caches with empty lists. These are what the update below has
    // to make stale.
    EXPECT_TRUE(Context().GetAuraSources(Tower(Receiver)).Sources.empty());
    EXPECT_TRUE(Context().GetAuraBonuses(Tower(Receiver)).Sources.empty());

    // Changes the neighbour and not the receiver, so the receiver's cache can learn of it only
    // through the state's version.
    ASSERT_TRUE(Board.State.UpdateTower(Other, BwMakeTestAuraSpec(0.3f, 1000.0f), 1, FBwTraining(), 0));
    const FBwAuraSourceList& Aura = Context().GetAuraSources(Tower(Receiver));
    ASSERT_EQ(Aura.Sources.size(), 1u);
    EXPECT_EQ(Aura.Sources[0].TowerId, Other);
    EXPECT_FLOAT_EQ(Aura.Total, 0.3f);
    // Aura and reach are kept apart: a tower that gives an aura is no source of reach, and the
    // change to a Reach tower swaps the two answers.
    EXPECT_TRUE(Context().GetAuraBonuses(Tower(Receiver)).Sources.empty());

    ASSERT_TRUE(Board.State.UpdateTower(Other, BwMakeTestReachSpec(0.2f, 1000.0f), 1, FBwTraining(), 0));
    EXPECT_TRUE(Context().GetAuraSources(Tower(Receiver)).Sources.empty());
    EXPECT_FLOAT_EQ(Context().GetAuraBonuses(Tower(Receiver)).Total, 0.2f);

    Board.State.RemoveTower(Other);
    EXPECT_TRUE(Context().GetAuraBonuses(Tower(Receiver)).Sources.empty());

    // A context kept by hand whose list grows without a new version.
    FBwSimTower Giver;
    // Different ids are needed, since a giver with the asker's own id would be taken for the asker
    // and left out.
    Giver.Id = 50;
    Giver.Spec = BwMakeTestAuraSpec(0.4f, 1000.0f);
    FBwSimTower Asker;
    Asker.Id = 51;
    Asker.Spec = Plain;
    FBwTowerContext ByHand;
    ByHand.BuiltAtVersion = 1;
    ByHand.Towers = {&Asker};
    // Makes the context look for givers in a list of one and find none. The tower pushed next is
    // found only if the grown list is noticed while the version stays 1.
    EXPECT_TRUE(ByHand.GetAuraGiverIndexes().empty());
    ByHand.Towers.push_back(&Giver);
    EXPECT_FLOAT_EQ(ByHand.GetAuraSources(Asker).Total, 0.4f);
}

TEST_F(BwTowerContextTest, TheContextRebuildsItsListOnlyWhenTheTowersOrRulesChange)
{
    const int32 First = Board.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0});
    // Kept as a reference on purpose: the state updates one context object in place, so later
    // stamps can be read through it.
    const FBwTowerContext& Built = Context();
    ASSERT_EQ(Built.Towers.size(), 1u);
    EXPECT_EQ(Built.Towers[0], &Tower(First));
    EXPECT_EQ(Built.BuiltAtVersion, Board.State.TowerVersion);

    // Time and surge are fresh on every call; the list is the same.
    Board.State.SimTime = 3.0;
    Board.State.SurgeUntil = 4.0;
    Board.State.SurgeMultiplier = 2.0f;
    // The same address shows that no second context was made, and the call is also what brings the
    // new stamps into Built.
    EXPECT_EQ(&Context(), &Built);
    EXPECT_EQ(Built.SimTime, 3.0);
    EXPECT_EQ(Built.SurgeUntil, 4.0);
    EXPECT_EQ(Built.SurgeMultiplier, 2.0f);

    Board.State.Rules = nullptr;
    EXPECT_EQ(Context().Rules, nullptr);
    Board.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0});
    // The list holds plain pointers to the state's records. Removing a tower must lead to a
    // rebuild, or the entry for the first tower would outlast its record.
    Board.State.RemoveTower(First);
    ASSERT_EQ(Context().Towers.size(), 1u);
    EXPECT_NE(Context().Towers[0], nullptr);
}

// The tower turns read the context through the inline look-up: it must rebuild a stale list as the state's own
// getter does, also when only the rules changed, and stamp the time and surge on every call.
TEST_F(BwTowerContextTest, TheInlineLookUpRebuildsAndStampsAsTheGetterDoes)
{
    using FGetter = const FBwTowerContext& (*)(const FBwSimState&);
    // Both ways of asking go through one function type, so the same checks run on each. The lambda
    // captures nothing and therefore converts to a plain function pointer.
    const struct
    {
        const char* Name;
        FGetter Get;
    } Getters[] = {
        {"GetTowerContext", [](const FBwSimState& State) -> const FBwTowerContext& { return State.GetTowerContext(); }},
        {"BwTowerContextOf", &BwTowerContextOf},
    };
    for (const auto& Getter : Getters)
    {
        SCOPED_TRACE(Getter.Name);
        // A board for each getter: on a shared one, a list rebuilt through the first would hide
        // that the second fails to rebuild it.
        FBwSimTestBoard Fresh;
        FBwSimState& State = Fresh.State;
        const int32 First = Fresh.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0});
        const FBwTowerContext& Built = Getter.Get(State);
        ASSERT_EQ(Built.Towers.size(), 1u);
        EXPECT_EQ(Built.Towers[0], State.FindTower(First));

        State.SimTime = 3.0;
        State.SurgeUntil = 4.0;
        State.SurgeMultiplier = 2.0f;
        // Must be called before the stamps are read, because Built changes only when the getter
        // runs.
        EXPECT_EQ(&Getter.Get(State), &Built);
        EXPECT_EQ(Built.SimTime, 3.0);
        EXPECT_EQ(Built.SurgeUntil, 4.0);
        EXPECT_EQ(Built.SurgeMultiplier, 2.0f);

        // The rules alone changed: the list is keyed to them too.
        State.Rules = nullptr;
        EXPECT_EQ(Getter.Get(State).Rules, nullptr);
        EXPECT_EQ(Getter.Get(State).BuiltAtVersion, State.TowerVersion);

        const int32 Second = Fresh.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {100, 0, 0});
        // The tower version has moved while the rules stay null, which tests the other half of the
        // key. The new tower comes after the first, in the order they were added.
        ASSERT_EQ(Getter.Get(State).Towers.size(), 2u);
        EXPECT_EQ(Getter.Get(State).Towers[1], State.FindTower(Second));
    }
}
