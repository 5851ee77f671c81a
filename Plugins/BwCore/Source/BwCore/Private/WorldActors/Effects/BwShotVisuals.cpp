/*
 * Draws short-lived combat effects by keeping plain records of bolts, flashes, rings, shots,
 * boomerangs and tethers and rebuilding four instanced meshes from them on every tick. The Add
 * methods stamp a record with Clock and, where a style names a Niagara system, spawn it; Tick then
 * advances Clock, drops what has run out, fires arrival and pass callbacks and hands fresh
 * instance lists to Apply. UpdateTethers has to run before BuildCylinders and BuildBalls, because
 * it fills the tether lists those two append to their own. Each record list has a cap, and the
 * oldest record goes first.
 */
#include "WorldActors/Effects/BwShotVisuals.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraFunctionLibrary.h"
#include "Profile/BwPlayerSettings.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Theme/BwWaterDepth.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/Effects/BwPluginMaterials.h"

#include <algorithm>
#include <cmath>

namespace BwShotVisualsPrivate
{
constexpr double TwoPi = 2.0 * UE_DOUBLE_PI;
// Scales the opacity of bolts, boomerang trails, rings and tethers while calm flashes are on;
// flashes are dropped altogether in AddFlash instead.
constexpr float CalmFactor = 0.35f;
// Floor for the reach and pull times of a tether, which are used as divisors.
constexpr double MinSeconds = 0.0001;

// Relies on records being appended in order, so the front is the oldest: with a cap of 100 and 103
// records, the first 3 go in one erase.
template <class T>
void KeepNewest(TArray<T>& Records, const int32 Cap)
{
    if (static_cast<int32>(Records.size()) > Cap)
    {
        Records.erase(Records.begin(), Records.begin() + (static_cast<int32>(Records.size()) - Cap));
    }
}

// Constructor use only, since it creates a default subobject. NumCustom has to equal the number of
// floats per instance in the list later given to Apply.
UInstancedStaticMeshComponent* BwMakeShotMeshComponent(AActor& Owner, const FName Name, const char* Mesh,
                                                       const char* Material, const int32 NumCustom,
                                                       USceneComponent* Root)
{
    UInstancedStaticMeshComponent* const Component = Owner.CreateDefaultSubobject<UInstancedStaticMeshComponent>(Name);
    Component->SetupAttachment(Root);
    Component->SetMobility(EComponentMobility::Movable);
    Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component->SetCastShadow(false);
    Component->SetCanEverAffectNavigation(false);
    Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Mesh));
    Component->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, Material));
    Component->SetNumCustomDataFloats(NumCustom);
    return Component;
}

// Turns the cylinder's axis (Z) onto the direction.
FQuat AlongAxis(const FVector& Direction)
{
    // Both vectors must have unit length, so callers normalise the direction or pass straight up.
    return FQuat::FindBetweenNormals(FVector(0.0, 0.0, 1.0), Direction);
}

// The side axes of a direction: a across it and the world up, b across both.
void SideAxes(const FVector& Direction, FVector& OutA, FVector& OutB)
{
    // A vertical direction has no cross product with up, so the X axis stands in. For a direction
    // along +X, a is -Y and b is -Z. The direction must be a unit vector for b to be one.
    const FVector Cross = FVector::CrossProduct(Direction, FVector(0.0, 0.0, 1.0));
    OutA = Cross.SizeSquared() < 1.0e-8 ? FVector(1.0, 0.0, 0.0) : Cross.GetSafeNormal();
    OutB = FVector::CrossProduct(Direction, OutA);
}

float CalmMultiplier()
{
    return FBwPlayerSettings::Get().bCalmFlashes ? CalmFactor : 1.0f;
}
} // namespace BwShotVisualsPrivate

FVector FBwShotArcFrame::At(const double S) const
{
    // One turn of an ellipse that starts and ends at Origin. S = 0.25 gives half the reach and
    // half the width to one side, 0.5 the full reach with no side offset, 0.75 the same as 0.25 on
    // the other side.
    const double Angle = BwShotVisualsPrivate::TwoPi * S;
    return Origin + Forward * (Reach * 0.5 * (1.0 - std::cos(Angle))) + Side * (Width * 0.5 * std::sin(Angle));
}

// Appends four floats for one transform, so it belongs to lists whose NumCustom is 4; any other
// stride would make Apply read a neighbour's values.
void FBwShotInstanceList::Add(const FTransform& Transform, const FLinearColor& Colour, const float Alpha)
{
    Transforms.push_back(Transform);
    Custom.insert(Custom.end(), {Colour.R, Colour.G, Colour.B, Alpha});
}

// The five-float counterpart of Add, for lists whose NumCustom is 5. Thickness is a share of the
// ring's radius, not world units.
void FBwShotInstanceList::AddRing(const FTransform& Transform, const FLinearColor& Colour, const float Alpha,
                                  const float Thickness)
{
    Transforms.push_back(Transform);
    Custom.insert(Custom.end(), {Colour.R, Colour.G, Colour.B, Alpha, Thickness});
}

// NumCustom stays as it is: it is a property of the list, not of one frame's content.
void FBwShotInstanceList::Reset()
{
    Transforms.clear();
    Custom.clear();
}

// The result is compared in MoveBoomerangs with the elapsed share of the flight: a hit at 0.25 on
// a 2-second flight fires after half a second.
float BwBoomerangHitParam(const FBwShotArcFrame& Frame, const FVector& Point)
{
    // The visuals fly the simulation's loop: the same 24 legs, placed the same way.
    FBwBoomerangLoop Loop;
    Loop.Origin = Frame.Origin;
    Loop.Direction = Frame.Forward;
    Loop.Side = Frame.Side;
    Loop.Length = Frame.Reach;
    Loop.Width = Frame.Width;
    return Loop.NearestShare(Point);
}

