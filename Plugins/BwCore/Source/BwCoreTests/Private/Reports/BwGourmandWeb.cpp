/*
 * Compares what each signature led by the Eat trait deals with the cascade web off and on.
 * GourmandWeb merges the parts of a signature, logs the figures of the shared trial and the
 * cascade estimate, then plays its own trials over several healths and crowd sizes. RunWebTrial
 * steps a fresh simulation each time, and FBwWebEvents gathers the damage and kills that
 * simulation reports. Since every trial has its own state and counters, no result carries over
 * into the next.
 */
#include "BwLog.h"
#include "Math/Vector.h"
#include "Reports/BwReportContext.h"
#include "Reports/BwReportProfiles.h"
#include "Reports/BwReportTrials.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Sim/Fusions/BwFindFusions.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerTrial.h"

#include <algorithm>
#include <array>

namespace BwGourmandWebPrivate
{
constexpr int32 Level = 10;
constexpr float LaneLength = 10000.0f;
constexpr float RowCentre = 2000.0f;
constexpr float RowSpacing = 50.0f;
constexpr double TowerSide = 150.0;
// At 1e9 health damage alone would have to exceed 76 million a second to kill an enemy within the
// 13 seconds, so that case shows damage without kills; the lower healths bring deaths and
// replacements into play.
constexpr float Healths[] = {1e9f, 20000.0f, 2000.0f};
constexpr int32 Crowds[] = {1, 5};
constexpr int32 Bunch = 5;
// The position of a label is the damage kind that OnEnemyDamaged receives, so the order must
// follow those values. The size of the per-category arrays comes from this list too.
constexpr const char* CategoryLabels[] = {"hit", "crit", "armoured", "burn", "poison", "summon", "eat"};
constexpr size_t Categories = std::size(CategoryLabels);

// Sums what the watched tower deals, by category, and the kills, while it is active.
class FBwWebEvents final : public IBwSimEvents
{
public:
    // A kind beyond the labels still counts towards Total but has no category, so the categories
    // can add up to less than the total.
    void OnEnemyDamaged(const FBwSimEnemy&, const int32 TowerId, const float Amount, const uint8 Kind) override
    {
        if (bActive && TowerId == WatchedTower)
        {
            Total += Amount;
            if (Kind < Categories)
            {
                ByCategory[Kind] += Amount;
            }
        }
    }
    // Not filtered by tower, unlike the damage; a trial adds just one tower.
    void OnEnemyKilled(const FBwSimEnemy&) override { Kills += bActive ? 1 : 0; }
    void OnCascadeLink(const FBwSimTower&, int32, const FVector&, const TArray<FVector>&, const TArray<FVector>&,
                       const TArray<FVector>&) override
    {
    }

