#include "WorldActors/BwTowerBase.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "Misc/AssertionMacros.h"
#include "Net/UnrealNetwork.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerStats.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/Audio/BwTowerListener.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerLookBatch.h"
#include "WorldActors/BwTowerOwner.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwTowerBasePrivate
{
constexpr float NetUpdatesPerSecond = 10.0f;

// Tiredness in percent from the record's fatigue share, rounded as the replicated byte shows it.
uint8 TiredFromFatigue(const float Fatigue)
{
    const float N = std::nearbyint(Fatigue * 200.0f + 0.5f);
    if (N < 2.0f)
    {
        return 0;
    }
    if (N >= 200.0f)
    {
        return 100;
    }
    return static_cast<uint8>(static_cast<int32>(N) / 2);
}

// How full an eater looks, 0 to 20, from the enemies it has eaten: it fills quickly at first, then ever slower.
int32 FullnessFromEaten(const int32 Eaten)
{
    if (Eaten <= 0)
    {
        return 0;
    }
    const float Full = 1.0f - std::pow(0.5f, static_cast<float>(Eaten) * 0.02f);
    const float N = std::nearbyint(Full * 40.0f - 0.5f);
    if (N <= 1.0f)
    {
        return 0;
    }
    if (N >= 40.0f)
    {
        return 20;
    }
    return static_cast<int32>(N) / 2;
}

bool SameSummons(const TArray<FBwSummonView>& A, const TArray<FBwSummonView>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const FBwSummonView& X, const FBwSummonView& Y) {
                          return X.Id == Y.Id && X.Location == Y.Location && X.Health == Y.Health &&
                                 X.bChewing == Y.bChewing;
                      });
}

bool SameMouth(const TArray<FBwMouthKind>& A, const TArray<FBwMouthKind>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const FBwMouthKind& X, const FBwMouthKind& Y)
                      { return X.Definition == Y.Definition && X.bBoss == Y.bBoss && X.Count == Y.Count; });
}
} // namespace BwTowerBasePrivate

const UBwGameRules* BwGetRules(const UObject* WorldContextObject)
{
    const IBwMatchStateView* const State = BwFindMatchState(WorldContextObject);
    return State ? State->GetMatchRules() : nullptr;
}

ABwTowerBase::ABwTowerBase()
{
    SetReplicates(true);
    SetReplicateMovement(true);
    SetNetUpdateFrequency(BwTowerBasePrivate::NetUpdatesPerSecond);
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = false;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
    MakeLookComponents();
}

void ABwTowerBase::BeginPlay()
{
    Super::BeginPlay();
    if (UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(GetWorld()))
    {
        Registry->AddTower(this);
    }
    SyncSimRecord(true);
    if (USceneComponent* const Root = GetRootComponent())
    {
        Root->TransformUpdated.AddUObject(this, &ABwTowerBase::HandleTransformUpdated);
    }
    BeginLooks();
}

void ABwTowerBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // A tower turned down stays turned down in what is merged from it.
    if (EndPlayReason == EEndPlayReason::Destroyed && SimId != 0 && !IsNetMode(NM_DedicatedServer))
    {
        if (IBwTowerListener* const Player = BwFindTowerListener(this))
        {
            Player->GetTowerVolumes().KeepOnEndPlay(*this);
        }
    }
    if (UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(GetWorld()))
    {
        Registry->RemoveTower(this);
    }
    if (HasAuthority() && SimId != 0)
    {
        if (UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this))
        {
            Subsystem->Sim.RemoveTower(SimId);
            Subsystem->UnregisterTower(SimId);
        }
    }
    if (USceneComponent* const Root = GetRootComponent())
    {
        Root->TransformUpdated.RemoveAll(this);
    }
    EndLooks();
    Super::EndPlay(EndPlayReason);
}

void ABwTowerBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // Every field goes whenever it changes, Spec too: the host changes a live tower's spec (a branch taken, a
    // merge into it, a trait extracted), and a joiner that kept the first one would show a tower that isn't
    // there. Unchanged fields cost nothing on the wire.
    DOREPLIFETIME(ABwTowerBase, SimId);
    DOREPLIFETIME(ABwTowerBase, Spec);
    DOREPLIFETIME(ABwTowerBase, MergedFromIds);
    DOREPLIFETIME(ABwTowerBase, OwningPlayer);
    DOREPLIFETIME(ABwTowerBase, OwnerName);
    DOREPLIFETIME(ABwTowerBase, IncomePaid);
    DOREPLIFETIME(ABwTowerBase, GoldEarned);
    DOREPLIFETIME(ABwTowerBase, DamageByKind);
    DOREPLIFETIME(ABwTowerBase, Summons);
    DOREPLIFETIME(ABwTowerBase, Mouth);
    DOREPLIFETIME(ABwTowerBase, MergedByPlayers);
    DOREPLIFETIME(ABwTowerBase, Slows);
    DOREPLIFETIME(ABwTowerBase, Freezes);
    DOREPLIFETIME(ABwTowerBase, Kills);
    DOREPLIFETIME(ABwTowerBase, Tier);
    DOREPLIFETIME(ABwTowerBase, Branch);
    DOREPLIFETIME(ABwTowerBase, TotalSpent);
    DOREPLIFETIME(ABwTowerBase, TargetingMode);
    DOREPLIFETIME(ABwTowerBase, RampBonus);
    DOREPLIFETIME(ABwTowerBase, Tired);
    DOREPLIFETIME(ABwTowerBase, WavesStood);
    DOREPLIFETIME(ABwTowerBase, bActed);
    DOREPLIFETIME(ABwTowerBase, MasteryRank);
    DOREPLIFETIME(ABwTowerBase, Training);
    DOREPLIFETIME(ABwTowerBase, FullnessStep);
    DOREPLIFETIME(ABwTowerBase, EatenTowardLife);
    DOREPLIFETIME(ABwTowerBase, EatsForLife);
}

// ---- Set-up and the record

void ABwTowerBase::Setup(const FBwTowerSpec& InSpec, APlayerState* InOwner, const int64 InTotalSpent)
{
    check(HasAuthority());
    UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this);
    check(Subsystem);

    OwningPlayer = InOwner;
    OwnerName = InOwner ? InOwner->GetPlayerName() : FString();
    const IBwTowerOwner* const Owner = dynamic_cast<const IBwTowerOwner*>(InOwner);
    MasteryRank = Owner ? Owner->GetSkillRank(InSpec.Mastery.SkillNode) : 1;
    Training = Owner ? Owner->GetTraining() : FBwTraining();

    // Merged masteries that carry no scale of their own take the owner's rank of them.
    const UBwGameRules* const Rules = BwGetRules(this);
    FBwTowerSpec Working = InSpec;
    for (FBwMergedMastery& Merged : Working.MergedMasteries)
    {
        if (Merged.RankScale > 0.0f)
        {
            continue;
        }
        const FName Node = Merged.Mastery.SkillNode;
        Merged.RankScale = Rules ? Rules->GetSkillRankScale(Node, Owner ? Owner->GetSkillRank(Node) : 1) : 1.0f;
    }
    const int64 Spent = InTotalSpent >= 0 ? InTotalSpent : InSpec.Cost;

    FBwSimState& Sim = Subsystem->Sim;
    if (SimId == 0 || !Sim.UpdateTower(SimId, Working, MasteryRank, Training, Spent))
    {
        SimId = Sim.AddTower(Working, GetActorLocation(), MasteryRank, Training, Spent);
        Subsystem->RegisterTower(this, SimId);
    }
    if (const FBwSimTower* const Record = Sim.FindTower(SimId))
    {
        SyncFromSim(*Record);
    }
}

void ABwTowerBase::SyncSimRecord(const bool bWithLocation)
{
    SimRecord.Id = SimId;
    SimRecord.TotalSpent = TotalSpent;
    SimRecord.TargetingMode = TargetingMode;
    SimRecord.RampBonus = RampBonus;
    SimRecord.WavesStood = WavesStood;
    SimRecord.IncomePaid = IncomePaid;
    if (!bWithLocation)
    {
        return;
    }
    SimRecord.Location = GetActorLocation();
    SimRecord.Spec = Spec;
    SimRecord.Tier = Tier;
    SimRecord.Branch = Branch;
    SimRecord.MasteryRank = MasteryRank;
    SimRecord.Training = Training;
    SimRecord.CachedTier = -1;
    if (UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(GetWorld()))
    {
        ++Registry->TowerVersion;
    }
}

