#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The walk on foot, which every walking enemy takes every step: inline here so that the enemy phase builds it into
// its loop instead of calling it. The rest of the walk (a body segment, a flight, a stun) stands in
// BwSimMovement.cpp behind WalkEnemyAlong.

namespace BwSimWalkingPrivate
{
// The slowest walk any slow leaves, a little above the speed factor's own floor (0.10000002).
inline constexpr float MinSpeedShare = 0.100000024f;
} // namespace BwSimWalkingPrivate

// The route an enemy walks this step and that route's length, as its walk found them (none outside a walk).
struct FBwWalkedRoute
{
    const IBwSimRoute* Route = nullptr;
    float Length = 0.0f;
};

// The sprint and the pack on top of the slowed speed, for the few enemies that sprint or walk in a pack. A pack
// measures its leader and the walker on their routes: one that is the walked route is measured by its known length.
float BwSprintAndPack(const FBwSimState& State, const FBwSimEnemy& Enemy, float Speed, float Stampede,
                      const FBwWalkedRoute& Walked);

// The walking speed before a sprint or a pack: the speed factor (1 less the strongest slow, chill or timed slow)
// with walking's floor, times the stats' speed and the stampede's.
[[gnu::always_inline]] inline float BwSlowedSpeed(const FBwSimEnemy& Enemy, const float Stampede)
{
    // Walking's floor makes the speed factor's own moot: Max(Max(F, a), b) is Max(F, b) for a <= b, a NaN F too.
    static_assert(BwMinSpeedFactor <= BwSimWalkingPrivate::MinSpeedShare);
    return FMath::Max(Enemy.GetUnflooredSpeedFactor(), BwSimWalkingPrivate::MinSpeedShare) * Enemy.Stats.Speed *
           Stampede;
}

// BwSlowedSpeed of an enemy whose status flags stand as the status step leaves them, as the plain walk's do: a chill
// or a timed slow on it is flagged, so without either flag the speed factor is that of its slow alone (the same
// sums as GetUnflooredSpeedFactor's with no chill and no timed slow), and the two are not asked one by one.
[[gnu::always_inline]] inline float BwFlaggedSlowedSpeed(const FBwSimEnemy& Enemy, const float Stampede)
{
    if ((Enemy.StatusFlags & (BwStatusBit::Chill | BwStatusBit::TimedSlow)) != 0) [[unlikely]]
    {
        return BwSlowedSpeed(Enemy, Stampede);
    }
    // An empty fence on the 1: the compiler would branch on the slow to fold an unslowed walker's sums, a branch that
    // misses where slowed and unslowed walkers stand mixed, where the pick is one instruction.
    float Unslowed = 1.0f;
#if defined(__SSE2__)
    __asm__("" : "+x"(Unslowed));
#endif
    const float Slowest = Enemy.SlowMultiplier < Unslowed ? Enemy.SlowMultiplier : Unslowed;
    const float Factor = 1.0f - (1.0f - Slowest);
    return FMath::Max(Factor, BwSimWalkingPrivate::MinSpeedShare) * Enemy.Stats.Speed * Stampede;
}

// GetWalkingSpeed, built into the walk, which passes the route it walks.
[[gnu::always_inline]] inline float BwWalkingSpeed(const FBwSimState& State, const FBwSimEnemy& Enemy,
                                                   const FBwWalkedRoute& Walked = {})
{
    const float Stampede = 1.0f + State.StampedeBonus;
    const float Speed = BwSlowedSpeed(Enemy, Stampede);
    // The sprint's own first test, and the pack's: neither reads the stats.
    if (Enemy.HasTrait(BwEnemyTrait::Sprints) || Enemy.bInPack)
    {
        return BwSprintAndPack(State, Enemy, Speed, Stampede, Walked);
    }
    return Speed;
}

#if defined(__SSE2__)
namespace BwSimWalkingPrivate
{
// The cell test's two pairs, which its sums read where they stand. The compiler built each pair afresh from one
// number for every walker (the route call before the test leaves no register standing), two instructions where a
// read inside the sum is none; each file keeps its own, read beside its code rather than through the library's table.
// The noughts are the plain walk's offset, read so too.
static constexpr __m128d CellSizes = {BwEnemyGridCellSize, BwEnemyGridCellSize};
static constexpr __m128d CellBands = {BwEnemyGridCellSize - 1.0, BwEnemyGridCellSize - 1.0};
static constexpr __m128d Noughts = {0.0, 0.0};
} // namespace BwSimWalkingPrivate

