/*
 * Shows burning, poison, frost and other statuses as Niagara plumes attached to the enemies, and
 * drives the enemies' own motion. UpdateStatusPlumes recounts the running plumes, sets the cap,
 * passes the registry's enemies through ShowEnemyStatuses and ends by clearing the plumes of
 * enemies that are gone. UpdateStatusPlume handles one status of one enemy, with ActivePlumes and
 * PlumeCap as the budget the whole frame shares. PlumeReach is shared by effect asset, so what
 * MeasurePlumeReach learns on one enemy also sizes that effect on the others.
 */
#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraFunctionLibrary.h"
#include "Particles/NiagaraSystem.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwDefaultRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwStatusFxSizing.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwPlumeReach.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwStatusPlumesPrivate
{
// A plume shows for at least this long, so a status of one frame is still seen.
constexpr double LeastShownSeconds = 0.4;
// A plume's reach is measured while it grows in, then logged once.
constexpr double MeasuringSeconds = 3.0;
// The smallest reach a scale is worked out with, so an effect measured at less than 100 cm isn't
// blown up to fill the unit.
constexpr float AssumedReach = 100.0f;

// Falls back to the default rules, so callers have a reference to read even while the world has no
// rules.
const UBwGameRules& RulesOf(const UWorld* const World)
{
    const UBwGameRules* const Rules = BwGetRules(World);
    return Rules ? *Rules : *BwDefaultRules();
}
} // namespace BwStatusPlumesPrivate

// At minimal detail the drawing is skipped and RemoveGonePlumes destroys the lot. Without a
// registry the plumes of living enemies stay as they are.
void UBwEffectsSubsystem::UpdateStatusPlumes()
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::StatusesDrawn);
    const bool bMinimal = FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Minimal;
    const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld());
    if (Registry && !bMinimal)
    {
        // Counted afresh each frame, since a component can go away without passing through
        // UpdateStatusPlume. A plume marked active whose component is gone isn't counted, so
        // respawning it may add one again.
        ActivePlumes = 0;
        for (const auto& [Enemy, Plumes] : EnemyPlumes)
        {
            for (const auto& [Key, Plume] : Plumes)
            {
                ActivePlumes += Plume.bActive && Plume.Component.IsValid() ? 1 : 0;
            }
        }
        PlumeCap = BwStatusVisualLimit(BwEffectsShareAtSpeed(GetGameSpeed()));
        TSet<FWeakObjectPtr> Shown;
        for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
        {
            ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
            if (!IsValid(Enemy))
            {
                continue;
            }
            const FWeakObjectPtr Key(Enemy);
            Shown.insert(Key);
            // The index makes an empty entry for an enemy seen for the first time. Enemies earlier
            // in the registry get the first claim on free places under the cap.
            ShowEnemyStatuses(*Enemy, EnemyPlumes[Key]);
        }
        // An enemy that left the list (killed, swallowed, held) has every status off, so its plumes rest.
        for (auto& [Key, Plumes] : EnemyPlumes)
        {
            ABwEnemy* const Enemy = Cast<ABwEnemy>(Key.Get());
            if (Enemy && !Shown.contains(Key))
            {
                for (auto& [Status, Plume] : Plumes)
                {
                    // Status comes from the map being walked, so the lookup inside finds an
                    // existing entry and adds none during the loop.
                    UpdateStatusPlume(Enemy, Plumes, Status, false, Enemy->TopHeight, 0.0f);
                }
            }
        }
    }
    RemoveGonePlumes(bMinimal);
}

