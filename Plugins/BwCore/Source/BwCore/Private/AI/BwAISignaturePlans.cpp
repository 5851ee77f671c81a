/*
 * Ranks the fusion signatures an AI player could work toward and picks one, with a sentence
 * explaining it. BwAIPickPlan takes its ranked list from BwAIBuildPlanCandidates, which gathers
 * the shared inputs once, turns fusion rows into scored plans, sorts them and then drops plans
 * short of fighters. A score multiplies taste, map favourites, cost, roles already standing and
 * what other players go for. The style, map and favourite tables are tied together by position
 * alone, so their order matters. No state is kept here between calls.
 */
#include "AI/BwAISignaturePlans.h"

#include "AI/BwAIRules.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerKinds.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwAISignaturePlansPrivate
{
// One built-in style as a point in taste space: four measure weights and the share kept for
// income. FindStyle measures a personality's distance to these points when its Id names no style.
struct FStyle
{
    const char* Name;
    float Damage;
    float Crowd;
    float Control;
    float Support;
    float IncomeShare;
};

// The row order is shared with Favorites and BwAIStyleNames. A style added here also needs its
// block in Favorites at the same place: the array takes its size from StyleCount, and a block left
// out at the end would compile as zeros.
constexpr FStyle Styles[] = {
    {"Merger", 1.2f, 1.0f, 0.8f, 0.8f, 0.0f},    {"Builder", 1.0f, 1.2f, 1.0f, 0.6f, 0.0f},
    {"Economist", 1.0f, 1.0f, 0.6f, 0.6f, 0.5f}, {"Support", 0.6f, 0.8f, 1.4f, 1.6f, 0.03f},
    {"Tutor", 0.8f, 1.0f, 1.0f, 1.0f, 0.05f},    {"Apprentice", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
};
constexpr int32 StyleCount = static_cast<int32>(std::size(Styles));

// The map keys of the favourites' columns.
constexpr const char* FavoriteMaps[] = {"Valley",   "Switchbacks", "Spiral",    "Chaos",    "ChaosPit",  "ChaosPlains",
                                        "OpenPath", "OpenZigzag",  "OpenField", "TwoLanes", "ThreeLanes"};
// Sizes the second dimension of Favorites, so a map key added above needs a triple in every
// style's block, at the same position.
constexpr int32 FavoriteMapCount = static_cast<int32>(std::size(FavoriteMaps));

// Per style (in Styles' order) and map (in FavoriteMaps' order), the three favourite fusion ids.
constexpr uint8 Favorites[StyleCount][FavoriteMapCount][3] = {
    {{9, 13, 15},
     {15, 6, 14},
     {4, 17, 8},
     {6, 15, 34},
     {8, 9, 15},
     {13, 19, 4},
     {17, 8, 10},
     {14, 9, 15},
     {34, 9, 13},
     {18, 13, 15},
     {10, 9, 13}},
    {{10, 18, 5},
     {5, 14, 6},
     {7, 16, 5},
     {18, 12, 7},
     {12, 6, 18},
     {11, 5, 7},
     {16, 5, 28},
     {6, 14, 11},
     {14, 10, 18},
     {17, 18, 5},
     {15, 10, 5}},
    {{13, 10, 9},
     {14, 15, 4},
     {16, 4, 7},
     {7, 12, 8},
     {15, 4, 14},
     {8, 11, 16},
     {10, 13, 17},
     {4, 15, 11},
     {17, 13, 9},
     {6, 10, 9},
     {18, 13, 10}},
    {{25, 43, 28},
     {8, 19, 28},
     {27, 23, 21},
     {21, 25, 27},
     {19, 23, 21},
     {23, 25, 24},
     {28, 27, 21},
     {24, 43, 19},
     {43, 25, 19},
     {5, 25, 43},
     {6, 25, 28}},
    {{12, 25, 13},
     {18, 8, 5},
     {21, 12, 19},
     {5, 21, 18},
     {25, 28, 13},
     {28, 21, 25},
     {19, 12, 13},
     {13, 18, 19},
     {8, 25, 28},
     {10, 25, 13},
     {4, 12, 25}},
    {{15, 25, 9},
     {13, 15, 8},
     {12, 4, 13},
     {4, 18, 6},
     {14, 15, 8},
     {25, 13, 7},
     {18, 15, 19},
     {19, 6, 13},
     {9, 13, 15},
     {8, 25, 9},
     {16, 15, 25}},
};
// Factors go by place in the triple, so the order of the ids is a ranking. For the Merger on
// Valley, {9, 13, 15} gives fusion 9 a factor of 3.0, 13 a factor of 2.4 and 15 a factor of 1.9.
constexpr float FavoriteFactors[3] = {3.0f, 2.4f, 1.9f};
// Meteor, Rimeshot and Lighthouse when no row of the table fits.
constexpr uint8 DefaultFavorites[3] = {15, 13, 25};

constexpr const char* RoleNames[BwTowerKindCount] = {"Marksman", "Mortar",    "Frost",    "Tempest", "Blaze",
                                                     "Poison",   "Railgun",   "Summoner", "Beacon",  "Bank",
                                                     "Gourmand", "Detonator", "Boomerang"};
constexpr uint8 BeaconRole = static_cast<uint8>(BwFusionKind::Sunder);
constexpr uint8 IncomeRole = static_cast<uint8>(BwFusionKind::Income);
constexpr uint8 EatRole = static_cast<uint8>(BwFusionKind::Eat);
// The roles whose fighters hurt enemies themselves: Marksman, Tempest, Blaze, Railgun and Boomerang.
constexpr uint16 DamageRoles = (1u << BwFusionKind::Crit) | (1u << BwFusionKind::Chain) | (1u << BwFusionKind::Burn) |
                               (1u << BwFusionKind::Pierce) | (1u << BwFusionKind::Boomerang);
// A plan needs two Beacons standing for the beam its merge is made in.
constexpr int32 BeaconsForBeam = 2;
// Used twice: as the number of fighters whose cost decides how soon a plan can start, and as the
// least a plan should leave the AI with.
constexpr int32 FightersForStart = 2;
// Later candidates are looked at only while they score at least this share of the best.
constexpr float PickShare = 0.45f;
constexpr int32 PickLooks = 3;
constexpr float PickSpread = 0.5f;
// Keeps the fit's division away from zero when the kinds measure nothing or the personality weighs
// nothing.
constexpr float MinTotal = 0.0001f;

// An Id that is a style's name wins outright, whatever the weights say. Otherwise the smallest
// squared distance over the four weights and the income share decides, and on a tie the earlier
// row stays because the comparison is strict. Best starts at 0, so the result is a valid row index
// in any case.
int32 FindStyle(const FBwAIPersonality& Personality)
{
    for (int32 Index = 0; Index < StyleCount; ++Index)
    {
        if (Personality.Id == FName(Styles[Index].Name))
        {
            return Index;
        }
    }
    const float Share = Personality.IncomeShare();
    int32 Best = 0;
    float BestDistance = std::numeric_limits<float>::max();
    for (int32 Index = 0; Index < StyleCount; ++Index)
    {
        const FStyle& Style = Styles[Index];
        // Doubling before squaring makes income count four times as much as a plain difference. A
        // share of 0.5 against a style's 0 adds 1.0 to the distance, as much as a taste weight
        // that is off by a whole 1.0.
        const float Income = 2.0f * (Share - Style.IncomeShare);
        const float Distance = (Personality.Damage - Style.Damage) * (Personality.Damage - Style.Damage) +
                               (Personality.Crowd - Style.Crowd) * (Personality.Crowd - Style.Crowd) +
                               (Personality.Control - Style.Control) * (Personality.Control - Style.Control) +
                               (Personality.Support - Style.Support) * (Personality.Support - Style.Support) +
                               Income * Income;
        if (Distance < BestDistance)
        {
            Best = Index;
            BestDistance = Distance;
        }
    }
    return Best;
}

int32 FindFavoriteMap(const FName Key)
{
    for (int32 Index = 0; Index < FavoriteMapCount; ++Index)
    {
        if (Key == FName(FavoriteMaps[Index]))
        {
            return Index;
        }
    }
    return -1;
}

TArray<FBwAIFavorite> MakeFavorites(const uint8 (&Ids)[3])
{
    TArray<FBwAIFavorite> Result;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Result.push_back({Ids[Index], FavoriteFactors[Index]});
    }
    return Result;
}

bool HasId(const TArray<uint8>& Ids, const uint8 Id)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}

