/*
 * Holds an enemy record to three things: the trait bits and radius derived from its stats, the
 * speed factor worked out from its slows, and the byte layout that keeps often-read fields
 * together. The trait and speed tests are tables of cases, each run on freshly made stats or a
 * fresh record. The layout tests run no simulation code: they compare member offsets and sizes, so
 * adding, resizing or reordering members of the record or its stats can fail them with behaviour
 * unchanged.
 */
#include "Sim/State/BwSimEnemy.h"

#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>

namespace BwSimEnemyTestPrivate
{
// One row of the trait table. Make edits the plain test stats in place, and its lambdas capture
// nothing, which is what lets them convert to a bare function pointer.
struct FTraitCase
{
    const char* Name;
    void (*Make)(FBwEnemyStats& Stats);
    // The whole mask, not just the bit of interest, so a stray extra trait fails the row too.
    uint8 Expected;
};
} // namespace BwSimEnemyTestPrivate

// Follows the mask along each way a record gets it: worked out from stats, set by the constructor,
// carried by a copy, and found on an enemy spawned on a board.
TEST(BwSimEnemy, TraitsAreWhatTheStatsItWasMadeWithLetItDo)
{
    using namespace BwSimEnemyTestPrivate;
    namespace Trait = BwEnemyTrait;
    const FTraitCase Cases[] = {
        {"plain", [](FBwEnemyStats&) {}, 0},
        // Whether it has something to call in is asked at each summon: the kind may be gone by then.
        {"summons", [](FBwEnemyStats& Stats) { Stats.SummonEvery = 8.0f; }, Trait::Summons},
        {"summons never", [](FBwEnemyStats& Stats) { Stats.SummonEvery = -1.0f; }, 0},
        {"swallows", [](FBwEnemyStats& Stats) { Stats.Swallow.bSwallows = true; }, Trait::Abilities},
        {"guards", [](FBwEnemyStats& Stats) { Stats.Guard.bGuards = true; }, Trait::Abilities},
        {"throws", [](FBwEnemyStats& Stats) { Stats.Throw.bThrows = true; }, Trait::Abilities},
        {"cures", [](FBwEnemyStats& Stats) { Stats.Cure.bCures = true; }, Trait::Abilities},
        {"sprints", [](FBwEnemyStats& Stats) { Stats.SprintEvery = 3.0f; }, Trait::Sprints},
        {"regenerates", [](FBwEnemyStats& Stats) { Stats.RegenPerSecond = 0.01f; }, Trait::Regenerates},
        {"shielded", [](FBwEnemyStats& Stats) { Stats.ShieldMax = 40.0f; }, Trait::Shielded},
        {"guarded by progress", [](FBwEnemyStats& Stats) { Stats.Guard.FullDamageAtProgress = 0.5f; },
         Trait::ProgressGuard},
        {"all at once",
         [](FBwEnemyStats& Stats)
         {
             // Seven settings give six bits, because curing and throwing share the Abilities bit.
             Stats.SummonEvery = 5.0f;
             Stats.Cure.bCures = true;
             Stats.Throw.bThrows = true;
             Stats.SprintEvery = 3.0f;
             Stats.RegenPerSecond = 0.02f;
             Stats.ShieldMax = 1.0f;
             Stats.Guard.FullDamageAtProgress = 1.0f;
         },
         Trait::Summons | Trait::Abilities | Trait::Sprints | Trait::Regenerates | Trait::Shielded |
             Trait::ProgressGuard},
        // Numbers the step's own tests (greater than 0) refuse give no trait.
        {"not a number",
         [](FBwEnemyStats& Stats)
         {
             // Every ordered comparison with a NaN is false, so a test written as "greater than 0"
             // refuses it, while one written as "not at most 0" would let it through and set the
             // bit.
             const float Nothing = std::nanf("");
             Stats.SummonEvery = Nothing;
             Stats.SprintEvery = Nothing;
             Stats.RegenPerSecond = Nothing;
             Stats.ShieldMax = Nothing;
             Stats.Guard.FullDamageAtProgress = Nothing;
         },
         0},
        {"the abilities' numbers alone",
         [](FBwEnemyStats& Stats)
         {
             // These tune an ability, sprint, shield or guard without switching it on: the flags
             // and the main numbers, such as SprintEvery and ShieldMax, stay as the plain stats
             // have them, so the mask stays 0.
             Stats.Swallow.Radius = 900.0f;
             Stats.Throw.Cooldown = 0.0f;
             Stats.SprintSeconds = 2.0f;
             Stats.SprintSpeedMultiplier = 3.0f;
             Stats.ShieldRefillSeconds = 1.0f;
             Stats.Guard.DamageTakenAtStart = 0.5f;
         },
         0},
    };
    for (const FTraitCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Made anew for each row, so one row's edits can't leak into the next. The "plain" row
        // shows that these stats start with no trait.
        FBwEnemyStats Stats = BwMakeTestEnemyStats();
        Case.Make(Stats);
        EXPECT_EQ(BwEnemyTraitsOf(Stats), Case.Expected);
        const FBwSimEnemy Record(Stats);
        EXPECT_EQ(Record.Traits, Case.Expected);
        // A copy has to bring the stored mask along, or the copied enemy would lose its traits.
        const FBwSimEnemy Copy = Record;
        EXPECT_EQ(Copy.Traits, Case.Expected);

        FBwSimTestBoard Board;
        const FBwSimEnemy& Spawned = Board.GetEnemy(Board.SpawnEnemy(Stats, 100.0f));
        EXPECT_EQ(Spawned.Traits, Case.Expected);
        // Asks for the bits one at a time, so HasTrait must answer yes for those in the mask and
        // no for the others, even when several are set together.
        for (const uint8 Bit : {Trait::Summons, Trait::Abilities, Trait::Sprints, Trait::Regenerates, Trait::Shielded,
                                Trait::ProgressGuard})
        {
            EXPECT_EQ(Spawned.HasTrait(Bit), (Case.Expected & Bit) != 0) << "bit " << static_cast<int>(Bit);
        }
    }
    // A record made without stats must start with no bits set, not with leftover memory.
    EXPECT_EQ(FBwSimEnemy().Traits, 0);
}

