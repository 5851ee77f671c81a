/*
 * Spawns Niagara effects, follows each one until it is released or destroyed, and decides which
 * cosmetics to leave out at high game speed. Tick first advances a real and a game clock, and the
 * later steps read them: one-off effects age on the game clock, summon visuals get the real one.
 * Spawning appends to OneOffEffects and the tick removes from it. ShouldPlay keeps one accumulator
 * per source and cue, and callers ask it before they spawn. With its switch on, the frame log
 * gathers frame times and reports them together with the lag ledger.
 */
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraFunctionLibrary.h"
#include "Particles/NiagaraSystem.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/SoftObjectPtr.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/BwTowerTrial.h"
#include "WorldActors/Effects/BwShotVisuals.h"
#include "WorldActors/Effects/BwSummonVisuals.h"

#include <algorithm>
#include <cmath>

namespace BwEffectsSubsystemPrivate
{
// Seconds between two frame-log reports.
constexpr double FrameLogEvery = 10.0;
// A thinning accumulator lets a call through from here (not 1.0, so float sums of 1 / Every still reach it).
constexpr float ThrottleThreshold = 0.9999f;

bool FrameLogSwitch()
{
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwFrameLog");
    return bOn;
}

double Milliseconds(const double Seconds)
{
    return Seconds * 1000.0;
}

// The lag ledger as the previous report left it.
FBwLagLedger& FrameLogSnapshot()
{
    // One snapshot for the whole process, not one per world, because the ledger it is compared
    // with is reached through a global function too.
    static FBwLagLedger Snapshot;
    return Snapshot;
}

// The effects share from the settings: the cap is 1 at reduced or minimal detail.
float ShareAtSpeed(const FBwPlayerSettings& Settings, const float Speed)
{
    const float Cap = Settings.EffectsDetail != EBwEffectsDetail::Full ? 1.0f : Settings.EffectsSpeedCap;
    // A cap of 2 at speed 4 gives a share of 0.5. A cap of zero or less turns thinning off, and so
    // does a speed at or below the cap.
    return Cap > 0.0f && Cap < Speed ? Cap / Speed : 1.0f;
}
} // namespace BwEffectsSubsystemPrivate

float BwEffectsShareAtSpeed(const float Speed)
{
    return BwEffectsSubsystemPrivate::ShareAtSpeed(FBwPlayerSettings::Get(), Speed);
}

bool BwThrottleAtSpeed(float& Accumulator, const float Every)
{
    // Written as a negated comparison so that NaN is let through as well. The accumulator isn't
    // touched on this path.
    if (BwOldEffectsSwitch() || !(Every > 1.0f))
    {
        return true;
    }
    const float Previous = Accumulator;
    const bool bAllowed = Previous >= BwEffectsSubsystemPrivate::ThrottleThreshold;
    // Each call adds 1 / Every, and a call let through also pays 1. With Every at 2.5 and a start
    // of 1, the value seen by each call runs 1, 0.4, 0.8, 1.2, 0.6, 1: calls 1, 4 and 6 pass,
    // which is two in five over time.
    Accumulator = 1.0f / Every + (bAllowed ? Previous - 1.0f : Previous);
    return bAllowed;
}

bool BwOldEffectsSwitch()
{
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwOldEffects");
    return bOn;
}

bool BwIsFullEffectsDetail()
{
    return FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Full;
}

bool BwIsTowerCueName(const FName Cue)
{
    static const FName Names[] = {FName("Fire"),  FName("Impact"), FName("Projectile"),
                                  FName("Flash"), FName("Crit"),   FName("Nova")};
    return std::find(std::begin(Names), std::end(Names), Cue) != std::end(Names);
}

UNiagaraSystem* BwLoadEffectSystem(const FSoftObjectPtr& Reference)
{
    UObject* Object = Reference.GetObject();
    // Loads only when the object isn't in memory yet, so the first use of an effect can cost a
    // load in the middle of play. A failed load or an asset of another class ends as null in the
    // cast.
    if (!Object && !Reference.IsNull())
    {
        Object = Reference.LoadObject();
    }
    return Cast<UNiagaraSystem>(Object);
}