// The cheapest kind of each role: the lower cost, then the lower definition index.
std::array<const FBwAIOffer*, BwTowerKindCount> CheapestKinds(const TArray<FBwAIOffer>& Kinds)
{
    std::array<const FBwAIOffer*, BwTowerKindCount> Cheapest{};
    for (const FBwAIOffer& Kind : Kinds)
    {
        // Role is used as an index into the fixed array below, so a role beyond the table has to
        // be skipped first.
        if (Kind.Role >= BwTowerKindCount)
        {
            continue;
        }
        // A reference to the array's own pointer, so that assigning to Slot fills the entry for
        // the role.
        const FBwAIOffer*& Slot = Cheapest[Kind.Role];
        if (!Slot || Kind.Cost < Slot->Cost || (Kind.Cost == Slot->Cost && Kind.DefIndex < Slot->DefIndex))
        {
            // The address is that of the element in Kinds, not of a copy. The result is valid only
            // as long as that array lives and isn't resized.
            Slot = &Kind;
        }
    }
    return Cheapest;
}

// What one purse earns a wave: its last wave's pay, or its even share of a solo wave before it has one.
int64 IncomePerWave(const FBwAIPlanContext& Context)
{
    return Context.EarnedLastWave > 0 ? Context.EarnedLastWave : BwEvenPercentShare(Context.Purses);
}

