#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

#include <limits>
#include <span>

struct FBwSimTower;
class UBwGameRules;

// The tower context and the aura and reach source caches: how every tower sees the bonuses the others give it.
// Two kinds of bonus: the fire-rate aura of an Aura tower and the range bonus of a Reach tower, each local or
// global. Several bonuses of one kind stack with a falloff (BwStackWithFalloff).

// One tower whose bonus reaches another tower or a point.
struct FBwAuraSource
{
    int32 TowerId = 0;
    FVector Location = FVector::ZeroVector;
    // The bonus it gives before stacking.
    float Strength = 0.0f;
    // Its share after stacking: the falloff to the power of its place in the sorted list, 1 for the strongest.
    float Weight = 0.0f;
};

// A tower's cached sources of one kind (fire-rate auras or reach).
struct FBwAuraSourceList
{
    // Strongest first; equal strengths by the giver's smaller y, then smaller x, so that the order never
    // depends on the order the towers were placed in.
    static void Sort(TArray<FBwAuraSource>& Sources);
    // Sorts the sources and gives them the weights 1, Falloff, Falloff², ... in that order.
    static void SortAndWeigh(TArray<FBwAuraSource>& Sources, float Falloff);
    // The sum of Strength × Weight, in list order.
    static float GetTotal(const TArray<FBwAuraSource>& Sources);

    // Forgets the sources so that the next look-up fills the list again; keeps its room.
    void Empty()
    {
        Sources.clear();
        Total = 0.0f;
        BuiltAtVersion = 0;
        Rules = nullptr;
        ValidUntil = 0.0;
    }

    // The stacked bonus: the sum of Strength × Weight. It and the keys come first: every tower's turn reads them,
    // the sources themselves only a refill.
    float Total = 0.0f;
    // The context's BuiltAtVersion when filled; 0 = never filled.
    int64 BuiltAtVersion = 0;
    const UBwGameRules* Rules = nullptr;
    // Simulation time after which the list must be filled again.
    double ValidUntil = 0.0;
    TArray<FBwAuraSource> Sources;
};

// The other towers a support tower's bonus can touch at all, found once for the context's towers and rules: a
// support tower asks at every attack whether it touches another, and most towers are out of its range. What
// changes within one tower version (a crit pulse, the surge, Overcharge) is left for the attack to ask.
struct FBwTouchList
{
    // Forgets the towers so that the next look-up finds them again; keeps its room.
    void Empty()
    {
        AuraIndexes.clear();
        bReachTouches = false;
        BuiltAtVersion = 0;
        Rules = nullptr;
    }

    // Indexes into the context's Towers of the other towers within the tower's aura range (every other tower
    // when the aura is global), in list order; empty without the Aura trait.
    TArray<int32> AuraIndexes;
    // Whether the tower's reach bonus reaches another tower.
    bool bReachTouches = false;
    // The context's BuiltAtVersion when found; 0 = never found.
    int64 BuiltAtVersion = 0;
    const UBwGameRules* Rules = nullptr;
};

// Every tower of a match with the values the bonus rules need. The simulation keeps one by value and
// rebuilds its tower list when its tower version or rules change; the tower registry builds one for the
// clients. The caches it fills live in the tower records, keyed by BuiltAtVersion, Rules and time.
struct FBwTowerContext
{
    // Rules.AuraStackFalloff, or 0.5 without rules.
    float GetAuraStackFalloff() const;
    // The stacked fire-rate bonus that global auras give every tower (tamed cap and surge included).
    float GetGlobalAuraBonus() const;
    // The stacked range bonus that global reach gives every tower.
    float GetGlobalReachBonus() const;

    // The aura the source gives the receiver: 0 for the same tower, a source without the Aura trait or a
    // receiver beyond the source's range (with the reach it receives) unless the aura is global; else its
    // FireRateBonus (within the tamed cap) × its crit pulse × the surge × its Overcharge share.
    float GetAuraBetween(const FBwSimTower& Source, const FBwSimTower& Receiver) const;
    // What an Overcharge aura gives the receiver: 1 without rules or without the modifier on the source; a
    // boosted share for the most valuable fighting towers within its reach, 0 for every other tower.
    float GetOverchargeShare(const FBwSimTower& Source, const FBwSimTower& Receiver) const;
    // The tower's fire-rate aura sources (its AuraSourceCache), refilled when stale: a source's crit pulse or
    // the surge ending makes it stale as a new tower version does.
    const FBwAuraSourceList& GetAuraSources(const FBwSimTower& Tower) const;
    // GetAuraSources when the cache does not hold: counted as a refill and filled again.
    const FBwAuraSourceList& RefillAuraSources(const FBwSimTower& Tower) const;

    // Whether the tower's aura (when bGivesAura) or its reach (when bGivesReach) touches another tower now: the
    // towers its touch list (its TouchCache, found again when stale) holds, the aura's asked in list order.
    bool TouchesAnotherTower(const FBwSimTower& Tower, bool bGivesAura, bool bGivesReach) const;

    // The tower's reach sources (its ReachSourceCache), refilled when stale. A tower gets no reach from
    // itself; a record with id 0 (a preview) excludes nobody.
    const FBwAuraSourceList& GetAuraBonuses(const FBwSimTower& Tower) const;
    // (1 + the tower's reach Total) × the range.
    float GetRangeWithAuras(const FBwSimTower& Tower, float Range) const;
    // Fills OutSources with the reach sources that would reach the point, sorted and weighted; a tower whose id
    // is IgnoreTowerId (when not 0) is left out.
    static void GetAuraBonusesAt(TArray<FBwAuraSource>& OutSources, const FBwTowerContext& Context,
                                 const FVector& Point, int32 IgnoreTowerId);

    // The indexes into Towers of the towers with the Aura trait and of those with the Reach trait, in list order:
    // no other tower gives either bonus, so a source list's fill asks only these. Found once for the tower list,
    // known by its BuiltAtVersion, length and storage: every change to a tower's traits moves the version.
    const TArray<int32>& GetAuraGiverIndexes() const;
    const TArray<int32>& GetReachGiverIndexes() const;

    // Every tower record in the order of the simulation's tower id list (an entry may be null); not owned.
    TArray<const FBwSimTower*> Towers;
    // The simulation's TowerVersion when Towers was built; also the key of every tower's bonus caches.
    int64 BuiltAtVersion = 0;
    // Null means the built-in values apply.
    const UBwGameRules* Rules = nullptr;
    // Simulation time of the last refresh.
    double SimTime = 0.0;
    // When the current Beacon surge ends; -1 when none.
    double SurgeUntil = -1.0;
    // What a running surge multiplies aura strength by; 1 when none.
    float SurgeMultiplier = 1.0f;

private:
    // What GetAuraGiverIndexes and GetReachGiverIndexes return, and the tower list they were found for.
    struct FGiverIndexes
    {
        TArray<int32> Aura;
        TArray<int32> Reach;
        int64 BuiltAtVersion = 0;
        size_t TowerCount = 0;
        const FBwSimTower* const* TowerData = nullptr;
    };
    const FGiverIndexes& FindGiverIndexes() const;

    // The values the global bonuses stack, kept for their room.
    mutable TArray<float> StackScratch;
    mutable FGiverIndexes Givers;
};

// The stacked value of several bonuses of one kind: sorted from the largest down, the largest × 1 + the
// second × Falloff + the third × Falloff² ...; 0 for none. The call takes the values over: it sorts them in
// place.
float BwStackWithFalloff(std::span<float> Values, float Falloff);
