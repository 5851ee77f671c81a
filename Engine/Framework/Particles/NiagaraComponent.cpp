/*
 * Simulates a particle system on the CPU and gives the renderer its particles, beams, colours and
 * bounds. SetAsset copies the system's emitters and makes one state and one material for each, so
 * Emitters, States and EmitterMaterials share their indices. Activate starts spawning, and each
 * tick goes through AdvanceSimulation, which steps every emitter, refreshes the bounds and checks
 * for completion. Stopping is in two stages: bSpawning goes off first, and HandleCompletion runs
 * once the last particle and beam have gone, to destroy the component, return it to its pool or
 * leave it idle. Particles live in world space, so they don't follow the component once spawned.
 */
#include "Particles/NiagaraComponent.h"

#include "Materials/MaterialInterface.h"
#include "Math/Box.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Particles/NiagaraComponentPool.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace BwNiagaraComponentPrivate
{
// Each component draws its own random numbers; the seeds only need to differ.
int32 NextSeed()
{
    // Atomic, so components made at once on different threads still get different seeds. An atomic
    // add also wraps round on overflow, where a plain signed one would be undefined.
    static std::atomic<int32> Counter{0x4e1a};
    return Counter.fetch_add(7919);
}

// How far through its life a particle is, from 0 to 1. One without a lifetime counts as at its
// end, which also avoids dividing by zero.
float LifeShare(const FNiagaraParticle& Particle)
{
    return Particle.Lifetime > 0.0f ? FMath::Clamp(Particle.Age / Particle.Lifetime, 0.0f, 1.0f) : 1.0f;
}
template <class T>
bool FindVariable(const TMap<FName, T>& Variables, const FName Name, T& OutValue)
{
    const auto Found = Variables.find(Name);
    if (Found == Variables.end())
    {
        return false;
    }
    OutValue = Found->second;
    return true;
}
} // namespace BwNiagaraComponentPrivate

UNiagaraComponent::UNiagaraComponent() : Random(BwNiagaraComponentPrivate::NextSeed())
{
    PrimaryComponentTick.bCanEverTick = true;
    bAutoActivate = true;
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
    CastShadow = false;
}

// Setting the same asset again does nothing once its emitters are loaded. A new one drops all live
// particles and leaves spawning off until Activate turns it on.
void UNiagaraComponent::SetAsset(UNiagaraSystem* const InAsset)
{
    if (Asset.Get() == InAsset && !Emitters.empty())
    {
        return;
    }
    Asset = InAsset;
    Emitters = InAsset ? InAsset->GetBoundedEmitters() : TArray<FNiagaraEmitterSpec>();
    EmitterMaterials.clear();
    for (const FNiagaraEmitterSpec& Spec : Emitters)
    {
        UMaterialInterface* Material = Spec.Material.IsNull() ? nullptr : Spec.Material.LoadSynchronous();
        if (!Material)
        {
            Material =
                LoadObject<UMaterialInterface>(nullptr, FNiagaraMaterials::GetDefaultPath(Spec.Kind, Spec.bAdditive));
        }
        // Pushed even when no material could be loaded, so that the index still matches the
        // emitter's; GetEmitterMaterial then returns null for it.
        EmitterMaterials.push_back(Material);
    }
    bSpawning = false;
    ResetEmitters();
    MarkRenderStateDirty();
}

void UNiagaraComponent::ResetEmitters()
{
    States.assign(Emitters.size(), FNiagaraEmitterState());
}

// On an active component this does nothing unless bReset is set. Otherwise it starts from fresh
// states, so particles still in flight from an earlier run vanish. It also cancels a pending
// return to the pool, which would otherwise take the component away when the new run ends.
void UNiagaraComponent::Activate(const bool bReset)
{
    if (IsActive() && !bReset)
    {
        return;
    }
    Super::Activate(true);
    bReleaseWhenComplete = false;
    bSpawning = true;
    ResetEmitters();
    for (size_t Index = 0; Index < States.size(); ++Index)
    {
        States[Index].BeamStrength = Emitters[Index].Kind == ENiagaraEmitterKind::Beam ? 1.0f : 0.0f;
    }
    UpdateBounds();
}