// The radius is stored in the record, so this checks it against the size it came from, both on a
// new record and on a copy. Exact equality holds because both sides do the same float
// multiplication. Size 0 gives radius 0.
TEST(BwSimEnemy, ItsRadiusIsItsSizeTimesTheRadiusPerSize)
{
    for (const float Size : {1.0f, 0.3f, 1.7f, 2.5f, 0.0f})
    {
        const FBwSimEnemy Record(BwMakeTestEnemyStats(100.0f, 300.0f, Size));
        EXPECT_EQ(Record.GetRadius(), Record.Stats.Size * BwEnemyRadiusPerSize) << Size;
        EXPECT_EQ(FBwSimEnemy(Record).GetRadius(), Size * BwEnemyRadiusPerSize) << Size;
    }
}

// The speed factor to the bit, worked by hand, in the cases a faster form of it (one without branches, say) could
// get wrong: a chill's multiplier left without a chill, slows below, at and above 1, a tenth (whose 1 - (1 - m)
// rounds twice), a NaN and a negative zero, and a slow beside a chill or a timed slow. GetSpeedFactor floors it.
// An unslowed record's SlowMultiplier is 1, as every writer leaves it (BwSimSlowMultiplier's test).
TEST(BwSimEnemy, TheSpeedFactorIsOneLessTheStrongestSlowToTheBit)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    // The rows follow 1 - (1 - m). For a tenth, 1 - 0.1 rounds to 0.899999976, and taking that
    // from 1 leaves 0.100000024 rather than 0.1. Negative zero comes out as positive zero the same
    // way. A NaN slow counts as no slow and gives 1, but a NaN chill passes through unfloored and
    // is caught only by the floor.
    const struct
    {
        const char* Name;
        bool bSlowed;
        float SlowMultiplier;
        bool bChilled;
        float ChillMultiplier;
        // Below 0 for none.
        float TimedSlow;
        float Unfloored;
        float Floored;
    } Cases[] = {
        {"nothing", false, 1.0f, false, 1.0f, -1.0f, 1.0f, 1.0f},
        {"a chill's multiplier left without a chill", false, 1.0f, false, 0.25f, -1.0f, 1.0f, 1.0f},
        {"a slow beside a chill's multiplier left without one", true, 0.5f, false, 0.25f, -1.0f, 0.5f, 0.5f},
        {"half", true, 0.5f, false, 1.0f, -1.0f, 0.5f, 0.5f},
        {"a tenth, rounded twice", true, 0.1f, false, 1.0f, -1.0f, 0.100000024f, 0.100000024f},
        {"none taken", true, 1.0f, false, 1.0f, -1.0f, 1.0f, 1.0f},
        {"above 1", true, 1.5f, false, 1.0f, -1.0f, 1.0f, 1.0f},
        {"NaN", true, NaN, false, 1.0f, -1.0f, 1.0f, 1.0f},
        {"negative zero", true, -0.0f, false, 1.0f, -1.0f, 0.0f, BwMinSpeedFactor},
        {"slowed and chilled harder", true, 0.5f, true, 0.25f, -1.0f, 0.25f, 0.25f},
        {"chilled only", false, 1.0f, true, 0.75f, -1.0f, 0.75f, 0.75f},
        {"chilled with a NaN", false, 1.0f, true, NaN, -1.0f, NaN, BwMinSpeedFactor},
        {"slowed and a harder timed slow", true, 0.5f, false, 1.0f, 0.75f, 0.25f, 0.25f},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimEnemy Record(BwMakeTestEnemyStats(100.0f, 300.0f, 1.0f));
        Record.bSlowed = Case.bSlowed;
        Record.SlowMultiplier = Case.SlowMultiplier;
        Record.bChilled = Case.bChilled;
        Record.ChillMultiplier = Case.ChillMultiplier;
        // A timed slow is the share of speed taken away, not the multiplier left: 0.75 leaves
        // 0.25, which beats the 0.5 of the slow beside it. The strongest one counts; they don't
        // multiply to 0.125.
        if (Case.TimedSlow >= 0.0f)
        {
            Record.TimedSlows.push_back(FBwTimedSlow{Case.TimedSlow, 10.0});
        }
        const float Unfloored = Record.GetUnflooredSpeedFactor();
        // Compared as bits because float equality would call 0.0 and -0.0 the same and would fail
        // a NaN against itself. The NaN row therefore needs the very same NaN pattern to come
        // back.
        EXPECT_EQ(std::bit_cast<uint32>(Unfloored), std::bit_cast<uint32>(Case.Unfloored)) << Unfloored;
        const float Floored = Record.GetSpeedFactor();
        EXPECT_EQ(std::bit_cast<uint32>(Floored), std::bit_cast<uint32>(Case.Floored)) << Floored;
    }
}

