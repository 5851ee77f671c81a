/*
 * Runs an AI player's long-term aim of owning signature towers: choosing a plan, following its
 * progress, offering its missing parts and saving its state. MakePlanContext gathers what the
 * picker needs, ChooseSignaturePlan stores the result, and PursueSignaturePlan decides whether to
 * keep, drop or follow up that plan. It also refreshes PlanParts, the standing towers reserved for
 * the merge, which the part locations and IsKeptForSignature read afterwards. PlanSignatureParts
 * turns roles no tower holds yet into build options, whose action runs BuildPartTower. The
 * optional SignaturePlan and the bSignatureMade flag gate most of these steps, so they must change
 * together.
 */
#include "AI/BwAIOption.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAISignaturePlans.h"
#include "AI/BwAITeam.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerKinds.h"
#include "Rules/BwTowerSpec.h"
#include "Serialization/Archive.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace BwAIPlayerSignaturePrivate
{
// Beacons beyond two add no step: two make the beam a plan's merge is made in.
constexpr int32 CountedBeacons = 2;
// A plan without a step for this many waves, while the step was affordable or lives were lost, is dropped.
constexpr int32 StallWavesAllRoles = 2;
// Applies while a role is still missing; once the towers hold all roles, the shorter
// StallWavesAllRoles takes over.
constexpr int32 StallWaves = 3;
// A choice that finds nothing waits this many waves.
constexpr int32 WaitAfterNoPlan = 5;
// Counts the entries of MadeSignatures, so losing a signature tower under the current plan frees a
// place again.
constexpr int32 MostSignatures = 3;
// With M signatures made a new plan may come by wave 30 x M + 10 at the latest.
constexpr int32 WavesPerSignature = 30;
constexpr int32 FirstNewPlanWave = 10;
// When FeederIdle reaches this count, MayTakeNewSignature stops waiting for the wave limit.
// Loading clamps the counter to the same number, since a higher one would change nothing.
constexpr int32 IdleFeederThinks = 20;
constexpr float PartValue = 750.0f;
// Small enough to keep the sorted order of parts without moving them far: three parts get 750.0,
// 749.9 and 749.8.
constexpr float PartValueStep = 0.1f;
constexpr int32 PartBeamTries = 4;
// Bounds the counts read by SerializeUpToThree and must not exceed what a TBwUpToThree list can
// hold.
constexpr int32 MostPlanEntries = 3;

const TCHAR* const FitStartSwitch = "BwAIFitStart";

// A tower with traits counts for no role once it reaches BwAIGreatGeneration, so it isn't taken as
// material for another merge. A tower without traits keeps its roles at any generation.
uint16 RoleMaskOf(const FBwTowerSpec& Spec)
{
    return !Spec.Traits.empty() && Spec.Generation >= BwAIGreatGeneration ? 0 : BwRoleMaskOfSpec(Spec);
}

// Sets one bit per role, so that coverage can be tested with plain bit operations. Roles 0, 3 and
// 5 give 1 + 8 + 32 = 41.
uint16 PlanMaskOf(const FBwSignaturePlan& Plan)
{
    uint16 Mask = 0;
    for (const uint8 Role : Plan.Roles)
    {
        // Masking with 15 keeps the shift inside the 16 bits of the mask, also for a role number
        // read from a resume file.
        Mask |= static_cast<uint16>(1u << (Role & 15));
    }
    return Mask;
}

void AddOnce(TArray<uint8>& Ids, const uint8 Id)
{
    if (std::find(Ids.begin(), Ids.end(), Id) == Ids.end())
    {
        Ids.push_back(Id);
    }
}

// Counts the beacons on the team's board, not just this player's own; without a team the count is
// 0.
int32 BoardBeacons(const AActor* Context)
{
    UBwAITeam* const Team = UBwAITeam::Get(Context);
    return Team ? static_cast<int32>(Team->GetBoard().Beacons.size()) : 0;
}

// The players whose purses share the start: every player, or in a watched game only the bots.
int32 CountPurses(const ABwGameState& State)
{
    int32 Purses = 0;
    for (const APlayerState* const Entry : State.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
        Purses += !State.bWatching || (Player && Player->IsABot()) ? 1 : 0;
    }
    // At least one purse is reported, even when the player array is empty or a watched game has no
    // bots yet.
    return std::max(Purses, 1);
}

// Writes the count first and then the entries, with the same code for both directions. On loading,
// a count outside 0 to 3 is refused before anything is added, and the list keeps what it held.
template <class T>
void SerializeUpToThree(FArchive& Ar, TBwUpToThree<T>& List)
{
    int32 Count = static_cast<int32>(List.size());
    Ar << Count;
    if (Ar.IsLoading())
    {
        if (Count < 0 || Count > MostPlanEntries)
        {
            BwNoteSerialRefusal(FString::Printf("a signature plan of %d parts", Count));
            return;
        }
        List = TBwUpToThree<T>();
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Saving copies the stored entry; loading starts from a default one that the archive then
        // fills.
        T Entry = Ar.IsSaving() ? List[static_cast<size_t>(Index)] : T();
        Ar << Entry;
        if (Ar.IsLoading())
        {
            List.push_back(Entry);
        }
    }
}

// The order of these fields is the saved format: saving and loading both run through it, so a
// field moved or added here changes how existing data is read.
void SerializePlan(FArchive& Ar, FBwSignaturePlan& Plan)
{
    Ar << Plan.Fusion;
    // The fusion names a row of the table that the plan's texts and steps read: a resume file is outside input.
    if (Ar.IsLoading() && BwSignatureRolesOf(Plan.Fusion).size() != 3)
    {
        BwNoteSerialRefusal(FString::Printf("a signature plan for fusion %d, which is no signature", Plan.Fusion));
        Plan.Fusion = 0;
        return;
    }
    SerializeUpToThree(Ar, Plan.Towers);
    SerializeUpToThree(Ar, Plan.Roles);
    SerializeUpToThree(Ar, Plan.ToBuild);
    Ar << Plan.BeaconsNeeded;
    Ar << Plan.Fighters;
    Ar << Plan.DamageFighters;
    Ar << Plan.BuildCost;
    Ar << Plan.FirstFightersCost;
    Ar << Plan.WavesToAfford;
    Ar << Plan.Score;
    Ar << Plan.Reason;
}

// A missing part the planner may build: fighters first, then (for a seat without a damage dealer) damagers.
struct FBwSignaturePartCandidate
{
    int32 TowerIndex = -1;
    int64 Cost = 0;
    bool bFighter = false;
    bool bDamager = false;
};

// Stats come in separately because a standing tower is judged by its current stats and an unbuilt
// one by those of its spec. Damage without a delivery doesn't count.
bool DealsDamage(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    return Spec.Delivery != EBwDelivery::None && Stats.Damage > 0.0f;
}
} // namespace BwAIPlayerSignaturePrivate