void UNiagaraComponent::Deactivate()
{
    // Cleared before IsComplete is asked, as that is false for as long as the component spawns.
    bSpawning = false;
    const bool bWasActive = IsActive();
    Super::Deactivate();
    // Particles in flight live on: the tick runs until they are gone.
    if (bWasActive && !IsComplete())
    {
        SetComponentTickEnabled(true);
    }
    else if (bWasActive)
    {
        HandleCompletion();
    }
}

// Drops particles and beams at once and doesn't go through HandleCompletion, so the component is
// neither destroyed nor returned to its pool here.
void UNiagaraComponent::DeactivateImmediate()
{
    bSpawning = false;
    Super::Deactivate();
    ResetEmitters();
    UpdateBounds();
}

// May run twice for one release. With particles still alive, the first call only marks the
// component and stops spawning; when the last one is gone HandleCompletion calls again, and the
// component then goes to the pool, or is destroyed if the world has none.
void UNiagaraComponent::ReleaseToPool()
{
    if (PoolingMethod == ENCPoolMethod::None)
    {
        DestroyComponent();
        return;
    }
    if (IsComplete())
    {
        if (UNiagaraComponentPool* const Pool = UNiagaraComponentPool::Get(GetWorld()))
        {
            Pool->Release(*this);
        }
        else
        {
            DestroyComponent();
        }
        return;
    }
    // Must be set before Deactivate: if nothing is in flight, that call completes at once, and
    // HandleCompletion reads this flag.
    bReleaseWhenComplete = true;
    Deactivate();
}

// Spawning is checked first because a looping emitter can have no particles between two bursts and
// still not be done.
bool UNiagaraComponent::IsComplete() const
{
    if (bSpawning)
    {
        return false;
    }
    for (const FNiagaraEmitterState& State : States)
    {
        if (!State.Particles.empty() || State.BeamStrength > 0.0f)
        {
            return false;
        }
    }
    return true;
}

// Setters and getters both come through here, so "User.Width" and "Width" are the same variable.
FName UNiagaraComponent::StripUserPrefix(const FName Name)
{
    const FString Text = Name.ToString();
    return Text.StartsWith("User.") ? FName(Text.RightChop(5)) : Name;
}

void UNiagaraComponent::SetVariableVec3(const FName Name, const FVector& Value)
{
    VectorVariables[StripUserPrefix(Name)] = Value;
}

void UNiagaraComponent::SetVariableFloat(const FName Name, const float Value)
{
    FloatVariables[StripUserPrefix(Name)] = Value;
}

void UNiagaraComponent::SetVariableLinearColor(const FName Name, const FLinearColor& Value)
{
    ColorVariables[StripUserPrefix(Name)] = Value;
}

bool UNiagaraComponent::GetVariableVec3(const FName Name, FVector& OutValue) const
{
    return BwNiagaraComponentPrivate::FindVariable(VectorVariables, StripUserPrefix(Name), OutValue);
}

bool UNiagaraComponent::GetVariableFloat(const FName Name, float& OutValue) const
{
    return BwNiagaraComponentPrivate::FindVariable(FloatVariables, StripUserPrefix(Name), OutValue);
}

bool UNiagaraComponent::GetVariableLinearColor(const FName Name, FLinearColor& OutValue) const
{
    return BwNiagaraComponentPrivate::FindVariable(ColorVariables, StripUserPrefix(Name), OutValue);
}

void UNiagaraComponent::ClearVariables()
{
    VectorVariables.clear();
    FloatVariables.clear();
    ColorVariables.clear();
}

UMaterialInterface* UNiagaraComponent::GetEmitterMaterial(const int32 Index) const
{
    return Index >= 0 && static_cast<size_t>(Index) < EmitterMaterials.size()
               ? EmitterMaterials[static_cast<size_t>(Index)].Get()
               : nullptr;
}

int32 UNiagaraComponent::GetNumParticles() const
{
    size_t Count = 0;
    for (const FNiagaraEmitterState& State : States)
    {
        Count += State.Particles.size();
    }
    return static_cast<int32>(Count);
}