// The place's x and y together (x low), read one field at a time: a route writes them so, and a read spanning two
// writes waits for both to leave the store buffer, where a read of one write's own field is answered from it at once.
[[gnu::always_inline]] inline __m128d BwReadXYFieldByField(const FVector& Location)
{
    static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    __m128d Placed = _mm_load_sd(&Location.X);
    // An empty fence: the compiler would merge the two reads into the one read this avoids.
    __asm__("" : "+x"(Placed));
    return _mm_loadh_pd(Placed, &Location.Y);
}

// Location += Offset, on the place's x and y as BwReadXYFieldByField read them; returns the x and y it wrote.
[[gnu::always_inline]] inline __m128d BwAddOffsetToRead(FVector& Location, const __m128d PlacedXY,
                                                        const FVector& Offset)
{
    const __m128d SumXY = _mm_add_pd(PlacedXY, _mm_loadu_pd(&Offset.X));
    _mm_storeu_pd(&Location.X, SumXY);
    Location.Z += Offset.Z;
    return SumXY;
}

// BwAddOffsetToRead of no offset, for the plain walk, the sum and its store written out: the compiler built the
// noughts afresh for every walker, and kept a copy of the sum stored for the refile's reads of the place.
[[gnu::always_inline]] inline __m128d BwAddNoughtToRead(FVector& Location, __m128d PlacedXY)
{
    using namespace BwSimWalkingPrivate;
    __asm__("addpd %1, %0" : "+x"(PlacedXY) : "m"(Noughts));
    __asm__("movupd %1, %0" : "=m"(*reinterpret_cast<__m128d_u*>(&Location.X)) : "x"(PlacedXY));
    Location.Z += 0.0;
    return PlacedXY;
}

// BwIsSurelyInGridCellXY of a place that nought has been added to. Such a sum is never a minus nought, nor then is
// its difference from the cell's start, so the sign bits do the band's two tests: the difference's clear where it is
// not short of the start, that less 499 set where it is short of the end, as a difference of two unequal numbers has
// its sign however it rounds (a NaN's two bits are one and the same, and fail). The key of no cell is asked as any
// cell's: a place surely in its band has that key for its own, which the refiling would leave as it is.
[[gnu::always_inline]] inline bool BwIsSurelyInGridCellOfSum(const __m128d SumXY, const int64& CellKey)
{
    using namespace BwSimWalkingPrivate;
    // The key read where it is used: the compiler read it into a general register, for the refile's own test of
    // it, and moved it across.
    __m128i Key;
    __asm__("movq %1, %0" : "=x"(Key) : "m"(CellKey));
    const __m128i Cells = _mm_shuffle_epi32(Key, _MM_SHUFFLE(3, 2, 0, 1));
    // The product and the difference written out, as the compiler would otherwise build the pairs again.
    __m128d Starts = _mm_cvtepi32_pd(Cells);
    __asm__("mulpd %1, %0" : "+x"(Starts) : "m"(CellSizes));
    const __m128d Into = _mm_sub_pd(SumXY, Starts);
    __m128d ShortOfEnd = Into;
    __asm__("subpd %1, %0" : "+x"(ShortOfEnd) : "m"(CellBands));
    const __m128d InBand = _mm_andnot_pd(Into, ShortOfEnd);
    return _mm_movemask_pd(InBand) == 3;
}
#endif

// Location += Offset, reading the place as a route wrote it (BwReadXYFieldByField).
[[gnu::always_inline]] inline void BwAddOffsetFieldByField(FVector& Location, const FVector& Offset)
{
#if defined(__SSE2__)
    BwAddOffsetToRead(Location, BwReadXYFieldByField(Location), Offset);
#else
    Location += Offset;
#endif
}

// The enemy's place and facing on the route at its distance, the offset added.
[[gnu::always_inline]] inline void BwSetPlaceOnRoute(FBwSimEnemy& Enemy, const IBwSimRoute& Route,
                                                     const FVector& Offset)
{
    Route.GetPlaceAtDistanceFrom(Enemy.RouteCursor, Enemy.Distance, Enemy.Location, Enemy.Facing);
    BwAddOffsetFieldByField(Enemy.Location, Offset);
}