// Collects a snapshot for the plan picker and changes nothing on the player. Without game state,
// rules or player state it returns a default context, which offers no tower kinds filled in here.
FBwAIPlanContext ABwAIPlayer::MakePlanContext() const
{
    using namespace BwAIPlayerSignaturePrivate;
    FBwAIPlanContext Context;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    const ABwPlayerState* const Player = GetAIPlayerState();
    if (!State || !Rules || !Player)
    {
        return Context;
    }
    const FBwTraining Training = Player->GetTraining();
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules->Towers[static_cast<size_t>(Index)];
        // Kinds that are missing, unavailable or free of cost are left out, and so are those
        // without a role below, since a plan is made of roles.
        if (!Kind || !State->IsTowerAvailable(Kind) || Kind->Spec.Cost <= 0)
        {
            continue;
        }
        const FBwTowerSpec& Spec = Kind->Spec;
        const TOptional<int32> Role = BwRoleIndexOfSpec(Spec);
        if (!Role)
        {
            continue;
        }
        const FBwTowerStats Stats =
            BwGetTrainedTowerStats(Spec, 1, Player->GetSkillRank(Spec.Mastery.SkillNode), Rules, &Training);
        FBwAIOffer& Offer = Context.Kinds.emplace_back();
        // An index into Rules->Towers, not into Context.Kinds: skipped kinds make the two differ.
        Offer.DefIndex = Index;
        Offer.Role = static_cast<uint8>(*Role);
        Offer.Cost = Spec.Cost;
        Offer.Measures = BwTowerMeasures(Spec, Stats, Rules);
        Offer.bFighter = Spec.Delivery != EBwDelivery::None;
    }
    for (const ABwTowerBase* const Tower : GetOwnTowers())
    {
        Context.OwnTowers.push_back({RoleMaskOf(Tower->Spec), Tower->Spec.Delivery != EBwDelivery::None});
        for (const FBwFusionRow& Row : BwFusionTable())
        {
            // FusionWorks is asked for each cascade row, so one tower can add several signatures;
            // AddOnce keeps a fusion shared by two towers from being listed twice.
            if (Row.bCascade && FusionWorks(Tower->Spec, Row.Id, Rules))
            {
                AddOnce(Context.OwnSignatures, Row.Id);
            }
        }
    }
    Context.Beacons = BoardBeacons(this);
    Context.Gold = GetSpendableGold();
    Context.EarnedLastWave = GetEarnedLastWave();
    Context.Wave = State->WaveNumber;
    Context.MatchSeed = MatchSeed;
    Context.Seat = Seat;
    Context.MapKey = BwFindMapOrFirst(BwLevelName(GetWorld()))->Key;
    Context.bFitStart = BwAISwitchOn(FitStartSwitch);
    // With shared gold the purse count keeps its default, as it does when the switch is off.
    if (Context.bFitStart && State->GetGoldMode() != EBwGoldMode::Shared)
    {
        Context.Purses = CountPurses(*State);
    }
    for (TActorIterator<ABwAIPlayer> It(GetWorld()); It; ++It)
    {
        // Another player's plan stays set after its signature is made, so finished signatures are
        // listed here as well as those still pursued.
        if (*It != this && It->SignaturePlan)
        {
            AddOnce(Context.OthersSignatures, It->SignaturePlan->Fusion);
        }
    }
    if (!Context.OthersSignatures.empty())
    {
        // As soon as another AI player has a plan, at least two beacons are assumed: 0 or 1
        // becomes 2, while 3 stays 3.
        Context.Beacons = std::max(Context.Beacons, CountedBeacons);
    }
    Context.DroppedSignatures = DroppedSignatures;
    return Context;
}