// What is the same for every fusion row, worked out once before the loop over the table. Cheapest
// points into the context's Kinds, so this must not outlive the context.
struct FCandidateInputs
{
    std::array<const FBwAIOffer*, BwTowerKindCount> Cheapest{};
    uint16 OwnRoles = 0;
    int32 OwnFighters = 0;
    int64 Income = 1;
    double Budget = 1.0;
    TArray<FBwAIFavorite> Favorites;
    float WeightSum = 0.0f;
};

FCandidateInputs GatherInputs(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context)
{
    FCandidateInputs Inputs;
    Inputs.Cheapest = CheapestKinds(Context.Kinds);
    for (const FBwAIStanding& Tower : Context.OwnTowers)
    {
        // Roles are merged into one mask, so a merged tower brings in all its roles at once, and
        // two towers of the same role count as one.
        Inputs.OwnRoles |= Tower.RoleMask;
        Inputs.OwnFighters += Tower.bFighter ? 1 : 0;
    }
    Inputs.Income = IncomePerWave(Context);
    // The waves of pay a plan may reckon with shrink from early to late, but never below three:
    // wave 1 gives 7, wave 4 gives 4, wave 5 and later give 3.
    const double Waves = std::max(3, 8 - Context.Wave);
    // At wave 2 with 100 gold a wave and 150 in the purse this is 6 * 100 + 150 = 750. The floor
    // of 1 keeps the affordability division in BuildCandidate from becoming zero by zero when a
    // plan costs nothing.
    Inputs.Budget = std::max(1.0, Waves * static_cast<double>(Inputs.Income) + static_cast<double>(Context.Gold));
    Inputs.Favorites = BwFindAIStyle(Personality, Context.MapKey);
    Inputs.WeightSum = Personality.Damage + Personality.Crowd + Personality.Control + Personality.Support;
    return Inputs;
}

// Returns the neutral factor 1 for a fusion that isn't among the favourites. The flag is written
// on both paths, so the caller's reason text can rely on it.
float FavoriteFactor(const TArray<FBwAIFavorite>& Favorites, const int32 Fusion, bool& bOutFavorite)
{
    for (const FBwAIFavorite& Favorite : Favorites)
    {
        if (Favorite.Fusion == Fusion)
        {
            bOutFavorite = true;
            return Favorite.Factor;
        }
    }
    bOutFavorite = false;
    return 1.0f;
}

