/*
 * Plays a tower's looks and sounds for firing, hitting, charging, tethering and its summons, and
 * sends them from the host to the other machines. The Send methods turn simulation results into
 * network vectors and call a multicast; some first ask the cosmetic budget and, if refused, run
 * the multicast's body on the host alone. The bodies then drive the Play methods, which read the
 * theme's visuals and hand shapes to the shared shot visuals. Work that finishes later, such as a
 * projectile landing, comes back through a callback holding a weak pointer to the tower. The
 * charge's sound and effect are kept between shots, so they must be stopped before new ones start.
 */
#include "Components/AudioComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Math/MathUtility.h"
#include "Particles/NiagaraComponent.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sound/SoundBase.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwTowerVisuals.h"
#include "TimerManager.h"
#include "TowerNumbers/BwFusionTable.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwTowerListener.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwCosmeticBudget.h"
#include "WorldActors/Effects/BwCosmeticColours.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <algorithm>
#include <cmath>

namespace BwTowerCosmeticsPrivate
{
using namespace BwCosmetic;
// Stands in for the theme's colour when a summon bump has no visuals to read.
const FLinearColor BumpColour(0.3f, 0.95f, 1.0f, 1.0f);
// A tower without a delivery sends at most one fire cosmetic in this many wall-clock seconds.
constexpr double QuietFireSeconds = 3.0;

// Where a flight turns, at a quarter turn of its angle; the sine and cosine in single precision as every machine
// takes them, so the side term is a hair off zero.
FVector FlightTurn(const FBwThrowPath& Flight)
{
    const float QuarterTurn = 3.14159265358979f * 0.5f;
    // The sine is 1 at a quarter turn, so with a Length of 600 the turn lies 600 along Direction
    // from Origin, and Width adds next to nothing.
    return Flight.Origin + Flight.Direction * (static_cast<double>(Flight.Length) * std::sin(QuarterTurn)) +
           Flight.Side * (static_cast<double>(Flight.Width) * std::cos(QuarterTurn));
}
// Plan distance within which a tether finds the enemy it pulls.
constexpr double TetherReach = 150.0;

bool IsCrit(const uint8 Flags)
{
    return (Flags & CritFlag) != 0;
}

FLinearColor PrimaryOf(const ABwTowerBase& Tower)
{
    const FBwTowerVisuals* const Visuals = Tower.FindThemeVisuals();
    return Visuals ? Visuals->UIPrimaryColor : White;
}

// The role look's colour if the tower has a second look, else the primary one. A tower of one look
// therefore gets the same colour for core and glow.
FLinearColor SecondaryOf(const ABwTowerBase& Tower)
{
    const FBwTowerVisuals* const Role = Tower.FindRoleVisuals();
    return Role ? Role->UIPrimaryColor : PrimaryOf(Tower);
}

// Falls back to the class defaults, so callers get a usable reference and need no null test.
const UBwGameRules& RulesOf(const ABwTowerBase& Tower)
{
    const UBwGameRules* const Rules = BwGetRules(&Tower);
    return Rules ? *Rules : *UBwGameRules::StaticClass()->GetDefaultObject<UBwGameRules>();
}

void PlaySound(const ABwTowerBase& Tower, const FSoftObjectPtr& Reference, const FVector& Location)
{
    UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(&Tower);
    // The asset is resolved only when there is an audio subsystem to play it. A reference that
    // yields no sound is passed over silently.
    USoundBase* const Sound = Audio ? BwResolveSoundAsset(Reference) : nullptr;
    if (Sound)
    {
        Audio->PlaySlotSound(Sound, Location, Tower.GetTowerVolume());
    }
}

TArray<FVector> ToVectors(const TArray<FVector_NetQuantize>& Quantized)
{
    return TArray<FVector>(Quantized.begin(), Quantized.end());
}

// Net-quantized vectors are rounded to whole units when they are sent, which is close enough for
// cosmetics.
TArray<FVector_NetQuantize> ToNet(const TArray<FVector>& Vectors)
{
    return TArray<FVector_NetQuantize>(Vectors.begin(), Vectors.end());
}

// A tower without a world counts as not being on a dedicated server.
bool IsDedicatedServer(const ABwTowerBase& Tower)
{
    const UWorld* const World = Tower.GetWorld();
    return World && World->IsNetMode(NM_DedicatedServer);
}

// The visuals' effect at the place, if the system loads.
void SpawnVisualsEffect(UBwEffectsSubsystem& Effects, const FSoftObjectPtr& Reference, const FVector& Location,
                        const FRotator& Rotation, const float Scale, const bool bPooled)
{
    if (UNiagaraSystem* const System = BwLoadEffectSystem(Reference))
    {
        Effects.SpawnSystemAt(System, Location, Rotation, Scale, EffectLifetime, bPooled);
    }
}
} // namespace BwTowerCosmeticsPrivate

// ---- What every machine plays

FBwTowerVolume ABwTowerBase::GetTowerVolume() const
{
    // The volume depends on who is listening on this machine, so it is worked out for each sound
    // and never sent.
    IBwTowerListener* const Player = BwFindTowerListener(this);
    if (!Player)
    {
        return FBwTowerVolume();
    }
    FBwTowerVolumes& Volumes = Player->GetTowerVolumes();
    const float Own = BwTowerSoundFactor(Volumes, *this);
    const ABwTowerBase* const Selected = Player->GetSelectedTower();
    if (!Selected)
    {
        // With nothing selected there is no second factor to report, so 1 fills its place.
        return FBwTowerVolume(Own, false, false, 1.0f);
    }
    // Hands over both factors along with whether this tower is the selected one, so the audio side
    // can weigh it against the selection.
    return FBwTowerVolume(Own, true, Selected == this, BwTowerSoundFactor(Volumes, *Selected));
}

