/*
 * Runs a series of check functions over the rules by which an AI picks a signature: first the
 * lookups (kinds, appeal, favourites, styles), then the candidates BwAIBuildPlanCandidates makes
 * and the one BwAIPickPlan takes, and last the pay and the first shooters. The checks share no
 * changing state: each makes its own contexts from the valley's made-up offers and alters a field
 * or two, often comparing the result with an untouched context. Many expected numbers follow from
 * the costs of the test offers, so changing those offers changes the sums here.
 */
#include "AI/BwAIRules.h"
#include "AI/BwAISignaturePlans.h"
#include "AutomationTest.h"
#include "Checks/BwAIPlanFixtures.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerKinds.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <initializer_list>

// How an AI teammate picks a signature to build: kinds, favourites, styles, and the plans it builds, scores and
// chooses, on made-up contexts (no world, no rules asset).
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIPlansTest, "Brambleward.AI.Plans",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAIPlansTestsPrivate
{
// These are fusion ids, the same numbers as Id in the rows of BwFusionTable, and they are used for
// lookups. A renumbered table would need them changed too.
constexpr int32 Meteor = 15;
constexpr int32 Sunforge = 20;
constexpr int32 Aurora = 21;
constexpr int32 Vanguard = 22;
constexpr int32 Blightfall = 5;
constexpr int32 Rimeshot = 13;
constexpr int32 Avalanche = 18;
constexpr int32 Arclance = 9;
// A role number, not a fusion id. The same number serves as the bit position in a standing tower's
// RoleMask.
constexpr uint8 BankRole = 9;
constexpr uint8 BeaconRole = 8;
// Has to equal what the test offers charge for a Beacon: CheckFullGame rebuilds a plan's cost with
// it.
constexpr int64 BeaconCost = 160;
// How many match seeds, or seats, are tried when a check asks whether choices vary. Twelve tries
// must bring at least two different signatures.
constexpr int32 Seeds = 12;

FName Key(const char* Text)
{
    return FName(Text);
}

// Hands out a new context on each call, so a check can change its copy freely. The offers include
// the Bank, and none is marked as a fighter.
FBwAIPlanContext Valley()
{
    return BwMakeTestPlanContext(Key("Valley"), true);
}

// The Valley context whose offers shoot, all but the Summoner, Beacon, Bank and Gourmand.
FBwAIPlanContext MarkedValley()
{
    FBwAIPlanContext Context = Valley();
    for (FBwAIOffer& Offer : Context.Kinds)
    {
        // The test offers have the roles 0 to 10, so this marks 0 to 6. In the plain Valley
        // context none is marked, and the rules that compare shooters then have nothing to go by.
        Offer.bFighter = Offer.Role < 7 || Offer.Role > 10;
    }
    return Context;
}

// Takes the context by value and returns the trimmed copy, so the caller's own keeps its offers.
// An empty list of roles leaves no offers at all, which is how the no-plan case is made.
FBwAIPlanContext KeepOffers(FBwAIPlanContext Context, const std::initializer_list<uint8> Kinds)
{
    std::erase_if(Context.Kinds, [&](const FBwAIOffer& Offer)
                  { return std::find(Kinds.begin(), Kinds.end(), Offer.Role) == Kinds.end(); });
    return Context;
}

// Describes one tower by the kinds it is made of. A merged tower lists several roles, so
// Standing({0, 1}, false) is a single tower that counts as both, not two towers.
FBwAIStanding Standing(const std::initializer_list<uint8> Roles, const bool bShooter)
{
    FBwAIStanding Tower;
    for (const uint8 Role : Roles)
    {
        // Each role sets its own bit: roles 0 and 1 give 1 + 2 = 3, and role 8 gives 256. Sixteen
        // bits have room for the roles 0 to 15.
        Tower.RoleMask |= static_cast<uint16>(1u << Role);
    }
    Tower.bFighter = bShooter;
    return Tower;
}

// The pointer leads into the caller's array and is good for as long as that array lives unchanged.
// It is null when the fusion is not among the plans.
const FBwSignaturePlan* FindPlan(const TArray<FBwSignaturePlan>& Plans, const int32 Fusion)
{
    const auto Found = std::find_if(Plans.begin(), Plans.end(),
                                    [Fusion](const FBwSignaturePlan& Plan) { return Plan.Fusion == Fusion; });
    return Found != Plans.end() ? &*Found : nullptr;
}

// Builds the candidates and returns a copy of one, or nothing if it isn't there. A copy is needed
// because the array is local and gone when the function returns.
TOptional<FBwSignaturePlan> FindCandidate(const FBwAIPersonality& Personality, const FBwAIPlanContext& Context,
                                          const int32 Fusion)
{
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Personality, Context);
    const FBwSignaturePlan* const Plan = FindPlan(Plans, Fusion);
    return Plan ? TOptional<FBwSignaturePlan>(*Plan) : TOptional<FBwSignaturePlan>();
}

FBwTowerSpec MakeSpec(const std::initializer_list<std::pair<EBwTrait, EBwTraitTier>> Traits)
{
    FBwTowerSpec Spec;
    // Emptied first so the spec holds exactly the traits listed, and so that MakeSpec({}) really
    // has none.
    Spec.Traits.clear();
    for (const auto& [Trait, Tier] : Traits)
    {
        FBwTowerTrait& Entry = Spec.Traits.emplace_back();
        Entry.Trait = Trait;
        Entry.Tier = Tier;
    }
    return Spec;
}

// Whether every item of the list holds the claim, and there is at least one: a claim about an empty list checks
// nothing, so it fails rather than passes.
template <class TList, class TPredicate>
bool AllOfSome(const TList& List, TPredicate Predicate)
{
    return !List.empty() && std::all_of(List.begin(), List.end(), Predicate);
}

