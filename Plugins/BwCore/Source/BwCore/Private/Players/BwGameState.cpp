#include "Players/BwGameState.h"

#include "Net/UnrealNetwork.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

ABwGameState::ABwGameState() = default;

void ABwGameState::BeginPlay()
{
    Super::BeginPlay();
    ApplyRuleVariants();
}

void ABwGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}

void ABwGameState::ApplyRuleVariants() {}
float ABwGameState::GetScoreMultiplier() const
{
    return 1.0f;
}
const FBwPuzzle* ABwGameState::GetPuzzle() const
{
    return nullptr;
}
bool ABwGameState::IsTowerAvailable(const UBwTowerDefinition* Tower) const
{
    return Tower != nullptr;
}
int64 ABwGameState::GetGoldFor(const APlayerState*) const
{
    return Gold;
}
int32 ABwGameState::GetStartingLives() const
{
    return Lives;
}
FName ABwGameState::FindPactVote(const APlayerState*) const
{
    return FName();
}
TArray<APlayerState*> ABwGameState::GetVoters() const
{
    return {};
}
void ABwGameState::SetRules(UBwGameRules* InRules, const bool bInEndless)
{
    Rules = InRules;
    bEndless = bInEndless;
}
void ABwGameState::SetDifficulty(const FString& Name, const FBwDifficulty& Values, const float ScoreMultiplier,
                                 const int32 InSkillLevel)
{
    DifficultyName = Name;
    Difficulty = Values;
    DifficultyScoreMultiplier = ScoreMultiplier;
    SkillLevel = InSkillLevel;
}
void ABwGameState::SetMutators(const TArray<FName>& Ids)
{
    Mutators = Ids;
}
void ABwGameState::SetGhostText(const FString& Text)
{
    GhostText = Text;
}
void ABwGameState::SetGold(const int64 InGold)
{
    Gold = InGold < 0 ? 0 : InGold;
}
void ABwGameState::SetGoldMode(const EBwGoldMode Mode)
{
    GoldMode = Mode;
}
void ABwGameState::SetLives(const int32 InLives)
{
    Lives = InLives < 0 ? 0 : InLives;
}
void ABwGameState::SetPhaseAndWave(const EBwMatchPhase InPhase, const int32 InWaveNumber)
{
    Phase = InPhase;
    WaveNumber = InWaveNumber;
}
void ABwGameState::SetWaveCountdown(const float Seconds)
{
    SetSecondsUntilNextWave(Seconds);
}
void ABwGameState::SetSecondsUntilNextWave(const float Seconds)
{
    if (HasAuthority())
    {
        SecondsUntilNextWave = std::ceil(std::max(Seconds, 0.0f));
    }
}
void ABwGameState::SetGameSpeed(const float Speed)
{
    if (HasAuthority())
    {
        GameSpeed = Speed;
    }
}
void ABwGameState::SetPactSecondsLeft(const int32 Seconds)
{
    if (HasAuthority() && PactSecondsLeft != Seconds)
    {
        PactSecondsLeft = Seconds;
    }
}
void ABwGameState::SetEndless()
{
    bEndless = true;
    NumWaves = 0;
}
void ABwGameState::SetEndlessAfterVictory()
{
    if (HasAuthority())
    {
        bEndless = true;
        NumWaves = 0;
    }
}
void ABwGameState::SetSurgeState(const int32 KillsToGo, const float SecondsLeft)
{
    SurgeKillsToGo = KillsToGo;
    SurgeSecondsLeft = SecondsLeft;
}
void ABwGameState::SetMutatorFigures(const float Armor, const float Regen)
{
    MutatorArmor = Armor;
    MutatorRegen = Regen;
}
void ABwGameState::SetPendingMerges(const TArray<FBwPendingMergeView>& Views)
{
    PendingMerges = Views;
}
int64 ABwGameState::AddScore(const int64 Points)
{
    Score += Points;
    return Points;
}
void ABwGameState::MulticastGameEvent(FName, FVector_NetQuantize, bool) {}
void ABwGameState::MulticastMilestone(int32) {}
void ABwGameState::MulticastMoment(const FBwMoment& Moment)
{
    NoteMoment(Moment);
}
void ABwGameState::NoteMoment(const FBwMoment& Moment)
{
    OnMomentNoted.Broadcast(Moment);
}
void ABwGameState::OnRep_GhostText() {}
void ABwGameState::OnRep_Score() {}

int64 BwTransferGold(int64& From, int64& To, const int64 Amount)
{
    constexpr int64 Most = std::numeric_limits<int64>::max();
    const int64 Moved = std::max<int64>(0, std::min({Amount, From, Most - std::max<int64>(To, 0)}));
    From -= Moved;
    To = BwSaturatingAdd(To, Moved);
    return Moved;
}