// Passing false for bEffect leaves out the muzzle effect but keeps the sound, which is how the
// eating and summoning bodies stay light below full detail.
void ABwTowerBase::PlayFireCosmetics(const FVector TargetLocation, const bool bEffect) const
{
    using namespace BwTowerCosmeticsPrivate;
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    if (!Visuals || IsDedicatedServer(*this))
    {
        return;
    }
    const FVector Muzzle = MuzzlePoint->GetComponentLocation();
    // Turns the effect from the muzzle towards the target.
    const FRotator Rotation = (TargetLocation - Muzzle).Rotation();
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    const float Scale = RulesOf(*this).FireFxScale;
    const auto Play = [&](const FBwTowerVisuals& Look)
    {
        // Asked separately for each look, so a tower of two looks asks twice. The sound below lies
        // outside the test and plays even when the effect is refused.
        if (bEffect && Effects && Effects->ShouldPlay(this, FName("Fire")))
        {
            SpawnVisualsEffect(*Effects, Look.FireEffect, Muzzle, Rotation, Scale, true);
        }
        PlaySound(*this, Look.FireSound, Muzzle);
    };
    Play(*Visuals);
    // A tower of two looks that the theme doesn't dress as a pair fires both.
    if (const FBwTowerVisuals* const Role = FindRoleVisuals())
    {
        Play(*Role);
    }
}