// Splits a tether's life into reach, hold and pull, from the time T since it was added. With 0.2,
// 0.1 and 0.4 seconds, T = 0.1 gives a Reach of 0.75, and T = 0.5 is halfway through the pull,
// giving a Pull of 0.25 and a tip a quarter of the way back to Start.
FBwTetherTiming FBwTetherLook::Evaluate(const FBwTetherStyle& Style, const FVector& Start, const FVector& Tip,
                                        const double T)
{
    // Reach and pull are divided by below, so they can't be zero; a hold of zero simply skips that
    // phase.
    const double R = FMath::Max(static_cast<double>(Style.ReachSeconds), BwShotVisualsPrivate::MinSeconds);
    const double H = FMath::Max(static_cast<double>(Style.HoldSeconds), 0.0);
    const double P = FMath::Max(static_cast<double>(Style.PullSeconds), BwShotVisualsPrivate::MinSeconds);
    FBwTetherTiming Timing;
    // A negative T counts as finished too, and the tip is then reported at Start.
    if (T < 0.0 || T >= R + H + P)
    {
        Timing.bFinished = true;
        Timing.Tip = Start;
        return Timing;
    }
    if (T < R)
    {
        // Eases out: the tip shoots off fast and slows as it nears its target.
        const double Left = 1.0 - T / R;
        Timing.Reach = static_cast<float>(1.0 - Left * Left);
        Timing.Pull = 0.0f;
        Timing.Tip = Start + (Tip - Start) * Timing.Reach;
        return Timing;
    }
    // From here on Reach is not written and keeps the struct's default.
    if (T < R + H)
    {
        Timing.Pull = 0.0f;
        Timing.Tip = Tip;
        return Timing;
    }
    // Eases in: the pull starts slowly and speeds up towards Start.
    const double U = (T - R - H) / P;
    Timing.Pull = static_cast<float>(U * U);
    Timing.Tip = Tip + (Start - Tip) * (U * U);
    return Timing;
}

ABwShotVisuals::ABwShotVisuals()
{
    using namespace BwShotVisualsPrivate;
    PrimaryActorTick.bCanEverTick = true;
    // Effects play out during a pause as well, matching Clock, which doesn't follow game time.
    PrimaryActorTick.bTickEvenWhenPaused = true;
    // The records exist on the local machine only; nothing here is sent to others.
    SetReplicates(false);
    USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    // Bolts and ropes are a few pixels wide: the light cylinder.
    Bolts =
        BwMakeShotMeshComponent(*this, FName("Bolts"), FBasicShapes::LightCylinder, FBwPluginMaterials::Shot, 4, Root);
    // Flashes and balls are drawn by the thousand, each a few dozen pixels across: the light sphere.
    Balls = BwMakeShotMeshComponent(*this, FName("Flashes"), FBasicShapes::LightSphere, FBwPluginMaterials::ShotBall, 4,
                                    Root);
    // A ring shades only its band: most are thin, on the thin band; the rest on the band that holds any width.
    Discs =
        BwMakeShotMeshComponent(*this, FName("Rings"), FBasicShapes::ThinRing, FBwPluginMaterials::ShotRing, 5, Root);
    WideDiscs =
        BwMakeShotMeshComponent(*this, FName("WideRings"), FBasicShapes::Ring, FBwPluginMaterials::ShotRing, 5, Root);
    // Has to match the 5 given to both ring components above and the five floats AddRing appends.
    DiscList.NumCustom = 5;
    WideDiscList.NumCustom = 5;
}

void ABwShotVisuals::AddFlash(const FVector& Location, const FLinearColor& Colour, const float Size,
                              const float Duration, const float Delay)
{
    // With calm flashes on, a flash is never stored, which is why BuildBalls needs no calm factor.
    if (FBwPlayerSettings::Get().bCalmFlashes)
    {
        return;
    }
    // A delayed flash is stored at once with a start time in the future; BuildBalls skips it until
    // then, but it already counts towards the cap.
    Flashes.push_back({Location, Colour, Size, Clock + Delay, Duration});
    BwShotVisualsPrivate::KeepNewest(Flashes, MaxFlashes);
}

// Stores each piece twice: a wide, faint glow and a narrow, bright core. A width of 10 gives a
// glow 26 wide at strength 0.5 and a core 10 wide at strength 4.
void ABwShotVisuals::AddSegment(const FVector& Start, const FVector& End, const FBwShotBoltStyle& Style)
{
    const FVector Delta = End - Start;
    const FVector Direction = Delta.SizeSquared() < 1.0e-8 ? FVector::ZeroVector : Delta.GetSafeNormal();
    // Both ends are pushed out by half the width, so that the pieces of a bent bolt overlap at the
    // joints instead of leaving gaps. Coinciding ends have no direction and get no push.
    const FVector Push = Direction * (Style.Width * 0.5);
    const double StartTime = Clock + Style.Delay;
    Segments.push_back({Start - Push, End + Push, Style.GlowColour, 2.6f * Style.Width, 0.5f, StartTime, Style.Life});
    Segments.push_back({Start - Push, End + Push, Style.CoreColour, Style.Width, 4.0f, StartTime, Style.Life});
    // The cap counts records, so each piece uses up two.
    BwShotVisualsPrivate::KeepNewest(Segments, MaxSegments);
}