bool IsFavorite(const TArray<FBwAIFavorite>& Favorites, const int32 Fusion)
{
    return std::any_of(Favorites.begin(), Favorites.end(),
                       [Fusion](const FBwAIFavorite& Favorite) { return Favorite.Fusion == Fusion; });
}

// ---- Part one: kinds, signatures, styles and the favourites table

void CheckKinds(FAutomationTestBase& Test)
{
    Test.TestEqual("six personalities, eleven maps (the table has a row for each pair)",
                   static_cast<int32>(BwMakeTestAIPersonalities().size() * BwMapList().size()), 66);
    // The order counts as well as the contents: the three roles are compared by position.
    const TBwUpToThree<uint8> MeteorRoles = BwSignatureRolesOf(Meteor);
    Test.TestTrue("Meteor is a Marksman, a Mortar and a Blaze",
                  MeteorRoles.size() == 3 && MeteorRoles[0] == 0 && MeteorRoles[1] == 1 && MeteorRoles[2] == 4);
    Test.TestEqual("a pair fusion is no signature", static_cast<int32>(BwSignatureRolesOf(2).size()), 0);
    int32 Signatures = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // A row is taken for a signature when it is a cascade and has a third trait. The pair
        // fusion checked above must not pass for one, and its roles come back empty.
        if (Row.bCascade && Row.bHasTraitC)
        {
            ++Signatures;
            Test.TestEqual(FString::Printf("%s has three kinds", *Row.DisplayName.ToString()),
                           static_cast<int32>(BwSignatureRolesOf(Row.Id).size()), 3);
        }
    }
    // Without this count the loop would pass in silence if no row matched its condition.
    Test.TestTrue("the fusion table has signatures to check", Signatures > 0);

    using enum EBwTrait;
    using enum EBwTraitTier;
    const FBwTowerSpec Marksman = MakeSpec({{Crit, Primary}, {ArmorPierce, Secondary}});
    // The Beacon is the odd one out. Its primary Aura belongs to no kind, so the lookup has to go
    // on to the secondary Sunder to find role 8, whereas the Marksman is settled by its primary
    // Crit.
    const FBwTowerSpec Beacon = MakeSpec({{Aura, Primary}, {Sunder, Secondary}});
    const FBwTowerSpec Frost = MakeSpec({{FrostNova, Primary}, {Slow, Secondary}});
    const FBwTowerSpec Summoner = MakeSpec({{Summon, Primary}});
    const FBwTowerSpec None = MakeSpec({});
    Test.TestTrue("a tower's kind is its primary trait's", BwRoleIndexOfSpec(Marksman) == TOptional<int32>(0));
    Test.TestTrue("a Beacon's primary trait marks no kind: its Sunder does",
                  BwRoleIndexOfSpec(Beacon) == TOptional<int32>(8));
    // No kind is an empty optional and not 0, since 0 is the Marksman's role.
    Test.TestFalse("a tower with no kind's trait is of none", BwRoleIndexOfSpec(None).has_value());
    Test.TestTrue("a Crit primary hurts", Marksman.HasDamagePrimary());
    Test.TestFalse("a Frost Nova primary doesn't", Frost.HasDamagePrimary());
    Test.TestFalse("nor does an Aura", Beacon.HasDamagePrimary());
    // A summon doesn't count as a damage primary, nor do the nova and the aura above. The empty
    // spec below shows that a tower without any primary gives false too.
    Test.TestFalse("nor a Summon primary", Summoner.HasDamagePrimary());
    Test.TestFalse("nor a tower with no primary", None.HasDamagePrimary());
}

void CheckFeeds(FAutomationTestBase& Test)
{
    // The yardstick for the cap checks: a feed worth 0.01 that costs 150. The levels compared with
    // it are worth 0.05 or 0.005, one above and one below.
    constexpr float Feed = 0.01f;
    constexpr int64 FeedCost = 150;
    constexpr float Tolerance = 0.0001f;
    // The level's own worth of 0.05 beats the feed's 0.01, yet it has to come out lower, as the
    // tower is outside the signatures. The next check makes sure it isn't cut down to nothing.
    Test.TestTrue("a level of a tower outside the signatures comes below a feed",
                  BwAIPlanWorthCap(0.05f, 2166, false, Feed, FeedCost) < Feed);
    Test.TestTrue("but still counts: it is bought when nothing is above it",
                  BwAIPlanWorthCap(0.05f, 2166, false, Feed, FeedCost) > 0.0f);
    Test.TestEqual("a level worth less than a feed stays as it is",
                   BwAIPlanWorthCap(0.005f, 2166, false, Feed, FeedCost), 0.005f, Tolerance);
    // For a signature tower the cost decides. At 600 the level is dearer than the feed's 150 and
    // is held below it; at 100 it is cheaper and keeps its full 0.05.
    Test.TestTrue("a signature tower's level that costs more than a feed comes below it",
                  BwAIPlanWorthCap(0.05f, 600, true, Feed, FeedCost) < Feed);
    Test.TestEqual("one that costs less beats it", BwAIPlanWorthCap(0.05f, 100, true, Feed, FeedCost), 0.05f,
                   Tolerance);
    // A feed worth 0 must switch the cap off. Capping below zero worth would mean no level was
    // ever bought.
    Test.TestEqual("with no feed worth anything, a level stays as it is",
                   BwAIPlanWorthCap(0.05f, 2166, false, 0.0f, FeedCost), 0.05f, Tolerance);

    // A tenth of the lead's gold, but never less than the feeder's own cost: 1,000,000 gives
    // 100,000, while 500 gives 50 and is raised to 150.
    Test.TestEqual("a feeder holds a tenth of the lead's gold", BwTenPercentAtLeast(1000000, 150), int64{100000});
    Test.TestEqual("a young lead takes a feeder as it is built", BwTenPercentAtLeast(500, 150), int64{150});
    Test.TestEqual("a lead with no gold takes the feeder's cost", BwTenPercentAtLeast(0, 150), int64{150});

    Test.TestFalse("a lead firing every second is still fed", BwFiresAtFloor(1.0f));
    // Just above the floor of 0.05 and still counted as slower, so the comparison can't be a loose
    // one. The floor itself counts as reached, as does anything faster.
    Test.TestFalse("one firing a hair slower than the floor is still fed", BwFiresAtFloor(0.0505f));
    Test.TestTrue("one firing at the floor is fed no more", BwFiresAtFloor(0.05f));
    Test.TestTrue("nor one firing at the sim's 0.01 s", BwFiresAtFloor(0.01f));
}