// FBwSimState::PlaceEnemyOnRoute, built into the walk, its caller every step.
[[gnu::always_inline]] inline void BwPlaceOnRoute(FBwSimState& State, FBwSimEnemy& Enemy,
                                                  const IBwSimRoute* const Route, const FVector& Offset)
{
    if (Route)
    {
        BwSetPlaceOnRoute(Enemy, *Route, Offset);
    }
    State.UpdateEnemyCell(Enemy);
}

// Enemy.Speed = Speed, a store of its own. An empty fence: the compiler would join it to the distance's store beside
// it, which costs a shuffle of the two into one register where two stores are two instructions.
[[gnu::always_inline]] inline void BwSetSpeed(FBwSimEnemy& Enemy, const float Speed)
{
    Enemy.Speed = Speed;
    __asm__("" : "+m"(Enemy.Speed));
}

// The enemy's distance on at its speed over the step; false once it is through at the end of the route.
[[gnu::always_inline]] inline bool BwStepAlong(FBwSimState& State, FBwSimEnemy& Enemy, const float RouteLength,
                                               const float Walked)
{
    Enemy.Distance += Walked;
    if (Enemy.Distance >= RouteLength)
    {
        GetEnemyThrough(State, Enemy);
        return false;
    }
    return true;
}

// Every enemy's kept speed forgotten, and the speeds kept from here on kept at Stampede.
void BwForgetKeptSpeeds(FBwSimState& State, float Stampede);

// The walk of an enemy on its feet (not a body segment, not in flight, not stunned) along the route and its
// length: its speed, its distance, through at the end, its bleed, a break-through on open ground, its place.
[[gnu::always_inline]] inline void BwWalkOnFoot(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route,
                                                const float RouteLength, const float StepSeconds)
{
    // Only a bleeding enemy takes a bleed's strike, and what a strike sets off may send it elsewhere: then its
    // route is looked up again before it is placed.
    const bool bMayBleed = !(Enemy.BleedPerMetre <= 0.0f);
    const float Speed = BwWalkingSpeed(State, Enemy, FBwWalkedRoute{&Route, RouteLength});
    const float Walked = Speed * StepSeconds;
    BwSetSpeed(Enemy, Speed);
    // A chilled walk's speed is not the one kept with the plain walk's answer.
    if ((Enemy.StatusFlags & (BwStatusBit::Chill | BwStatusBit::TimedSlow)) != 0) [[unlikely]]
    {
        Enemy.ForgetWalksPlainly();
    }
    if (!BwStepAlong(State, Enemy, RouteLength, Walked))
    {
        return;
    }
    // It came here alive, and only a bleed's strike can have changed that since.
    if (bMayBleed)
    {
        BleedOnWalk(State, Enemy, Walked);
        if (!Enemy.IsAlive())
        {
            return;
        }
    }
    // Only on open ground does an enemy on its own route meet blockers: elsewhere the call is skipped.
    if (State.GroundGrid && Enemy.Route && CheckBreakThrough(State, Enemy))
    {
        return;
    }
    BwPlaceOnRoute(State, Enemy, bMayBleed ? State.GetEnemyRoute(Enemy) : &Route, FVector::ZeroVector);
    // Most enemies have no body segments: the call is skipped, not only its loop.
    if (!Enemy.SegmentIds.empty())
    {
        PlaceSegments(State, Enemy);
    }
}

// Whether the enemy is in flight or stunned now. The two ends lie side by side and are asked in one compare, as
// every walker asks.
[[gnu::always_inline]] inline bool BwIsFlyingOrStunned(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
#if defined(__SSE2__)
    static_assert(offsetof(FBwSimEnemy, StunEndTime) == offsetof(FBwSimEnemy, FlightEndTime) + sizeof(double));
    const __m128d Ends = _mm_loadu_pd(&Enemy.FlightEndTime);
    return _mm_movemask_pd(_mm_cmplt_pd(_mm_set1_pd(State.SimTime), Ends)) != 0;
#else
    return (State.SimTime < Enemy.FlightEndTime) | (State.SimTime < Enemy.StunEndTime);
#endif
}