void ABwTowerBase::SyncFromSim(const FBwSimTower& Record)
{
    using namespace BwTowerBasePrivate;
    const bool bSpecChanged = Record.SpecRevision != SimRecordVersion;
    if (bSpecChanged)
    {
        Spec = Record.Spec;
        Tier = Record.Tier;
        Branch = Record.Branch;
        MasteryRank = Record.MasteryRank;
        Training = Record.Training;
        SimRecordVersion = Record.SpecRevision;
    }
    SimShownRevision = Record.ShownRevision;
    TotalSpent = Record.TotalSpent;
    TargetingMode = Record.TargetingMode;
    RampBonus = Record.RampBonus;
    WavesStood = Record.WavesStood;
    IncomePaid = Record.IncomePaid;
    bActed = Record.bActed;
    Slows = Record.Slows;
    Freezes = Record.Freezes;
    Kills = Record.Kills;
    if (DamageByKind != Record.DamageByKind)
    {
        DamageByKind = Record.DamageByKind;
    }
    Tired = TiredFromFatigue(Record.Fatigue);
    FullnessStep = FullnessFromEaten(Record.EatsDone);
    SimRecordTime = Record.PlacedTime;
    SyncSimRecord(bSpecChanged);
}

bool ABwTowerBase::HasCopied(const FBwSimTower& Record) const
{
    return Record.SpecRevision == SimRecordVersion && Record.ShownRevision == SimShownRevision;
}

void ABwTowerBase::HandleTransformUpdated(USceneComponent*, EUpdateTransformFlags, ETeleportType)
{
    if (HasAuthority())
    {
        if (FBwSimState* const Sim = BwGetSimState(this))
        {
            Sim->MoveTower(SimId, GetActorLocation());
        }
    }
    SyncSimRecord(true);
}

// ---- Reads

const FBwTowerStats& ABwTowerBase::GetStats()
{
    const UBwGameRules* const Rules = BwGetRules(this);
    if (FBwSimState* const Sim = HasAuthority() ? BwGetSimState(this) : nullptr)
    {
        if (FBwSimTower* const Record = Sim->FindTower(SimId))
        {
            return Record->GetStats(Rules);
        }
    }
    return SimRecord.GetStats(Rules);
}

FBwTowerStats ABwTowerBase::GetUntrainedStats() const
{
    if (SimRecord.Spec.Traits.empty())
    {
        return FBwTowerStats();
    }
    return BwGetTowerStats(SimRecord.Spec, SimRecord.Tier, 1, BwGetRules(this));
}

double ABwTowerBase::GetTotalDamage() const
{
    double Total = 0.0;
    for (const float Damage : DamageByKind)
    {
        Total += Damage;
    }
    return Total;
}

int64 ABwTowerBase::GetNextLevelCost(const int32 BranchIndex) const
{
    if (!HasSpec())
    {
        return -1;
    }
    const UBwGameRules* const Rules = BwGetRules(this);
    // Past the listed upgrades only the rules' level pricing raises a tower.
    if (!Rules && Tier >= static_cast<int32>(Spec.Upgrades.size()) + 1)
    {
        return -1;
    }
    if (IsChoosingBranch())
    {
        const bool bValid = BranchIndex >= 0 && BranchIndex < static_cast<int32>(Spec.Branches.size());
        return Spec.GetBranchLevelCost(bValid ? BranchIndex : 0, Tier, Rules);
    }
    return Spec.GetLevelCost(Tier, Rules);
}

bool ABwTowerBase::HasNextLevel() const
{
    return GetNextLevelCost(Branch) >= 0;
}

int64 ABwTowerBase::GetSellValue() const
{
    if (!bActed)
    {
        return TotalSpent;
    }
    const UBwGameRules* Rules = BwGetRules(this);
    if (!Rules)
    {
        Rules = GetDefault<UBwGameRules>();
    }
    return BwRoundToInt64(static_cast<double>(TotalSpent) * static_cast<double>(Rules->SellRefund));
}

float ABwTowerBase::GetEffectiveRange() const
{
    if (FBwSimState* const Sim = HasAuthority() ? BwGetSimState(this) : nullptr)
    {
        if (FBwSimTower* const Record = Sim->FindTower(SimId))
        {
            return Sim->GetTowerRange(*Record);
        }
    }
    return SimRecord.GetStats(BwGetRules(this)).Range;
}

