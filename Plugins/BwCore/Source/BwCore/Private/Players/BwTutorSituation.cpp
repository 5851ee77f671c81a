/*
 * Gathers what the tutor needs to choose a lesson: prices on the bar, the local player's towers
 * and how they stand to the beacon beams. The snapshot is filled in one pass over the tower
 * registry, after the checks that there is a running match and a local player. The lesson and
 * field note lists are function statics, built on first use and shared by later calls.
 */
#include "Players/BwTutorSituation.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <array>

namespace BwTutorSituationPrivate
{
// The position is the lesson's number, so the order must stay in step with the kinds in
// BwTutorLessonKinds.
constexpr std::array<const char*, 4> LessonNames = {"FirstTower", "BankedGold", "BeaconBeam", "Merge"};
constexpr int32 FieldNoteKindCount = 2;

// A tower without a delivery of its own still counts as fighting when it summons or eats.
bool Attacks(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
}

// A fighting tower that also has the aura trait is left out, so no tower counts both as attacking
// and as an aura tower.
bool LendsAura(const FBwTowerSpec& Spec)
{
    return !Attacks(Spec) && Spec.HasTrait(EBwTrait::Aura);
}

bool IsBossNext(const ABwGameState& State)
{
    // The forecast must be checked for entries before front() is read.
    if (State.Phase != EBwMatchPhase::Building || State.Forecast.empty())
    {
        return false;
    }
    const TArray<FBwWaveGroup>& Groups = State.Forecast.front().Wave.Groups;
    return std::any_of(Groups.begin(), Groups.end(),
                       [](const FBwWaveGroup& Group) { return Group.Enemy && Group.IsBossGroup(); });
}

// Needs State.Rules to be set, which BwTutorReadSituation checks before it calls this.
void ReadBar(const ABwGameState& State, FBwTutorSituation& Situation)
{
    const UBwGameRules* const Rules = State.Rules;
    for (const int32 Index : State.GetTowersOnBar())
    {
        const UBwTowerDefinition* const Kind =
            Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) ? Rules->Towers[Index].Get() : nullptr;
        if (!Kind || Kind->Spec.Cost <= 0)
        {
            // Free kinds are skipped because 0 stands for "none found" in both prices.
            continue;
        }
        if (Attacks(Kind->Spec))
        {
            // Prices 50, 30, 40 leave 50, then 30, then 30. The aura price below instead keeps the
            // first one met, even if a later one is cheaper.
            Situation.CheapestAttackerCost = Situation.CheapestAttackerCost == 0
                                                 ? Kind->Spec.Cost
                                                 : std::min(Situation.CheapestAttackerCost, Kind->Spec.Cost);
        }
        else if (Kind->Spec.HasTrait(EBwTrait::Aura) && Situation.AuraTowerCost == 0)
        {
            Situation.AuraTowerCost = Kind->Spec.Cost;
        }
    }
}
} // namespace BwTutorSituationPrivate

ABwPlayerController* BwTutorLocalPlayer(const UWorld& World)
{
    for (TActorIterator<APlayerController> It(&World); It; ++It)
    {
        ABwPlayerController* const Controller = Cast<ABwPlayerController>(*It);
        // Returns on the first pass either way: when the first controller doesn't qualify, later
        // ones aren't tried.
        return Controller && Controller->IsLocalController() && BwGetPlayerState(Controller) ? Controller : nullptr;
    }
    return nullptr;
}