// Replaces the current plan with the picker's choice, or with none, and restarts the stall clock.
// It leaves bSignatureMade alone, so a caller replacing a finished plan must clear that flag
// itself.
void ABwAIPlayer::ChooseSignaturePlan()
{
    using namespace BwAIPlayerSignaturePrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const int32 Wave = State ? State->WaveNumber : 0;
    SignaturePlan = BwAIPickPlan(Personality, MakePlanContext());
    PlanSteps = 0;
    PlanStepWave = Wave;
    // A failed choice at wave 7 blocks the next one until wave 12. A successful one clears the
    // wait.
    NextPlanWave = SignaturePlan ? 0 : Wave + WaitAfterNoPlan;
    if (!SignaturePlan)
    {
        return;
    }
    const ABwPlayerState* const Player = GetAIPlayerState();
    UE_LOG(LogBwCore, Log, "%s (%s) goes for %s: %s.", Player ? *Player->GetPlayerName() : "",
           *Personality.Id.ToString(), *BwFusionDisplayName(SignaturePlan->Fusion), *SignaturePlan->Reason);
    // Towers and beacons already present count as the starting level, so only progress beyond them
    // restarts the stall clock. The plan has to be stored first, because GetSignatureProgress
    // reads it.
    PlanSteps = GetSignatureProgress().Progress;
    if (Personality.bExplains)
    {
        TrySay({FText::FromString(FString::Printf("My plan is a signature tower. %s.", *SignaturePlan->Reason))}, {});
    }
}