// Only the effect depends on the detail setting and ShouldPlay; the impact sound does not.
void ABwTowerBase::PlayImpactCosmetics(const FVector ImpactLocation) const
{
    using namespace BwTowerCosmeticsPrivate;
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    if (!Visuals || IsDedicatedServer(*this))
    {
        return;
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (Effects && BwIsFullEffectsDetail() && Effects->ShouldPlay(this, FName("Impact")))
    {
        // A projectile tower shows the effect at the hit point near the target, while the sound
        // stays at the location passed in.
        const FVector Point =
            Spec.Delivery == EBwDelivery::Projectile ? BwHitPointNear(this, ImpactLocation, false) : ImpactLocation;
        SpawnVisualsEffect(*Effects, Visuals->ImpactEffect, Point, FRotator::ZeroRotator, RulesOf(*this).ImpactFxScale,
                           true);
    }
    PlaySound(*this, Visuals->ImpactSound, ImpactLocation);
}

// Draws the attack according to the spec's delivery. True means a projectile is in flight and its
// landing will play the flash, impact and words, so the caller must not play them now. False means
// that nothing is pending and they are left to the caller.
bool ABwTowerBase::LaunchShotVisual(const TArray<FVector>& Targets, const uint8 AttackFlags)
{
    using namespace BwTowerCosmeticsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    if (!Shots || Targets.empty() || !HasSpec())
    {
        return false;
    }
    const bool bCrit = IsCrit(AttackFlags);
    // A crit is drawn 1.6 times as large: 70 becomes 112 here, and the bolts, projectile, trail
    // and hit flash keep the same ratio.
    const float FlashSize = bCrit ? 112.0f : 70.0f;
    const FVector Muzzle = MuzzlePoint->GetComponentLocation();
    const FLinearColor Primary = PrimaryOf(*this);
    const FLinearColor Secondary = SecondaryOf(*this);
    switch (Spec.Delivery)
    {
    case EBwDelivery::Projectile:
        if (Spec.HasTrait(EBwTrait::Chain))
        {
            Shots->AddFlash(Muzzle, Secondary, FlashSize, 0.18f, 0.0f);
            // Each bolt starts where the one before ended, so the chain runs from the muzzle
            // through the hits in order.
            FVector From = Muzzle;
            for (size_t Index = 0; Index < Targets.size(); ++Index)
            {
                const FVector End = BwHitPointNear(this, Targets[Index], true);
                FBwShotBoltStyle Bolt;
                Bolt.CoreColour = Primary;
                Bolt.GlowColour = Secondary;
                Bolt.Width = bCrit ? 48.0f : 30.0f;
                Bolt.Life = 0.4f;
                // The jumps follow one another 0.07 seconds apart, so the third bolt waits 0.14.
                // The hit flash takes the same delay and lights with its bolt.
                Bolt.Delay = 0.07f * Index;
                Bolt.Jitter = 35.0f;
                Shots->AddBolt(From, End, Bolt);
                // Only the first hit passes true, which keeps the poison spread ring from being
                // drawn at every jump.
                PlayHitFlash(Targets[Index], End, AttackFlags, 0.07f * Index, Index == 0);
                From = End;
            }
            return false;
        }
        else
        {
            ABwEnemy* Enemy = nullptr;
            const FVector Target = Targets.front();
            // Also fills in the enemy found near the target, which may remain null; the shot then
            // has nothing to home on.
            const FVector End = BwHitPointNear(this, Target, false, &Enemy);
            FBwShotProjectileStyle Style;
            Style.HomingEnemy = Enemy;
            // The aim height relative to the enemy, so a homing shot can keep it as the enemy
            // moves. An end at 140 over an enemy at 90 gives 50. Without an enemy the target's own
            // height is the base.
            Style.HeightOverTarget = static_cast<float>(End.Z - (Enemy ? Enemy->GetActorLocation().Z : Target.Z));
            if (Spec.HasTrait(EBwTrait::Splash))
            {
                // Lobbed shots take the same time at any distance. MulticastShellsCosmetics waits
                // these same 0.4 seconds before its shells leave.
                Style.FlightSeconds = 0.4f;
                // A quarter of the plan distance, but at least 150: a shot of 1000 rises 250, and
                // one of 400 rises 150.
                Style.ArcHeight = static_cast<float>(FMath::Max(150.0, 0.25 * FVector::Dist2D(Muzzle, End)));
            }
            else
            {
                // A direct shot flies at 3500 units a second within limits: 700 units take 0.2
                // seconds, very short shots are held at 0.08 and long ones at 0.3.
                Style.FlightSeconds = static_cast<float>(FMath::Clamp(FVector::Dist(Muzzle, End) / 3500.0, 0.08, 0.3));
            }
            Style.Size = bCrit ? 70.4f : 44.0f;
            const FBwTowerVisuals* const Visuals = FindThemeVisuals();
            // A null trail leaves the shot without its particle effect, but the projectile still
            // flies.
            Style.TrailSystem = Visuals && Effects->ShouldPlay(this, FName("Projectile"))
                                    ? BwLoadEffectSystem(Visuals->ProjectileEffect)
                                    : nullptr;
            Style.TrailScale = bCrit ? 2.4f : 1.5f;
            Style.CoreColour = Primary;
            Style.GlowColour = Secondary;
            Shots->AddFlash(Muzzle, Secondary, FlashSize, 0.18f, 0.0f);
            // The shot may land after the tower is gone, so the callback holds a weak pointer and
            // then plays nothing.
            const TWeakObjectPtr<ABwTowerBase> Self(this);
            Shots->AddProjectile(Muzzle, End, Target, Style,
                                 [Self, AttackFlags](const FVector& Arrived, const FVector& Landed)
                                 {
                                     if (ABwTowerBase* const Tower = Self.Get())
                                     {
                                         // The ground location that was aimed at centres the
                                         // rings, and the point where the shot is seen to land
                                         // places the flash.
                                         Tower->PlayHitFlash(Arrived, Landed, AttackFlags, 0.0f, true);
                                         Tower->PlayImpactCosmetics(Arrived);
                                         Tower->PlayAttackWords(Arrived, AttackFlags);
                                     }
                                 });
            // Tells MulticastFireCosmetics to leave the impact and words to the callback above.
            return true;
        }
    case EBwDelivery::Pulse:
    case EBwDelivery::None:
    {
        // Both kinds draw a ring out to the effective range. Without a delivery it is thinner,
        // dimmer and twice as long-lived, and there is no muzzle flash.
        const bool bPulse = Spec.Delivery == EBwDelivery::Pulse;
        FBwShotRingStyle Ring;
        Ring.Colour = Primary;
        Ring.Life = bPulse ? 0.45f : 0.9f;
        Ring.Width = bPulse ? FlashSize : FlashSize / 2.0f;
        Ring.StartFraction = bPulse ? 0.1f : 0.3f;
        Ring.Intensity = bPulse ? 2.5f : 0.8f;
        Shots->AddRing(GetActorLocation(), GetEffectiveRange(), Ring);
        if (bPulse)
        {
            Shots->AddFlash(Muzzle, Secondary, bCrit ? 168.0f : 105.0f, 0.25f, 0.0f);
        }
        return false;
    }
    }
    return false;
}

// Target is the centre of the rings and Point is where the flash is drawn. Delay shifts all of
// them, so a chain can time each hit to its bolt.
void ABwTowerBase::PlayHitFlash(const FVector& Target, const FVector& Point, const uint8 AttackFlags, const float Delay,
                                const bool bFirst)
{
    using namespace BwTowerCosmeticsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    if (!Shots || !HasSpec())
    {
        return;
    }
    const bool bCrit = IsCrit(AttackFlags);
    const FLinearColor Primary = PrimaryOf(*this);
    const FBwTowerVisuals* const Role = FindRoleVisuals();
    const FLinearColor SplashColour = Role ? Role->UIPrimaryColor : Primary;
    // Only the flash is subject to detail and ShouldPlay. The rings below mark real radii and are
    // drawn at every detail level.
    if (BwIsFullEffectsDetail() && Effects->ShouldPlay(this, FName("Flash")))
    {
        Shots->AddFlash(Point, Primary, bCrit ? 208.0f : 130.0f, 0.25f, Delay);
    }
    const FBwTowerStats& Stats = GetStats();
    // The poison ring marks a spread from the first hit alone; a spread radius of zero draws none.
    if (bFirst && Spec.HasTrait(EBwTrait::Poison) && Stats.PoisonSpreadRadius > 0.0f)
    {
        Shots->AddRing(Target, Stats.PoisonSpreadRadius, {Primary, 0.5f, Delay, 35.0f, 0.3f, 1.2f});
    }
    if (Spec.HasTrait(EBwTrait::Splash))
    {
        // A crit widens the ring by the scatter: 0.5 on a splash of 200 draws 300, matching the
        // ring in PlayAttackWords.
        const float Scatter = bCrit ? 1.0f + GetCritVariants().SplashScatter : 1.0f;
        Shots->AddRing(Target, Stats.SplashRadius * Scatter,
                       {SplashColour, 0.35f, Delay, bCrit ? 80.0f : 50.0f, 0.2f, 2.0f});
    }
}

// The sound fades over 0.15 seconds instead of being cut. Both references are then cleared, so
// calling this again, or before any charge, does nothing.
void ABwTowerBase::StopCharge()
{
    if (UAudioComponent* const Sound = ChargeSound.Get())
    {
        Sound->FadeOut(0.15f, 0.0f);
    }
    if (UNiagaraComponent* const Effect = ChargeEffect.Get())
    {
        Effect->Deactivate();
    }
    ChargeSound = nullptr;
    ChargeEffect = nullptr;
}

// Replaces the stored sound and effect without stopping earlier ones, so StopCharge must run
// first; otherwise the old pair could no longer be reached and ended.
void ABwTowerBase::StartCharge()
{
    using namespace BwTowerCosmeticsPrivate;
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    if (!Visuals || IsDedicatedServer(*this))
    {
        return;
    }
    const FVector Muzzle = MuzzlePoint->GetComponentLocation();
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        if (USoundBase* const Sound = BwResolveSoundAsset(Visuals->ChargeSound))
        {
            // Kept so that StopCharge can fade this very sound when the next shot goes off.
            ChargeSound = Audio->SpawnSlotSound(Sound, Muzzle, GetTowerVolume());
        }
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (Effects && Effects->ShouldPlay(this, FName("Charge")))
    {
        // Lives one second longer than the fire interval, so it lasts until the next shot stops
        // it: an interval of 2 gives 3 seconds. If no shot follows, it ends by itself.
        ChargeEffect =
            Effects->SpawnSystemOnce(BwLoadEffectSystem(Visuals->ChargeEffect), Muzzle,
                                     MuzzlePoint->GetComponentRotation(), 1.5f, GetStats().FireInterval + 1.0f);
    }
}

// Uses the theme's beam system if it loads and ShouldPlay allows it. Otherwise a plain bolt with a
// muzzle flash shows the line, so the shot isn't lost from view.
void ABwTowerBase::PlayPierceBeam(const FVector& LineEnd, const uint8 AttackFlags)
{
    using namespace BwTowerCosmeticsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (!Effects)
    {
        return;
    }
    const FVector Muzzle = MuzzlePoint->GetComponentLocation();
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    UNiagaraSystem* const Beam = Visuals ? BwLoadEffectSystem(Visuals->BeamEffect) : nullptr;
    if (Beam && Effects->ShouldPlay(this, FName("Beam")))
    {
        if (UNiagaraComponent* const Component =
                Effects->SpawnSystemOnce(Beam, Muzzle, (LineEnd - Muzzle).Rotation(), 1.0f, EffectLifetime))
        {
            // These names must match the parameters of the theme's beam system. The width is the
            // tower's own PierceWidth, so the beam shows the line as wide as the stat.
            Component->SetVariableVec3(FName("BeamStart"), Muzzle);
            Component->SetVariableVec3(FName("BeamEnd"), LineEnd);
            Component->SetVariableFloat(FName("BeamWidth"), GetStats().PierceWidth);
        }
        return;
    }
    if (ABwShotVisuals* const Shots = Effects->GetShotVisuals())
    {
        const bool bCrit = IsCrit(AttackFlags);
        Shots->AddFlash(Muzzle, SecondaryOf(*this), bCrit ? 145.6f : 91.0f, 0.2f, 0.0f);
        FBwShotBoltStyle Bolt;
        Bolt.CoreColour = PrimaryOf(*this);
        Bolt.GlowColour = SecondaryOf(*this);
        Bolt.Width = bCrit ? 72.0f : 45.0f;
        Bolt.Life = 0.35f;
        Shots->AddBolt(Muzzle, LineEnd, Bolt);
    }
}

// Rebuilds the flight from the tower's place and the far end, then leaves the impacts to the
// boomerang, which reports them as it passes.
void ABwTowerBase::PlayBoomerangFlight(const FVector& FarEnd, const float WidthAcross, const TArray<FVector>& Hits,
                                       const uint8 AttackFlags)
{
    using namespace BwTowerCosmeticsPrivate;
    const FVector Origin = GetActorLocation();
    // Height is dropped, so direction and distance are measured in plan.
    const FVector Plan(FarEnd.X - Origin.X, FarEnd.Y - Origin.Y, 0.0);
    const double Distance = Plan.Size();
    // A far end on top of the tower has no direction, so the X axis is used and the division by
    // zero avoided.
    const FVector Forward = Distance > 0.0001 ? Plan / Distance : FVector(1.0, 0.0, 0.0);
    double Reach = FMath::Max(Distance, 1.0);
    // Comes to the plan distance, but never less than 0.5: a distance of 600 stays 600, while 0
    // becomes 1 above and then 0.5 here.
    Reach = FMath::Max(Reach / 2.0, FMath::Min(FMath::Max(Reach, 0.0001), Distance));
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    if (!Shots)
    {
        // With no shot visuals there is no flight to report the hits, so their impacts are played
        // at once.
        for (const FVector& Hit : Hits)
        {
            PlayImpactCosmetics(Hit);
        }
        return;
    }
    const bool bCrit = IsCrit(AttackFlags);
    const FVector Muzzle = MuzzlePoint->GetComponentLocation();
    const FLinearColor Colour = SecondaryOf(*this);
    Shots->AddFlash(Muzzle, Colour, bCrit ? 112.0f : 70.0f, 0.2f, 0.0f);
    FBwShotArcFrame Frame;
    Frame.Origin = Origin;
    Frame.Forward = Forward;
    // Forward turned a quarter in plan, so a throw along X has its side along Y.
    Frame.Side = FVector(-Forward.Y, Forward.X, 0.0);
    Frame.Reach = static_cast<float>(Reach);
    // Held between zero and the reach, so the loop is never wider than it is long.
    Frame.Width = static_cast<float>(FMath::Max(FMath::Min(static_cast<double>(WidthAcross), Reach), 0.0));
    FBwShotBoomerangStyle Style;
    Style.CoreColour = PrimaryOf(*this);
    Style.GlowColour = Colour;
    Style.TrailWidth = bCrit ? 38.4f : 24.0f;
    Style.HeadSize = bCrit ? 70.4f : 44.0f;
    Style.Duration = 0.9f;
    Style.TrailSeconds = 0.3f;
    const TWeakObjectPtr<ABwTowerBase> Self(this);
    // The frame starts at the tower's base, so the muzzle's height above it is passed separately.
    // The weak pointer covers a tower removed during the flight.
    Shots->AddBoomerang(Frame, static_cast<float>(Muzzle.Z - Origin.Z), Style, Hits,
                        [Self](const FVector& Location)
                        {
                            if (const ABwTowerBase* const Tower = Self.Get())
                            {
                                Tower->PlayImpactCosmetics(Location);
                            }
                        });
}

// A null Start draws the tether from the muzzle; a summon that eats passes its own place instead.
void ABwTowerBase::PlayTetherCosmetics(const FVector& Target, const FVector* const Start)
{
    using namespace BwTowerCosmeticsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (IsDedicatedServer(*this) || !HasSpec() || FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Minimal ||
        !Effects || !Effects->ShouldPlay(this, FName("Tether")))
    {
        return;
    }
    ABwShotVisuals* const Shots = Effects->GetShotVisuals();
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    // The Gourmand role's look comes first, and the tower's own visuals are used only when the
    // theme has none for that role.
    const FBwTowerVisuals* Visuals = Themes ? Themes->FindTowerVisuals(EBwTowerRole::Gourmand) : nullptr;
    Visuals = Visuals ? Visuals : FindThemeVisuals();
    if (!Shots || !Visuals)
    {
        return;
    }
    ABwEnemy* Nearest = nullptr;
    // Distances are compared as squares, which saves a root for each enemy. The limit starts at
    // 150 squared, or 22500, and the test is strict, so an enemy exactly 150 away isn't taken.
    double NearestDistance = TetherReach * TetherReach;
    if (const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld()))
    {
        for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
        {
            // Entries that are empty or not of the enemy class are skipped.
            ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
            if (!Enemy)
            {
                continue;
            }
            const FVector At = Enemy->GetActorLocation();
            // Measured in plan, so an enemy's height doesn't count against it.
            const double Distance = FMath::Square(At.X - Target.X) + FMath::Square(At.Y - Target.Y);
            if (Distance < NearestDistance)
            {
                NearestDistance = Distance;
                Nearest = Enemy;
            }
        }
    }
    // A summon's location is raised by 50, so the tether doesn't start on the ground.
    const FVector From = Start ? *Start + FVector(0.0, 0.0, 50.0) : MuzzlePoint->GetComponentLocation();
    // Keeps the place that was sent and takes only the body's height from the enemy, which may
    // have moved a little since.
    const FVector Tip = Nearest ? FVector(Target.X, Target.Y, Target.Z + Nearest->BodyCentreHeight)
                                : BwHitPointNear(this, Target, false);
    FBwTetherStyle Style;
    Style.Look = Visuals->TetherLook;
    Style.Colour = Visuals->UIPrimaryColor;
    Style.AccentColour = Visuals->UIAccentColor;
    // A tenth of the footprint within limits: a radius of 150 gives 15, 50 gives 8 and 300 gives
    // 24.
    Style.Width = FMath::Clamp(0.1f * Spec.FootprintRadius, 8.0f, 24.0f);
    // Reaches out at 2600 units a second within limits, so 390 units take 0.15 seconds. The pull
    // below then takes 1.6 times that, 0.24.
    Style.ReachSeconds = static_cast<float>(FMath::Clamp(FVector::Dist(From, Tip) / 2600.0, 0.1, 0.22));
    Style.HoldSeconds = 0.05f;
    Style.PullSeconds = 1.6f * Style.ReachSeconds;
    Style.TetherSystem = BwIsFullEffectsDetail() ? BwLoadEffectSystem(Visuals->TetherEffect) : nullptr;
    Style.EffectScale = 1.5f;
    // Without an enemy in reach there is no mesh to copy, and the tether is drawn without a ghost.
    Style.GhostSource = Nearest ? Nearest->MeshComponent.Get() : nullptr;
    Shots->AddTether(From, Tip, Style);
    // Waits for the reach time, so the flash comes as the tether arrives.
    Shots->AddFlash(Tip, Style.AccentColour, 70.0f, 0.18f, Style.ReachSeconds);
}