void CheckAppeal(FAutomationTestBase& Test)
{
    constexpr float Tolerance = 0.0001f;
    // The scale used below: 1.0 for a strong signature, 0.25 for a weak one, and for one that has
    // not been measured something between 0.5 and 1.
    Test.TestEqual("Meteor is strong", BwAISignatureAppeal(Meteor), 1.0f, Tolerance);
    Test.TestEqual("Hired Guns is weak", BwAISignatureAppeal(45), 0.25f, Tolerance);
    const float Unmeasured = BwAISignatureAppeal(Aurora);
    Test.TestTrue("an unmeasured signature is between", Unmeasured > 0.5f && Unmeasured < 1.0f);
    // The least appeal among every style's favourites on every map, as the favourites table holds them.
    float LeastFavoriteAppeal = 1.0f;
    // Counts the favourites looked at. With none, the least appeal would stay at its starting 1.0
    // and the comparison with the weak signature would pass without having checked anything.
    int32 FavoritesSeen = 0;
    for (const FBwAIPersonality& Personality : BwMakeTestAIPersonalities())
    {
        for (const FBwMapInfo& Map : BwMapList())
        {
            for (const FBwAIFavorite& Favorite : BwFindAIStyle(Personality, Map.Key))
            {
                ++FavoritesSeen;
                LeastFavoriteAppeal = std::min(LeastFavoriteAppeal, BwAISignatureAppeal(Favorite.Fusion));
            }
        }
    }
    Test.TestTrue("a weak signature is below a favorite's least",
                  FavoritesSeen > 0 && BwAISignatureAppeal(45) < LeastFavoriteAppeal);
    // Compares the appeal exactly, so the ids in a list must all carry the very same value. The
    // 0.4 asked for below is under the 0.5 that CheckFavoriteRow demands of a favourite, and that
    // gap is what keeps these signatures out of the table.
    const auto AllAt = [](const std::initializer_list<int32> Ids, const float Appeal) {
        return std::all_of(Ids.begin(), Ids.end(),
                           [Appeal](const int32 Id) { return BwAISignatureAppeal(Id) == Appeal; });
    };
    Test.TestTrue("a signature led by a summon starts too slowly to be a favorite", AllAt({30, 33, 31, 32}, 0.4f));
    Test.TestTrue("Sunforge, Siege Banner and Vanguard start too slowly to be a favorite", AllAt({20, 26, 22}, 0.4f));
}

// Checks the three favourites of one personality on one map. It reads the indexes 0 to 2 directly,
// so the caller has to make sure there are three before calling.
void CheckFavoriteRow(FAutomationTestBase& Test, const FString& Pair, const TArray<FBwAIFavorite>& Favorites)
{
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const FBwAIFavorite& Favorite = Favorites[static_cast<size_t>(Index)];
        const TBwUpToThree<uint8> Roles = BwSignatureRolesOf(Favorite.Fusion);
        Test.TestEqual(FString::Printf("%s: favorite %d is a signature of three kinds", *Pair, Index),
                       static_cast<int32>(Roles.size()), 3);
        // The lowest appeal a favourite may have. The slow starters at 0.4 and the weak ones at
        // 0.25 fall below it.
        Test.TestTrue(FString::Printf("%s: favorite %d is no weak signature", *Pair, Index),
                      BwAISignatureAppeal(Favorite.Fusion) >= 0.5f);
        Test.TestTrue(FString::Printf("%s: favorite %d counts for more than an ordinary signature", *Pair, Index),
                      Favorite.Factor > 1.0f);
        // The favourites must run from the highest factor to the lowest, and equal neighbours are
        // allowed. The test for index 0 comes first, so the element before it is never read.
        Test.TestTrue(FString::Printf("%s: favorite %d is not the favorite before it", *Pair, Index),
                      Index == 0 || Favorites[static_cast<size_t>(Index - 1)].Factor >= Favorite.Factor);
        // The count includes the favourite itself, so exactly 1 means it is not listed twice.
        const int32 Same = static_cast<int32>(std::count_if(Favorites.begin(), Favorites.end(),
                                                            [&](const FBwAIFavorite& Other)
                                                            { return Other.Fusion == Favorite.Fusion; }));
        Test.TestTrue(FString::Printf("%s: favorite %d is not one of the others", *Pair, Index), Same == 1);
        Test.TestFalse(FString::Printf("%s: favorite %d has no Bank (no AI merges a Bank away)", *Pair, Index),
                       Roles.Contains(BankRole));
    }
}

