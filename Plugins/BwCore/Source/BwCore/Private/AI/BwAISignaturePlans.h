#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <array>

struct FBwAIPersonality;
struct FBwTowerSpec;

// Up to three entries kept in place: a signature's recipe has three roles, and plans are copied whole.
template <typename T>
struct TBwUpToThree
{
    void push_back(const T& Value)
    {
        if (Count < Entries.size())
        {
            Entries[Count++] = Value;
        }
    }
    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    const T& operator[](const size_t Index) const { return Entries[Index]; }
    const T* begin() const { return Entries.data(); }
    const T* end() const { return Entries.data() + Count; }
    bool Contains(const T& Value) const
    {
        for (const T& Entry : *this)
        {
            if (Entry == Value)
            {
                return true;
            }
        }
        return false;
    }

    std::array<T, 3> Entries{};
    size_t Count = 0;
};

// A tower kind an AI could build for a plan, with the role it gives.
struct FBwAIOffer
{
    // Its index in the rules' towers.
    int32 DefIndex = -1;
    uint8 Role = 0;
    int64 Cost = 0;
    FBwMeasureMix Measures;
    bool bFighter = false;
};

// One of the AI's own towers as a plan sees it: the roles it holds (a merged tower holds several).
struct FBwAIStanding
{
    uint16 RoleMask = 0;
    bool bFighter = false;
};

// Everything the candidate builder reads: what the AI could build, what it holds, its purse and the match.
struct FBwAIPlanContext
{
    TArray<FBwAIOffer> Kinds;
    TArray<FBwAIStanding> OwnTowers;
    // Beacons the plan may count on for the merge's beam.
    int32 Beacons = 0;
    int64 Gold = 0;
    // 0 or less: the start's even share of a wave's pay among the purses.
    int64 EarnedLastWave = 0;
    int32 Wave = 0;
    int32 MatchSeed = 0;
    int32 Seat = 0;
    FName MapKey;
    int32 Purses = 1;
    // Plans whose first fighters are waves off count for less.
    bool bFitStart = true;
    TArray<uint8> OthersSignatures;
    TArray<uint8> OwnSignatures;
    TArray<uint8> DroppedSignatures;
};

// One signature an AI could work toward: the kinds of its recipe's roles, what is still to build and its rank.
struct FBwSignaturePlan
{
    uint8 Fusion = 0;
    // Per role of the recipe, in recipe order: the rules' tower index of the kind that gives it, and the role.
    TBwUpToThree<int32> Towers;
    TBwUpToThree<uint8> Roles;
    TBwUpToThree<int32> ToBuild;
    int32 BeaconsNeeded = 0;
    // Fighters the plan leaves the AI with, and of those the ones that deal damage directly.
    int32 Fighters = 0;
    int32 DamageFighters = 0;
    int64 BuildCost = 0;
    // What the AI must still build before it has two fighters, and the waves of pay that takes.
    int64 FirstFightersCost = 0;
    int32 WavesToAfford = 0;
    float Score = 0.0f;
    FString Reason;
};

// A favourite signature of a style on a map, and how much more it counts.
struct FBwAIFavorite
{
    int32 Fusion = 0;
    float Factor = 1.0f;
};

// The six built-in AI styles' names, in table order.
TArray<FName> BwAIStyleNames();
// The style a personality plays as: its Id when that is a style's name, else the nearest style.
FName BwNearestAIRole(const FBwAIPersonality& Personality);
// The style's three favourite signatures on the map (tried as itself, as its map type, then as the valley).
TArray<FBwAIFavorite> BwFindAIStyle(const FBwAIPersonality& Personality, FName MapKey);

// The roles of a cascade signature's three traits, in recipe order; empty for other rows.
TBwUpToThree<uint8> BwSignatureRolesOf(int32 Fusion);
// How well a signature tends to play, whatever the taste: 1 for the strong, down to 0.25 for the weak.
float BwAISignatureAppeal(int32 Fusion);
// The role's name in the plans' texts: "Marksman", "Mortar", ... "Boomerang".
FString BwRoleName(int32 Role);

// Every signature the AI could go for, ranked best first.
TArray<FBwSignaturePlan> BwAIBuildPlanCandidates(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context);
// A whim-weighted choice among the best three candidates; unset when there is none.
TOptional<FBwSignaturePlan> BwAIPickPlan(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context);
// "Meteor: a Marksman, a Mortar and a Blaze, 550 gold to build (160 of it for the Beacon its merging needs)".
FString BwSignaturePlanReason(const FBwSignaturePlan& Plan, int64 BeaconCost, bool bFavorite);

// ---- Steps toward a signature

// A signature's three traits, in recipe order, each kept when a role stands for it; empty for other rows.
TArray<EBwTrait> BwSignatureRecipeTraits(int32 Fusion);
// (How many traits of a signature a merge adds is the fusion table's BwSignatureStepCount.)