// ---- The multicast bodies

void ABwTowerBase::MulticastFireCosmetics_Implementation(const FVector_NetQuantize HitLocation, const uint8 AttackFlags)
{
    FaceTarget(HitLocation);
    PlayFireCosmetics(HitLocation, true);
    // When a projectile is on its way, its landing plays the impact and the words. Going on here
    // would show them twice, the first time before the shot arrives.
    if (LaunchShotVisual({HitLocation}, AttackFlags))
    {
        return;
    }
    PlayImpactCosmetics(HitLocation);
    PlayAttackWords(HitLocation, AttackFlags);
}

void ABwTowerBase::MulticastChainCosmetics_Implementation(const TArray<FVector_NetQuantize>& HitLocations,
                                                          const uint8 AttackFlags)
{
    if (HitLocations.empty())
    {
        return;
    }
    // Every hit gets its impact at once, while the bolts drawn below follow with their own delays.
    for (const FVector& Hit : HitLocations)
    {
        PlayImpactCosmetics(Hit);
    }
    FaceTarget(HitLocations.front());
    PlayFireCosmetics(HitLocations.front(), true);
    const TArray<FVector> Hits = BwTowerCosmeticsPrivate::ToVectors(HitLocations);
    LaunchShotVisual(Hits, AttackFlags);
    PlayAttackWords(Hits.front(), AttackFlags);
    // A critical chain with the fusion also strikes every hit after the first. Those points are
    // passed from the second on, and the radius is 0 because Arc Strike doesn't use one.
    if (BwTowerCosmeticsPrivate::IsCrit(AttackFlags) && Hits.size() > 1 &&
        FusionWorks(Spec, BwFusionId::ArcStrike, BwGetRules(this)))
    {
        PlayFusionCosmetics(BwFusionId::ArcStrike, TArray<FVector>(Hits.begin() + 1, Hits.end()), 0.0f);
    }
}