// Cuts a bolt into straight pieces, either along an arc or jittered sideways. An arc height above
// zero wins and the jitter is then ignored. The shape is fixed here, so a bolt doesn't wriggle
// while it fades.
void ABwShotVisuals::AddBolt(const FVector& Start, const FVector& End, const FBwShotBoltStyle& Style)
{
    const double Length = (End - Start).Size();
    // Also keeps the division by Length below away from zero.
    if (Length < 1.0)
    {
        return;
    }
    if (Style.Jitter <= 0.0f && Style.ArcHeight <= 0.0f)
    {
        AddSegment(Start, End, Style);
        return;
    }
    // An arc takes 10 pieces; a jittered bolt takes about one per 90 units, from 3 to 10. A length
    // of 450 gives 5, and 100 would give 1 but is raised to 3.
    const int32 Pieces =
        Style.ArcHeight > 0.0f ? 10 : FMath::Clamp(static_cast<int32>(std::floor(Length / 90.0 + 0.5)), 3, 10);
    FVector A;
    FVector B;
    BwShotVisualsPrivate::SideAxes((End - Start) / Length, A, B);
    FVector Previous = Start;
    for (int32 Index = 1; Index <= Pieces; ++Index)
    {
        const double F = static_cast<double>(Index) / Pieces;
        // The last point is End itself, so rounding can't leave the bolt short of its target, and
        // it gets neither lift nor jitter.
        FVector Point = Index == Pieces ? End : Start + (End - Start) * F;
        if (Index < Pieces)
        {
            if (Style.ArcHeight > 0.0f)
            {
                // A parabola that is zero at both ends and reaches the full ArcHeight at F = 0.5.
                Point.Z += Style.ArcHeight * 4.0 * F * (1.0 - F);
            }
            else
            {
                // The offset lies in the plane across the bolt, at a random angle and at 0.35 to 1
                // times the jitter, so no inner point stays on the straight line.
                const double Angle = BwShotVisualsPrivate::TwoPi * BoltRandom.GetFraction();
                const double Amount = 0.35 + 0.65 * BoltRandom.GetFraction();
                Point += (B * std::cos(Angle) + A * std::sin(Angle)) * (Amount * Style.Jitter);
            }
        }
        AddSegment(Previous, Point, Style);
        Previous = Point;
    }
}

void ABwShotVisuals::AddRing(const FVector& Location, const float Radius, const FBwShotRingStyle& Style)
{
    // Rings lie on the water where the theme has some; without water the depth is 0.
    const FVector OnWater(Location.X, Location.Y, Location.Z + BwWaterDepthAt(this, Location));
    // The water depth is read once, when the ring is added; a waiting or growing ring keeps that
    // height.
    Rings.push_back({OnWater, Radius, Style.Colour, Style.Life, Style.Delay, Style.Width, Style.StartFraction,
                     Style.Intensity, Clock + Style.Delay});
    BwShotVisualsPrivate::KeepNewest(Rings, MaxRings);
}

// OnArrival runs when the flight time is over, or early when the cap pushes this shot out, so
// whatever the caller ties to the landing isn't lost with the visual.
void ABwShotVisuals::AddProjectile(const FVector& From, const FVector& End, const FVector& Target,
                                   const FBwShotProjectileStyle& Style,
                                   TFunction<void(const FVector& Target, const FVector& End)> OnArrival)
{
    FBwShotProjectile& Projectile = Projectiles.emplace_back();
    Projectile.From = From;
    Projectile.End = End;
    Projectile.Target = Target;
    Projectile.Style = Style;
    Projectile.StartTime = Clock;
    Projectile.OnArrival = std::move(OnArrival);
    // Projectiles and tethers share this counter. The serial scatters a shot's puffs and shifts a
    // tether's sway, so that two of a kind don't look identical.
    Projectile.Serial = NextSerial++;
    // While the spawned component lives it stands in for the glowing balls; BuildBalls then only
    // moves it.
    if (Style.TrailSystem && GetWorld())
    {
        Projectile.Trail = UNiagaraFunctionLibrary::SpawnSystemAtLocation(
            this, Style.TrailSystem, From, (End - From).Rotation(), FVector(Style.TrailScale), true, true,
            ENCPoolMethod::AutoRelease);
    }
    while (static_cast<int32>(Projectiles.size()) > MaxProjectiles)
    {
        // Taken out of the list before its callback runs, since the callback may add a projectile
        // and so change the list.
        FBwShotProjectile Oldest = std::move(Projectiles.front());
        Projectiles.erase(Projectiles.begin());
        FinishProjectile(Oldest);
    }
}

// Expects a projectile that is no longer in Projectiles, because OnArrival may call back into this
// actor.
void ABwShotVisuals::FinishProjectile(FBwShotProjectile& Projectile)
{
    if (UNiagaraComponent* const Trail = Projectile.Trail.Get())
    {
        // Moved to the end point first: the last tick may have left the trail short of it.
        // Deactivating stops new particles and lets the living ones finish.
        Trail->SetWorldLocation(Projectile.End);
        Trail->Deactivate();
    }
    if (Projectile.OnArrival)
    {
        Projectile.OnArrival(Projectile.Target, Projectile.End);
    }
}

// Works out at once where on the loop each hit lies; MoveBoomerangs then only compares shares.
// OnPass is called once per hit location.
void ABwShotVisuals::AddBoomerang(const FBwShotArcFrame& Frame, const float Height, const FBwShotBoomerangStyle& Style,
                                  const TArray<FVector>& HitLocations, TFunction<void(const FVector& Location)> OnPass)
{
    FBwShotBoomerang& Boomerang = Boomerangs.emplace_back();
    Boomerang.Frame = Frame;
    Boomerang.Height = Height;
    Boomerang.Style = Style;
    // The stored duration is divided by in MoveBoomerangs, BuildCylinders and BuildBalls without
    // another check, so the floor has to be applied here.
    Boomerang.Style.Duration = FMath::Max(Style.Duration, 0.0001f);
    Boomerang.StartTime = Clock;
    Boomerang.OnPass = std::move(OnPass);
    for (const FVector& Hit : HitLocations)
    {
        Boomerang.Hits.push_back({BwBoomerangHitParam(Frame, Hit), Hit, false});
    }
    while (static_cast<int32>(Boomerangs.size()) > MaxBoomerangs)
    {
        FBwShotBoomerang Oldest = std::move(Boomerangs.front());
        Boomerangs.erase(Boomerangs.begin());
        // A boomerang pushed out by the cap reports its remaining hits right away; those already
        // reported are skipped.
        for (FBwShotBoomerangHit& Hit : Oldest.Hits)
        {
            if (!Hit.bFired && Oldest.OnPass)
            {
                Hit.bFired = true;
                Oldest.OnPass(Hit.Location);
            }
        }
    }
}