APlayerState* ABwTowerBase::GetOwningPlayerState() const
{
    APlayerState* const Player = OwningPlayer.Get();
    return IsValid(Player) && !Player->IsActorBeingDestroyed() ? Player : nullptr;
}

IBwTowerOwner* ABwTowerBase::GetTowerOwner() const
{
    return dynamic_cast<IBwTowerOwner*>(GetOwningPlayerState());
}

bool ABwTowerBase::IsOrphaned() const
{
    return !GetOwningPlayerState() && !OwnerName.IsEmpty();
}

// ---- The host's setters

namespace BwTowerBasePrivate
{
// The simulation's record of the tower, only on the host.
FBwSimTower* FindHostRecord(const ABwTowerBase& Tower, FBwSimState*& OutSim)
{
    OutSim = Tower.HasAuthority() ? BwGetSimState(&Tower) : nullptr;
    return OutSim ? OutSim->FindTower(Tower.SimId) : nullptr;
}
} // namespace BwTowerBasePrivate

bool ABwTowerBase::LevelUp(const int64 GoldPaid, const int32 BranchIndex)
{
    FBwSimState* Sim = nullptr;
    if (!BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        return false;
    }
    const IBwTowerOwner* const Owner = GetTowerOwner();
    const auto MasteryOf = [Owner](const FBwTowerSpec& NewSpec)
    { return Owner ? Owner->GetSkillRank(NewSpec.Mastery.SkillNode) : -1; };
    if (!Sim->LevelUpTower(SimId, GoldPaid, BranchIndex, MasteryOf))
    {
        return false;
    }
    SyncFromSim(*Sim->FindTower(SimId));
    if (!BwDeferToLookBatch(this))
    {
        ApplyTheme();
    }
    return true;
}

int64 ABwTowerBase::PayIncome()
{
    FBwSimState* Sim = nullptr;
    if (!HasSpec() || !BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        return 0;
    }
    const int64 Paid = Sim->PayTowerIncome(SimId);
    SyncFromSim(*Sim->FindTower(SimId));
    return Paid;
}

void ABwTowerBase::AddDamageByKind(const uint8 DamageKind, const float Amount)
{
    FBwSimState* Sim = nullptr;
    if (BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        Sim->AddTowerDamageByKind(SimId, DamageKind, Amount);
        SyncFromSim(*Sim->FindTower(SimId));
    }
}

void ABwTowerBase::AddEffectCounts(const int64 InSlows, const int64 InFreezes, const int64 InKills)
{
    FBwSimState* Sim = nullptr;
    if (BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        Sim->AddTowerTallies(SimId, std::max<int64>(InSlows, 0), std::max<int64>(InFreezes, 0),
                             std::max<int64>(InKills, 0));
        SyncFromSim(*Sim->FindTower(SimId));
    }
}

void ABwTowerBase::AddGoldEarned(const int64 Amount, const TOptional<FVector>& Location)
{
    if (!HasAuthority() || Amount < 1)
    {
        return;
    }
    GoldEarned = BwSaturatingAdd(GoldEarned, Amount);
    if (Location)
    {
        MulticastGoldEarnedCosmetics(*Location, Amount);
    }
}

void ABwTowerBase::SetMasteryAndTraining(const int32 Rank, const FBwTraining& InTraining)
{
    FBwSimState* Sim = nullptr;
    FBwSimTower* const Record = BwTowerBasePrivate::FindHostRecord(*this, Sim);
    if (!Record)
    {
        return;
    }
    Record->MasteryRank = std::max(Rank, 1);
    Record->Training = InTraining;
    ++Record->SpecRevision;
    Record->CachedTier = -1;
    ++Sim->TowerVersion;
    SyncFromSim(*Record);
}

void ABwTowerBase::SetTargetingMode(const EBwTargetingMode Mode)
{
    FBwSimState* Sim = nullptr;
    if (BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        Sim->SetTowerTargeting(SimId, Mode);
        SyncFromSim(*Sim->FindTower(SimId));
    }
}

void ABwTowerBase::SetWavesStood(const int32 Waves)
{
    FBwSimState* Sim = nullptr;
    if (FBwSimTower* const Record = BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        Record->WavesStood = std::max(Waves, 0);
        Sim->NoteTowerShown(*Record);
        SyncFromSim(*Record);
    }
}