// Brings the plan up to date with the board, then rebuilds PlanParts from scratch. It stops with
// no parts reserved in a puzzle, for a personality that doesn't merge, or when there is nothing
// left to pursue.
void ABwAIPlayer::PursueSignaturePlan()
{
    using namespace BwAIPlayerSignaturePrivate;
    PlanParts.clear();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || Personality.Merging <= 0.0f || State->GetPuzzle())
    {
        return;
    }
    const int32 Wave = State->WaveNumber;
    const ABwPlayerState* const Player = GetAIPlayerState();
    const FString Name = Player ? Player->GetPlayerName() : FString();
    const FString Id = Personality.Id.ToString();
    if (!SignaturePlan)
    {
        // Before the first signature only the wait after a failed choice matters. Later ones must
        // also pass the limits in MayTakeNewSignature.
        if (!MadeSignatures.empty() ? MayTakeNewSignature(Wave) : Wave >= NextPlanWave)
        {
            ChooseSignaturePlan();
        }
    }
    else
    {
        const FBwSignatureProgress Progress = GetSignatureProgress();
        const FString Fusion = BwFusionDisplayName(SignaturePlan->Fusion);
        if (bSignatureMade && !Progress.bMade)
        {
            UE_LOG(LogBwCore, Log, "%s (%s) lost its %s, and goes for it again.", *Name, *Id, *Fusion);
            std::erase(MadeSignatures, SignaturePlan->Fusion);
            // The baseline must drop along with the lost tower. If it kept its old, higher value,
            // rebuilding the first parts wouldn't count as progress and the plan could be dropped
            // as stalled.
            PlanSteps = Progress.Progress;
            PlanStepWave = Wave;
            bSignatureMade = false;
        }
        else if (Progress.bMade)
        {
            // The flag is still false on the first call that finds the tower, so the success is
            // logged once rather than on each call.
            if (!bSignatureMade)
            {
                UE_LOG(LogBwCore, Log, "%s (%s) has made its %s, at wave %d.", *Name, *Id, *Fusion, Wave);
            }
            bSignatureMade = true;
            AddOnce(MadeSignatures, SignaturePlan->Fusion);
            if (MayTakeNewSignature(Wave))
            {
                // ChooseSignaturePlan overwrites the stored plan even when it finds nothing. The
                // copy lets the finished plan come back, so that the loss of its tower is still
                // noticed; NextPlanWave then delays the next attempt.
                const FBwSignaturePlan Kept = *SignaturePlan;
                bSignatureMade = false;
                ChooseSignaturePlan();
                FeederIdle = 0;
                if (!SignaturePlan)
                {
                    SignaturePlan = Kept;
                    bSignatureMade = true;
                }
            }
            // A plan chosen just above gets its PlanParts on the next call, as this return skips
            // the collection below.
            return;
        }
        else if (Progress.Progress > PlanSteps)
        {
            PlanSteps = Progress.Progress;
            PlanStepWave = Wave;
        }
        else if (GetSpendableGold() >= GetNextStepPrice() || GetLivesLostLastWave() > 0)
        {
            // With the last step at wave 12, a plan that still lacks a role is dropped at wave 15,
            // and one with all roles at wave 14.
            if (Wave - PlanStepWave >= (Progress.bAllRoles ? StallWavesAllRoles : StallWaves))
            {
                UE_LOG(LogBwCore, Log, "%s (%s) drops its plan for %s, no step done since wave %d.", *Name, *Id,
                       *Fusion, PlanStepWave);
                // Must come before the new choice, because MakePlanContext copies
                // DroppedSignatures for the picker.
                AddOnce(DroppedSignatures, SignaturePlan->Fusion);
                ChooseSignaturePlan();
            }
        }
        else
        {
            // Waiting for gold is no stall.
            PlanStepWave = Wave;
        }
    }
    if (!SignaturePlan || bSignatureMade)
    {
        return;
    }
    const uint16 PlanMask = PlanMaskOf(*SignaturePlan);
    TArray<ABwTowerBase*> Candidates;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        // Income towers and those of the great generation are left out, so neither is reserved as
        // merge material.
        if ((RoleMaskOf(Tower->Spec) & PlanMask) != 0 && !BwIsAIIncomeTower(Tower) &&
            Tower->Spec.Generation < BwAIGreatGeneration)
        {
            Candidates.push_back(Tower);
        }
    }
    std::sort(Candidates.begin(), Candidates.end(),
              [PlanMask](const ABwTowerBase* A, const ABwTowerBase* B)
              { return ABwAIPlayer::ComparePlanParts(*A, *B, PlanMask); });
    uint16 Covered = 0;
    for (ABwTowerBase* const Tower : Candidates)
    {
        const uint16 Held = RoleMaskOf(Tower->Spec) & PlanMask;
        // A tower is reserved only if it adds a role not yet covered. With towers holding AB, BC
        // and A, in that order, the first two are kept and the third stays free for other uses.
        if ((Held & ~Covered) != 0)
        {
            PlanParts.emplace_back(Tower);
            Covered |= Held;
        }
    }
}

// Puts towers with more of the plan's roles first, so that few towers cover the plan. Ties go to
// the lower tier and then to the lower SimId, which keeps the order independent of how the towers
// were listed.
bool ABwAIPlayer::ComparePlanParts(const ABwTowerBase& A, const ABwTowerBase& B, const uint16 PlanMask)
{
    using namespace BwAIPlayerSignaturePrivate;
    const int32 RolesA = std::popcount(static_cast<uint16>(RoleMaskOf(A.Spec) & PlanMask));
    const int32 RolesB = std::popcount(static_cast<uint16>(RoleMaskOf(B.Spec) & PlanMask));
    if (RolesA != RolesB)
    {
        return RolesA > RolesB;
    }
    return A.Tier != B.Tier ? A.Tier < B.Tier : A.SimId < B.SimId;
}

