/*
 * Checks the fusions between tower traits: which traits a signature links into a web, which
 * cascades a tower sets off, and what these do to enemies. The table checks build specs from
 * fusion rows and compare the fusion finder's result with a web worked out separately here. The
 * board checks place towers and enemies, advance the clock by a fixed time, and then read health,
 * stacks and the recorded cascade or fusion kinds. Positions and damage numbers are chosen
 * together, so moving one tower or enemy can change what a check proves.
 */
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/Fusions/BwFindFusions.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"

#include <algorithm>
#include <array>
#include <set>

namespace BwSimWebCasesPrivate
{
// The cascade traits in the order of a web's entries.
constexpr EBwTrait WebKinds[] = {EBwTrait::Crit,     EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Chain,
                                 EBwTrait::Burn,     EBwTrait::Poison, EBwTrait::Pierce,    EBwTrait::Summon,
                                 EBwTrait::Sunder,   EBwTrait::Income, EBwTrait::Eat,       EBwTrait::Detonate,
                                 EBwTrait::Boomerang};

// The index is also the bit number in a web, so the order of WebKinds has to match the one
// BwFindFusions uses. FrostNova gives 2; a trait with no place in a web, such as Aura, gives -1.
int32 WebKindOf(const EBwTrait Trait)
{
    const auto Found = std::find(std::begin(WebKinds), std::end(WebKinds), Trait);
    return Found == std::end(WebKinds) ? -1 : static_cast<int32>(Found - std::begin(WebKinds));
}

// The web kinds among a row's first three traits.
TArray<int32> RowKinds(const FBwFusionRow& Row)
{
    TArray<int32> Kinds;
    for (const EBwTrait Trait : {Row.TraitA, Row.TraitB, Row.TraitC})
    {
        const int32 Kind = WebKindOf(Trait);
        // A trait outside the web is dropped and a repeated one is kept once, so such a row yields
        // fewer than three kinds, which SignatureWebs counts as wrong.
        if (Kind >= 0 && std::find(Kinds.begin(), Kinds.end(), Kind) == Kinds.end())
        {
            Kinds.push_back(Kind);
        }
    }
    return Kinds;
}

FBwTowerSpec SpecOfTraits(const TArray<EBwTrait>& Traits)
{
    FBwTowerSpec Spec = BwMakeTestSpec({});
    for (const EBwTrait Trait : Traits)
    {
        Spec.Traits.push_back({Trait, Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary, {}});
    }
    return Spec;
}

// What the spec's web must be: every signature it carries links each of its kinds to the others.
std::array<uint16, 13> ExpectedWeb(const FBwTowerSpec& Spec)
{
    std::array<uint16, 13> Web{};
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // Rows without a third trait are no signatures. A spec can carry several signatures, and
        // their links are joined with OR, so the web of a tower is the union over its rows.
        if (!Row.bHasTraitC || !BwSpecHasFusion(Spec, Row.Id))
        {
            continue;
        }
        const TArray<int32> Kinds = RowKinds(Row);
        for (const int32 From : Kinds)
        {
            for (const int32 To : Kinds)
            {
                if (From != To)
                {
                    // Kinds 0, 1 and 4 give Web[0] bits 1 and 4 (18), Web[1] bits 0 and 4 (17) and
                    // Web[4] bits 0 and 1 (3). The highest kind is 12, so the shifted bit fits in
                    // 16.
                    Web[static_cast<size_t>(From)] |= static_cast<uint16>(1u << To);
                }
            }
        }
    }
    return Web;
}

// -1 marks an enemy that is gone, which a check for sunder above 0 refuses just as it refuses an
// enemy that was never sundered.
float SunderOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->TowerSunder : -1.0f;
}

} // namespace BwSimWebCasesPrivate

// A Beacon of the Pyreblight signature (Aura, Sunder, Burn, Poison, Detonate) that delivers nothing.
FBwTowerSpec BwMakePyreblightBeacon()
{
    FBwTowerSpec Spec =
        BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Sunder, EBwTrait::Burn, EBwTrait::Poison, EBwTrait::Detonate});
    Spec.Delivery = EBwDelivery::None;
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Range = 1000.0f;
    Stats.FireRateBonus = 0.1f;
    Stats.SunderArmor = 5.0f;
    Stats.SunderDuration = 5.0f;
    // Burn and poison are kept tiny so that their stacks show without eating health: five stacks
    // of both for half a second come to 10 * 0.001 * 0.5 = 0.005, far inside the 0.1 that
    // Pyreblight allows.
    Stats.BurnDamagePerSecond = 0.001f;
    Stats.BurnDuration = 10.0f;
    Stats.BurnMaxStacks = 5;
    Stats.PoisonDamagePerSecond = 0.001f;
    Stats.PoisonDuration = 10.0f;
    Stats.PoisonMaxStacks = 5;
    return Spec;
}