bool BwTutorReadSituation(const UObject* WorldContextObject, FBwTutorSituation& OutSituation, ABwTowerBase*& OutFocus)
{
    using namespace BwTutorSituationPrivate;
    // Both outputs are cleared before any early return, so a caller never sees values from an
    // earlier snapshot.
    OutSituation = FBwTutorSituation();
    OutFocus = nullptr;
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    const ABwGameState* const State = World ? BwGetGameState(World) : nullptr;
    const ABwPlayerController* const Controller = State && State->Rules ? BwTutorLocalPlayer(*World) : nullptr;
    // A controller is only looked up once world, state and rules exist, so this one null check
    // covers the uses of all of them below.
    if (!Controller || State->bWatching || State->Phase == EBwMatchPhase::Won || State->Phase == EBwMatchPhase::Lost)
    {
        return false;
    }
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    OutSituation.Time = World->GetTimeSeconds();
    OutSituation.WaveNumber = State->WaveNumber;
    OutSituation.SpendableGold = State->GetGoldFor(Player);
    OutSituation.bBossNext = IsBossNext(*State);
    ReadBar(*State, OutSituation);

    const FBwMergeRules& Merge = State->Rules->Merge;
    // Built once before the loop, as the same beams serve every tower's test and the merge check
    // after it.
    const TArray<FBwBeaconBeam> Beams = BwBuildBeaconBeams(BwTowerListOf(World), Merge);
    TArray<ABwTowerBase*> Mine;
    ABwTowerBase* Best = nullptr;
    ABwTowerBase* InBeam = nullptr;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World))
    {
        if (!Tower->HasSpec() || Tower->GetOwningPlayer() != Player)
        {
            continue;
        }
        Mine.push_back(Tower);
        const bool bAttacks = Attacks(Tower->Spec);
        ++OutSituation.Towers;
        OutSituation.AttackingTowers += bAttacks ? 1 : 0;
        OutSituation.AuraTowers += LendsAura(Tower->Spec) ? 1 : 0;
        OutSituation.MergedTowers += Tower->Spec.Generation > 0 ? 1 : 0;
        OutSituation.HighestTier = std::max(OutSituation.HighestTier, Tower->Tier);
        // The strict comparison keeps the first of equals: with tiers 2, 3, 3 the second tower
        // stays the best.
        if (bAttacks && (!Best || Tower->Tier > Best->Tier))
        {
            Best = Tower;
        }
        if (bAttacks && !InBeam && Tower->SimRecord.IsInBeaconBeam(Beams, Merge))
        {
            InBeam = Tower;
        }
    }
    OutSituation.bTowerInBeam = InBeam != nullptr;
    // Waits until the loop has ended, because a merge partner may come later in the registry than
    // the tower in the beam.
    OutSituation.bCanMergeInBeam =
        InBeam && std::any_of(Mine.begin(), Mine.end(),
                              [InBeam, &Beams, &Merge](const ABwTowerBase* Other)
                              { return BwTutorCanMergeInBeam(&InBeam->SimRecord, Beams, Merge, &Other->SimRecord); });
    OutFocus = InBeam ? InBeam : Best;
    return true;
}

const TArray<int32>& BwTutorLessonKinds()
{
    static const TArray<int32> Kinds = {0, 1, 2, 3};
    return Kinds;
}

FName BwTutorLessonName(const int32 LessonKind)
{
    using namespace BwTutorSituationPrivate;
    // Asked for each lesson whenever the tutor picks one: the names are looked up once.
    static const std::array<FName, LessonNames.size()> Names = []
    {
        std::array<FName, LessonNames.size()> Made;
        for (size_t Index = 0; Index < LessonNames.size(); ++Index)
        {
            Made[Index] = FName(LessonNames[Index]);
        }
        return Made;
    }();
    // The range check comes first, so a negative or too large kind gives None instead of reading
    // outside the array.
    return LessonKind >= 0 && LessonKind < static_cast<int32>(Names.size()) ? Names[static_cast<size_t>(LessonKind)]
                                                                            : FName();
}

const TArray<int32>& BwFieldNoteKinds()
{
    static const TArray<int32> Kinds = []
    {
        TArray<int32> Listed;
        for (int32 Kind = 0; Kind < BwTutorSituationPrivate::FieldNoteKindCount; ++Kind)
        {
            Listed.push_back(Kind);
        }
        return Listed;
    }();
    return Kinds;
}