FLinearColor UNiagaraComponent::GetTint() const
{
    // Read for every particle drawn: its name is made once, and has no prefix to strip.
    static const FName TintName(ColorParameter);
    FLinearColor Tint(1.0f, 1.0f, 1.0f, 1.0f);
    BwNiagaraComponentPrivate::FindVariable(ColorVariables, TintName, Tint);
    return Tint;
}

// The size runs in a line over the life and grows with the largest axis of the component's scale.
// From 10 to 30 at a quarter of the life is 15, and at scale 2 it is 30.
float UNiagaraComponent::GetParticleSize(const FNiagaraEmitterSpec& Spec, const FNiagaraParticle& Particle) const
{
    const float Share = BwNiagaraComponentPrivate::LifeShare(Particle);
    const float Scale = static_cast<float>(GetComponentTransform().GetScale3D().GetAbsMax());
    return FMath::Lerp(Spec.SizeStart, Spec.SizeEnd, Share) * Scale;
}

FLinearColor UNiagaraComponent::GetParticleColor(const FNiagaraEmitterSpec& Spec,
                                                 const FNiagaraParticle& Particle) const
{
    const float Share = BwNiagaraComponentPrivate::LifeShare(Particle);
    const FLinearColor Tint = GetTint();
    const FLinearColor& A = Spec.ColorStart;
    const FLinearColor& B = Spec.ColorEnd;
    return FLinearColor(FMath::Lerp(A.R, B.R, Share) * Tint.R, FMath::Lerp(A.G, B.G, Share) * Tint.G,
                        FMath::Lerp(A.B, B.B, Share) * Tint.B, FMath::Lerp(A.A, B.A, Share) * Tint.A);
}

// A beam needs its end variable; without it, or with a NaN in either point, nothing is shown. The
// start falls back to the component's location, since a failed lookup leaves the value alone.
bool UNiagaraComponent::GetBeam(const int32 Index, FVector& OutStart, FVector& OutEnd, float& OutWidth,
                                FLinearColor& OutColor) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= Emitters.size())
    {
        return false;
    }
    const FNiagaraEmitterSpec& Spec = Emitters[static_cast<size_t>(Index)];
    const FNiagaraEmitterState& State = States[static_cast<size_t>(Index)];
    if (Spec.Kind != ENiagaraEmitterKind::Beam || State.BeamStrength <= 0.0f)
    {
        return false;
    }
    OutStart = GetComponentLocation();
    GetVariableVec3(Spec.StartParameter, OutStart);
    if (!GetVariableVec3(Spec.EndParameter, OutEnd) || OutStart.ContainsNaN() || OutEnd.ContainsNaN())
    {
        return false;
    }
    OutWidth = Spec.Width;
    float Width = 0.0f;
    // A width variable replaces the emitter's own width even when it is zero, which hides the
    // beam. One that isn't finite is ignored.
    if (GetVariableFloat(Spec.WidthParameter, Width) && std::isfinite(Width))
    {
        OutWidth = FMath::Max(Width, 0.0f);
    }
    const FLinearColor Tint = GetTint();
    OutColor = FLinearColor(Spec.ColorStart.R * Tint.R, Spec.ColorStart.G * Tint.G, Spec.ColorStart.B * Tint.B,
                            Spec.ColorStart.A * Tint.A * State.BeamStrength);
    return OutWidth > 0.0f;
}

// ConeAngle is measured from the axis to the cone's edge: 0 gives the axis itself, 90 half a
// sphere and 180 all of it. Drawing the cosine evenly, and not the angle, keeps directions from
// crowding round the axis.
FVector UNiagaraComponent::RandomDirection(const FNiagaraEmitterSpec& Spec)
{
    // Uniform over the cap of the cone: cos of the angle between 1 and cos(ConeAngle).
    const float CosMax = std::cos(FMath::DegreesToRadians(Spec.ConeAngle));
    const float CosAngle = FMath::Lerp(1.0f, CosMax, Random.GetFraction());
    // Rounding can take the squared cosine just above 1, and the root of a negative number would
    // be NaN.
    const float SinAngle = std::sqrt(FMath::Max(0.0f, 1.0f - CosAngle * CosAngle));
    const float Turn = Random.GetFraction() * 2.0f * UE_PI;
    const FVector Local(SinAngle * std::cos(Turn), SinAngle * std::sin(Turn), CosAngle);
    // Turns the cone from Z onto the emitter's direction first, and only then by the component's
    // rotation, as Direction is given in the component's space.
    const FQuat ToAxis = FQuat::FindBetweenNormals(FVector(0.0, 0.0, 1.0), Spec.Direction);
    return GetComponentQuat().RotateVector(ToAxis.RotateVector(Local));
}