void CheckFavorites(FAutomationTestBase& Test)
{
    const TArray<FBwAIPersonality> Personalities = BwMakeTestAIPersonalities();
    for (const FBwAIPersonality& Personality : Personalities)
    {
        // Starts anew for each personality: its eleven maps must open with eleven different
        // favourites, but two personalities may share one on different maps. That second question
        // is left to the loop over the maps further down.
        TArray<int32> FirstOnMaps;
        for (const FBwMapInfo& Map : BwMapList())
        {
            const FString Pair = FString::Printf("%s on %s", *Personality.Id.ToString(), *Map.Key.ToString());
            const TArray<FBwAIFavorite> Favorites = BwFindAIStyle(Personality, Map.Key);
            // A pair with the wrong number is reported and skipped. CheckFavoriteRow would
            // otherwise index past the end, and front() on an empty array is undefined.
            if (!Test.TestEqual(Pair + ": three favorites", static_cast<int32>(Favorites.size()), 3))
            {
                continue;
            }
            CheckFavoriteRow(Test, Pair, Favorites);
            const int32 First = Favorites.front().Fusion;
            Test.TestFalse(Pair + ": its first favorite is another on each map",
                           std::find(FirstOnMaps.begin(), FirstOnMaps.end(), First) != FirstOnMaps.end());
            FirstOnMaps.push_back(First);
        }
    }
    for (const FBwMapInfo& Map : BwMapList())
    {
        // The same table read the other way: on one map, the six personalities must each have a
        // first favourite of their own.
        TArray<int32> FirstOfPersonalities;
        for (const FBwAIPersonality& Personality : Personalities)
        {
            const TArray<FBwAIFavorite> Favorites = BwFindAIStyle(Personality, Map.Key);
            // No new failure is needed here, as the loop above has already reported any pair that
            // doesn't have three favourites.
            if (Favorites.empty())
            {
                continue;
            }
            const int32 First = Favorites.front().Fusion;
            Test.TestFalse(FString::Printf("%s: %s's first favorite is another than each other personality's",
                                           *Map.Key.ToString(), *Personality.Id.ToString()),
                           std::find(FirstOfPersonalities.begin(), FirstOfPersonalities.end(), First) !=
                               FirstOfPersonalities.end());
            FirstOfPersonalities.push_back(First);
        }
    }
}

void CheckStyles(FAutomationTestBase& Test)
{
    const FBwAIPersonality Merger = BwMakeTestAIPersonalities()[0];
    const TArray<FBwAIFavorite> Known = BwFindAIStyle(Merger, Key("Valley"));
    const TArray<FBwAIFavorite> Unknown = BwFindAIStyle(Merger, Key("NoSuchMap"));
    // A map key that isn't in the table must still give a usable list. The number of favourites
    // and the first of them are compared, and the list must not be empty, since two empty ones
    // would match as well.
    Test.TestTrue("an unknown map reads as the valley's",
                  Known.size() == Unknown.size() && !Known.empty() && Known.front().Fusion == Unknown.front().Fusion);
    Test.TestTrue("a named personality plays as itself",
                  BwNearestAIRole(BwMakeTestAIPersonalities()[3]) == Key("Support"));
    // Its Id is none of the known ones, so the weights have to decide. Support at 1.8 is its
    // greatest, ahead of control at 1.5.
    const FBwAIPersonality Medic = BwMakeTestAIPersonality("Medic", 0.5f, 0.7f, 1.5f, 1.8f, 0.0f);
    Test.TestTrue("an unnamed one that lives for support plays as the Support",
                  BwNearestAIRole(Medic) == Key("Support"));
    // The four fighting weights are close together and Economy is 8, so income has to outweigh
    // them all in finding the nearest role.
    Test.TestTrue("one that lives for its Banks plays as the Economist",
                  BwNearestAIRole(BwMakeTestAIPersonality("Banker", 1.0f, 1.0f, 0.7f, 0.5f, 8.0f)) == Key("Economist"));
    Test.TestTrue("one that hits hard plays as the Merger",
                  BwNearestAIRole(BwMakeTestAIPersonality("Striker", 1.4f, 1.0f, 0.7f, 0.7f, 0.0f)) == Key("Merger"));
    // The lookup goes by way of the nearest role: the Medic plays as the Support and so finds
    // favourites although the table has no row under its own name.
    Test.TestFalse("an unnamed personality has favorites", BwFindAIStyle(Medic, Key("Chaos")).empty());
}

// ---- Part two: building, scoring and choosing a plan

void CheckFullGame(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    FBwAIPlanContext Context = Valley();
    Context.MatchSeed = 7;
    // Picked twice from the same context, because the choice has to depend on the context alone.
    // Any hidden random state would let the two differ.
    const TOptional<FBwSignaturePlan> A = BwAIPickPlan(Merger, Context);
    const TOptional<FBwSignaturePlan> B = BwAIPickPlan(Merger, Context);
    Test.TestTrue("a full game offers a plan", A.has_value());
    Test.TestTrue("the same seed chooses the same plan", A && B && A->Fusion == B->Fusion);
    // The checks below all read the plan, so without one there is nothing more to test.
    if (!A)
    {
        return;
    }
    Test.TestEqual("a plan has three parts", static_cast<int32>(A->Towers.size()), 3);
    Test.TestEqual("and three kinds", static_cast<int32>(A->Roles.size()), 3);
    Test.TestEqual("with nothing built, all three are to build", static_cast<int32>(A->ToBuild.size()), 3);
    // A beam takes two Beacons. If the signature has a Beacon among its parts, that one is already
    // counted in ToBuild and one more has to be bought; otherwise both are extra.
    Test.TestEqual("with no Beacon standing, two Beacons make the beam (a Beacon of its own is one of them)",
                   A->BeaconsNeeded, A->Roles.Contains(BeaconRole) ? 1 : 2);
    // The cost is added up again independently of the plan: the extra Beacons at 160 each, then
    // the price of the offer behind each part. A part is matched by DefIndex, and a Beacon that is
    // itself a part is paid for in the loop and not in this line.
    int64 Cost = A->BeaconsNeeded * BeaconCost;
    for (const int32 Part : A->Towers)
    {
        for (const FBwAIOffer& Offer : Context.Kinds)
        {
            Cost += Offer.DefIndex == Part ? Offer.Cost : 0;
        }
    }
    Test.TestEqual("the cost is the three kinds and the Beacons to buy", A->BuildCost, Cost);
    Test.TestTrue("its line names the signature", A->Reason.Contains(BwFusionDisplayName(A->Fusion)));
}