// The cost of the cheapest fighters still to build before the AI has two.
int64 FirstFightersCost(TArray<int64> FighterCosts, const int32 OwnFighters)
{
    // The costs came in by value, so sorting leaves the caller's array alone. With 200, 120 and
    // 150 to build, an AI without fighters gets 120 + 150 = 270, and one that has a fighter gets
    // 120.
    std::sort(FighterCosts.begin(), FighterCosts.end());
    // Goes to zero or below once the AI has two fighters or more. The loop then doesn't run and
    // the sum is 0.
    const int32 Wanted = std::min(static_cast<int32>(FighterCosts.size()), FightersForStart - OwnFighters);
    int64 Sum = 0;
    for (int32 Index = 0; Index < Wanted; ++Index)
    {
        Sum += FighterCosts[static_cast<size_t>(Index)];
    }
    return Sum;
}

// One candidate for a fusion row, or unset when the row is no plan for this context.
TOptional<FBwSignaturePlan> BuildCandidate(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context,
                                           const FCandidateInputs& Inputs, const FBwFusionRow& Row)
{
    const TBwUpToThree<uint8> Roles = BwSignatureRolesOf(Row.Id);
    // A trait without a role is left out of Roles, so fewer than three entries means the recipe
    // can't be built from tower kinds alone. Rows with a fourth trait and signatures the AI
    // already owns are no plans either.
    if (Roles.size() != 3 || Row.bHasTraitD || HasId(Context.OwnSignatures, Row.Id))
    {
        return {};
    }
    FBwSignaturePlan Plan;
    Plan.Fusion = Row.Id;
    FBwMeasureMix Mix;
    TArray<int64> FighterCosts;
    uint16 PlanRoles = 0;
    int32 Held = 0;
    for (const uint8 Role : Roles)
    {
        const FBwAIOffer* const Kind = Inputs.Cheapest[Role];
        // Tested before the held roles are sorted out, so a role needs an offered kind even when a
        // tower that gives it already stands. A recipe with the income role is never planned.
        if (!Kind || Role == IncomeRole)
        {
            return {};
        }
        PlanRoles |= static_cast<uint16>(1u << Role);
        // Towers and Roles are filled in step: the same index in both speaks of the same part of
        // the recipe.
        Plan.Towers.push_back(Kind->DefIndex);
        Plan.Roles.push_back(Role);
        if (Kind->bFighter)
        {
            ++Plan.Fighters;
            Plan.DamageFighters += (DamageRoles & (1u << Role)) != 0 ? 1 : 0;
        }
        Mix += Kind->Measures;
        // A role that already stands costs nothing and isn't put in ToBuild, but its kind has been
        // counted above for the fighters and the measures, which describe the whole recipe.
        if ((Inputs.OwnRoles & (1u << Role)) != 0)
        {
            ++Held;
            continue;
        }
        Plan.ToBuild.push_back(Kind->DefIndex);
        Plan.BuildCost += Kind->Cost;
        if (Kind->bFighter)
        {
            FighterCosts.push_back(Kind->Cost);
        }
    }
    // A Beacon the recipe itself still has to build serves the beam as well. With no Beacons
    // standing, such a plan needs 2 - 0 - 1 = 1 more, while a recipe without the role needs 2.
    const bool bOwnBeacon = (PlanRoles & (1u << BeaconRole)) != 0 && (Inputs.OwnRoles & (1u << BeaconRole)) == 0;
    Plan.BeaconsNeeded = std::max(0, BeaconsForBeam - Context.Beacons - (bOwnBeacon ? 1 : 0));
    const FBwAIOffer* const Beacon = Inputs.Cheapest[BeaconRole];
    if (Plan.BeaconsNeeded > 0)
    {
        if (!Beacon)
        {
            return {};
        }
        Plan.BuildCost += Plan.BeaconsNeeded * Beacon->Cost;
    }
    // Own fighters outside the recipe remain beside the merged tower and are added here. Those
    // sharing a role with the recipe are passed over, since the loop above has already counted
    // that role's kind.
    for (const FBwAIStanding& Tower : Context.OwnTowers)
    {
        if (Tower.bFighter && (Tower.RoleMask & PlanRoles) == 0)
        {
            ++Plan.Fighters;
            Plan.DamageFighters += (Tower.RoleMask & DamageRoles) != 0 ? 1 : 0;
        }
    }

    bool bFavorite = false;
    const float Favorite = FavoriteFactor(Inputs.Favorites, Row.Id, bFavorite);
    const float Total = BwMeasureTotal(Mix);
    // Needs of one each leave the board's wants out of Worth, so the fit is about the
    // personality's taste.
    FBwMeasureMix NeedsOfOne;
    NeedsOfOne.Damage = NeedsOfOne.Crowd = NeedsOfOne.Control = NeedsOfOne.Support = 1.0f;
    // Dividing by the weights and the total makes fits comparable between strong and weak kinds.
    // With all four weights at 1, WeightSum is 4 and the fit is simply Worth / Total. The clamp
    // keeps taste from shifting a score by more than half either way.
    const float Fit =
        Total > MinTotal && Inputs.WeightSum > MinTotal
            ? std::clamp(Personality.Worth(Mix, NeedsOfOne) * 4.0f / (Inputs.WeightSum * Total), 0.5f, 1.5f)
            : 1.0f;
    // Each role already standing multiplies the score by 1.3: two give 1.69 and a complete recipe
    // gives about 2.2.
    const float HeldFactor = std::pow(1.3f, static_cast<float>(Held));
    // Falls smoothly from 1 for a plan that costs nothing to one half when the cost equals the
    // budget. A cost of 250 against a budget of 750 gives 0.75.
    const float Afford = static_cast<float>(Inputs.Budget / (static_cast<double>(Plan.BuildCost) + Inputs.Budget));
    Plan.FirstFightersCost = FirstFightersCost(FighterCosts, Inputs.OwnFighters);
    Plan.WavesToAfford = BwWavesToAfford(Plan.FirstFightersCost, Context.Gold, Inputs.Income);
    const float Start = Context.bFitStart ? BwHalvingWeight(Plan.WavesToAfford) : 1.0f;
    // Signatures others are after or the AI has dropped are held back, not ruled out. When both
    // apply, 0.5 * 0.3 leaves 0.15 of the score.
    const float Others = HasId(Context.OthersSignatures, Row.Id) ? 0.5f : 1.0f;
    const float Dropped = HasId(Context.DroppedSignatures, Row.Id) ? 0.3f : 1.0f;
    const float Appeal = BwAISignatureAppeal(Row.Id);
    // For example, two roles held, the first favourite, appeal and fit of 1, and an affordability
    // of 0.75 with no other reductions give 1.69 * 3.0 * 0.75, about 3.8.
    Plan.Score = HeldFactor * Favorite * (Appeal * Fit) * (Afford * Start * (Others * Dropped));
    // Made last because the text reads the plan's roles, cost and Beacons needed. Beacon can be
    // null here only when no more Beacons are needed, and the text then doesn't use the cost.
    Plan.Reason = BwSignaturePlanReason(Plan, Beacon ? Beacon->Cost : 0, bFavorite);
    return Plan;
}