void UNiagaraComponent::SpawnParticles(const size_t Index, const int32 Count)
{
    const FNiagaraEmitterSpec& Spec = Emitters[Index];
    TArray<FNiagaraParticle>& Particles = States[Index].Particles;
    const int32 Room = Spec.MaxParticles - static_cast<int32>(Particles.size());
    // Particles beyond MaxParticles are dropped, not kept for later: with 95 of 100 alive, a burst
    // of 20 adds 5.
    const int32 Spawned = FMath::Min(Count, Room);
    const FVector Origin = GetComponentLocation();
    const double Scale = GetComponentTransform().GetScale3D().GetAbsMax();
    for (int32 Each = 0; Each < Spawned; ++Each)
    {
        FNiagaraParticle Particle;
        const FVector Direction = RandomDirection(Spec);
        // The offset lies along the same direction as the velocity, so particles start inside the
        // spawn radius and fly outwards.
        Particle.Location = Origin + Direction * (Spec.SpawnRadius * Scale * Random.GetFraction());
        Particle.Velocity = Direction * (Random.FRandRange(Spec.SpeedMin, Spec.SpeedMax) * Scale);
        Particle.Lifetime = Random.FRandRange(Spec.LifetimeMin, Spec.LifetimeMax);
        Particles.push_back(Particle);
    }
}

// Moves and ages the particles there are, removes the expired and only then spawns, so a new
// particle is shown at age 0 where it was born. With spawning off the first two still happen,
// which lets an effect die out. A beam has no particles and only fades: with FadeSeconds 0.5, a
// step of 0.1 takes 0.2 off its strength.
void UNiagaraComponent::StepEmitter(const size_t Index, const float Seconds)
{
    const FNiagaraEmitterSpec& Spec = Emitters[Index];
    FNiagaraEmitterState& State = States[Index];
    if (Spec.Kind == ENiagaraEmitterKind::Beam)
    {
        if (!bSpawning)
        {
            State.BeamStrength =
                Spec.FadeSeconds > 0.0f ? FMath::Max(0.0f, State.BeamStrength - Seconds / Spec.FadeSeconds) : 0.0f;
        }
        return;
    }

    for (FNiagaraParticle& Particle : State.Particles)
    {
        Particle.Age += Seconds;
        Particle.Velocity.Z -= Spec.Gravity * Seconds;
        // Held at zero because a long step with a strong drag would turn the velocity round: drag
        // 20 over 0.1 s gives 1 - 2 = -1.
        Particle.Velocity *= FMath::Max(0.0, 1.0 - static_cast<double>(Spec.Drag) * Seconds);
        Particle.Location += Particle.Velocity * Seconds;
    }
    std::erase_if(State.Particles, [](const FNiagaraParticle& Particle) { return Particle.Age >= Particle.Lifetime; });

    if (!bSpawning)
    {
        return;
    }
    if (State.bBurstDue)
    {
        State.bBurstDue = false;
        SpawnParticles(Index, Spec.BurstCount);
    }
    if (State.LoopAge < Spec.Duration && Spec.SpawnRate > 0.0f)
    {
        // Counts only the part of the step inside the duration: with 0.95 of 1 s gone, a step of
        // 0.1 spawns for 0.05.
        const float Running = FMath::Min(Seconds, Spec.Duration - State.LoopAge);
        State.SpawnCarry += Running * Spec.SpawnRate;
        // The fraction is carried to the next step, so slow rates still spawn. At 25 a second, a
        // step of 0.1 makes 2.5: 2 are spawned and 0.5 kept, and the next step spawns 3. The cap
        // keeps the conversion within an int32.
        const int32 Whole = static_cast<int32>(FMath::Min(State.SpawnCarry, 1.0e6f));
        State.SpawnCarry -= static_cast<float>(Whole);
        SpawnParticles(Index, Whole);
    }
    State.LoopAge += Seconds;
    // A loop also waits for the longest lifetime. With a duration of 0.5 and lifetimes up to 2 it
    // spawns for 0.5 s and starts again at 2 s, its burst coming on the following step.
    if (Spec.bLoop && State.LoopAge >= FMath::Max(Spec.Duration, Spec.LifetimeMax) && State.LoopAge > 0.0f)
    {
        State.LoopAge = 0.0f;
        State.bBurstDue = true;
    }
}