    int32 WatchedTower = 0;
    bool bActive = false;
    double Total = 0.0;
    std::array<double, Categories> ByCategory = {};
    int32 Kills = 0;
};

// Total and ByCategory are per second, while Takes and Kills are plain counts over the ten
// measured seconds.
struct FBwWebTrial
{
    double Total = 0.0;
    std::array<double, Categories> ByCategory = {};
    int32 Takes = 0;
    int32 Kills = 0;
};

// The tower against a crowd of enemies that stand still and are replaced as they die: 3 s of warm-up, then 10 s
// measured.
FBwWebTrial RunWebTrial(const FBwLevelledTower& Tower, const float Health, const int32 Crowd, const bool bWeb,
                        const bool bTopUp, const UBwGameRules& Rules)
{
    // The strong pointer keeps the definition from being garbage collected while the simulation is
    // handed only a raw pointer. Declared before State, it also outlives it, as does Events.
    const TStrongObjectPtr<UBwEnemyDefinition> Enemy(NewObject<UBwEnemyDefinition>());
    Enemy->DisplayName = FText::FromString("Test enemy");
    FBwWebEvents Events;
    FBwSimState State;
    State.Rules = &Rules;
    State.Events = &Events;
    // The web runs only through this flag here: the two runs GourmandWeb compares have all other
    // arguments the same.
    State.bCreditTowers = bWeb;
    State.Lanes.push_back(MakeShared<FBwStraightLane>(LaneLength));
    FBwEnemyStats Stats;
    Stats.MaxHealth = Health;
    Stats.Speed = 0.0f;
    Stats.Armor = 0.0f;
    Stats.MinDamageFraction = 0.2f;
    TArray<float> Distances;
    TArray<int32> Ids;
    for (int32 Slot = 0; Slot < Crowd; ++Slot)
    {
        // Centres the row on RowCentre: five enemies stand at 1900, 1950, 2000, 2050 and 2100, a
        // single one at 2000.
        Distances.push_back(RowCentre + (static_cast<float>(Slot) - static_cast<float>(Crowd - 1) / 2.0f) * RowSpacing);
        Ids.push_back(State.SpawnEnemy(Enemy.Get(), Stats, Distances.back(), Slot, nullptr, 0));
    }
    const int32 TowerId = State.AddTower(BwSpecPlayingStats(Tower.Spec, Tower.Stats),
                                         FVector(RowCentre, TowerSide, 0.0), 0, FBwTraining(), Tower.Cost);
    Events.WatchedTower = TowerId;
    // At most 30 steps a second, and one when the rules give less than two. The step counts below
    // derive from it, so the times stay 3 s and 10 s: at 30 steps a second, 90 and 300 steps.
    const int32 Rate = Rules.SimulationStepsPerSecond < 2 ? 1 : std::min(Rules.SimulationStepsPerSecond, 30);
    const int32 WarmUp = 3 * Rate;
    const int32 Measured = 10 * Rate;
    const float StepSeconds = 1.0f / static_cast<float>(Rate);
    int64 TakesBefore = 0;
    double Time = 0.0;
    for (int32 Step = 0; Step < WarmUp + Measured; ++Step)
    {
        // Set before the step runs, so that the first measured step is counted in full.
        Events.bActive = Step >= WarmUp;
        // Takes on the tower's record keeps counting from the start, so its value at the end of
        // the warm-up is noted and subtracted later.
        if (Step == WarmUp)
        {
            const FBwSimTower* const Record = State.FindTower(TowerId);
            TakesBefore = Record ? Record->Takes : 0;
        }
        State.PurgeRemovedEnemies();
        Time += StepSeconds;
        State.Step(StepSeconds, Time);
        for (size_t Slot = 0; Slot < Ids.size(); ++Slot)
        {
            FBwSimEnemy* const Standing = State.FindEnemy(Ids[Slot]);
            // A slot is refilled after the step in which its enemy fell, at the same distance, so
            // the crowd is complete again when the next step begins. The new id replaces the old
            // one, or the slot would be refilled at every step.
            if (!Standing || Standing->bDead || !Standing->Definition)
            {
                Ids[Slot] = State.SpawnEnemy(Enemy.Get(), Stats, Distances[Slot], static_cast<int32>(Slot), nullptr, 0);
            }
            else if (bTopUp)
            {
                // With the health restored after each step, damage doesn't build up; only a loss
                // of the full health within one step can kill.
                Standing->Health = Standing->Stats.MaxHealth;
            }
        }
    }
    // Always 10, so 5000 damage dealt in the measured part is reported as 500 a second.
    const double Seconds = static_cast<double>(Measured) / static_cast<double>(Rate);
    FBwWebTrial Trial;
    Trial.Total = Events.Total / Seconds;
    for (size_t Category = 0; Category < Categories; ++Category)
    {
        Trial.ByCategory[Category] = Events.ByCategory[Category] / Seconds;
    }
    const FBwSimTower* const Record = State.FindTower(TowerId);
    // A tower that can't be found reports no takes.
    Trial.Takes = Record ? static_cast<int32>(Record->Takes - TakesBefore) : 0;
    Trial.Kills = Events.Kills;
    return Trial;
}
} // namespace BwGourmandWebPrivate

