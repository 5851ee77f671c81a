/*
 * Measures, while waves run, how long each purse could have paid for a next step. Tick samples
 * about twice a second of world time and prices what the standing towers offer, Book adds the
 * sample's seconds to the sums the purse could afford, and Deinitialize turns the sums into log
 * lines. Seconds are summed rather than samples, so uneven frames weigh by their length. Shared
 * gold makes one purse for all towers; otherwise each booked player has their own.
 */
#include "Diagnostics/BwBusyMeter.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwBusyMeterPrivate
{
// Samples half a second of world time apart; a long frame counts at most this much.
constexpr double SampleEvery = 0.5;
constexpr double MostPerSample = 2.0;
// The purse of a match whose gold is shared.
const FString TeamName = "Team";

// The cheapest and dearest next step of a set of towers; both 0 while none has one.
struct FSteps
{
    int64 Cheapest = 0;
    int64 Dearest = 0;

    // Cost must be above 0, because 0 stands for "none yet". Costs of 80, 50 and 120 leave 50 as
    // the cheapest and 120 as the dearest.
    void Note(const int64 Cost)
    {
        Cheapest = Cheapest == 0 ? Cost : std::min(Cheapest, Cost);
        Dearest = std::max(Dearest, Cost);
    }
};

int64 CheapestTower(const ABwGameState& State)
{
    int64 Cheapest = 0;
    for (const TObjectPtr<UBwTowerDefinition>& Tower : State.Rules->Towers)
    {
        const int64 Cost = Tower ? Tower->Spec.Cost : 0;
        // Null entries, free towers and unavailable ones are passed over. If none is left the
        // result is 0, which Book takes as nothing to pay for.
        if (Cost > 0 && State.IsTowerAvailable(Tower.Get()) && (Cheapest == 0 || Cost < Cheapest))
        {
            Cheapest = Cost;
        }
    }
    return Cheapest;
}

void Book(UBwBusyMeter& Meter, const FString& Name, const int32 Wave, const double Seconds, const int64 Gold,
          const FSteps& Steps, const int64 CheapestTower)
{
    // With no upgrade on offer, the cheapest new tower stands in for both steps. For 150 gold and
    // steps of 100 and 200, only the cheapest sum grows. Adding 0.0 still makes the entry, so a
    // purse that could never pay is listed too.
    const int64 Dear = Steps.Dearest >= 1 ? Steps.Dearest : CheapestTower;
    const int64 Cheap = Steps.Cheapest >= 1 ? Steps.Cheapest : CheapestTower;
    Meter.AffordDearest[Name][Wave] += Dear >= 1 && Gold >= Dear ? Seconds : 0.0;
    Meter.AffordCheapest[Name][Wave] += Cheap >= 1 && Gold >= Cheap ? Seconds : 0.0;
}

double Sum(const UBwBusyMeter::FByWave& ByWave)
{
    double Total = 0.0;
    for (const auto& Entry : ByWave)
    {
        Total += Entry.second;
    }
    return Total;
}
} // namespace BwBusyMeterPrivate

UBwBusyMeter* UBwBusyMeter::Get(const UObject* WorldContextObject)
{
    return WorldContextObject ? UWorld::GetSubsystem<UBwBusyMeter>(GetWorldFromContextObject(WorldContextObject))
                              : nullptr;
}

bool UBwBusyMeter::ShouldCreateSubsystem(UObject* const Outer) const
{
    const UWorld* const World = Cast<UWorld>(Outer);
    return World && World->GetNetMode() != NM_Client && Super::ShouldCreateSubsystem(Outer);
}

bool UBwBusyMeter::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview;
}

TStatId UBwBusyMeter::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwBusyMeter, Tickables);
}

void UBwBusyMeter::Tick(const float)
{
    using namespace BwBusyMeterPrivate;
    const UWorld* const World = GetWorld();
    // A sample falls a few times a second: the game state is looked up only then.
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    if (!World || Now < NextSampleSeconds)
    {
        return;
    }
    const ABwGameState* const State = BwGetGameState(World);
    if (!State || !State->Rules || State->bSandbox)
    {
        return;
    }
    // The time since the last sample, up to the cap: one due at 10.5 and taken at 10.7 counts 0.2
    // + 0.5 = 0.7 s.
    const double Seconds =
        NextSampleSeconds == 0.0 ? SampleEvery : std::min(Now - NextSampleSeconds + SampleEvery, MostPerSample);
    NextSampleSeconds = Now + SampleEvery;
    // Checked only after the sample clock has moved on; otherwise the first sample of a wave would
    // also count the break before it.
    if (State->Phase != EBwMatchPhase::WaveInProgress)
    {
        return;
    }
    const int64 Cheapest = CheapestTower(*State);
    const bool bShared = State->GoldMode == EBwGoldMode::Shared;
    FSteps All;
    TMap<const ABwPlayerState*, FSteps> ByOwner;
    UBwTowerRegistry::GetTowers(World, TowersScratch);
    for (const ABwTowerBase* const Tower : TowersScratch)
    {
        if (!IsValid(Tower) || !Tower->HasSpec())
        {
            continue;
        }
        const int64 Cost = Tower->GetNextLevelCost(INDEX_NONE);
        if (Cost > 0)
        {
            All.Note(Cost);
            // A shared purse weighs every tower together.
            if (!bShared)
            {
                ByOwner[Tower->GetOwningPlayer()].Note(Cost);
            }
        }
    }
    const int32 Wave = State->WaveNumber;
    // Added once a sample, however many purses are booked, so it is the whole against which each
    // purse's seconds are read.
    WaveSeconds[Wave] += Seconds;
    if (bShared)
    {
        Book(*this, TeamName, Wave, Seconds, State->GetGold(), All, Cheapest);
        return;
    }
    for (const TObjectPtr<APlayerState>& Each : State->PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Each.Get());
        // While bWatching is set, only bots are booked.
        if (!Player || (State->bWatching && !Player->IsABot()))
        {
            continue;
        }
        const auto Found = ByOwner.find(Player);
        Book(*this, Player->GetPlayerName(), Wave, Seconds, Player->Gold,
             Found != ByOwner.end() ? Found->second : FSteps(), Cheapest);
    }
}

void UBwBusyMeter::Deinitialize()
{
    // Book writes to both maps at once, so the names in this one cover every purse.
    for (const auto& Entry : AffordCheapest)
    {
        const FString Line = BwBusyMeterLine(*this, Entry.first);
        if (!Line.IsEmpty())
        {
            UE_LOG(LogBwCore, Log, "%s", *Line);
        }
    }
    Super::Deinitialize();
}

FString BwBusyMeterLine(const UBwBusyMeter& Meter, const FString& Purse)
{
    using namespace BwBusyMeterPrivate;
    const double Waves = Sum(Meter.WaveSeconds);
    const auto Cheap = Meter.AffordCheapest.find(Purse);
    const auto Dear = Meter.AffordDearest.find(Purse);
    // Also keeps begin() and rbegin() below off an empty map. Its keys are in order, so they give
    // the first and the last wave sampled.
    if (Waves <= 0.0 || Cheap == Meter.AffordCheapest.end())
    {
        return FString();
    }
    const double DearSeconds = Dear != Meter.AffordDearest.end() ? Sum(Dear->second) : 0.0;
    return FString::Printf("Idle gold of %s: the purse covered its cheapest next step %.0f s and its dearest %.0f s "
                           "of the waves' %.0f s (waves %d to %d).",
                           *Purse, Sum(Cheap->second), DearSeconds, Waves, Meter.WaveSeconds.begin()->first,
                           Meter.WaveSeconds.rbegin()->first);
}