// Plans that leave the AI too few fighters, or none that hurts directly, give way while others don't.
void DropShortOfFighters(TArray<FBwSignaturePlan>& Plans)
{
    const auto EnoughFighters = [](const FBwSignaturePlan& Plan) { return Plan.Fighters >= FightersForStart; };
    // Each filter runs only if at least one plan passes it, so a list with plans in it is never
    // emptied. The second judges what the first left: if the only plan with direct damage has one
    // fighter and another has two, the first filter drops it and the second then does nothing.
    // Erasing keeps the ranking's order.
    if (std::any_of(Plans.begin(), Plans.end(), EnoughFighters))
    {
        std::erase_if(Plans, [&](const FBwSignaturePlan& Plan) { return !EnoughFighters(Plan); });
    }
    const auto HasDamage = [](const FBwSignaturePlan& Plan) { return Plan.DamageFighters >= 1; };
    if (std::any_of(Plans.begin(), Plans.end(), HasDamage))
    {
        std::erase_if(Plans, [&](const FBwSignaturePlan& Plan) { return !HasDamage(Plan); });
    }
}

} // namespace BwAISignaturePlansPrivate

TArray<FName> BwAIStyleNames()
{
    TArray<FName> Names;
    for (const BwAISignaturePlansPrivate::FStyle& Style : BwAISignaturePlansPrivate::Styles)
    {
        Names.push_back(FName(Style.Name));
    }
    return Names;
}