// Gives the index of a hidden mesh component now dressed as Source, or -1 when none can be had.
// Ghosts and GhostInUse run in parallel, so both must grow together. The caller has to give the
// slot back through ReleaseGhost.
int32 ABwShotVisuals::TakeGhost(const UStaticMeshComponent& Source)
{
    // With no free slot, find returns the end, and Index equals the size: the sign that a new
    // ghost is needed.
    int32 Index = static_cast<int32>(std::find(GhostInUse.begin(), GhostInUse.end(), false) - GhostInUse.begin());
    if (Index == static_cast<int32>(GhostInUse.size()))
    {
        if (static_cast<int32>(Ghosts.size()) >= MaxGhosts)
        {
            return -1;
        }
        UStaticMeshComponent* const Ghost = NewObject<UStaticMeshComponent>(this);
        Ghost->SetupAttachment(GetRootComponent());
        Ghost->SetMobility(EComponentMobility::Movable);
        Ghost->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        // A component made outside the constructor has to be registered by hand before it takes
        // part in the scene.
        Ghost->RegisterComponent();
        Ghosts.push_back(Ghost);
        GhostInUse.push_back(false);
    }
    UStaticMeshComponent* const Ghost = Ghosts[static_cast<size_t>(Index)].Get();
    if (!Ghost)
    {
        return -1;
    }
    Ghost->SetStaticMesh(Source.GetStaticMesh());
    // Copied slot by slot, because materials set on the source component are not part of its mesh.
    for (int32 Slot = 0; Slot < Source.GetNumMaterials(); ++Slot)
    {
        Ghost->SetMaterial(Slot, Source.GetMaterial(Slot));
    }
    Ghost->SetWorldTransform(Source.GetComponentTransform());
    Ghost->SetVisibility(true, true);
    GhostInUse[static_cast<size_t>(Index)] = true;
    return Index;
}

// Hides the ghost and frees its slot for reuse rather than destroying it, and stops the tether's
// Niagara component.
void ABwShotVisuals::ReleaseGhost(FBwShotTether& Tether)
{
    if (Tether.GhostIndex >= 0 && static_cast<size_t>(Tether.GhostIndex) < Ghosts.size())
    {
        if (UStaticMeshComponent* const Ghost = Ghosts[static_cast<size_t>(Tether.GhostIndex)].Get())
        {
            Ghost->SetVisibility(false, true);
        }
        GhostInUse[static_cast<size_t>(Tether.GhostIndex)] = false;
    }
    // Cleared so that a second call can't free a slot another tether has taken since.
    Tether.GhostIndex = -1;
    if (UNiagaraComponent* const Component = Tether.Component.Get())
    {
        Component->Deactivate();
    }
}

void ABwShotVisuals::AddTether(const FVector& Start, const FVector& Tip, const FBwTetherStyle& Style)
{
    // Tip and start this close give no usable direction, so nothing is added.
    if ((Tip - Start).Size() < 1.0)
    {
        return;
    }
    FBwShotTether& Tether = Tethers.emplace_back();
    Tether.Start = Start;
    Tether.Tip = Tip;
    Tether.Style = Style;
    Tether.StartTime = Clock;
    Tether.Serial = NextSerial++;
    if (Style.TetherSystem && GetWorld())
    {
        Tether.Component = UNiagaraFunctionLibrary::SpawnSystemAtLocation(
            this, Style.TetherSystem, Start, (Tip - Start).Rotation(), FVector(Style.EffectScale), true, true,
            ENCPoolMethod::AutoRelease);
    }
    const UStaticMeshComponent* const Source = Style.GhostSource.Get();
    if (Source && Source->GetStaticMesh())
    {
        // When all ghosts are taken the index is -1, and the tether is still drawn, only without a
        // ghost.
        Tether.GhostIndex = TakeGhost(*Source);
        if (Tether.GhostIndex >= 0)
        {
            // Transform and tip are remembered as a pair: UpdateTethers moves the ghost by how far
            // the tip is from this one.
            Tether.GhostStart = Source->GetComponentTransform();
            Tether.GhostStartTip = Tip;
        }
    }
    while (static_cast<int32>(Tethers.size()) > MaxTethers)
    {
        // Released before the erase; otherwise the ghost would stay visible and its slot would
        // never come free.
        ReleaseGhost(Tethers.front());
        Tethers.erase(Tethers.begin());
    }
}

void ABwShotVisuals::Tick(const float DeltaSeconds)
{
    const double Started = FPlatformTime::Seconds();
    Super::Tick(DeltaSeconds);
    // Uses the application's frame time, not DeltaSeconds, which follows the game's speed: effects
    // keep their pace when the match is sped up or paused.
    Clock += FApp::GetDeltaTime();
    // Callbacks fire in the two Move steps, before the lists are built, so an undelayed flash or
    // ring added on arrival shows in the very frame the shot disappears.
    ExpireRecords();
    MoveProjectiles();
    MoveBoomerangs();
    const float Calm = BwShotVisualsPrivate::CalmMultiplier();
    UpdateTethers(Calm);
    BuildCylinders(Calm);
    BuildBalls();
    BuildDiscs(Calm);
    if (BwFrameProfile::IsOn())
    {
        BwFrameProfile::AddPhase(EBwFramePhase::ShotsDrawn, FPlatformTime::Seconds() - Started);
    }
}