UBwEffectsSubsystem* UBwEffectsSubsystem::Get(const UObject* const WorldContextObject)
{
    const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    // Callers must expect null: this is the one gate that keeps effects out of runs without a
    // picture.
    if (!World || World->IsNetMode(NM_DedicatedServer) || BwIsBatchRun() || !FApp::CanEverRender())
    {
        return nullptr;
    }
    return World->GetSubsystem<UBwEffectsSubsystem>();
}

bool UBwEffectsSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

TStatId UBwEffectsSubsystem::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwEffectsSubsystem, STATGROUP_Tickables);
}

ABwShotVisuals* UBwEffectsSubsystem::GetShotVisuals()
{
    // An actor on its way out counts as missing and is replaced. Ask for it at each use rather
    // than keeping the pointer.
    if (ShotVisuals && !ShotVisuals->IsActorBeingDestroyed())
    {
        return ShotVisuals.Get();
    }
    UWorld* const World = GetWorld();
    if (!World || World->IsTearingDown())
    {
        return nullptr;
    }
    ShotVisuals = World->SpawnActor<ABwShotVisuals>();
    return ShotVisuals.Get();
}

UNiagaraSystem* UBwEffectsSubsystem::FindThemeEffect(const FName Key) const
{
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(GetWorld());
    if (!Theme)
    {
        return nullptr;
    }
    const auto Found = Theme->Effects.find(Key);
    return Found != Theme->Effects.end() ? BwLoadEffectSystem(Found->second) : nullptr;
}

float BwSoftEffectSize(const float Size)
{
    // The curve meets the straight part at 5 with the same slope, so there is no visible step. An
    // ask of 7 gives about 6.26.
    return Size > 5.0f ? 5.0f + 2.0f * (1.0f - std::exp(-(Size - 5.0f) / 2.0f)) : Size;
}

UNiagaraComponent* UBwEffectsSubsystem::SpawnSystemAt(UNiagaraSystem* const System, const FVector& Location,
                                                      const FRotator& Rotation, const float Scale, const float Lifetime,
                                                      const bool bPooled)
{
    // Callers pass on the result of a theme lookup unchecked; a missing effect ends here, before
    // it is counted or timed.
    if (!System)
    {
        return nullptr;
    }
    BwFrameProfile::AddCount(EBwFrameCounter::Effects, 1);
    const FBwScopedPhaseTimer Timer(EBwFramePhase::EffectPlays);
    const float Capped = BwSoftEffectSize(Scale);
    // A pooled component must not destroy itself and is released by hand, so UpdateOneOffEffects
    // has to give it back. An unpooled one may destroy itself when it finishes, which is why it is
    // tracked through a weak pointer.
    UNiagaraComponent* const Component = UNiagaraFunctionLibrary::SpawnSystemAtLocation(
        GetWorld(), System, Location, Rotation, FVector(Capped, Capped, Capped), !bPooled, true,
        bPooled ? ENCPoolMethod::ManualRelease : ENCPoolMethod::None, true);
    if (Component)
    {
        FBwTrackedEffect& Tracked = OneOffEffects.emplace_back();
        Tracked.Component = Component;
        Tracked.StartTime = GameClock;
        // An infinite lifetime would keep the entry and its component forever, so anything not
        // finite becomes 0 and the effect is told to stop at the next update.
        Tracked.Lifetime = std::isfinite(Lifetime) ? FMath::Max(Lifetime, 0.0f) : 0.0f;
        Tracked.bPooled = bPooled;
    }
    return Component;
}

UNiagaraComponent* UBwEffectsSubsystem::SpawnSystemOnce(UNiagaraSystem* const System, const FVector& Location,
                                                        const FRotator& Rotation, const float Scale,
                                                        const float Lifetime)
{
    return SpawnSystemAt(System, Location, Rotation, Scale, Lifetime, false);
}