// Decides whether a further signature may follow those already made. It returns false when none is
// made, since PursueSignaturePlan handles the first choice itself.
bool ABwAIPlayer::MayTakeNewSignature(const int32 Wave) const
{
    using namespace BwAIPlayerSignaturePrivate;
    const int32 Made = static_cast<int32>(MadeSignatures.size());
    if (Made == 0 || Made >= MostSignatures || Wave < NextPlanWave)
    {
        return false;
    }
    // One signature made opens this at wave 40 and two at wave 70; with three the check above has
    // already refused.
    if (Wave >= WavesPerSignature * Made + FirstNewPlanWave || FeederIdle >= IdleFeederThinks)
    {
        return true;
    }
    const TArray<ABwTowerBase*> Towers = GetSignatureTowers();
    const bool bNoneHurts =
        std::none_of(Towers.begin(), Towers.end(), [](const ABwTowerBase* T) { return T->Spec.HasDamagePrimary(); });
    const bool bAllAtFloor = std::all_of(Towers.begin(), Towers.end(),
                                         [](ABwTowerBase* T) { return BwFiresAtFloor(T->GetStats().FireInterval); });
    // Before the wave limit, a new plan may also start when no signature tower has a damage
    // primary, or when all of them fire at the floor interval. Both tests hold for an empty list.
    return bNoneHurts || bAllAtFloor;
}

// Gives the gold at which the next step counts as affordable, which PursueSignaturePlan uses to
// tell a stall from saving up.
int64 ABwAIPlayer::GetNextStepPrice()
{
    using namespace BwAIPlayerSignaturePrivate;
    constexpr int64 None = std::numeric_limits<int64>::max();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!SignaturePlan || !State || !Rules)
    {
        return None;
    }
    const FBwSignatureProgress Progress = GetSignatureProgress();
    // Under pressure a part that can't fight isn't counted as a step, matching the filter in
    // PlanSignatureParts.
    const bool bMustFight = State->WaveNumber >= 2 && IsHardPressed();
    const uint16 PlanMask = PlanMaskOf(*SignaturePlan);
    if (Progress.bAllRoles)
    {
        const TArray<FBwBeaconBeam> Beams = GetBeams();
        for (const ABwTowerBase* const Tower : GetOwnTowers())
        {
            // A plan tower already in a beam needs no further purchase, so the step costs nothing.
            if ((RoleMaskOf(Tower->Spec) & PlanMask) != 0 && Tower->StandsInBeam(Beams, Rules->Merge))
            {
                return 0;
            }
        }
        const int32 Beacon = BwFindBeaconIndex(*Rules, *State);
        // Otherwise the price is that of two beacons: at 150 each, 300. If no beacon kind is found
        // there is nothing to save for, and the price is 0.
        return Beacon == -1 ? 0 : 2 * static_cast<int64>(Rules->Towers[static_cast<size_t>(Beacon)]->Spec.Cost);
    }
    int64 Price = None;
    for (size_t Index = 0; Index < SignaturePlan->Towers.size(); ++Index)
    {
        const int32 Kind = SignaturePlan->Towers[Index];
        const uint8 Role = SignaturePlan->Roles[Index];
        // Towers and Roles run in parallel, so the same index names a part and its role. Parts
        // whose role is already held are passed over.
        if ((Progress.RolesPresent & (1u << (Role & 15))) != 0 || Kind < 0 ||
            Kind >= static_cast<int32>(Rules->Towers.size()) || !Rules->Towers[static_cast<size_t>(Kind)])
        {
            continue;
        }
        const FBwTowerSpec& Spec = Rules->Towers[static_cast<size_t>(Kind)]->Spec;
        if (!bMustFight || Spec.IsFighter())
        {
            // Keeps the cheapest missing part: of 120, 90 and 200 that is 90, or 120 if the player
            // must fight and the one for 90 is no fighter.
            Price = std::min<int64>(Price, Spec.Cost);
        }
    }
    return Price;
}