// Plays one detonation with or without the Beacon, hands back the cascade kinds through
// OutCascadeKinds, replacing what it held, and returns the sunder on the enemy. The Detonator
// itself has no sunder, so a result above 0 has to come by way of the Beacon.
float MeasurePyreblightDetonation(const bool bWithBeacon, TArray<uint8>& OutCascadeKinds)
{
    using namespace BwSimWebCasesPrivate;
    FBwSimTestBoard Board;
    if (bWithBeacon)
    {
        Board.AddTower(BwMakePyreblightBeacon(), FVector(1000.0f, 500.0f, 0.0f));
    }
    FBwTowerSpec Detonator = BwMakeTestSpec({EBwTrait::Detonate});
    Detonator.Stats.Damage = 1.0f;
    Detonator.Stats.FireInterval = 10.0f;
    Detonator.Stats.Range = 300.0f;
    Detonator.Stats.DetonateBonus = 0.2f;
    Detonator.Stats.GooSeconds = 4.0f;
    Board.AddTower(Detonator, FVector(1200.0f, 200.0f, 0.0f));
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 1200.0f, 0.0f);
    // The Detonator has no Burn trait, so the burn it is to set off is laid on by hand before time
    // advances.
    Board.Sim.ApplyBurn(Enemy, 1.0f, 10.0f, 5, 0.0f, 0, 1, true, false);
    Board.Advance(0.5f);
    OutCascadeKinds = Board.Events.CascadeKinds;
    return SunderOf(Board, Enemy);
}

void SignatureWebs(FBwSelfTestTally& Tally)
{
    using namespace BwSimWebCasesPrivate;
    FBwSimTestBoard Board;
    const UBwGameRules* const Rules = Board.Rules.Get();
    int32 Signatures = 0;
    TArray<FString> Wrong;
    std::set<TArray<int32>> Seen;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!Row.bHasTraitC)
        {
            continue;
        }
        ++Signatures;
        TArray<int32> Kinds = RowKinds(Row);
        // Sorted so that Seen compares sets and not orders: 4, 0, 1 and 0, 1, 4 are the same web.
        std::sort(Kinds.begin(), Kinds.end());
        const FBwTowerSpec Spec = SpecOfTraits(BwFusionTraits(Row));
        // Seen.insert comes last: && stops at the first failure, so only a row that is right so
        // far claims its three kinds, and a later row with the same three fails.
        const bool bRight = Kinds.size() == 3 && FusionWorks(Spec, Row.Id, Rules) &&
                            BwFindFusions(Spec, Rules) == ExpectedWeb(Spec) && Seen.insert(Kinds).second;
        if (!bRight)
        {
            Wrong.push_back(Row.DisplayName.ToString());
        }
    }
    FString WrongText;
    for (const FString& Name : Wrong)
    {
        WrongText += (WrongText.IsEmpty() ? "" : ", ") + Name;
    }
    // The lower bound matters as much as the list: an empty table would leave nothing wrong and
    // pass without it.
    Tally.Check(Wrong.empty() && Signatures >= 67,
                FString::Printf("every signature's web: %d signatures (67 or more), each three kinds taken once, each "
                                "kind delivering the other two's payloads; wrong: %s",
                                Signatures, Wrong.empty() ? "none" : *WrongText));
    const FBwFusionRow* const PyreRow = BwFusionRow(23);
    // A missing row gives an empty spec, so the check below fails instead of reading through null.
    const FBwTowerSpec Pyreblight = PyreRow ? SpecOfTraits(BwFusionTraits(*PyreRow)) : FBwTowerSpec();
    const FBwFusionRow* const Named = BwFindFusion(Pyreblight);
    Tally.Check(FusionWorks(Pyreblight, 55, Rules) && Named && Named->Id == 23,
                FString::Printf("a Pyreblight tower plays the Flashpoint's web too, and is named %s (Pyreblight)",
                                Named ? *Named->DisplayName.ToString() : "nothing"));
}