UNiagaraComponent* UBwEffectsSubsystem::SpawnSystemPooled(UNiagaraSystem* const System, const FVector& Location,
                                                          const FRotator& Rotation, const float Scale,
                                                          const float Lifetime)
{
    return SpawnSystemAt(System, Location, Rotation, Scale, Lifetime, true);
}

UNiagaraComponent* UBwEffectsSubsystem::SpawnEffect(const FName Key, const FVector& Location, const float Scale,
                                                    const float Lifetime)
{
    return SpawnSystemAt(FindThemeEffect(Key), Location, FRotator::ZeroRotator, Scale, Lifetime, true);
}

float UBwEffectsSubsystem::GetGameSpeed() const
{
    const UWorld* const World = GetWorld();
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    return Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
}

bool UBwEffectsSubsystem::ShouldPlay(const UObject* const Source, const FName Cue)
{
    const float Share = BwEffectsShareAtSpeed(GetGameSpeed());
    // Returns before the map is touched, so no accumulators build up while nothing is thinned.
    if (Share >= 1.0f)
    {
        return true;
    }
    const UWorld* const World = GetWorld();
    // On a network client, shot cues from a tower bypass the accumulator; other cues and other
    // sources are thinned as usual.
    if (World && World->IsNetMode(NM_Client) && Cast<ABwTowerBase>(Source) && BwIsTowerCueName(Cue))
    {
        return true;
    }
    // Sources that are gone leave their entries behind, so the map is emptied once it has grown
    // past the limit. The only effect on play is that each source starts over and its next cue
    // shows.
    if (static_cast<int32>(CueThrottle.size()) > MaxCueThrottles)
    {
        CueThrottle.clear();
    }
    // A new entry starts at 1, so the first cue of a source plays at once. With a share of 0.5,
    // Every is 2 and from then on every second one plays.
    const auto [Entry, bAdded] = CueThrottle.try_emplace({FWeakObjectPtr(Source), Cue}, 1.0f);
    return BwThrottleAtSpeed(Entry->second, 1.0f / Share);
}

void UBwEffectsSubsystem::Tick(const float DeltaSeconds)
{
    const UWorld* const World = GetWorld();
    if (!World || World->IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    // The application's frame time isn't scaled by the game speed, while DeltaSeconds is; at speed
    // 4 the game clock runs about four times as fast as the real one.
    const float RealDelta = static_cast<float>(FApp::GetDeltaTime());
    RealClock += RealDelta;
    GameClock += DeltaSeconds;
    if (BwOldEffectsSwitch())
    {
        GameClock = RealClock;
    }
    // Comes before the drawing test below, so batch runs and runs without rendering can still
    // write the log.
    UpdateFrameLog(RealDelta);
    // A run that never draws (-nullrhi) moves no models and keeps no effects either.
    if (BwIsBatchRun() || !FApp::CanEverRender())
    {
        return;
    }
    UpdateOneOffEffects();
    UpdateEnemyMotion();
    UpdateSummonVisuals(RealDelta);
    UpdateStatusPlumes();
}

void UBwEffectsSubsystem::UpdateSummonVisuals(const float RealDelta)
{
    UWorld* const World = GetWorld();
    // Made by the first tick of a world with towers: a world without any (a menu, a tool) gets no actor.
    if (!SummonVisuals && !World->IsTearingDown() && !UBwTowerRegistry::GetTowers(World).empty())
    {
        SummonVisuals = World->SpawnActor<ABwSummonVisuals>();
    }
    if (SummonVisuals)
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::SummonsDrawn);
        SummonVisuals->Update(RealDelta, RealClock);
    }
}

