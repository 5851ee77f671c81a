#include "Sim/State/BwSimTower.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>

namespace BwSimTowerTestPrivate
{
FBwSimTower At(const double X, const double Y)
{
    FBwSimTower Tower;
    Tower.Location = FVector(X, Y, 0.0);
    return Tower;
}
} // namespace BwSimTowerTestPrivate

TEST(BwCompareTowersByLocation, ByYThenXAndAMissingTowerStandsAtTheOrigin)
{
    using BwSimTowerTestPrivate::At;
    const FBwSimTower South = At(900.0, -50.0);
    const FBwSimTower West = At(-10.0, 20.0);
    const FBwSimTower East = At(40.0, 20.0);
    const FBwSimTower Origin = At(0.0, 0.0);
    const FBwSimTower BelowOrigin = At(5.0, -1.0);
    const struct
    {
        const FBwSimTower* A;
        const FBwSimTower* B;
        bool bBefore;
    } Cases[] = {
        {&South, &West, true},         // a lower y comes first, whatever the x
        {&West, &South, false},        //
        {&West, &East, true},          // the same y: a lower x first
        {&East, &West, false},         //
        {&East, &East, false},         // never before itself
        {nullptr, &West, true},        // nobody counts as standing at (0, 0)
        {&BelowOrigin, nullptr, true}, //
        {nullptr, &Origin, false},     // the same place as the origin: neither first
        {&Origin, nullptr, false},     //
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwCompareTowersByLocation(Case.A, Case.B), Case.bBefore)
            << *(Case.A ? Case.A->Location.ToString() : FString("none")) << " vs "
            << *(Case.B ? Case.B->Location.ToString() : FString("none"));
    }
}

// The record's layout is part of the step's speed: every tower's turn reads these whether it fires or not, and
// they must stay within five of the record's 64-byte lines, with the record starting a line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
TEST(BwSimTower, WhatEveryTurnReadsLiesInFiveCacheLines)
{
    constexpr size_t Line = 64;
    EXPECT_EQ(alignof(FBwSimTower) % Line, 0u);
    const struct
    {
        const char* Name;
        size_t Start;
        size_t Size;
    } Fields[] = {
#define BW_RECORD_FIELD(Path) {#Path, offsetof(FBwSimTower, Path), sizeof(std::declval<const FBwSimTower&>().Path)}
        BW_RECORD_FIELD(Spec.Look),
        BW_RECORD_FIELD(Spec.Delivery),
        BW_RECORD_FIELD(Spec.Traits),
        BW_RECORD_FIELD(Tier),
        BW_RECORD_FIELD(MasteryRank),
        BW_RECORD_FIELD(CachedTier),
        BW_RECORD_FIELD(CachedMasteryRank),
        BW_RECORD_FIELD(CachedRules),
        BW_RECORD_FIELD(CachedTraitMask),
        BW_RECORD_FIELD(OrbitUntil),
        BW_RECORD_FIELD(Fatigue),
        BW_RECORD_FIELD(FireFloorStretch),
        BW_RECORD_FIELD(RampBonus),
        BW_RECORD_FIELD(AttackCooldown),
        BW_RECORD_FIELD(ScanBackoffUntil),
        BW_RECORD_FIELD(ChainHaste),
        BW_RECORD_FIELD(NovaCountdown),
        BW_RECORD_FIELD(AuraSourceCache.Total),
        BW_RECORD_FIELD(AuraSourceCache.BuiltAtVersion),
        BW_RECORD_FIELD(AuraSourceCache.Rules),
        BW_RECORD_FIELD(AuraSourceCache.ValidUntil),
#undef BW_RECORD_FIELD
    };
    std::set<size_t> Lines;
    for (const auto& Field : Fields)
    {
        for (size_t At = Field.Start / Line; At <= (Field.Start + Field.Size - 1) / Line; ++At)
        {
            Lines.insert(At);
        }
    }
    EXPECT_LE(Lines.size(), 5u);
}
#pragma GCC diagnostic pop