void ABwTowerBase::MulticastPierceCosmetics_Implementation(const FVector_NetQuantize LineEnd,
                                                           const TArray<FVector_NetQuantize>& HitLocations,
                                                           const uint8 AttackFlags)
{
    if (HitLocations.empty() || !HasSpec() || BwTowerCosmeticsPrivate::IsDedicatedServer(*this))
    {
        return;
    }
    FaceTarget(HitLocations.front());
    // The charge for this shot ends before the shot is shown, and StartCharge at the end begins
    // the one for the next, so the two calls must keep this order.
    StopCharge();
    PlayFireCosmetics(HitLocations.front(), true);
    const FVector FirstHit = BwHitPointNear(this, HitLocations.front(), false);
    // The line's end takes the height of the first hit, so the beam passes at body height and not
    // along the ground.
    PlayPierceBeam(FVector(LineEnd.X, LineEnd.Y, FirstHit.Z), AttackFlags);
    for (const FVector& Hit : HitLocations)
    {
        PlayImpactCosmetics(Hit);
    }
    PlayAttackWords(HitLocations.front(), AttackFlags);
    StartCharge();
}

void ABwTowerBase::MulticastBoomerangCosmetics_Implementation(const FVector_NetQuantize FarEnd, const float WidthAcross,
                                                              const TArray<FVector_NetQuantize>& HitLocations,
                                                              const uint8 AttackFlags)
{
    if (HitLocations.empty() || !HasSpec() || BwTowerCosmeticsPrivate::IsDedicatedServer(*this))
    {
        return;
    }
    FaceTarget(HitLocations.front());
    PlayFireCosmetics(HitLocations.front(), true);
    // Plays the impacts as well, at once or during the flight, so this body has no loop over the
    // hits.
    PlayBoomerangFlight(FarEnd, WidthAcross, BwTowerCosmeticsPrivate::ToVectors(HitLocations), AttackFlags);
    PlayAttackWords(HitLocations.front(), AttackFlags);
}