FName BwNearestAIRole(const FBwAIPersonality& Personality)
{
    using namespace BwAISignaturePlansPrivate;
    return FName(Styles[FindStyle(Personality)].Name);
}

TArray<FBwAIFavorite> BwFindAIStyle(const FBwAIPersonality& Personality, const FName MapKey)
{
    using namespace BwAISignaturePlansPrivate;
    const int32 Style = FindStyle(Personality);
    const FName Keys[] = {MapKey, BwMapKey(BwFindMap(MapKey)->Type), BwMapKey(EBwMapType::Valley)};
    for (const FName Key : Keys)
    {
        // The first key with a column wins, so a map with its own favourites is served before its
        // type's, and Valley catches the rest.
        if (const int32 Map = FindFavoriteMap(Key); Map != -1)
        {
            return MakeFavorites(Favorites[Style][Map]);
        }
    }
    return MakeFavorites(DefaultFavorites);
}

TBwUpToThree<uint8> BwSignatureRolesOf(const int32 Fusion)
{
    TBwUpToThree<uint8> Roles;
    const FBwFusionRow* const Row = BwFusionRow(Fusion);
    if (!Row || !Row->bHasTraitC || !Row->bCascade)
    {
        return Roles;
    }
    for (const EBwTrait Trait : {Row->TraitA, Row->TraitB, Row->TraitC})
    {
        // Traits no tower kind stands for are skipped, so the result can be shorter than three.
        // BuildCandidate counts the entries for that reason.
        if (const int32 Role = BwKindOfTrait(Trait); Role >= 0)
        {
            Roles.push_back(static_cast<uint8>(Role));
        }
    }
    return Roles;
}

// The named lists are tried before the row's traits, so a listed id keeps its value even if it
// starts with Summon or holds the eating role. An id without a row matches nothing and ends at
// 0.8.
float BwAISignatureAppeal(const int32 Fusion)
{
    using namespace BwAISignaturePlansPrivate;
    constexpr int32 Strong[] = {8, 13, 15, 25};
    constexpr int32 SlowStarts[] = {20, 22, 26};
    constexpr int32 Weak[] = {36, 40, 41, 45, 50, 51, 52};
    const auto In = [Fusion](const auto& Ids)
    { return std::find(std::begin(Ids), std::end(Ids), Fusion) != std::end(Ids); };
    if (In(Strong))
    {
        return 1.0f;
    }
    if (In(SlowStarts))
    {
        return 0.4f;
    }
    if (In(Weak))
    {
        return 0.25f;
    }
    const FBwFusionRow* const Row = BwFusionRow(Fusion);
    if (Row && Row->TraitA == EBwTrait::Summon)
    {
        return 0.4f;
    }
    return BwSignatureRolesOf(Fusion).Contains(EatRole) ? 0.7f : 0.8f;
}

FString BwRoleName(const int32 Role)
{
    using namespace BwAISignaturePlansPrivate;
    return Role >= 0 && Role < BwTowerKindCount ? FString(RoleNames[Role]) : FString();
}

TArray<FBwSignaturePlan> BwAIBuildPlanCandidates(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context)
{
    using namespace BwAISignaturePlansPrivate;
    TArray<FBwSignaturePlan> Plans;
    if (Context.Kinds.empty())
    {
        return Plans;
    }
    const FCandidateInputs Inputs = GatherInputs(Personality, Context);
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (TOptional<FBwSignaturePlan> Plan = BuildCandidate(Personality, Context, Inputs, Row))
        {
            Plans.push_back(std::move(*Plan));
        }
    }
    // Equal scores are ordered by fusion id, which makes the ranking independent of the table's
    // order.
    std::stable_sort(Plans.begin(), Plans.end(),
                     [](const FBwSignaturePlan& A, const FBwSignaturePlan& B)
                     { return A.Score != B.Score ? A.Score > B.Score : A.Fusion < B.Fusion; });
    DropShortOfFighters(Plans);
    return Plans;
}