void ABwTowerBase::MarkActed()
{
    FBwSimState* Sim = nullptr;
    if (FBwSimTower* const Record = BwTowerBasePrivate::FindHostRecord(*this, Sim))
    {
        Record->bActed = true;
        Sim->NoteTowerShown(*Record);
        SyncFromSim(*Record);
    }
}

void ABwTowerBase::SetOwningPlayer(APlayerState* Player)
{
    if (HasAuthority())
    {
        OwningPlayer = Player;
        OwnerName = Player ? Player->GetPlayerName() : FString();
    }
}

void ABwTowerBase::SetLeftBuilder(const FString& InOwnerName, const FString& InOwnerKey)
{
    if (HasAuthority())
    {
        OwningPlayer = nullptr;
        OwnerName = InOwnerName;
        OwnerKey = InOwnerKey;
    }
}

void ABwTowerBase::SetMergedBy(const TArray<FString>& Keys, const TArray<APlayerState*>& Players)
{
    if (!HasAuthority())
    {
        return;
    }
    MergedByKeys = Keys;
    MergedByPlayers.clear();
    for (APlayerState* const Player : Players)
    {
        if (Player && std::find(MergedByPlayers.begin(), MergedByPlayers.end(), Player) == MergedByPlayers.end())
        {
            MergedByPlayers.push_back(Player);
        }
    }
}

void ABwTowerBase::SetMergedFromIds(const TArray<int32>& Ids)
{
    if (HasAuthority())
    {
        MergedFromIds = Ids;
    }
}

void ABwTowerBase::AddMergedByPlayer(const FString& Key, APlayerState* Player)
{
    if (!HasAuthority() || !Player || Key.IsEmpty())
    {
        return;
    }
    const bool bMerged =
        std::any_of(MergedByKeys.begin(), MergedByKeys.end(),
                    [&Key](const FString& Entry) { return Entry.Equals(Key, ESearchCase::IgnoreCase); });
    if (bMerged && std::find(MergedByPlayers.begin(), MergedByPlayers.end(), Player) == MergedByPlayers.end())
    {
        MergedByPlayers.push_back(Player);
    }
}

void ABwTowerBase::SetEatProgress(const int32 InEatenTowardLife, const int32 InEatsForLife)
{
    if (EatenTowardLife != InEatenTowardLife)
    {
        EatenTowardLife = InEatenTowardLife;
    }
    if (EatsForLife != InEatsForLife)
    {
        EatsForLife = InEatsForLife;
    }
}

void ABwTowerBase::SetSummons(const TArray<FBwSummonView>& InSummons)
{
    if (!BwTowerBasePrivate::SameSummons(Summons, InSummons))
    {
        Summons = InSummons;
    }
}

void ABwTowerBase::SetMouth(const TArray<FBwMouthKind>& InMouth)
{
    if (!BwTowerBasePrivate::SameMouth(Mouth, InMouth))
    {
        Mouth = InMouth;
    }
}

void ABwTowerBase::SimulateAttack(const float Seconds, const double SimTime)
{
    UBwSimSubsystem* const Subsystem = HasAuthority() ? UBwSimSubsystem::Get(this) : nullptr;
    if (!Subsystem || !Subsystem->Sim.FindTower(SimId))
    {
        return;
    }
    Subsystem->Sim.StepSingleTower(SimId, Seconds, SimTime);
    Subsystem->SyncActors();
}

// The change handlers that dress the tower on a joiner come with the tower's looks; the record follows the
// replicated values here.
void ABwTowerBase::ApplyReplicatedBranch()
{
    if (Spec.ChosenBranch == -1 && Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size()))
    {
        Spec = Spec.WithBranch(Branch);
    }
}
void ABwTowerBase::OnRep_Spec()
{
    ApplyReplicatedBranch();
    SyncSimRecord(true);
    ApplyTheme();
}
void ABwTowerBase::OnRep_Tier()
{
    SyncSimRecord(true);
    ApplyTheme();
}
void ABwTowerBase::OnRep_Branch()
{
    OnRep_Spec();
}
void ABwTowerBase::OnRep_Fullness()
{
    ApplyTheme();
}
void ABwTowerBase::OnRep_Other()
{
    SyncSimRecord(true);
}