// Call it only while a plan exists. The reference points into the optional member, so don't hold
// it across a new choice or a load.
const FBwSignaturePlan& ABwAIPlayer::GetSignaturePlan() const
{
    check(SignaturePlan);
    return *SignaturePlan;
}

// Measures the plan against the towers now standing and stores nothing, so the number can fall
// when a tower is lost or sold.
FBwSignatureProgress ABwAIPlayer::GetSignatureProgress() const
{
    using namespace BwAIPlayerSignaturePrivate;
    FBwSignatureProgress Progress;
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!SignaturePlan || !Rules)
    {
        return Progress;
    }
    const uint16 PlanMask = PlanMaskOf(*SignaturePlan);
    int32 Best = 0;
    for (const ABwTowerBase* const Tower : GetOwnTowers())
    {
        if (Tower->Spec.Generation < BwAIGreatGeneration)
        {
            const uint16 Held = BwRoleMaskOfSpec(Tower->Spec) & PlanMask;
            Progress.RolesPresent |= Held;
            Best = std::max(Best, std::popcount(Held));
        }
        // Tested for all generations, unlike the roles above, because the finished signature tower
        // may itself be of the great generation.
        Progress.bMade = Progress.bMade || FusionWorks(Tower->Spec, SignaturePlan->Fusion, Rules);
    }
    Progress.bAllRoles = Progress.RolesPresent == PlanMask;
    // Sums the most roles in one tower, the roles held overall and up to two beacons. A tower with
    // two roles, another with the third and one beacon give 2 + 3 + 1 = 6; the most for three
    // roles is 3 + 3 + 2 = 8. Merging thus counts as a step even though it adds no new role.
    Progress.Progress = Best + std::popcount(Progress.RolesPresent) + std::min(BoardBeacons(this), CountedBeacons);
    return Progress;
}

// Finds one tower for each made signature, preferring the highest generation and then the lowest
// SimId. A signature whose tower is gone adds nothing.
TArray<ABwTowerBase*> ABwAIPlayer::GetSignatureTowers() const
{
    TArray<ABwTowerBase*> Found;
    const UBwGameRules* const Rules = BwGetRules(this);
    if (MadeSignatures.empty() || !Rules)
    {
        return Found;
    }
    const TArray<ABwTowerBase*> Own = GetOwnTowers();
    for (const uint8 Fusion : MadeSignatures)
    {
        ABwTowerBase* Best = nullptr;
        for (ABwTowerBase* const Tower : Own)
        {
            if (!FusionWorks(Tower->Spec, Fusion, Rules))
            {
                continue;
            }
            if (!Best || Tower->Spec.Generation > Best->Spec.Generation ||
                (Tower->Spec.Generation == Best->Spec.Generation && Tower->SimId < Best->SimId))
            {
                Best = Tower;
            }
        }
        // One tower may carry several fusions, and it is listed once.
        if (Best && std::find(Found.begin(), Found.end(), Best) == Found.end())
        {
            Found.push_back(Best);
        }
    }
    // The result runs from the lowest generation to the highest, so the least developed signature
    // tower comes first.
    std::sort(Found.begin(), Found.end(),
              [](const ABwTowerBase* A, const ABwTowerBase* B) {
                  return A->Spec.Generation != B->Spec.Generation ? A->Spec.Generation < B->Spec.Generation
                                                                  : A->SimId < B->SimId;
              });
    return Found;
}

// PlanParts holds weak pointers, so a destroyed tower reads as null and can't match the tower
// asked about.
bool ABwAIPlayer::IsKeptForSignature(const ABwTowerBase* const Tower) const
{
    return Tower && IsPursuingSignature() &&
           std::any_of(PlanParts.begin(), PlanParts.end(),
                       [Tower](const TWeakObjectPtr<ABwTowerBase>& Part) { return Part.Get() == Tower; });
}

TArray<FVector> ABwAIPlayer::GetPlanPartLocations() const
{
    TArray<FVector> Locations;
    if (!SignaturePlan || bSignatureMade)
    {
        return Locations;
    }
    for (const TWeakObjectPtr<ABwTowerBase>& Part : PlanParts)
    {
        if (const ABwTowerBase* const Tower = Part.Get())
        {
            Locations.push_back(Tower->GetActorLocation());
        }
    }
    return Locations;
}