// Tries every personality on every map with twelve seeds, 6 x 11 x 12 = 792 picks. Each has to
// give a plan that is among the pair's three favourites, so the favourites win over ordinary
// signatures even though the seed still varies the choice.
void CheckEveryMap(FAutomationTestBase& Test)
{
    for (const FBwAIPersonality& Personality : BwMakeTestAIPersonalities())
    {
        for (const FBwMapInfo& Map : BwMapList())
        {
            const TArray<FBwAIFavorite> Favorites = BwFindAIStyle(Personality, Map.Key);
            const FString Id = Personality.Id.ToString();
            const FString MapKey = Map.Key.ToString();
            TArray<int32> Chosen;
            for (int32 Seed = 0; Seed < Seeds; ++Seed)
            {
                FBwAIPlanContext Context = BwMakeTestPlanContext(Map.Key, true);
                // The one field that differs between the twelve contexts, so any variety in the
                // choice comes from the seed.
                Context.MatchSeed = Seed;
                const TOptional<FBwSignaturePlan> Plan = BwAIPickPlan(Personality, Context);
                Test.TestTrue(FString::Printf("%s on %s, seed %d: a plan", *Id, *MapKey, Seed), Plan.has_value());
                if (!Plan)
                {
                    continue;
                }
                Test.TestTrue(FString::Printf("%s on %s, seed %d: %s is one of its favorites", *Id, *MapKey, Seed,
                                              *BwFusionDisplayName(Plan->Fusion)),
                              IsFavorite(Favorites, Plan->Fusion));
                // Holds each fusion once, so its size is the number of different choices and not
                // the number of picks.
                if (std::find(Chosen.begin(), Chosen.end(), Plan->Fusion) == Chosen.end())
                {
                    Chosen.push_back(Plan->Fusion);
                }
            }
            Test.TestTrue(FString::Printf("%s on %s: twelve seeds don't all choose alike", *Id, *MapKey),
                          Chosen.size() >= 2);
        }
    }
}

void CheckSeatsAndOffers(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    TArray<int32> Chosen;
    for (int32 Seat = 0; Seat < Seeds; ++Seat)
    {
        FBwAIPlanContext Context = Valley();
        // The seed stays the same and the seat changes, as with several AIs of one personality in
        // a single game. If the seat didn't enter the choice, they would all build the same
        // signature.
        Context.Seat = Seat;
        if (const TOptional<FBwSignaturePlan> Plan = BwAIPickPlan(Merger, Context);
            Plan && std::find(Chosen.begin(), Chosen.end(), Plan->Fusion) == Chosen.end())
        {
            Chosen.push_back(Plan->Fusion);
        }
    }
    Test.TestTrue("twelve Mergers in one game don't all choose alike", Chosen.size() >= 2);

    // Four kinds can be grouped in threes in four ways, and two of those are signatures: Meteor
    // from the roles 0, 1 and 4, and Sunforge, which takes the Beacon.
    FBwAIPlanContext Four = KeepOffers(Valley(), {0, 1, 4, 8});
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger, Four);
    Test.TestEqual("four kinds offered: two signatures to make", static_cast<int32>(Plans.size()), 2);
    Test.TestTrue("Meteor and Sunforge", FindPlan(Plans, Meteor) && FindPlan(Plans, Sunforge));
    for (int32 Seed = 0; Seed < Seeds; ++Seed)
    {
        // Four is reused with a new seed each time, while its offers stay the same, so the choice
        // can only move between the two signatures.
        Four.MatchSeed = Seed;
        const TOptional<FBwSignaturePlan> Plan = BwAIPickPlan(Merger, Four);
        Test.TestTrue("every seed chooses one of them", Plan && (Plan->Fusion == Meteor || Plan->Fusion == Sunforge));
    }
    Test.TestFalse("nothing offered: no plan", BwAIPickPlan(Merger, KeepOffers(Valley(), {})).has_value());
}

void CheckBankAndBeacons(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    // The numbers of plans are compared, with and without the Bank on offer. The loop below then
    // looks into the plans themselves for each personality.
    Test.TestEqual(
        "a Bank offered or not changes no plan",
        static_cast<int32>(BwAIBuildPlanCandidates(Merger, BwMakeTestPlanContext(Key("Valley"), false)).size()),
        static_cast<int32>(BwAIBuildPlanCandidates(Merger, Valley()).size()));
    for (const FBwAIPersonality& Personality : BwMakeTestAIPersonalities())
    {
        const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Personality, Valley());
        Test.TestTrue(FString::Printf("a Bank offered: the %s plans signatures, none with one (an AI's Bank is an "
                                      "investment, never merged away)",
                                      *Personality.Id.ToString()),
                      AllOfSome(Plans, [](const FBwSignaturePlan& Plan) { return !Plan.Roles.Contains(BankRole); }));
    }

    // All the roles but 8, the Beacon. Without a beam the parts could be built but never merged,
    // so an empty result is the right one even though ten kinds are on offer.
    FBwAIPlanContext NoBeacon = KeepOffers(Valley(), {0, 1, 2, 3, 4, 5, 6, 7, 9, 10});
    Test.TestFalse("no Beacon offered or standing: nothing can be merged, so no plan",
                   BwAIPickPlan(Merger, NoBeacon).has_value());
    // Beacons counts those standing, apart from the list in OwnTowers. Two are enough for a beam,
    // so plans come back although no Beacon can be bought.
    NoBeacon.Beacons = 2;
    const TArray<FBwSignaturePlan> Standing2 = BwAIBuildPlanCandidates(Merger, NoBeacon);
    Test.TestFalse("two Beacons standing: plans without Beacons offered", Standing2.empty());
    // Checks for an empty list again before calling front(), because the failed check above
    // doesn't stop the function.
    Test.TestTrue("and none to buy", !Standing2.empty() && Standing2.front().BeaconsNeeded == 0);
}