// Handles only the records without callbacks. The end is counted from StartTime, which includes
// the delay, so effects still waiting aren't dropped.
void ABwShotVisuals::ExpireRecords()
{
    std::erase_if(Segments,
                  [this](const FBwShotBoltSegment& Segment) { return Clock >= Segment.StartTime + Segment.Life; });
    std::erase_if(Flashes, [this](const FBwShotFlash& Flash) { return Clock >= Flash.StartTime + Flash.Duration; });
    std::erase_if(Rings, [this](const FBwShotRing& Ring) { return Clock >= Ring.StartTime + Ring.Life; });
}

void ABwShotVisuals::MoveProjectiles()
{
    TArray<FBwShotProjectile> Arrived;
    for (FBwShotProjectile& Projectile : Projectiles)
    {
        // A homing shot follows its enemy, but its arrival time stays the same. Once the enemy is
        // gone, it flies on to the last place known.
        if (const AActor* const Enemy = Projectile.Style.HomingEnemy.Get())
        {
            const FVector At = Enemy->GetActorLocation();
            Projectile.Target = At;
            Projectile.End = FVector(At.X, At.Y, At.Z + Projectile.Style.HeightOverTarget);
        }
    }
    std::erase_if(Projectiles,
                  [this, &Arrived](FBwShotProjectile& Projectile)
                  {
                      if (Clock < Projectile.StartTime + Projectile.Style.FlightSeconds)
                      {
                          return false;
                      }
                      // Moving from the record is fine because it is erased right after. The
                      // callbacks wait until the erase is done, as they may add projectiles.
                      Arrived.push_back(std::move(Projectile));
                      return true;
                  });
    for (FBwShotProjectile& Projectile : Arrived)
    {
        FinishProjectile(Projectile);
    }
}

void ABwShotVisuals::MoveBoomerangs()
{
    TArray<std::pair<TFunction<void(const FVector&)>, FVector>> Passes;
    std::erase_if(Boomerangs,
                  [this, &Passes](FBwShotBoomerang& Boomerang)
                  {
                      const double H = (Clock - Boomerang.StartTime) / Boomerang.Style.Duration;
                      for (FBwShotBoomerangHit& Hit : Boomerang.Hits)
                      {
                          // Hits fire at the latest when the flight ends. If a long frame passes
                          // several, they fire in the order of HitLocations, not in loop order.
                          if (!Hit.bFired && (Hit.Param <= H || H >= 1.0))
                          {
                              Hit.bFired = true;
                              if (Boomerang.OnPass)
                              {
                                  // The callback is copied, since its boomerang may be erased
                                  // before it is called.
                                  Passes.emplace_back(Boomerang.OnPass, Hit.Location);
                              }
                          }
                      }
                      return H >= 1.0;
                  });
    // Called after the pass, so a callback that adds a boomerang can't disturb the list being walked.
    for (const auto& [OnPass, Location] : Passes)
    {
        OnPass(Location);
    }
}

void ABwShotVisuals::UpdateTethers(const float Calm)
{
    // Emptied every tick, as BuildCylinders and BuildBalls append whatever these hold.
    TetherCylinders.Reset();
    TetherBalls.Reset();
    for (size_t Index = 0; Index < Tethers.size();)
    {
        FBwShotTether& Tether = Tethers[Index];
        const FBwTetherTiming Timing =
            FBwTetherLook::Evaluate(Tether.Style, Tether.Start, Tether.Tip, Clock - Tether.StartTime);
        if (Timing.bFinished)
        {
            ReleaseGhost(Tether);
            Tethers.erase(Tethers.begin() + static_cast<std::ptrdiff_t>(Index));
            // The next tether has moved into this index, so it isn't advanced.
            continue;
        }
        // A living Niagara component draws the tether from these variables; without one,
        // DrawTether builds it from cylinders and balls.
        if (UNiagaraComponent* const Component = Tether.Component.Get())
        {
            Component->SetWorldLocation(Tether.Start);
            Component->SetVariableVec3(FName("TetherStart"), Tether.Start);
            Component->SetVariableVec3(FName("TetherTip"), Timing.Tip);
            Component->SetVariableFloat(FName("TetherWidth"), Tether.Style.Width);
            Component->SetVariableFloat(FName("TetherReach"), Timing.Reach);
            Component->SetVariableFloat(FName("TetherPull"), Timing.Pull);
        }
        else
        {
            DrawTether(Tether, Timing, Calm);
        }
        if (Tether.GhostIndex >= 0 && static_cast<size_t>(Tether.GhostIndex) < Ghosts.size())
        {
            if (UStaticMeshComponent* const Ghost = Ghosts[static_cast<size_t>(Tether.GhostIndex)].Get())
            {
                FTransform Moved = Tether.GhostStart;
                // The ghost keeps the offset from the tip that its source had when the tether was
                // added.
                Moved.SetLocation(Tether.GhostStart.GetLocation() + (Timing.Tip - Tether.GhostStartTip));
                // Shrinks with the pull: 57.5% of the size at a Pull of 0.5, 15% at the end.
                Moved.SetScale3D(Tether.GhostStart.GetScale3D() * (1.0 - 0.85 * Timing.Pull));
                Ghost->SetWorldTransform(Moved);
            }
        }
        ++Index;
    }
}