void UBwEffectsSubsystem::UpdateOneOffEffects()
{
    // Runs through the list once a tick; true from the predicate drops the entry. An effect with a
    // lifetime of 1.5 is deactivated at an age of 1.5, stops emitting while its particles fade,
    // and is let go at 4. If a single tick jumps past both ages, it is let go without the
    // deactivation.
    std::erase_if(OneOffEffects,
                  [this](FBwTrackedEffect& Entry)
                  {
                      UNiagaraComponent* const Component = Entry.Component.Get();
                      // The component can vanish before its time; then there is nothing left to
                      // release and only the entry goes.
                      if (!Component || Component->IsBeingDestroyed())
                      {
                          return true;
                      }
                      const double Age = GameClock - Entry.StartTime;
                      if (Age < Entry.Lifetime + ReleaseAfterLifetime)
                      {
                          if (!Entry.bDeactivated && Age >= Entry.Lifetime)
                          {
                              Component->Deactivate();
                              Entry.bDeactivated = true;
                          }
                          return false;
                      }
                      if (Entry.bPooled)
                      {
                          Component->ReleaseToPool();
                      }
                      else
                      {
                          Component->DestroyComponent();
                      }
                      return true;
                  });
}

void UBwEffectsSubsystem::UpdateFrameLog(const float RealDelta)
{
    using namespace BwEffectsSubsystemPrivate;
    // Leaves before anything is stored, so FrameTimes doesn't grow when the log is off.
    if (!FrameLogSwitch())
    {
        return;
    }
    FrameTimes.push_back(RealDelta);
    if (RealClock - LastFrameLogTime < FrameLogEvery)
    {
        return;
    }
    LastFrameLogTime = RealClock;
    // Sorting in place loses the order of the frames, which is fine because only the sum, a rank
    // and the maximum are read before the list is cleared.
    std::sort(FrameTimes.begin(), FrameTimes.end());
    double Sum = 0.0;
    for (const float Time : FrameTimes)
    {
        Sum += Time;
    }
    const int32 Count = FMath::Max(static_cast<int32>(FrameTimes.size()), 1);
    // Picks by rank in the sorted list: with 200 frames it is index 190. Integer division rounds
    // the rank down.
    const float Percentile =
        FrameTimes.empty() ? 0.0f : FrameTimes[static_cast<size_t>(FMath::Min(Count - 1, Count * 95 / 100))];
    const float Worst = FrameTimes.empty() ? 0.0f : FrameTimes.back();

    int32 TrialCount = 0;
    double TrialMilliseconds = 0.0;
    BwTakeTrialTiming(TrialCount, TrialMilliseconds);
    // The report covers only the time since the last one: take the difference first, then move the
    // snapshot forward. In the other order every phase would read as zero.
    const FBwLagLedger Since = BwGetLagLedger().Since(FrameLogSnapshot());
    FrameLogSnapshot() = BwGetLagLedger();
    const auto Phase = [&Since](const EBwFramePhase Which)
    { return Milliseconds(Since.PhaseSeconds[static_cast<int32>(Which)]); };
    // Tower time is booked per role in the ledger, so it is summed here instead of being read as a
    // phase.
    double Towers = 0.0;
    for (const double Seconds : Since.RoleSeconds)
    {
        Towers += Seconds;
    }
    UE_LOG(LogBwCore, Log,
           "FrameLog: %d simulation steps: the way %.0f ms, enemies %.0f, beams %.0f, burning ground and cascades "
           "%.0f, towers %.0f, summons %.0f.",
           // Every step books its way phase once.
           static_cast<int32>(Since.PhaseSamples[static_cast<int32>(EBwFramePhase::Nav)]), Phase(EBwFramePhase::Nav),
           Phase(EBwFramePhase::Enemies), Phase(EBwFramePhase::Beams),
           Phase(EBwFramePhase::BurningGround) + Phase(EBwFramePhase::Cascades), Milliseconds(Towers),
           Phase(EBwFramePhase::Summons));
    UE_LOG(LogBwCore, Log,
           "FrameLog: %d frames, %.1f ms on average, %.1f ms at the 95th percentile, %.1f ms at worst; %d one-off "
           "effects, %d status effects; %d towers played out for cascades in %.0f ms%s.",
           Count, 1000.0 * Sum / Count, 1000.0 * Percentile, 1000.0 * Worst, static_cast<int32>(OneOffEffects.size()),
           ActivePlumes, TrialCount, TrialMilliseconds, BwOldEffectsSwitch() ? " (old effects)" : "");
    FrameTimes.clear();
}
