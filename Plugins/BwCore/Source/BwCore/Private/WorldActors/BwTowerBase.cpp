#include "WorldActors/BwTowerBase.h"

#include "Net/UnrealNetwork.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwTowerStats.h"

ABwTowerBase::ABwTowerBase() = default;

// Filled by the tower actor: registering with the world's towers, its own record.
void ABwTowerBase::BeginPlay()
{
    Super::BeginPlay();
}

// Filled by the tower actor: leaving the world's towers.
void ABwTowerBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    Super::EndPlay(EndPlayReason);
}

// Filled by the tower actor: its replicated fields.
void ABwTowerBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}

// Filled by the tower actor: the spec, owner and record in the simulation.
void ABwTowerBase::Setup(const FBwTowerSpec& InSpec, ABwPlayerState* InOwner, const int64 InTotalSpent)
{
    Spec = InSpec;
    OwningPlayer = InOwner;
    TotalSpent = InTotalSpent;
}

// Filled by the tower actor's record.
void ABwTowerBase::SyncSimRecord(bool) {}

// Filled by the tower actor's mirror of the simulation.
void ABwTowerBase::SyncFromSim(const FBwSimTower&) {}

// Filled by the tower actor's reads.
const FBwTowerStats& ABwTowerBase::GetStats()
{
    return Spec.Stats;
}

// Filled by the tower actor's reads.
double ABwTowerBase::GetTotalDamage() const
{
    return 0.0;
}

// Filled by the tower actor's reads: the price of the next level.
int64 ABwTowerBase::GetNextLevelCost(int32) const
{
    return -1;
}

// Filled by the tower actor's reads.
bool ABwTowerBase::HasNextLevel() const
{
    return false;
}

// Filled by the tower actor's reads.
int64 ABwTowerBase::GetSellValue() const
{
    return 0;
}

// Filled by the tower actor's reads.
float ABwTowerBase::GetEffectiveRange() const
{
    return Spec.Stats.Range;
}

// Filled by the tower actor's setters that mirror the simulation.
bool ABwTowerBase::LevelUp(int64, int32)
{
    return false;
}

// Filled by the tower actor's setters that mirror the simulation.
int64 ABwTowerBase::PayIncome()
{
    return 0;
}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::AddDamageByKind(uint8, float) {}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::AddEffectCounts(int64, int64, int64) {}

// Filled by the tower actor's setters.
void ABwTowerBase::AddGoldEarned(int64) {}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::SetMasteryAndTraining(int32, const FBwTraining&) {}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::SetTargetingMode(const EBwTargetingMode Mode)
{
    TargetingMode = Mode;
}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::SetWavesStood(int32) {}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::MarkActed() {}

// Filled by the tower actor's setters.
void ABwTowerBase::SetOwningPlayer(ABwPlayerState* Player)
{
    OwningPlayer = Player;
}

// Filled by the tower actor's setters.
void ABwTowerBase::SetLeftBuilder(const FString&, const FString&) {}

// Filled by the tower actor's setters.
void ABwTowerBase::SetMergedBy(const TArray<FString>&, const TArray<ABwPlayerState*>&) {}

// Filled by the tower actor's setters.
void ABwTowerBase::AddMergedByPlayer(const FString&, ABwPlayerState*) {}

// Filled by the tower actor's setters.
void ABwTowerBase::SetEatProgress(int32, int32) {}

// Filled by the tower actor's setters.
void ABwTowerBase::SetSummons(const TArray<FBwSummonView>&) {}

// Filled by the tower actor's setters.
void ABwTowerBase::SetMouth(const TArray<FBwMouthKind>&) {}

// Filled by the tower actor's setters that mirror the simulation.
void ABwTowerBase::SimulateAttack(float, double) {}

// Filled by the tower actor's change handlers.
void ABwTowerBase::OnRep_Spec() {}
void ABwTowerBase::OnRep_Tier() {}
void ABwTowerBase::OnRep_Branch() {}
void ABwTowerBase::OnRep_Fullness() {}
void ABwTowerBase::OnRep_Other() {}