void CheckStandingParts(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    FBwAIPlanContext WithParts = Valley();
    // Two separate towers, one for each part. The merged case further down has the same two roles
    // on a single tower and must lead to the same number of parts to build.
    WithParts.OwnTowers = {Standing({0}, false), Standing({1}, false)};
    const TOptional<FBwSignaturePlan> W0 = FindCandidate(Merger, Valley(), Meteor);
    const TOptional<FBwSignaturePlan> W1 = FindCandidate(Merger, WithParts, Meteor);
    Test.TestTrue("a Meteor is a plan with and without its parts standing", W0 && W1);
    if (W0 && W1)
    {
        Test.TestEqual("with its Marksman and Mortar standing, a Meteor needs only a Blaze built",
                       static_cast<int32>(W1->ToBuild.size()), 1);
        // By the prices that CheckStart bears out, a Marksman costs 100 and a Mortar 150, which
        // makes the 250 saved.
        Test.TestEqual("and it costs less by what they cost", W0->BuildCost - W1->BuildCost, int64{250});
        Test.TestTrue("and is likelier", W1->Score > W0->Score);
    }
    FBwAIPlanContext Merged = Valley();
    Merged.OwnTowers = {Standing({0, 1}, false)};
    const TOptional<FBwSignaturePlan> FromMerged = FindCandidate(Merger, Merged, Meteor);
    Test.TestTrue("a merged Marksman and Mortar leave a Meteor its Blaze to build",
                  FromMerged && FromMerged->ToBuild.size() == 1);

    const TOptional<FBwSignaturePlan> Fresh = FindCandidate(Merger, Valley(), Sunforge);
    // The 610 is made of 160 for the extra Beacon, 160 for the Beacon that is a part, and 290 for
    // the other two parts. ToBuild lists the part and BeaconsNeeded the extra one, so neither is
    // counted twice.
    Test.TestTrue("Sunforge from nothing: a Beacon as its part and one more for the beam",
                  Fresh && Fresh->BeaconsNeeded == 1 && Fresh->ToBuild.size() == 3 && Fresh->BuildCost == 610);
    // The Beacon has to be entered twice: in OwnTowers, so that it can serve as a part, and in
    // Beacons, so that it counts towards the beam.
    FBwAIPlanContext OwnBeacon = Valley();
    OwnBeacon.OwnTowers = {Standing({BeaconRole}, false)};
    OwnBeacon.Beacons = 1;
    const TOptional<FBwSignaturePlan> One = FindCandidate(Merger, OwnBeacon, Sunforge);
    Test.TestTrue("one Beacon standing, its own, is Sunforge's part and one of the two: one Beacon to buy",
                  One && One->BeaconsNeeded == 1 && One->ToBuild.size() == 2);
    // The second Beacon raises the count but isn't listed in OwnTowers. It helps with the beam
    // without being one of this AI's parts.
    OwnBeacon.Beacons = 2;
    const TOptional<FBwSignaturePlan> Two = FindCandidate(Merger, OwnBeacon, Sunforge);
    Test.TestTrue("two standing, one the part: no Beacon to buy", Two && Two->BeaconsNeeded == 0);
    // The same context put to a signature with no Beacon among its parts: the two standing make
    // its beam.
    const TOptional<FBwSignaturePlan> MeteorBeamed = FindCandidate(Merger, OwnBeacon, Meteor);
    Test.TestTrue("and a Meteor then has its beam of two Beacons: none to buy",
                  MeteorBeamed && MeteorBeamed->BeaconsNeeded == 0);
}

void CheckScores(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    FBwAIPlanContext Rich = Valley();
    // The two contexts are equal but for the gold, 2000 against 0, so a difference in score can
    // come from nothing else.
    Rich.Gold = 2000;
    FBwAIPlanContext Poor = Valley();
    Poor.Gold = 0;
    const TOptional<FBwSignaturePlan> RichMeteor = FindCandidate(Merger, Rich, Meteor);
    const TOptional<FBwSignaturePlan> PoorMeteor = FindCandidate(Merger, Poor, Meteor);
    Test.TestTrue("with more gold a signature is sooner and likelier",
                  RichMeteor && PoorMeteor && RichMeteor->Score > PoorMeteor->Score);

    // The untouched context gives the score that the next two changes are measured against.
    const TOptional<FBwSignaturePlan> S0 = FindCandidate(Merger, Valley(), Meteor);
    FBwAIPlanContext Others = Valley();
    Others.OthersSignatures = {static_cast<uint8>(Meteor)};
    const TOptional<FBwSignaturePlan> Halved = FindCandidate(Merger, Others, Meteor);
    // Asks for a lower score and not for an exact fraction, so the size of the penalty can be
    // tuned without breaking this.
    Test.TestTrue("a signature another AI plans counts for less", S0 && Halved && Halved->Score < S0->Score);
    FBwAIPlanContext Fell = Valley();
    Fell.DroppedSignatures = {static_cast<uint8>(Meteor)};
    const TOptional<FBwSignaturePlan> Dropped = FindCandidate(Merger, Fell, Meteor);
    Test.TestTrue("one an earlier plan fell through on counts for less", S0 && Dropped && Dropped->Score < S0->Score);
    FBwAIPlanContext Plays = Valley();
    // Unlike the two cases above, a signature the AI already plays is not marked down but left out
    // of the candidates altogether.
    Plays.OwnSignatures = {static_cast<uint8>(Meteor)};
    Test.TestFalse("a signature one of its towers plays is no plan", FindCandidate(Merger, Plays, Meteor).has_value());

    const TArray<FBwSignaturePlan> Ranked = BwAIBuildPlanCandidates(Merger, Valley());
    // The empty list is ruled out first, as std::is_sorted would call it sorted. Plans with equal
    // scores may stand in either order.
    Test.TestTrue("plans are ranked best first",
                  !Ranked.empty() && std::is_sorted(Ranked.begin(), Ranked.end(),
                                                    [](const FBwSignaturePlan& A, const FBwSignaturePlan& B)
                                                    { return A.Score > B.Score; }));
    // Index 3 is the Support. Neither personality has Aurora among its favourites here, so no
    // favourite's factor hides the effect of their different weights.
    const TOptional<FBwSignaturePlan> ForSupport = FindCandidate(BwMakeTestAIPersonalities()[3], Valley(), Aurora);
    const TOptional<FBwSignaturePlan> ForMerger = FindCandidate(Merger, Valley(), Aurora);
    Test.TestTrue("a Beacon signature fits the Support more than the Merger: unlisted for both, it scores more for "
                  "the Support",
                  ForSupport && ForMerger && ForSupport->Score > ForMerger->Score);
}