void ABwTowerBase::MulticastShellsCosmetics_Implementation(const TArray<FVector_NetQuantize>& ShellLocations)
{
    // The first location is where the shells leave, so fewer than two means there is no shell to
    // show.
    if (ShellLocations.size() < 2 || !HasSpec() || BwTowerCosmeticsPrivate::IsDedicatedServer(*this))
    {
        return;
    }
    // The shells leave once the attack's own look has played: a splash burst takes longer than a chain's jump. The
    // wait is the world's, so it holds while the match is paused and keeps pace with the game's speed.
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    // The longer wait equals a splash shot's flight time. A tower with both traits takes the short
    // one, because LaunchShotVisual tests for the chain first and draws bolts.
    const float Delay = Spec.HasTrait(EBwTrait::Splash) && !Spec.HasTrait(EBwTrait::Chain) ? 0.4f : 0.1f;
    const TWeakObjectPtr<ABwTowerBase> Self(this);
    // The handle isn't kept, so the timer can't be cancelled later; the weak pointer makes a late
    // call harmless once the tower is gone.
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(
        Handle,
        [Self, Origin = FVector(ShellLocations[0]),
         Targets = TArray<FVector>(ShellLocations.begin() + 1, ShellLocations.end())]
        {
            if (ABwTowerBase* const Tower = Self.Get())
            {
                Tower->PlayShotVisual(Origin, Targets);
            }
        },
        Delay, false);
}