// The scales are mesh scales, 0.01 for one world unit. Coinciding ends give an upright cylinder,
// since they have no direction.
void ABwShotVisuals::AddCylinder(FBwShotInstanceList& List, const FVector& A, const FVector& B, const float RadiusScale,
                                 const float LengthScale, const FLinearColor& Colour, const float Alpha)
{
    const FVector Delta = B - A;
    const FVector Direction = Delta.IsNearlyZero() ? FVector(0.0, 0.0, 1.0) : Delta.GetSafeNormal();
    List.Add(FTransform(BwShotVisualsPrivate::AlongAxis(Direction), (A + B) * 0.5,
                        FVector(RadiusScale, RadiusScale, LengthScale)),
             Colour, Alpha);
}

void ABwShotVisuals::DrawTether(const FBwShotTether& Tether, const FBwTetherTiming& Timing, const float Calm)
{
    const FBwTetherStyle& Style = Tether.Style;
    const FVector Start = Tether.Start;
    const FVector Tip = Timing.Tip;
    const double Distance = (Tip - Start).Size();
    if (Distance < 2.0)
    {
        return;
    }
    const FVector U = (Tip - Start) / Distance;
    FVector A;
    FVector B;
    BwShotVisualsPrivate::SideAxes(U, A, B);
    const double T = Clock - Tether.StartTime;
    // The same floors as in FBwTetherLook::Evaluate; if the two differ, the fade below no longer
    // ends together with the tether.
    const double R = FMath::Max(static_cast<double>(Style.ReachSeconds), BwShotVisualsPrivate::MinSeconds);
    const double H = FMath::Max(static_cast<double>(Style.HoldSeconds), 0.0);
    const double P = FMath::Max(static_cast<double>(Style.PullSeconds), BwShotVisualsPrivate::MinSeconds);
    const bool bPulling = Timing.Pull > 0.0f;
    // How far each look swings, in multiples of its width.
    const double G = Style.Look == EBwTetherLook::Vine     ? 4.0
                     : Style.Look == EBwTetherLook::Tongue ? 1.5
                     : Style.Look == EBwTetherLook::Chain  ? 0.25
                                                           : 2.5;
    // The slack: it shrinks as the tip reaches out, then rises to 0.5 in the middle of the pull
    // and falls back to 0.
    const double J = bPulling ? 0.5 * std::sin(UE_DOUBLE_PI * Timing.Pull) : 1.0 - Timing.Reach;
    // The 0.15 leaves some sag in a taut tether. A chain 1000 units long hangs 27 units without
    // slack and 117 at a slack of 0.5.
    const double Sag = (Style.Look == EBwTetherLook::Chain ? 0.18 : 0.08) * Distance * (J + 0.15);
    const double Wave = Style.Width * G * (bPulling ? J / 2.0 : 1.0 - Timing.Reach + 0.12);
    // The serial keeps tethers thrown together out of step; 20 radians a second is about three
    // turns.
    const double Phase = Tether.Serial * 2.399 + 20.0 * T;
    // Opacity falls to zero over the last 15% of the total time: for a 0.7-second tether, about
    // the last tenth of a second.
    const float Fade = Calm * static_cast<float>(FMath::Clamp((R + H + P - T) * 6.6666665 / (R + H + P), 0.0, 1.0));
    int32 Pieces = 12;
    if (Style.Look == EBwTetherLook::Chain)
    {
        // One link per 2.6 widths: 520 units at width 10 make 20 links. From 28 links on, a longer
        // chain gets longer links.
        Pieces =
            FMath::Clamp(static_cast<int32>(std::floor(Distance / FMath::Max(2.6 * Style.Width, 1.0) + 0.5)), 3, 28);
    }
    const FVector Up(0.0, 0.0, 1.0);
    // S is zero at both ends, so sag and sway leave the tether fixed to Start and Tip. In between,
    // the points wind once around the line, half as far along A as along B.
    const auto PointAt = [&](const int32 I)
    {
        const double F = static_cast<double>(I) / Pieces;
        const double S = std::sin(UE_DOUBLE_PI * F);
        const double Turn = BwShotVisualsPrivate::TwoPi * F + Phase;
        return Start + (Tip - Start) * F - Up * (S * Sag) +
               (A * (0.5 * std::cos(Turn)) + B * std::sin(Turn)) * (S * Wave);
    };
    const auto Cylinder =
        [&](const FVector& From, const FVector& To, const double W, const FLinearColor& Colour, const float Alpha)
    {
        // Lengthened by one width so that neighbouring pieces overlap. The fade, which already
        // holds the calm factor, is applied here and in Ball.
        AddCylinder(TetherCylinders, From, To, static_cast<float>(0.01 * W),
                    static_cast<float>(((To - From).Size() + W) * 0.01), Colour, Alpha * Fade);
    };
    const auto Ball = [&](const FVector& At, const double W, const FLinearColor& Colour, const float Alpha)
    { TetherBalls.Add(FTransform(FQuat::Identity, At, FVector(0.01 * W)), Colour, Alpha * Fade); };
    const double Width = Style.Width;
    FVector Previous = PointAt(0);
    for (int32 I = 1; I <= Pieces; ++I)
    {
        const FVector Point = PointAt(I);
        const double Share = static_cast<double>(I) / Pieces;
        switch (Style.Look)
        {
        case EBwTetherLook::Rope:
            Cylinder(Previous, Point, 2.6 * Width, Style.AccentColour, 0.5f);
            Cylinder(Previous, Point, Width, Style.Colour, I % 2 == 1 ? 4.0f : 2.4f);
            break;
        case EBwTetherLook::Tongue:
            // Tapers from about 1.7 widths to 1 at the tip, with the glow 1.5 times as wide
            // throughout.
            Cylinder(Previous, Point, (2.55 - 1.05 * Share) * Width, Style.AccentColour, 0.5f);
            Cylinder(Previous, Point, (1.7 - 0.7 * Share) * Width, Style.Colour, 2.4f);
            break;
        case EBwTetherLook::Vine:
            Cylinder(Previous, Point, 0.5 * Width, Style.Colour, 4.0f);
            // With 12 pieces the leaves sit at points 1, 4, 7 and 10 and change sides each time.
            if (I % 3 == 1 && I < Pieces)
            {
                const double Lean = (I / 3) % 2 == 1 ? 0.6 * Width : -0.6 * Width;
                Ball(Point + A * Lean, 1.6 * Width, Style.AccentColour, 2.4f);
            }
            break;
        case EBwTetherLook::Chain:
            Cylinder(Previous, Point, 0.35 * Width, Style.AccentColour, 1.0f);
            // Placed at the start of each link, so the first ball sits on Start; the ball after
            // the loop covers the tip.
            Ball(Previous, 1.7 * Width, I % 2 == 1 ? Style.Colour : Style.AccentColour, 2.4f);
            break;
        }
        Previous = Point;
    }
    const double TipBall = Style.Look == EBwTetherLook::Tongue ? 2.2 : Style.Look == EBwTetherLook::Chain ? 2.3 : 1.9;
    Ball(Previous, TipBall * Width, Style.Colour, 3.0f);
}