// One mouth slot and two enemies: whichever is swallowed, the other must be poisoned and burning,
// which shows the web passing the eater's payloads on. The check doesn't depend on which enemy the
// tower picks.
void Rotgut(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test rotgut");
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    for (const EBwTrait Trait : {EBwTrait::Eat, EBwTrait::Poison, EBwTrait::Burn})
    {
        Spec.Traits.push_back({Trait, EBwTraitTier::Primary, {}});
    }
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Range = 800.0f;
    Stats.EatCount = 1;
    Stats.EatSeconds = 4.0f;
    Stats.EatDamagePerSecond = 10.0f;
    Stats.PoisonDamagePerSecond = 0.001f;
    Stats.PoisonDuration = 10.0f;
    Stats.PoisonMaxStacks = 5;
    Stats.PoisonSpreadRadius = 400.0f;
    Stats.BurnDamagePerSecond = 0.001f;
    Stats.BurnDuration = 10.0f;
    Stats.BurnMaxStacks = 5;
    const int32 Tower = Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 E = Board.AddEnemy(10000.0f, 0.0f, 500.0f, 0.0f);
    const int32 F = Board.AddEnemy(10000.0f, 0.0f, 600.0f, 0.0f);
    Board.Advance(0.5f);
    const FBwSimEnemy* const ERecord = Board.Sim.FindEnemy(E);
    const FBwSimEnemy* const FRecord = Board.Sim.FindEnemy(F);
    const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
    // The free enemy is E unless E is gone or held. If neither is held this still gives E, and
    // Swallowed == 1 is what fails the check; if both are, it gives F, which is held and fails it
    // too.
    const FBwSimEnemy* const Other = !ERecord || ERecord->bHeld ? FRecord : ERecord;
    const int32 Swallowed = (ERecord && ERecord->bHeld ? 1 : 0) + (FRecord && FRecord->bHeld ? 1 : 0);
    const int32 InMouth =
        Record ? static_cast<int32>(std::count_if(Record->Mouth.begin(), Record->Mouth.end(),
                                                  [](const FBwMouthSlot& Slot) { return Slot.EnemyId != 0; }))
               : -1;
    const TArray<uint8>& Cascades = Board.Events.CascadeKinds;
    // std::all_of is true for an empty list, hence the separate test that a cascade took place.
    const bool bAllRotgut =
        !Cascades.empty() && std::all_of(Cascades.begin(), Cascades.end(), [](const uint8 Kind) { return Kind == 46; });
    const int32 Poison = Other ? Other->Poison.Stacks : -1;
    const int32 Burn = Other ? Other->Burn.Stacks : -1;
    Tally.Check(ERecord && FRecord && Record && Swallowed == 1 && InMouth == 1 && Other && !Other->bHeld &&
                    Poison >= 1 && Burn >= 1 && bAllRotgut,
                FString::Printf("Rotgut: %d enemies in its mouth (1, one slot), the other poisoned %d and burning %d "
                                "(both 1+, from the web); %d cascades (1+, all Rotgut)",
                                Swallowed, Poison, Burn, static_cast<int32>(Cascades.size())));
}

// The second tower has Burn alone, so sunder on the enemies and a cascade of kind 23 show that the
// Beacon's aura lends it the web. B stands 200 from A, and C 350.
void Pyreblight(FBwSelfTestTally& Tally)
{
    using namespace BwSimWebCasesPrivate;
    FBwSimTestBoard Board;
    Board.AddTower(BwMakePyreblightBeacon(), FVector(1000.0f, 500.0f, 0.0f));
    Board.AddTowerWithStats(
        {EBwTrait::Burn},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 1.0f;
            Stats.Range = 300.0f;
            Stats.BurnDamagePerSecond = 0.001f;
            Stats.BurnDuration = 10.0f;
            Stats.BurnMaxStacks = 5;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1200.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 1000.0f, 0.0f);
    const int32 C = Board.AddEnemy(1000.0f, 0.0f, 850.0f, 0.0f);
    Board.Advance(0.5f);
    const auto IsBurning = [&Board](const int32 EnemyId)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
        return Enemy && Enemy->Burn.Stacks > 0;
    };
    const TArray<uint8>& Cascades = Board.Events.CascadeKinds;
    const float SunderA = SunderOf(Board, A);
    const float SunderB = SunderOf(Board, B);
    const float SunderC = SunderOf(Board, C);
    const float LostB = 1000.0f - Board.HealthOf(B);
    // A shot deals 1, so B staying within 0.1 of 1000 shows that its burn came from the cascade
    // and not from a shot. Exactly one cascade means that the burns it spreads don't start
    // another.
    Tally.Check(Cascades.size() == 1 && Cascades[0] == 23 && IsBurning(B) && IsBurning(C) && SunderA > 0.0f &&
                    SunderB > 0.0f && SunderC > 0.0f && BwNear(Board.HealthOf(B), 1000.0, 0.1),
                FString::Printf("Pyreblight shares its web with the Blaze in its aura: B burning %s, C burning %s; "
                                "sundered A %.1f, B %.1f, C %.1f; B lost %.1f (no hit, 0); %d cascades (1)",
                                IsBurning(B) ? "yes" : "no", IsBurning(C) ? "yes" : "no", SunderA, SunderB, SunderC,
                                LostB, static_cast<int32>(Cascades.size())));
}