// Returns whether a fan of shells was started. Unlike LaunchShotVisual, it sets no enemy to home
// on, so the shells fly to fixed points.
bool ABwTowerBase::PlayShotVisual(const FVector& Origin, const TArray<FVector>& Targets)
{
    using namespace BwTowerCosmeticsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    if (Targets.empty() || !HasSpec() || Spec.Traits.empty() || !Shots)
    {
        return false;
    }
    // The fan opens with a crit-sized flash where the shells leave, then each shell lands with a crit's flash,
    // the impact and its splash ring.
    const FLinearColor Primary = PrimaryOf(*this);
    const FLinearColor Secondary = SecondaryOf(*this);
    const FVector From = BwHitPointNear(this, Origin, false);
    Shots->AddFlash(From, Secondary, 208.0f, 0.25f, 0.0f);
    FBwShotProjectileStyle Style;
    Style.Size = 52.8f;
    Style.FlightSeconds = 0.3f;
    Style.CoreColour = Primary;
    Style.GlowColour = Secondary;
    const TWeakObjectPtr<ABwTowerBase> Self(this);
    for (const FVector& Target : Targets)
    {
        const FVector To = BwHitPointNear(this, Target, false);
        // Set anew for each shell, since the height depends on its own distance: at least 150, or
        // a quarter of the plan distance.
        Style.ArcHeight = static_cast<float>(FMath::Max(150.0, 0.25 * FVector::Dist2D(From, To)));
        Shots->AddProjectile(From, To, Target, Style,
                             [Self](const FVector& Arrived, const FVector& Landed)
                             {
                                 if (ABwTowerBase* const Tower = Self.Get())
                                 {
                                     // The crit flag gives the larger flash and the scattered
                                     // ring. Passing false keeps every shell from drawing a poison
                                     // ring.
                                     Tower->PlayHitFlash(Arrived, Landed, CritFlag, 0.0f, false);
                                     Tower->PlayImpactCosmetics(Landed);
                                     if (UBwPopupSubsystem* const Popups =
                                             UWorld::GetSubsystem<UBwPopupSubsystem>(Tower->GetWorld()))
                                     {
                                         Popups->AddRingPopup(Landed, Tower->GetStats().SplashRadius, Gold, 0.6f);
                                     }
                                 }
                             });
    }
    return true;
}

// What selects the moment: 0 is the bite with its tether, 1 the impact with a pulse of the tower,
// and 3 the words for an extra life. Other codes play nothing.
void ABwTowerBase::MulticastEatCosmetics_Implementation(const FVector_NetQuantize Where, const uint8 What)
{
    if (What == 0)
    {
        PlayFireCosmetics(Where, BwIsFullEffectsDetail());
        PlayTetherCosmetics(Where);
    }
    else if (What == 1)
    {
        PlayImpactCosmetics(Where);
        StartPulse();
    }
    else if (What == 3)
    {
        PlayExtraLifeWords();
    }
}

void ABwTowerBase::MulticastSummonedCosmetics_Implementation(const FVector_NetQuantize Location)
{
    // Below full detail only the sound is played.
    PlayFireCosmetics(Location, BwIsFullEffectsDetail());
}

void ABwTowerBase::MulticastSummonBumpCosmetics_Implementation(const FVector_NetQuantize Location)
{
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    // A bump is a minor touch, so it shows nothing below full detail and has no sound.
    if (!Shots || !BwIsFullEffectsDetail())
    {
        return;
    }
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    Shots->AddFlash(Location + FVector(0.0, 0.0, 50.0),
                    Visuals ? Visuals->UIPrimaryColor : BwTowerCosmeticsPrivate::BumpColour, 60.0f, 0.15f, 0.0f);
}