void UNiagaraComponent::AdvanceSimulation(const float Seconds)
{
    if (!std::isfinite(Seconds) || Seconds < 0.0f || IsBeingDestroyed())
    {
        return;
    }
    for (size_t Index = 0; Index < Emitters.size(); ++Index)
    {
        StepEmitter(Index, Seconds);
    }
    // A system whose every emitter has run its course stops by itself.
    if (bSpawning)
    {
        bool bAnyRunning = false;
        for (size_t Index = 0; Index < Emitters.size(); ++Index)
        {
            const FNiagaraEmitterSpec& Spec = Emitters[Index];
            const FNiagaraEmitterState& State = States[Index];
            // A looping emitter or a beam keeps the system running until it is told to stop; the
            // others count until their burst is out and their duration has passed.
            bAnyRunning = bAnyRunning || Spec.bLoop || Spec.Kind == ENiagaraEmitterKind::Beam || State.bBurstDue ||
                          State.LoopAge < Spec.Duration;
        }
        if (!bAnyRunning)
        {
            bSpawning = false;
        }
    }
    // Done before the completion check, as HandleCompletion may destroy the component or hand it
    // to the pool.
    UpdateBounds();
    if (IsComplete())
    {
        HandleCompletion();
    }
}

void UNiagaraComponent::HandleCompletion()
{
    if (IsActive())
    {
        // Calls the parent's version, since this class's own Deactivate would find the system
        // complete and come back into this method.
        Super::Deactivate();
    }
    SetComponentTickEnabled(false);
    if (bAutoDestroy && PoolingMethod == ENCPoolMethod::None)
    {
        DestroyComponent();
        return;
    }
    if (PoolingMethod == ENCPoolMethod::AutoRelease || bReleaseWhenComplete)
    {
        ReleaseToPool();
    }
}

void UNiagaraComponent::TickComponent(const float DeltaTime, const ELevelTick TickType,
                                      FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    AdvanceSimulation(DeltaTime);
}

FBoxSphereBounds UNiagaraComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    // Starts from the component's own location, so the box is valid with nothing alive. Particle
    // and beam points are already in world space and are added as they are.
    FBox Box(LocalToWorld.GetLocation(), LocalToWorld.GetLocation());
    float Largest = 0.0f;
    for (size_t Index = 0; Index < Emitters.size(); ++Index)
    {
        const FNiagaraEmitterSpec& Spec = Emitters[Index];
        const FNiagaraEmitterState& State = States[Index];
        FVector Start;
        FVector End;
        float Width = 0.0f;
        FLinearColor Color;
        if (GetBeam(static_cast<int32>(Index), Start, End, Width, Color))
        {
            Box += Start;
            Box += End;
            Largest = FMath::Max(Largest, Width);
        }
        for (const FNiagaraParticle& Particle : State.Particles)
        {
            Box += Particle.Location;
        }
        if (!State.Particles.empty())
        {
            Largest = FMath::Max(Largest, FMath::Max(Spec.SizeStart, Spec.SizeEnd) *
                                              static_cast<float>(LocalToWorld.GetScale3D().GetAbsMax()));
        }
    }
    // Points were added by their centres, so the box grows by half the largest size or width: 20
    // on each side for 40. At least 1 is added, which keeps an empty system's box from being flat.
    return FBoxSphereBounds(Box.ExpandBy(FMath::Max(Largest * 0.5, 1.0)));
}

// Tells the world's pool, if there is one, to forget the component before the parent finishes the
// destruction.
void UNiagaraComponent::OnComponentDestroyed(const bool bDestroyingHierarchy)
{
    if (UNiagaraComponentPool* const Pool = UNiagaraComponentPool::Get(GetWorld()))
    {
        Pool->Forget(*this);
    }
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}