// ---- Part three: shooters, pay and the start of a plan

void CheckShooters(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    for (const FBwAIPersonality& Personality : BwMakeTestAIPersonalities())
    {
        const FString Id = Personality.Id.ToString();
        // Uses the context whose offers are marked as fighters; with the plain one the rules below
        // would not apply.
        const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Personality, MarkedValley());
        Test.TestFalse(
            FString::Printf("the %s: Vanguard has one shooter, so it is no plan while others have more", *Id),
            FindPlan(Plans, Vanguard) != nullptr);
        // Having shooters is not enough by itself: a plan must also have something that hits hard
        // early on, or it is dropped while other plans do.
        Test.TestFalse(FString::Printf("the %s: Blightfall (a Mortar, a Frost and a Poison) hits hard on no early "
                                       "wave, so it is no plan while others do",
                                       *Id),
                       FindPlan(Plans, Blightfall) != nullptr);
        Test.TestTrue(FString::Printf("the %s: it has plans, and every plan leaves it %d shooters", *Id, 2),
                      AllOfSome(Plans, [](const FBwSignaturePlan& Plan) { return Plan.Fighters >= 2; }));
    }
    FBwAIPlanContext WithMarksman = MarkedValley();
    // Marked as a shooter, so it counts along with a plan's own parts. That lifts Vanguard from
    // one to two and gives Blightfall the early hitter it lacks.
    WithMarksman.OwnTowers = {Standing({0}, true)};
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger, WithMarksman);
    const FBwSignaturePlan* const Second = FindPlan(Plans, Vanguard);
    Test.TestTrue("a Marksman of its own standing gives a Vanguard its second shooter",
                  Second && Second->Fighters == 2);
    Test.TestTrue("a Marksman of its own standing: a Blightfall is a plan again, its Direct counted from it",
                  FindPlan(Plans, Blightfall) != nullptr);
    // In the plain Valley context no offer is a fighter, so all plans have equally few. The rule
    // compares plans with one another and must not throw them all out.
    Test.TestTrue("with none marked, Vanguard is still a plan (nothing to compare)",
                  FindCandidate(Merger, Valley(), Vanguard).has_value());
}

void CheckPay(FAutomationTestBase& Test)
{
    struct FShareCase
    {
        const char* Message;
        int32 Count;
        int64 Share;
    };
    // The share is 100 divided evenly, and it stays within 1 and 100: a count of 0 is read as 1
    // and so avoids a division by zero, and 100 / 100000 would round down to nothing but is raised
    // to 1.
    constexpr FShareCase Shares[] = {
        {"a solo game's seat is paid what a solo wave pays", 1, 100},
        {"four purses split it four ways", 4, 25},
        {"nobody counted reads as one", 0, 100},
        {"and a crowd of purses is still paid something", 100000, 1},
    };
    for (const FShareCase& Case : Shares)
    {
        Test.TestEqual(Case.Message, BwEvenPercentShare(Case.Count), Case.Share);
    }
    struct FAffordCase
    {
        const char* Message;
        int64 Price;
        int64 Gold;
        int64 Pay;
        int32 Waves;
    };
    // The missing gold over the pay, rounded up: 70 / 25 = 2.8 gives 3. Gold of -50 is read as 0,
    // so 100 at 100 a wave takes 1 wave and not 2. A pay of 0 is read as 1, so 10 gold takes 10
    // waves. The last row would take 40,000 waves and is cut to 12.
    constexpr FAffordCase Affords[] = {
        {"waves to afford: now, with the gold in hand", 210, 210, 25, 0},
        {"waves to afford: 70 short at 25 a wave is three", 210, 140, 25, 3},
        {"waves to afford: 70 short at 100 a wave is one", 210, 140, 100, 1},
        {"waves to afford: a debt counts as no gold", 100, -50, 100, 1},
        {"waves to afford: no pay at all is not a division by nothing", 10, 0, 0, 10},
        {"waves to afford: at most MostStartWaves", 1000000, 0, 25, 12},
    };
    for (const FAffordCase& Case : Affords)
    {
        Test.TestEqual(Case.Message, BwWavesToAfford(Case.Price, Case.Gold, Case.Pay), Case.Waves);
    }
    constexpr float Tolerance = 0.0001f;
    // Waits of 0 and 1 both keep the full weight, so a start one wave off isn't held against a
    // plan. A wait of 2 is the first to be halved.
    Test.TestEqual("start lean: none up to the grace", BwHalvingWeight(1), 1.0f, Tolerance);
    Test.TestEqual("start lean: none when it starts now", BwHalvingWeight(0), 1.0f, Tolerance);
    Test.TestEqual("start lean: a wave past the grace halves it", BwHalvingWeight(2), 0.5f, Tolerance);
    // The weight stops falling at a wait of 12, the most BwWavesToAfford gives above, so 100 gives
    // the same as 12 and the score is never multiplied by zero.
    Test.TestTrue("start lean: a longer wait counts for less, and never nothing",
                  BwHalvingWeight(5) < BwHalvingWeight(3) && BwHalvingWeight(100) > 0.0f &&
                      BwHalvingWeight(100) == BwHalvingWeight(12));
}