void UBwEffectsSubsystem::ShowEnemyStatuses(ABwEnemy& Enemy, TMap<FName, FBwStatusPlume>& Plumes)
{
    using namespace BwStatusPlumesPrivate;
    // These names key an enemy's plume map and are also what FindThemeEffect is asked for, so a
    // changed name changes which effect is found.
    static const FName Burning("Status.Burning");
    static const FName Poisoned("Status.Poisoned");
    static const FName Frozen("Status.Frozen");
    static const FName Slowed("Status.Slowed");
    static const FName Sundered("Status.Sundered");
    static const FName Gooed("Status.Gooed");
    static const FName Bleed("Status.Bleed");
    const UBwGameRules& Rules = RulesOf(GetWorld());
    const bool bAlive = Enemy.IsAliveForShow();
    const float Full = Rules.StatusFxMaxShare;
    const float Height = Enemy.TopHeight;
    // Burn and poison grow with their stacks; the other statuses are on or off and take the full
    // share. An enemy no longer alive for show has them all switched off here.
    UpdateStatusPlume(&Enemy, Plumes, Burning, bAlive && Enemy.BurnStacks > 0, Height,
                      Rules.GetStatusFxShare(Enemy.BurnStacks));
    UpdateStatusPlume(&Enemy, Plumes, Poisoned, bAlive && Enemy.PoisonStacks > 0, Height,
                      Rules.GetStatusFxShare(Enemy.PoisonStacks));
    UpdateStatusPlume(&Enemy, Plumes, Frozen, bAlive && Enemy.bFrozen, Height, Full);
    // The frost shows over the slow it brings.
    UpdateStatusPlume(&Enemy, Plumes, Slowed, bAlive && Enemy.bSlowed && !Enemy.bFrozen, Height, Full);
    UpdateStatusPlume(&Enemy, Plumes, Sundered, bAlive && Enemy.Sundered > 0.0f, Height, Full);
    UpdateStatusPlume(&Enemy, Plumes, Gooed, bAlive && Enemy.bGooed, Height, Full);
    UpdateStatusPlume(&Enemy, Plumes, Bleed, bAlive && Enemy.bBleeding, Height, Full);
}

void UBwEffectsSubsystem::RemoveGonePlumes(const bool bMinimal)
{
    // The predicate destroys the components as it picks the entries to drop, because erasing an
    // entry alone would leave its plumes on the enemy.
    std::erase_if(EnemyPlumes,
                  [bMinimal](auto& Entry)
                  {
                      if (!bMinimal && Entry.first.IsValid())
                      {
                          return false;
                      }
                      for (auto& [Status, Plume] : Entry.second)
                      {
                          if (UNiagaraComponent* const Component = Plume.Component.Get())
                          {
                              Component->DestroyComponent();
                          }
                      }
                      return true;
                  });
}