void ABwShotVisuals::BuildCylinders(const float Calm)
{
    CylinderList.Reset();
    for (const FBwShotBoltSegment& Segment : Segments)
    {
        if (Clock < Segment.StartTime)
        {
            continue;
        }
        const double M = (Clock - Segment.StartTime) / FMath::Max(static_cast<double>(Segment.Life), 0.0001);
        // Thins to 40% of its width over its life while the opacity falls faster: halfway it is
        // 70% wide with about 35% of its glow.
        const double W = (0.01 - 0.006 * M) * Segment.Width;
        const float Alpha = static_cast<float>(std::sqrt(FMath::Max(1.0 - M, 0.0)) * (1.0 - M) * Segment.Glow * Calm);
        AddCylinder(CylinderList, Segment.Start, Segment.End, static_cast<float>(W),
                    static_cast<float>(0.01 * (Segment.End - Segment.Start).Size()), Segment.Colour, Alpha);
    }
    for (const FBwShotBoomerang& Boomerang : Boomerangs)
    {
        const FBwShotBoomerangStyle& Style = Boomerang.Style;
        const double M = FMath::Clamp((Clock - Boomerang.StartTime) / Style.Duration, 0.0, 1.0);
        // The trail can't be longer than the path flown so far. With a 2-second flight and a
        // 0.4-second trail the span is 0.2, but only 0.1 at M = 0.1.
        const double Span = FMath::Min(static_cast<double>(Style.TrailSeconds) / Style.Duration, M);
        const double Height = Boomerang.Frame.Origin.Z + Boomerang.Height;
        // Six pieces from the head backwards, each narrower and fainter: the last has half the
        // width. At the moment of launch the span is zero and nothing is drawn.
        for (int32 I = 0; I < 6 && Span > 0.0; ++I)
        {
            FVector From = Boomerang.Frame.At(M - I * Span / 6.0);
            FVector To = Boomerang.Frame.At(M - (I + 1) * Span / 6.0);
            // The whole loop is flown level, whatever slope the frame's axes have.
            From.Z = Height;
            To.Z = Height;
            const double Length = (To - From).Size();
            if (Length < 1.0)
            {
                continue;
            }
            const double W = (1.0 - 0.1 * I) * Style.TrailWidth;
            const double Fall = std::sqrt(1.0 - I / 6.0);
            const float LengthScale = static_cast<float>((Length + W) * 0.01);
            AddCylinder(CylinderList, From, To, static_cast<float>(0.026 * W), LengthScale, Style.GlowColour,
                        static_cast<float>(Fall * (0.5 - I / 12.0) * Calm));
            AddCylinder(CylinderList, From, To, static_cast<float>(0.01 * W), LengthScale, Style.CoreColour,
                        static_cast<float>(Fall * (4.0 - 2.0 * I / 3.0) * Calm));
        }
    }
    // Both arrays have to be appended in the same order, or colours would land on the wrong
    // cylinders. The calm factor is already in the tethers' alpha.
    CylinderList.Transforms.insert(CylinderList.Transforms.end(), TetherCylinders.Transforms.begin(),
                                   TetherCylinders.Transforms.end());
    CylinderList.Custom.insert(CylinderList.Custom.end(), TetherCylinders.Custom.begin(), TetherCylinders.Custom.end());
    Apply(*Bolts, CylinderList);
}