// Adds one build option for each missing part that is available and has a spot. The options are
// only proposals: nothing is built until an option's Act is called.
void ABwAIPlayer::PlanSignatureParts(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerSignaturePrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!SignaturePlan || bSignatureMade || !State || !Rules || !GetAIPlayerState())
    {
        return;
    }
    const FBwSignatureProgress Progress = GetSignatureProgress();
    const bool bPressed = State->WaveNumber > 1 && IsHardPressed();
    bool bHasDamager = false;
    // Looks at all own towers, not just plan parts, because any damage dealer lifts the need to
    // build one first.
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        bHasDamager = bHasDamager || DealsDamage(Tower->Spec, Tower->GetStats());
    }
    TArray<FBwSignaturePartCandidate> Candidates;
    for (size_t Index = 0; Index < SignaturePlan->Towers.size(); ++Index)
    {
        const int32 Kind = SignaturePlan->Towers[Index];
        if ((Progress.RolesPresent & (1u << (SignaturePlan->Roles[Index] & 15))) != 0 || Kind < 0 ||
            Kind >= static_cast<int32>(Rules->Towers.size()))
        {
            continue;
        }
        const UBwTowerDefinition* const Definition = Rules->Towers[static_cast<size_t>(Kind)];
        if (!Definition || !State->IsTowerAvailable(Definition) || (bPressed && !Definition->Spec.IsFighter()))
        {
            continue;
        }
        const FBwTowerSpec& Spec = Definition->Spec;
        Candidates.push_back({Kind, Spec.Cost, Spec.IsFighter(), DealsDamage(Spec, Spec.Stats)});
    }
    // With no damage dealer yet, a damaging fighter for 200 comes before a harmless fighter for
    // 100; once there is one, the cheaper goes first. Parts that don't fight come last in both
    // cases, and the index settles equal costs.
    std::sort(Candidates.begin(), Candidates.end(),
              [bHasDamager](const FBwSignaturePartCandidate& A, const FBwSignaturePartCandidate& B)
              {
                  if (A.bFighter != B.bFighter)
                  {
                      return A.bFighter;
                  }
                  if (!bHasDamager && A.bDamager != B.bDamager)
                  {
                      return A.bDamager;
                  }
                  return A.Cost != B.Cost ? A.Cost < B.Cost : A.TowerIndex < B.TowerIndex;
              });
    const TArray<FVector> Anchors = GetPlanPartLocations();
    const FString Fusion = BwFusionDisplayName(SignaturePlan->Fusion);
    for (size_t Place = 0; Place < Candidates.size(); ++Place)
    {
        const int32 Kind = Candidates[Place].TowerIndex;
        const FBwTowerSpec& Spec = Rules->Towers[static_cast<size_t>(Kind)]->Spec;
        FVector Location = FVector::ZeroVector;
        float Quality = 1.0f;
        // A part without a spot is skipped but keeps its place in the order, so the next one still
        // gets 749.9 rather than 750.
        if (!FindBuildSpot(Spec, Location, Quality, Anchors))
        {
            continue;
        }
        const FString Shown = BwGetTowerDisplayName(Spec, this);
        FBwAIOption& Option = Options.emplace_back();
        Option.Value = PartValue - PartValueStep * static_cast<float>(Place);
        Option.Cost = Spec.Cost;
        Option.Kind = "signature part " + Spec.DisplayName.ToString();
        Option.Description =
            FString::Printf("build a %s at (%.0f, %.0f), a part of my %s", *Shown, Location.X, Location.Y, *Fusion);
        Option.Subject = FString::Printf("%s for my %s", *BwWithArticle(Shown), *Fusion);
        Option.Announce = "Building " + Option.Subject;
        Option.Reason = FString::Printf("it's a part of the %s I'm going for", *Fusion);
        Option.Location = Location;
        Option.TowerIndex = Kind;
        // The index and location are captured by value, since the loop's locals are gone by the
        // time the action runs.
        Option.Act = [this, Kind, Location]() { return BuildPartTower(Kind, Location); };
    }
}