void ABwTowerBase::MulticastSummonClashCosmetics_Implementation(const FVector_NetQuantize Location, const bool bSpent)
{
    using namespace BwTowerCosmeticsPrivate;
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    if (!Theme)
    {
        return;
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (Effects && BwIsFullEffectsDetail() && Effects->ShouldPlay(this, FName("Clash")))
    {
        // Borrows the summon's death effect at a reduced size. With a ClashFxShare of 0.5, a
        // summon that is spent gets 0.5 and one that fights on gets 0.3.
        SpawnVisualsEffect(*Effects, Theme->SummonVisuals.DeathEffect, Location, FRotator::ZeroRotator,
                           RulesOf(*this).ClashFxShare * (bSpent ? 1.0f : 0.6f), true);
    }
    PlaySound(*this, Theme->SummonVisuals.DeathSound, Location);
}

// Uses the codes of MulticastEatCosmetics, but draws the tether from the summon and handles only 0
// and 1.
void ABwTowerBase::MulticastSummonEatCosmetics_Implementation(const FVector_NetQuantize SummonAt,
                                                              const FVector_NetQuantize Where, const uint8 What)
{
    if (What == 0)
    {
        // A full vector on the stack, since the tether takes a pointer; it is read before the call
        // returns.
        const FVector Start = SummonAt;
        PlayTetherCosmetics(Where, &Start);
    }
    else if (What == 1)
    {
        PlayImpactCosmetics(Where);
    }
}

// ---- The host's senders

void ABwTowerBase::SendFireCosmetics(const TArray<FVector>& HitLocations, const uint8 AttackFlags)
{
    using namespace BwTowerCosmeticsPrivate;
    // A tower that doesn't shoot reports a "shot" every step it acts: one look per few seconds is plenty.
    if (Spec.Delivery == EBwDelivery::None)
    {
        // Wall-clock time, so neither a pause nor the game's speed changes how often the look
        // appears.
        const double Now = FPlatformTime::Seconds();
        if (Now - LastFireCosmeticTime < QuietFireSeconds)
        {
            return;
        }
        LastFireCosmeticTime = Now;
    }
    if (HitLocations.empty())
    {
        return;
    }
    // When the budget refuses, the body is called directly. That is an ordinary local call, so the
    // host still sees the shot and nothing goes over the network.
    const bool bSend = UBwCosmeticBudget::AllowFor(this);
    // Two or more hits go out as a chain with the whole list, and a single hit uses the smaller
    // message with one location.
    if (HitLocations.size() >= 2)
    {
        const TArray<FVector_NetQuantize> Hits = ToNet(HitLocations);
        bSend ? MulticastChainCosmetics(Hits, AttackFlags) : MulticastChainCosmetics_Implementation(Hits, AttackFlags);
        return;
    }
    bSend ? MulticastFireCosmetics(HitLocations.front(), AttackFlags)
          : MulticastFireCosmetics_Implementation(HitLocations.front(), AttackFlags);
}

// Sent without asking the budget. The body also renews the charge, and a machine that missed the
// call would keep the old one until it ran out.
void ABwTowerBase::SendPierceCosmetics(const FVector& LineEnd, const TArray<FVector>& HitLocations,
                                       const uint8 AttackFlags)
{
    MulticastPierceCosmetics(LineEnd, BwTowerCosmeticsPrivate::ToNet(HitLocations), AttackFlags);
}

void ABwTowerBase::SendBoomerangCosmetics(const FBwThrowPath& Flight, const TArray<FVector>& HitLocations,
                                          const uint8 AttackFlags)
{
    // Only the turning point and the width are sent; each machine rebuilds the rest of the flight
    // from its own copy of the tower.
    const FVector FarEnd = BwTowerCosmeticsPrivate::FlightTurn(Flight);
    const float WidthAcross = Flight.Width;
    const TArray<FVector_NetQuantize> Hits = BwTowerCosmeticsPrivate::ToNet(HitLocations);
    UBwCosmeticBudget::AllowFor(this)
        ? MulticastBoomerangCosmetics(FarEnd, WidthAcross, Hits, AttackFlags)
        : MulticastBoomerangCosmetics_Implementation(FarEnd, WidthAcross, Hits, AttackFlags);
}

// This sender and the plain ones that follow, down to SendFusionCosmetics, go out every time
// without asking the budget.
void ABwTowerBase::SendIncomeCosmetics(const int64 Amount, const bool bCrit)
{
    MulticastIncomeCosmetics(Amount, bCrit);
}

void ABwTowerBase::SendSummonedCosmetics(const FVector& Location)
{
    MulticastSummonedCosmetics(Location);
}

void ABwTowerBase::SendEatCosmetics(const FVector& Where, const uint8 What)
{
    MulticastEatCosmetics(Where, What);
}

void ABwTowerBase::SendSummonEatCosmetics(const FVector& SummonLocation, const FVector& EatenLocation, const uint8 What)
{
    MulticastSummonEatCosmetics(SummonLocation, EatenLocation, What);
}

void ABwTowerBase::SendSummonClashCosmetics(const FVector& Location, const bool bSpent)
{
    MulticastSummonClashCosmetics(Location, bSpent);
}

void ABwTowerBase::SendSummonBumpCosmetics(const FVector& Location)
{
    MulticastSummonBumpCosmetics(Location);
}

// Arcs must hold its points in pairs, start then end, because the body reads them two at a time.
void ABwTowerBase::SendNovaFusionCosmetics(const TArray<FVector>& Blasts, const TArray<FVector>& Arcs)
{
    MulticastNovaFusionCosmetics(BwTowerCosmeticsPrivate::ToNet(Blasts), BwTowerCosmeticsPrivate::ToNet(Arcs));
}

void ABwTowerBase::SendFusionCosmetics(const uint8 Fusion, const TArray<FVector>& Locations, const float Radius)
{
    MulticastFusionCosmetics(Fusion, BwTowerCosmeticsPrivate::ToNet(Locations), Radius);
}

// Sends up to four messages: the fusion's look at the origin, then the shells, arcs and links,
// each only if it has points. The radius is 0, so the look must be one with fixed sizes.
void ABwTowerBase::SendCascadeCosmetics(const uint8 Fusion, const FVector& Origin, const TArray<FVector>& Shells,
                                        const TArray<FVector>& Arcs, const TArray<FVector>& Links)
{
    MulticastFusionCosmetics(Fusion, {FVector_NetQuantize(Origin)}, 0.0f);
    if (!Shells.empty())
    {
        // The shells' body reads the first point as the place they leave from, so the origin goes
        // in front: three shells send four points.
        TArray<FVector> Points{Origin};
        Points.insert(Points.end(), Shells.begin(), Shells.end());
        SendShellsCosmetics(Points);
    }
    if (!Arcs.empty())
    {
        // The empty first list means no shatter rings, only the bolts.
        SendNovaFusionCosmetics({}, Arcs);
    }
    if (!Links.empty())
    {
        MulticastCascadeLinkCosmetics(BwTowerCosmeticsPrivate::ToNet(Links));
    }
}

// Locations begins with the origin, followed by one point for each shell. If the budget refuses,
// only the host plays the fan.
void ABwTowerBase::SendShellsCosmetics(const TArray<FVector>& Locations)
{
    const TArray<FVector_NetQuantize> Shells = BwTowerCosmeticsPrivate::ToNet(Locations);
    UBwCosmeticBudget::AllowFor(this) ? MulticastShellsCosmetics(Shells)
                                      : MulticastShellsCosmetics_Implementation(Shells);
}