void ABwShotVisuals::BuildBalls()
{
    BallList.Reset();
    for (const FBwShotFlash& Flash : Flashes)
    {
        if (Clock < Flash.StartTime)
        {
            continue;
        }
        // A flash grows from 35% to its full size while it fades: halfway K is 0.25, which gives
        // about 84% of the size and an alpha of 0.4.
        const double Left = 1.0 - (Clock - Flash.StartTime) / FMath::Max(static_cast<double>(Flash.Duration), 0.0001);
        const double K = Left * Left;
        const double Scale = 2.0 * Flash.Size * (0.0035 + 0.0065 * (1.0 - K));
        BallList.Add(FTransform(FQuat::Identity, Flash.Location, FVector(Scale)), Flash.Colour,
                     static_cast<float>(1.6 * K));
    }
    for (const FBwShotProjectile& Projectile : Projectiles)
    {
        const FBwShotProjectileStyle& Style = Projectile.Style;
        const double Flight = FMath::Max(static_cast<double>(Style.FlightSeconds), 0.0001);
        // A straight line plus a parabola that peaks at ArcHeight halfway. It uses the current
        // End, so a homing shot's whole path shifts with its enemy.
        const auto PathAt = [&](const double L)
        {
            FVector At = Projectile.From + (Projectile.End - Projectile.From) * L;
            At.Z += Style.ArcHeight * 4.0 * L * (1.0 - L);
            return At;
        };
        const double L = FMath::Clamp((Clock - Projectile.StartTime) / Flight, 0.0, 1.0);
        const FVector At = PathAt(L);
        if (UNiagaraComponent* const Trail = Projectile.Trail.Get())
        {
            Trail->SetWorldLocation(At);
            continue;
        }
        BallList.Add(FTransform(FQuat::Identity, At, FVector(0.022 * Style.Size)), Style.GlowColour, 0.6f);
        BallList.Add(FTransform(FQuat::Identity, At, FVector(0.01 * Style.Size)), Style.CoreColour, 3.0f);
        const double Serial = Projectile.Serial;
        for (int32 I = 1; I <= 6; ++I)
        {
            // Puffs trail 0.02 seconds of flight apart. For a 0.5-second flight that is 0.04 of
            // the path: at L = 0.1 the first two exist and the third would lie before the launch.
            const double V = L - 0.02 * I / Flight;
            if (V < 0.0)
            {
                break;
            }
            // Computed from serial and index rather than drawn at random, so a puff keeps its
            // offset from frame to frame and doesn't flicker.
            const FVector Offset(std::sin(Serial * 92.61728 + I * 48.19216),
                                 std::cos(Serial * 29.528181 + I * 15.3645935), std::sin(Serial * 12.121 + I * 6.307));
            const FVector Puff = PathAt(V) + Offset * (0.4 * Style.Size * I / 7.0);
            BallList.Add(FTransform(FQuat::Identity, Puff, FVector((0.006 - 0.006 * I / 7.0) * Style.Size)),
                         Style.GlowColour, static_cast<float>(1.6 * (1.0 - I / 7.0)));
        }
    }
    for (const FBwShotBoomerang& Boomerang : Boomerangs)
    {
        const FBwShotBoomerangStyle& Style = Boomerang.Style;
        FVector Head = Boomerang.Frame.At(FMath::Clamp((Clock - Boomerang.StartTime) / Style.Duration, 0.0, 1.0));
        Head.Z = Boomerang.Frame.Origin.Z + Boomerang.Height;
        BallList.Add(FTransform(FQuat::Identity, Head, FVector(0.022 * Style.HeadSize)), Style.GlowColour, 0.6f);
        BallList.Add(FTransform(FQuat::Identity, Head, FVector(0.01 * Style.HeadSize)), Style.CoreColour, 3.0f);
    }
    BallList.Transforms.insert(BallList.Transforms.end(), TetherBalls.Transforms.begin(), TetherBalls.Transforms.end());
    BallList.Custom.insert(BallList.Custom.end(), TetherBalls.Custom.begin(), TetherBalls.Custom.end());
    Apply(*Balls, BallList);
}

void ABwShotVisuals::BuildDiscs(const float Calm)
{
    DiscList.Reset();
    WideDiscList.Reset();
    for (const FBwShotRing& Ring : Rings)
    {
        if (Clock < Ring.StartTime)
        {
            continue;
        }
        const double K = 1.0 - (Clock - Ring.StartTime) / FMath::Max(static_cast<double>(Ring.Life), 0.0001);
        // Grows fast, then slows: with a StartFraction of 0.2, the ring is at 90% of its radius
        // after half its life.
        const double Radius = ((1.0 - K * K * K) * (1.0 - Ring.StartFraction) + Ring.StartFraction) * Ring.Radius;
        // Raised 15 units so that the flat ring doesn't lie at the very height of the surface.
        const FVector At(Ring.Location.X, Ring.Location.Y, Ring.Location.Z + 15.0);
        // Turns a width in world units into a share of the current radius, so the band keeps its
        // width as the ring grows: width 20 is 0.2 at radius 100. Below radius 40 the cap of 0.5
        // holds it narrower.
        const float Thickness = static_cast<float>(FMath::Clamp(Ring.Width / FMath::Max(Radius, 1.0), 0.01, 0.5));
        // The thin mesh has no surface inside ThinRingInner, so a thicker band would be cut off
        // there. A growing ring can change from the wide list to the thin one.
        FBwShotInstanceList& List = Thickness < 1.0 - FBasicShapes::ThinRingInner ? DiscList : WideDiscList;
        List.AddRing(FTransform(FQuat::Identity, At, FVector(0.02 * Radius, 0.02 * Radius, 1.0)), Ring.Colour,
                     static_cast<float>(Calm * Ring.Intensity * K), Thickness);
    }
    // Both are applied even when empty, which clears the rings of the last frame.
    Apply(*Discs, DiscList);
    Apply(*WideDiscs, WideDiscList);
}

void ABwShotVisuals::Apply(UInstancedStaticMeshComponent& Component, const FBwShotInstanceList& List)
{
    // Skips the work only if nothing was drawn before either; an empty list with instances left
    // must still clear them.
    if (List.Transforms.empty() && Component.GetInstanceCount() == 0)
    {
        return;
    }
    Component.ClearInstances();
    Component.AddInstances(List.Transforms, false);
    const size_t NumCustom = static_cast<size_t>(List.NumCustom);
    for (size_t Index = 0; Index < List.Transforms.size(); ++Index)
    {
        // Custom is one flat array: with five floats per ring, instance 2 reads elements 10 to 14.
        Component.SetCustomData(static_cast<int32>(Index),
                                std::span<const float>(List.Custom.data() + Index * NumCustom, NumCustom));
    }
    // Marked once, after all the custom data is set, so that the renderer picks up the finished
    // set.
    Component.MarkRenderStateDirty();
}