void PyreblightDetonates(FBwSelfTestTally& Tally)
{
    // Four and Five differ just in Detonate, so that trait alone decides whether the tower has
    // fusion 23.
    const FBwTowerSpec Four = BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Sunder, EBwTrait::Burn, EBwTrait::Poison});
    const FBwTowerSpec Five =
        BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Sunder, EBwTrait::Burn, EBwTrait::Poison, EBwTrait::Detonate});
    const FBwFusionRow* const Row = BwFusionRow(23);
    const TArray<EBwTrait> Needs = Row ? BwFusionTraits(*Row) : TArray<EBwTrait>();
    Tally.Check(!BwSpecHasFusion(Four, 23) && BwSpecHasFusion(Five, 23) &&
                    std::find(Needs.begin(), Needs.end(), EBwTrait::Detonate) != Needs.end(),
                "a Pyreblight takes a Detonator: a Beacon, Blaze and Poison without one is none");
    TArray<uint8> With;
    TArray<uint8> Without;
    const float Sundered = MeasurePyreblightDetonation(true, With);
    const float Plain = MeasurePyreblightDetonation(false, Without);
    Tally.Check(With == TArray<uint8>{23} && Sundered > 0.0f && Without.empty() && Plain <= 0.0f,
                FString::Printf("a Detonator setting a burn off in a Pyreblight's aura sets its cascade off (%d "
                                "cascades, sundered %.1f), and with no Beacon beside it nothing does (%d, %.1f)",
                                static_cast<int32>(With.size()), Sundered, static_cast<int32>(Without.size()), Plain));
}

// T is the target at 900, J the one jump at 600, Y a bystander 200 from J, and F is 500 from J. T
// and Y are 500 apart, past the chain range of 400, so what Y loses has to come from a nova around
// J.
void ChainNova(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Chain, EBwTrait::FrostNova});
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Damage = 10.0f;
    Stats.FireInterval = 1.0f;
    Stats.ChainJumps = 1;
    Stats.ChainRange = 400.0f;
    Stats.ChainDamageFalloff = 1.0f;
    Stats.NovaSeconds = 1.0f;
    Stats.NovaFreezeDuration = 0.5f;
    Stats.NovaDamage = 0.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 T = Board.AddEnemy(100.0f, 0.0f, 900.0f, 0.0f);
    const int32 J = Board.AddEnemy(100.0f, 0.0f, 600.0f, 0.0f);
    const int32 Y = Board.AddEnemy(100.0f, 0.0f, 400.0f, 0.0f);
    const int32 F = Board.AddEnemy(100.0f, 0.0f, 100.0f, 0.0f);
    Board.Advance(0.5f);
    Tally.Check(Board.Events.FusionKinds.empty() && BwNear(Board.HealthOf(T), 90.0, 0.01) &&
                    BwNear(Board.HealthOf(Y), 100.0, 0.01),
                FString::Printf("the first chain shot sets off no nova (%d fusions; target at %.1f, bystander at %.1f)",
                                static_cast<int32>(Board.Events.FusionKinds.size()), Board.HealthOf(T),
                                Board.HealthOf(Y)));
    // Now 1.4 seconds in all: time for a second shot at one a second, but not for a third.
    Board.Advance(0.9f);
    const FBwSimEnemy* const Bystander = Board.Sim.FindEnemy(Y);
    // T and J each take two chain hits of 10 and one nova of 6, 100 - 20 - 6 = 74; Y takes the
    // nova alone, 94. NovaDamage is 0, so the 6 is the fusion's own. A second nova on T or J would
    // show as 68.
    Tally.Check(Board.Events.FusionKinds == TArray<uint8>{0} && BwNear(Board.HealthOf(T), 74.0, 0.01) &&
                    BwNear(Board.HealthOf(J), 74.0, 0.01) && BwNear(Board.HealthOf(Y), 94.0, 0.01) &&
                    BwNear(Board.HealthOf(F), 100.0, 0.01) && Bystander && Bystander->bChilled,
                FString::Printf("the second's novas hit the target, the jump and the bystander 200 from it once each "
                                "for 6, freezing, and not the one 500 off (%.1f, %.1f, %.1f, %.1f)",
                                Board.HealthOf(T), Board.HealthOf(J), Board.HealthOf(Y), Board.HealthOf(F)));
}