// For a fighter, looks for a place that also leaves room for beacons to beam it, trying up to four
// spots. If none fits, or no beacon kind is found, it builds at the location given.
FString ABwAIPlayer::BuildPartTower(const int32 TowerIndex, const FVector& Location)
{
    using namespace BwAIPlayerSignaturePrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    const int32 Beacon = State && Rules ? BwFindBeaconIndex(*Rules, *State) : -1;
    FVector Spot = Location;
    if (Beacon != -1 && TowerIndex >= 0 && TowerIndex < static_cast<int32>(Rules->Towers.size()) &&
        Rules->Towers[static_cast<size_t>(TowerIndex)] &&
        Rules->Towers[static_cast<size_t>(TowerIndex)]->Spec.IsFighter())
    {
        const FBwTowerSpec& Spec = Rules->Towers[static_cast<size_t>(TowerIndex)]->Spec;
        // RefusedSpots is borrowed to steer the search away from places just tried. The copy puts
        // the player's own list back after the loop, or these spots would stay refused for later
        // builds.
        const TArray<FVector> Refused = RefusedSpots;
        const TArray<FVector> Anchors = GetPlanPartLocations();
        FVector Current = Location;
        for (int32 Try = 0; Try < PartBeamTries; ++Try)
        {
            TArray<FVector> BeamSpots;
            if (FindBeamSpots(Current, Spec.FootprintRadius, Beacon, BeamSpots))
            {
                Spot = Current;
                break;
            }
            RefusedSpots.push_back(Current);
            float Quality = 1.0f;
            FVector Next = FVector::ZeroVector;
            if (!FindBuildSpot(Spec, Next, Quality, Anchors))
            {
                break;
            }
            Current = Next;
        }
        RefusedSpots = Refused;
    }
    return BuildTowerAt(TowerIndex, Spot);
}

// Lists the traits found on the available towers, each once, for a puzzle that asks for a
// signature tower. In other games the list is empty, which GetWantedTraits takes as the sign to
// use the plan instead.
TArray<EBwTrait> BwPuzzleSignatureTraits(const ABwAIPlayer& AI)
{
    // The puzzle kind whose goal is a signature tower by a wave.
    constexpr int32 SignaturePuzzle = 1;
    TArray<EBwTrait> Traits;
    const ABwGameState* const State = BwGetGameState(AI.GetWorld());
    const UBwGameRules* const Rules = BwGetRules(&AI);
    const FBwPuzzle* const Puzzle = State ? State->GetPuzzle() : nullptr;
    if (!Rules || !Puzzle || Puzzle->Kind != SignaturePuzzle)
    {
        return Traits;
    }
    for (const UBwTowerDefinition* const Kind : Rules->Towers)
    {
        if (!Kind || !State->IsTowerAvailable(Kind))
        {
            continue;
        }
        for (const FBwTowerTrait& Entry : Kind->Spec.Traits)
        {
            if (std::find(Traits.begin(), Traits.end(), Entry.Trait) == Traits.end())
            {
                Traits.push_back(Entry.Trait);
            }
        }
    }
    return Traits;
}

TArray<EBwTrait> ABwAIPlayer::GetWantedTraits() const
{
    // The puzzle is asked first, as PursueSignaturePlan makes no plans while a puzzle is set.
    TArray<EBwTrait> Wanted = BwPuzzleSignatureTraits(*this);
    if (Wanted.empty() && IsPursuingSignature())
    {
        Wanted = BwSignatureRecipeTraits(SignaturePlan->Fusion);
    }
    return Wanted;
}

// Saves or restores all plan state in one fixed order. The leading flag tells a load whether plan
// data follows, so it must match what was written.
void ABwAIPlayer::SerializePlans(FArchive& Ar)
{
    using namespace BwAIPlayerSignaturePrivate;
    bool bHasPlan = SignaturePlan.has_value();
    Ar << bHasPlan;
    if (bHasPlan)
    {
        if (Ar.IsLoading())
        {
            // The optional needs a value before its fields can be read into it.
            SignaturePlan.emplace();
        }
        SerializePlan(Ar, *SignaturePlan);
    }
    else if (Ar.IsLoading())
    {
        // Clears a plan the player may already hold, which would otherwise survive loading a state
        // without one.
        SignaturePlan.reset();
    }
    Ar << bSignatureMade;
    Ar << PlanSteps;
    Ar << PlanStepWave;
    BwBoundedSerialize(Ar, DroppedSignatures);
    BwBoundedSerialize(Ar, MadeSignatures);
    Ar << NextPlanWave;
    BwBoundedSerialize(Ar, PlanParts);
    Ar << FeederIdle;
    if (Ar.IsLoading())
    {
        // Counts the plan does arithmetic with, kept where that arithmetic can't overflow.
        PlanStepWave = std::max(PlanStepWave, 0);
        NextPlanWave = std::max(NextPlanWave, 0);
        FeederIdle = std::clamp(FeederIdle, 0, BwAIPlayerSignaturePrivate::IdleFeederThinks);
    }
}