bool FBwReportContext::GourmandWeb()
{
    using namespace BwGourmandWebPrivate;
    const UBwGameRules& Rules = *GetRules();
    const TMap<EBwTrait, const UBwTowerDefinition*> Kinds = MapKindTowers();
    UE_LOG(LogBwCore, Log,
           "GourmandWeb: each Gourmand signature at level 10, 13 s played against enemies that stand still, web off / "
           "on.");
    int32 Measured = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // Only rows with Eat as their first trait count; one that has it elsewhere is passed over.
        if (!BwIsSignatureRow(Row) || Row.TraitA != EBwTrait::Eat)
        {
            continue;
        }
        const TArray<EBwTrait> Traits = BwSignatureTraits(Row);
        const TArray<const UBwTowerDefinition*> Parts = BwSignatureParts(Kinds, Traits);
        const FString Name = Row.DisplayName.ToString();
        if (Parts.empty())
        {
            UE_LOG(LogBwCore, Warning, "GourmandWeb: %s: a tower of its isn't in the rules.", *Name);
            continue;
        }
        const FBwLevelledTower Merged = MergeInTurn(Parts, Level);
        const std::array<uint16, 13> Web = BwFindFusions(Merged.Spec, &Rules);
        FString Triggers;
        for (size_t Kind = 0; Kind < Web.size(); ++Kind)
        {
            // Lists the index of each kind that has any bit set, whatever the bits are.
            Triggers += Web[Kind] != 0 ? FString::Printf(" %d", static_cast<int32>(Kind)) : FString();
        }
        UE_LOG(LogBwCore, Log, "GourmandWeb: %s: web triggers (EBwCascadeKind index):%s", *Name,
               Triggers.IsEmpty() ? " none" : *Triggers);

        const FBwFusionRow* const Gate = BwFindSignatureFusion(Merged.Spec, &Rules);
        const TArray<FBwTrialTower> Alone = {FBwTrialTower{Merged.Spec, Merged.Stats, 0.0, 0.0, 1.0f}};
        // This run and the next differ only in the last argument, which turns the web on.
        const double Off =
            BwRunTowerTrial(Alone, BwBunchProfile.Armor, BwBunchProfile.MinDamageShare, &Rules, 1, false);
        const double On = BwRunTowerTrial(Alone, BwBunchProfile.Armor, BwBunchProfile.MinDamageShare, &Rules, 1, true);
        const FBwTowerDps Cascade =
            BwEstimateCascadeDps(Merged.Spec, Merged.Stats, BwBunchProfile, 1.0f, &Rules, Bunch);
        // One enemy, topped up, with the web on: the only trial here that restores health.
        const FBwWebTrial Topped = RunWebTrial(Merged, 1e9f, 1, true, true, Rules);
        UE_LOG(LogBwCore, Log,
               "GourmandWeb:   %s played as the curves' measure used to, health topped up every step: %.0f a second "
               "with the web on (1 x 1e9)",
               *Name, Topped.Total);
        UE_LOG(LogBwCore, Log,
               "GourmandWeb:   %s through the curves' measure: gate %s (fights %s, cascades %s); PlayOut 1 enemy %.0f "
               "off / %.0f on; CascadeDps adds %.0f / %.0f",
               *Name, Gate ? *Gate->DisplayName.ToString() : "CLOSED", Merged.Spec.IsFighter() ? "yes" : "NO",
               BwGetSignatureFusions(&Rules).bCascades ? "on" : "OFF", Off, On, Cascade.Single, Cascade.Group);
        for (const float Health : Healths)
        {
            for (const int32 Crowd : Crowds)
            {
                const FBwWebTrial A = RunWebTrial(Merged, Health, Crowd, false, false, Rules);
                const FBwWebTrial B = RunWebTrial(Merged, Health, Crowd, true, false, Rules);
                FString Items;
                for (size_t Category = 0; Category < Categories; ++Category)
                {
                    // Anything up to 0.5 would print as 0. One side above it is enough, so damage
                    // that only the web brings still shows, as in "burn 0/12".
                    if (A.ByCategory[Category] > 0.5 || B.ByCategory[Category] > 0.5)
                    {
                        Items += FString::Printf(" %s %.0f/%.0f", CategoryLabels[Category], A.ByCategory[Category],
                                                 B.ByCategory[Category]);
                    }
                }
                UE_LOG(LogBwCore, Log,
                       "GourmandWeb:   %s, %d x %.0f health: %.0f / %.0f a second (web adds %.0f); takes %d / %d, "
                       "kills %d / %d;%s",
                       *Name, Crowd, Health, A.Total, B.Total, B.Total - A.Total, A.Takes, B.Takes, A.Kills, B.Kills,
                       Items.IsEmpty() ? " nothing dealt" : *Items);
            }
        }
        // Signatures skipped for an absent tower don't count, so the report fails only if not one
        // could be played.
        ++Measured;
    }
    if (Measured == 0)
    {
        UE_LOG(LogBwCore, Warning,
               "GourmandWeb: nothing measured: no Gourmand signature has all its towers in the "
               "rules.");
        return false;
    }
    return true;
}