// Whether the enemy sets its own pace: it sprints or walks in a pack, the walk on foot's rare parts that change
// only its speed.
[[gnu::always_inline]] inline bool BwSetsOwnPace(const FBwSimEnemy& Enemy)
{
    return Enemy.HasTrait(BwEnemyTrait::Sprints) | Enemy.bInPack;
}

// Whether the enemy itself takes one of the walk on foot's rare parts but its pace: a body segment or one with
// any, in flight, stunned or bleeding. Without a branch, for a caller that joins its own tests to it.
[[gnu::always_inline]] inline bool BwWalksRarelyButForPace(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    // One test of them all, not a branch each: the fields lie in the lines every step reads.
    const bool bHasSegments = !Enemy.SegmentIds.empty();
    return (Enemy.HeadId != 0) | BwIsFlyingOrStunned(State, Enemy) | !(Enemy.BleedPerMetre <= 0.0f) | bHasSegments;
}

// Whether the enemy itself takes one of the walk on foot's rare parts: a body segment or one with any, in flight,
// stunned, bleeding, sprinting or in a pack. Without a branch, for a caller that joins its own tests to it.
[[gnu::always_inline]] inline bool BwWalksRarelyOfItself(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    const bool bRarely = BwWalksRarelyButForPace(State, Enemy);
    const bool bOwnPace = BwSetsOwnPace(Enemy);
    return bRarely | bOwnPace;
}

// Whether the enemy's walk takes one of the walk on foot's rare parts: its own, or a board with open ground.
[[gnu::always_inline]] inline bool BwWalksRarely(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    const bool bOfItself = BwWalksRarelyOfItself(State, Enemy);
    return bOfItself | (State.GroundGrid != nullptr);
}

// Whether the enemy's walk is the walk on foot without its rare parts. Most enemies of a board, every step: their
// walk is BwWalkPlainly's.
[[gnu::always_inline]] inline bool BwWalksPlainly(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    return !BwWalksRarely(State, Enemy);
}

// The plain walk's speed, BwFlaggedSlowedSpeed: the one kept with the walk's answer when the walk found that
// standing (bSpeedKept) and no chill or timed slow is flagged, else worked out and written. A chilled walk forgets
// the answer, as its speed is not the one kept. Stampede is the state's KeptSpeedStampede, as the enemy phase
// leaves it.
[[gnu::always_inline]] inline float BwKeptPlainSpeed(FBwSimEnemy& Enemy, const float Stampede, const bool bSpeedKept)
{
    // Between a slow's start and its end the speed stands still for many steps: most walkers read it.
    const bool bFlagged = (Enemy.StatusFlags & (BwStatusBit::Chill | BwStatusBit::TimedSlow)) != 0;
    if (bSpeedKept && !bFlagged) [[likely]]
    {
        return Enemy.Speed;
    }
    const float Speed = BwFlaggedSlowedSpeed(Enemy, Stampede);
    BwSetSpeed(Enemy, Speed);
    if (bFlagged) [[unlikely]]
    {
        Enemy.ForgetWalksPlainly();
    }
    return Speed;
}

// The id of the first enemy whose kept speed (see FBwSimEnemy::PlainWalk) is not, bit for bit, the one
// its plain walk would work out afresh, or 0: a writer of what the speed reads that did not say so.
int32 BwFirstStaleKeptSpeed(const FBwSimState& State);

// The forgetting of every kept speed where the stampede's factor is not the one they stand at: the enemy phase's,
// before its walk.
[[gnu::always_inline]] inline void BwKeepSpeedsAtStampede(FBwSimState& State, const float Stampede)
{
    if (std::bit_cast<uint32>(Stampede) != std::bit_cast<uint32>(State.KeptSpeedStampede)) [[unlikely]]
    {
        BwForgetKeptSpeeds(State, Stampede);
    }
}

// The plain walk's speed worked out on a board that lets enemies walk plainly, for an enemy that walks plainly but
// for its pace (a sprint or a pack) too: the slowed speed with the sprint and the pack on top, as BwWalkingSpeed
// works it out, written, and the walk's answer set to whether that speed now stands: it does without a chill or a
// timed slow flagged or a pace of its own. Stampede is the state's KeptSpeedStampede, as the enemy phase leaves it,
// and Walked the route it walks, the one GetEnemyRoute gives it (such a board has no open ground, the only thing that
// re-routes a walker). Not built into the walk, as few walkers need it: its room in the walk's loop cost every plain
// walker instructions.
float BwWorkOutPlainSpeed(const FBwSimState& State, FBwSimEnemy& Enemy, const FBwWalkedRoute& Walked, float Stampede);