TOptional<FBwSignaturePlan> BwAIPickPlan(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context)
{
    using namespace BwAISignaturePlansPrivate;
    const TArray<FBwSignaturePlan> Candidates = BwAIBuildPlanCandidates(Personality, Context);
    if (Candidates.empty())
    {
        return {};
    }
    // With a best score of 4.0, candidates under 1.8 are out of the running. The list is sorted,
    // so the loop can stop at the first one below the floor.
    const float Floor = PickShare * Candidates.front().Score;
    int32 Best = -1;
    float BestWeight = 0.0f;
    for (int32 Index = 0; Index < std::min<int32>(PickLooks, static_cast<int32>(Candidates.size())); ++Index)
    {
        const FBwSignaturePlan& Plan = Candidates[static_cast<size_t>(Index)];
        if (Plan.Score < Floor)
        {
            break;
        }
        // The whim is asked for by personality, seat and fusion together with the match seed. Two
        // seats with the same personality use different keys, and one seat asks with the same key
        // again later in the match.
        const FString Key = FString::Printf("plan %s %d %s", *Personality.Id.ToString(), Context.Seat,
                                            *BwFusionDisplayName(Plan.Fusion));
        const float Weight = BwAIWhim(static_cast<uint32>(Context.MatchSeed), Key, PickSpread) * Plan.Score;
        // The first candidate is taken whatever its weight. As scores aren't negative it can't
        // fall below the floor, so Best is a valid index after the loop.
        if (Best == -1 || Weight > BestWeight)
        {
            Best = Index;
            BestWeight = Weight;
        }
    }
    return Candidates[static_cast<size_t>(Best)];
}

FString BwSignaturePlanReason(const FBwSignaturePlan& Plan, const int64 BeaconCost, const bool bFavorite)
{
    using namespace BwAISignaturePlansPrivate;
    FString Roles;
    for (size_t Index = 0; Index < Plan.Roles.size(); ++Index)
    {
        if (Index > 0)
        {
            // Three roles read "a, b and c": a comma before the middle one, and the word before
            // the last.
            Roles += Index + 1 == Plan.Roles.size() ? " and " : ", ";
        }
        Roles += BwWithArticle(BwRoleName(Plan.Roles[Index]));
    }
    FString Reason = FString::Printf("%s: %s", *BwFusionDisplayName(Plan.Fusion), *Roles);
    if (Plan.BuildCost > 0)
    {
        Reason += FString::Printf(", %lld gold to build", static_cast<long long>(Plan.BuildCost));
        if (Plan.BeaconsNeeded > 0)
        {
            // This amount is already part of BuildCost, hence "of it". BeaconCost must be the
            // price BuildCandidate used, or the two figures disagree.
            Reason += FString::Printf(" (%lld of it for the %s its merging needs)",
                                      static_cast<long long>(Plan.BeaconsNeeded * BeaconCost),
                                      Plan.BeaconsNeeded == 1 ? "Beacon" : "Beacons");
        }
    }
    else
    {
        Reason += ", all of it standing, so it only needs merging";
    }
    if (bFavorite)
    {
        Reason += ", one of its favorites on this map";
    }
    return Reason;
}

// Keeps traits by the same tests as BwSignatureRolesOf, so entry for entry the two lists describe
// the same parts of the recipe.
TArray<EBwTrait> BwSignatureRecipeTraits(const int32 Fusion)
{
    TArray<EBwTrait> Traits;
    const FBwFusionRow* const Row = BwFusionRow(Fusion);
    if (!Row || !Row->bCascade || !Row->bHasTraitC)
    {
        return Traits;
    }
    for (const EBwTrait Trait : {Row->TraitA, Row->TraitB, Row->TraitC})
    {
        if (BwKindOfTrait(Trait) >= 0)
        {
            Traits.push_back(Trait);
        }
    }
    return Traits;
}