void CheckStart(FAutomationTestBase& Test, const FBwAIPersonality& Merger)
{
    FBwAIPlanContext M = MarkedValley();
    // Gold for about one tower and a game shared by four, so a purse gets a quarter of a wave's
    // pay. This makes the price of the first two shooters matter, which the usual 420 gold would
    // hide.
    M.Gold = 140;
    M.Purses = 4;
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger, M);
    const FBwSignaturePlan* const R = FindPlan(Plans, Rimeshot);
    const FBwSignaturePlan* const Av = FindPlan(Plans, Avalanche);
    const FBwSignaturePlan* const Ar = FindPlan(Plans, Arclance);
    Test.TestTrue("on 140 gold the three signatures are plans", R && Av && Ar);
    // Each plan is tested for null on its own, so one missing plan doesn't keep the others from
    // being checked and is not read through a null pointer.
    if (R)
    {
        Test.TestEqual("Rimeshot's first two shooters (a Marksman and a Frost) cost 210", R->FirstFightersCost,
                       int64{210});
    }
    if (Av)
    {
        Test.TestEqual("Avalanche's (a Frost and a Mortar) cost 260", Av->FirstFightersCost, int64{260});
    }
    if (Ar)
    {
        Test.TestEqual("Arclance's (a Marksman and a Railgun) cost 270", Ar->FirstFightersCost, int64{270});
    }
    if (R)
    {
        // 210 - 140 leaves 70 to find, and at 25 a wave that takes 2.8 waves, so 3. In the same
        // way Avalanche's 120 takes 4.8, so 5, and Arclance's 130 takes 5.2, so 6.
        Test.TestEqual("a purse paid a quarter of a solo wave takes 3 waves for Rimeshot's", R->WavesToAfford, 3);
    }
    if (Av)
    {
        Test.TestEqual("5 for Avalanche's", Av->WavesToAfford, 5);
    }
    if (Ar)
    {
        Test.TestEqual("and 6 for Arclance's", Ar->WavesToAfford, 6);
    }
    FBwAIPlanContext Solo = M;
    // With one purse the pay is the full 100 a wave, so the same 70 is covered after one.
    Solo.Purses = 1;
    const TOptional<FBwSignaturePlan> SoloRimeshot = FindCandidate(Merger, Solo, Rimeshot);
    Test.TestTrue("a solo seat on 140 gold: Rimeshot's shooters are a wave away",
                  SoloRimeshot && SoloRimeshot->WavesToAfford == 1);
    FBwAIPlanContext Full = M;
    Full.Gold = 420;
    const TArray<FBwSignaturePlan> FullPlans = BwAIBuildPlanCandidates(Merger, Full);
    // With 420 gold the first two shooters of each plan are paid for at once. All waits are then
    // 0, and the lean for an early start changes no score.
    Test.TestTrue("on a full purse every plan starts now, so the ranking is as it was",
                  AllOfSome(FullPlans, [](const FBwSignaturePlan& Plan) { return Plan.WavesToAfford == 0; }));
    FBwAIPlanContext OneShooter = M;
    // The standing Marksman is one of the two shooters a start needs and is a part of Rimeshot
    // too, so what is left to pay is the Frost: 210 - 100 = 110.
    OneShooter.OwnTowers = {Standing({0}, true)};
    const TOptional<FBwSignaturePlan> Cheaper = FindCandidate(Merger, OneShooter, Rimeshot);
    Test.TestTrue("with a Marksman standing, Rimeshot's first shooters cost its Frost, 110, which 140 gold pays now",
                  Cheaper && Cheaper->FirstFightersCost == 110 && Cheaper->WavesToAfford == 0);
    // Adds a second standing shooter to the same context. The start then costs nothing, and the
    // wait is 0 whatever the gold.
    OneShooter.OwnTowers.push_back(Standing({5}, true));
    const TOptional<FBwSignaturePlan> Free = FindCandidate(Merger, OneShooter, Rimeshot);
    Test.TestTrue("with two shooters standing, nothing to pay for a start",
                  Free && Free->FirstFightersCost == 0 && Free->WavesToAfford == 0);
}
} // namespace BwAIPlansTestsPrivate

bool FBwAIPlansTest::RunTest(const FString& Parameters)
{
    using namespace BwAIPlansTestsPrivate;
    static_cast<void>(Parameters);
    // Index 0 of the test personalities is the Merger. It is made once and passed by const
    // reference, so no check can change it for the next.
    const FBwAIPersonality Merger = BwMakeTestAIPersonalities()[0];
    CheckKinds(*this);
    CheckFeeds(*this);
    CheckAppeal(*this);
    CheckFavorites(*this);
    CheckStyles(*this);
    CheckFullGame(*this, Merger);
    CheckEveryMap(*this);
    CheckSeatsAndOffers(*this, Merger);
    CheckBankAndBeacons(*this, Merger);
    CheckStandingParts(*this, Merger);
    CheckScores(*this, Merger);
    CheckShooters(*this, Merger);
    CheckPay(*this);
    CheckStart(*this, Merger);
    return true;
}