// Brings one plume in line with its status. Turning on takes a place under the cap, then spawns
// the component or wakes the resting one; while on, it is rescaled each call. Turning off lets it
// rest, with the component kept for the next time.
void UBwEffectsSubsystem::UpdateStatusPlume(ABwEnemy* const Enemy, TMap<FName, FBwStatusPlume>& Plumes,
                                            const FName StatusKey, const bool bOn, const float UnitHeight,
                                            const float SizeShare)
{
    using namespace BwStatusPlumesPrivate;
    FBwStatusPlume& Plume = Plumes[StatusKey];
    UNiagaraComponent* Component = Plume.Component.Get();
    // With this switch set, a status that is off loses its component at once, without the least
    // shown time. The entry itself stays, reset to its defaults.
    if (!bOn && BwOldEffectsSwitch())
    {
        if (Component)
        {
            Component->DestroyComponent();
        }
        Plume = FBwStatusPlume();
        return;
    }
    if (bOn)
    {
        // The cap holds back plumes that would start now; one already active goes on even when the
        // cap drops below the count. A held-back plume is tried again next frame while its status
        // lasts.
        if (!Plume.bActive && ActivePlumes >= PlumeCap)
        {
            return;
        }
        if (!Component)
        {
            UNiagaraSystem* const System = FindThemeEffect(StatusKey);
            if (!System || !Enemy)
            {
                return;
            }
            // Auto-destroy is off and no pool is used, because the component is kept here and
            // activated again later.
            Component = UNiagaraFunctionLibrary::SpawnSystemAttached(
                System, Enemy->GetRootComponent(), NAME_None, FVector::ZeroVector, FRotator::ZeroRotator,
                EAttachLocation::KeepRelativeOffset, false, true, ENCPoolMethod::None, true);
            Plume.Component = Component;
            // A failed spawn leaves the plume inactive and uncounted, so the next frame tries
            // again.
            Plume.bActive = Component != nullptr;
            Plume.ActivatedAt = RealClock;
            if (!Component)
            {
                return;
            }
            ++ActivePlumes;
        }
        else if (!Plume.bActive)
        {
            // The reset makes the effect start from its beginning, and the new start time gives it
            // the least shown time again.
            Component->Activate(true);
            Plume.bActive = true;
            Plume.ActivatedAt = RealClock;
            ++ActivePlumes;
        }
        FBwPlumeReach& Reach = PlumeReach[FWeakObjectPtr(Component->GetAsset())];
        // Scales the effect so its reach covers the wanted share of the unit's height. A unit 180
        // cm tall at a share of 0.5 gets 180 * 0.5 / 100 = 0.9; once the effect is known to reach
        // 200 cm, it gets 0.45. The floor of 1 keeps a unit without height from giving a zero or
        // negative height.
        const float Scale = std::max(UnitHeight, 1.0f) * SizeShare / std::max(Reach.Reach, AssumedReach);
        const double ShownFor = RealClock - Plume.ActivatedAt;
        // Bounds are measured only while the scale equals last frame's, since the component still
        // carries that older scale here. A larger reach changes the next scale, so the frame after
        // a new finding skips measuring.
        if (Scale != Plume.Scale || ShownFor >= MeasuringSeconds)
        {
            if (!Reach.bLogged && ShownFor >= MeasuringSeconds)
            {
                Reach.bLogged = true;
                const UNiagaraSystem* const Asset = Component->GetAsset();
                UE_LOG(LogBwCore, Log,
                       "Effects: status plume %s reaches %.0f cm at scale 1 (assumed %.0f), drawn at %.2f on a unit "
                       "%.0f cm tall.",
                       Asset ? *Asset->GetName() : "(none)", Reach.Reach, AssumedReach, Scale, UnitHeight);
            }
        }
        else
        {
            MeasurePlumeReach(*Component, Scale, Reach);
        }
        Plume.Scale = Scale;
        Component->SetRelativeScale3D(FVector(Scale, Scale, Scale));
    }
    // A status that ends after 0.1 s keeps its plume until 0.4 s have passed; this is checked
    // again on later calls with the status off.
    if (!bOn && Plume.bActive && RealClock - Plume.ActivatedAt >= LeastShownSeconds)
    {
        if (Component)
        {
            Component->Deactivate();
        }
        Plume.bActive = false;
        --ActivePlumes;
    }
}

// Widens the asset's known reach from the component's world bounds. The scale goes along because
// the bounds were taken at the drawn size. The maximum means the reach never shrinks, so a quiet
// moment of the effect can't make later plumes larger.
void UBwEffectsSubsystem::MeasurePlumeReach(const UNiagaraComponent& Component, const float Scale,
                                            FBwPlumeReach& Reach) const
{
    const FBox Box = Component.CalcBounds(Component.GetComponentTransform()).GetBox();
    const FVector At = Component.GetComponentLocation();
    // The farthest horizontal side counts, as the box needn't be centred on the component. With X
    // at 100 and a box from 40 to 130, the sides are 60 and 30 away, so X gives 60.
    const double Across = std::max({Box.Max.X - At.X, At.X - Box.Min.X, Box.Max.Y - At.Y, At.Y - Box.Min.Y});
    const double Height = Box.Max.Z - At.Z;
    Reach.Reach = std::max(Reach.Reach, BwPlumeReach(static_cast<float>(Height), static_cast<float>(Across), Scale));
}

// Moves the enemies on the same real clock the plumes are timed by, booking the sampled cost to
// each enemy's definition.
void UBwEffectsSubsystem::UpdateEnemyMotion()
{
    const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld());
    if (!Registry)
    {
        return;
    }
    const FBwScopedPhaseTimer Timer(EBwFramePhase::EnemyMotion);
    // One sampling draw for the whole frame.
    const bool bSampled = BwRollSamples(BwCostSampleRoll());
    constexpr uint8 MotionSlot = 2;
    // One sample after the other: a clock read between two enemies ends the one and starts the next.
    FBwCostSample Sample(nullptr, MotionSlot, false);
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (IsValid(Enemy))
        {
            Sample.StartNext(Enemy->Definition.Get(), MotionSlot, bSampled);
            Enemy->UpdateMotion(static_cast<float>(RealClock));
        }
    }
}