// The record's layout is part of the step's speed: a plain enemy's step and the range queries read these, and
// they must stay within the record's first four 64-byte lines.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
TEST(BwSimEnemy, WhatEveryStepReadsLiesInTheRecordsFirstFourCacheLines)
{
    constexpr size_t HotBytes = 256;
    const struct
    {
        const char* Name;
        // Offset just past the field's last byte, so a field ending exactly at byte 256 still
        // fits. Checking the end also catches a field that starts within the limit and runs over
        // it.
        size_t End;
    } Fields[] = {
#define BW_RECORD_FIELD(Field) {#Field, offsetof(FBwSimEnemy, Field) + sizeof(FBwSimEnemy::Field)}
        BW_RECORD_FIELD(Id),
        BW_RECORD_FIELD(Radius),
        BW_RECORD_FIELD(Lane),
        BW_RECORD_FIELD(GridCell),
        BW_RECORD_FIELD(Definition),
        BW_RECORD_FIELD(Health),
        BW_RECORD_FIELD(Distance),
        BW_RECORD_FIELD(Speed),
        BW_RECORD_FIELD(HeadId),
        BW_RECORD_FIELD(Location),
        BW_RECORD_FIELD(Facing),
        BW_RECORD_FIELD(Route),
        BW_RECORD_FIELD(StatusFlags),
        BW_RECORD_FIELD(bDead),
        BW_RECORD_FIELD(bHeld),
        BW_RECORD_FIELD(bSlowed),
        BW_RECORD_FIELD(bChilled),
        BW_RECORD_FIELD(bInPack),
        BW_RECORD_FIELD(PlainWalk),
        BW_RECORD_FIELD(SlowMultiplier),
        BW_RECORD_FIELD(SlowEndTime),
        BW_RECORD_FIELD(BleedPerMetre),
        BW_RECORD_FIELD(SwallowedId),
        BW_RECORD_FIELD(FlightEndTime),
        BW_RECORD_FIELD(StunEndTime),
        BW_RECORD_FIELD(ConfettiEndTime),
        BW_RECORD_FIELD(TimedSlows),
        BW_RECORD_FIELD(SegmentIds),
        BW_RECORD_FIELD(Traits),
        BW_RECORD_FIELD(RouteCursor),
        BW_RECORD_FIELD(ChillMultiplier),
        BW_RECORD_FIELD(Burn),
#undef BW_RECORD_FIELD
#define BW_STATS_FIELD(Field)                                                                                          \
    {"Stats." #Field, offsetof(FBwSimEnemy, Stats) + offsetof(FBwEnemyStats, Field) + sizeof(FBwEnemyStats::Field)}
        BW_STATS_FIELD(MaxHealth),
        BW_STATS_FIELD(Speed),
#undef BW_STATS_FIELD
    };
    for (const auto& Field : Fields)
    {
        EXPECT_LE(Field.End, HotBytes) << Field.Name;
    }
}

// What a damage call and a slowing hit read past the walk's lines lies in three: the stats' armour and resistances
// to slows, then their resists and shield with the call's own fields; the poison's tick and the chill's end, which
// a poisoned or chilled enemy's step reads, in the line after those.
TEST(BwSimEnemy, WhatADamageCallAndTheTicksReadLieInTheLinesAfterTheWalks)
{
    constexpr size_t Line = 64;
    constexpr size_t HotLines = 4;
    // Keeps start and size apart, since this test needs both the first and the last line a field
    // touches. A line here is a 64-byte slice counted from the record's start.
    struct FField
    {
        const char* Name;
        size_t Start;
        size_t Size;
    };
    // The macro takes a path such as Stats.Armor, so nested stats are measured from the start of
    // the whole record. declval only names a record for sizeof; none is made.
    const FField Damage[] = {
#define BW_RECORD_FIELD(Path) {#Path, offsetof(FBwSimEnemy, Path), sizeof(std::declval<const FBwSimEnemy&>().Path)}
        BW_RECORD_FIELD(Stats.Armor),
        BW_RECORD_FIELD(Stats.MinDamageFraction),
        BW_RECORD_FIELD(Stats.SlowResistance),
        BW_RECORD_FIELD(Stats.FreezeResistance),
        BW_RECORD_FIELD(Stats.Resists),
        BW_RECORD_FIELD(Stats.ResistAmount),
        BW_RECORD_FIELD(Stats.ShieldMax),
        BW_RECORD_FIELD(Shield),
        BW_RECORD_FIELD(TowerSunder),
        BW_RECORD_FIELD(MarkEndTime),
        BW_RECORD_FIELD(RendEndTime),
        BW_RECORD_FIELD(MarkBonus),
        BW_RECORD_FIELD(RendBonus),
        BW_RECORD_FIELD(LostSegmentArmor),
        BW_RECORD_FIELD(GuardianId),
    };
    const FField Ticks[] = {
        BW_RECORD_FIELD(Poison),
        BW_RECORD_FIELD(NextContagionTime),
        BW_RECORD_FIELD(ChillEndTime),
#undef BW_RECORD_FIELD
    };
    // One flag per line, enough for the first 2048 bytes of the record. The loop below indexes it
    // unchecked, so it must grow if a damage field ever lies beyond that.
    bool bLines[32] = {};
    size_t LastDamageLine = 0;
    for (const FField& Field : Damage)
    {
        for (size_t At = Field.Start / Line; At <= (Field.Start + Field.Size - 1) / Line; ++At)
        {
            bLines[At] = true;
            LastDamageLine = std::max(LastDamageLine, At);
        }
    }
    size_t Beyond = 0;
    // Starts after the walk's lines, as a damage field lying in one of those costs no further
    // line.
    for (size_t At = HotLines; At < std::size(bLines); ++At)
    {
        Beyond += bLines[At] ? 1 : 0;
    }
    EXPECT_LE(Beyond, 3u);
    for (const FField& Field : Ticks)
    {
        // First and last byte must both fall in the line right after the last damage line, so a
        // field straddling two lines fails. With the last damage line at 6, the ticks' fields must
        // lie within bytes 448 to 511.
        EXPECT_EQ(Field.Start / Line, LastDamageLine + 1) << Field.Name;
        EXPECT_EQ((Field.Start + Field.Size - 1) / Line, LastDamageLine + 1) << Field.Name;
    }
}
#pragma GCC diagnostic pop