// Whether the walk's answer stands at KeptSpeed and no chill or timed slow is flagged, so that the plain walk reads
// the speed kept. The status flags and the answer lie in one 4-byte word, read and asked at once.
[[gnu::always_inline]] inline bool BwReadsKeptSpeed(const FBwSimEnemy& Enemy)
{
    static_assert(offsetof(FBwSimEnemy, PlainWalk) == offsetof(FBwSimEnemy, StatusFlags) + 3);
    static_assert(std::endian::native == std::endian::little && sizeof(Enemy.StatusFlags) == 2);
    uint32 Word = 0;
    std::memcpy(&Word, &Enemy.StatusFlags, sizeof(Word));
    constexpr uint32 AnswerShift = 24;
    constexpr uint32 Asked = (0xFFu << AnswerShift) | BwStatusBit::Chill | BwStatusBit::TimedSlow;
    return (Word & Asked) == (static_cast<uint32>(EBwPlainWalk::KeptSpeed) << AnswerShift);
}

// BwWalkPlainly's walk at the speed its caller found.
[[gnu::always_inline]] inline void BwWalkPlainlyAt(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route,
                                                   const float RouteLength, const float StepSeconds, const float Speed)
{
    const float Walked = Speed * StepSeconds;
    if (!BwStepAlong(State, Enemy, RouteLength, Walked))
    {
        return;
    }
    // BwPlaceOnRoute with no offset. Nothing since its turn found it in play takes a plain walker out of it, so its
    // cell is updated without asking.
#if defined(__SSE2__)
    Route.GetPlaceAtDistanceFrom(Enemy.RouteCursor, Enemy.Distance, Enemy.Location, Enemy.Facing);
    const __m128d Placed = BwReadXYFieldByField(Enemy.Location);
    // The cell is asked of the place as written, the sum with nought, in the few instructions such a sum allows.
    // Off the cell, or filed in none, UpdateLivingEnemyCell refiles the enemy.
    const __m128d Written = BwAddNoughtToRead(Enemy.Location, Placed);
    if (!BwIsSurelyInGridCellOfSum(Written, Enemy.GridCell))
    {
        State.UpdateLivingEnemyCell(Enemy);
    }
#else
    BwSetPlaceOnRoute(Enemy, Route, FVector::ZeroVector);
    State.UpdateLivingEnemyCell(Enemy);
#endif
}

// BwWalkOnFoot of an enemy in play that BwWalksPlainly, with the stampede's factor (1 + StampedeBonus) its caller
// read once for all its walkers and kept the speeds at (BwKeepSpeedsAtStampede): the same steps, with the parts it
// has none of left out. bSpeedKept: its walk found its answer standing, not asked again, so its speed stands too.
[[gnu::always_inline]] inline void BwWalkPlainly(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route,
                                                 const float RouteLength, const float StepSeconds, const float Stampede,
                                                 const bool bSpeedKept = false)
{
    BwWalkPlainlyAt(State, Enemy, Route, RouteLength, StepSeconds, BwKeptPlainSpeed(Enemy, Stampede, bSpeedKept));
}

// WalkEnemyAlong, with the walk on foot built in: the enemy phase's walk.
[[gnu::always_inline]] inline void BwWalkEnemyAlong(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route,
                                                    const float RouteLength, const float StepSeconds)
{
    if (BwWalksPlainly(State, Enemy))
    {
        const float Stampede = 1.0f + State.StampedeBonus;
        BwKeepSpeedsAtStampede(State, Stampede);
        BwWalkPlainly(State, Enemy, Route, RouteLength, StepSeconds, Stampede);
        return;
    }
    if (Enemy.HeadId != 0 || State.SimTime < Enemy.FlightEndTime || State.SimTime < Enemy.StunEndTime)
    {
        WalkEnemyAlong(State, Enemy, Route, RouteLength, StepSeconds);
        return;
    }
    BwWalkOnFoot(State, Enemy, Route, RouteLength, StepSeconds);
}
