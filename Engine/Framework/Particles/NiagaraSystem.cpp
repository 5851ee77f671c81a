/*
 * Turns the emitter list of an effect asset into bounded values and supplies the engine's default
 * particle materials. GetBoundedEmitters clamps copies of the specs, so the asset keeps the
 * numbers it was given. The materials are registered as builder functions during static
 * initialisation, under the same path constants that GetDefaultPath chooses from by emitter kind
 * and blend.
 */
#include "Particles/NiagaraSystem.h"

#include "Assets/BuiltInAssets.h"
#include "Materials/Material.h"
#include "Math/MathUtility.h"
#include "UObject/ObjectGlobals.h"

#include <cmath>

namespace BwNiagaraSystemPrivate
{
// A clamp's comparisons are false for NaN and would let it through, so Bounded replaces such
// values here first. Infinities take the fallback too, not the nearest limit: a SpawnRate of
// +infinity ends as 0, not 100000.
float Finite(const float Value, const float Fallback)
{
    return std::isfinite(Value) ? Value : Fallback;
}

float Bounded(const float Value, const float Min, const float Max, const float Fallback)
{
    return FMath::Clamp(Finite(Value, Fallback), Min, Max);
}

// Colour channels may reach 64, so colours brighter than white survive, while alpha, being
// opacity, stays within 0 to 1. A channel that is not finite becomes 1.
FLinearColor BoundedColor(const FLinearColor& Color)
{
    return FLinearColor(Bounded(Color.R, 0.0f, 64.0f, 1.0f), Bounded(Color.G, 0.0f, 64.0f, 1.0f),
                        Bounded(Color.B, 0.0f, 64.0f, 1.0f), Bounded(Color.A, 0.0f, 1.0f, 1.0f));
}

// Sprites and beams share this set-up and differ only in RingWidth: 1 for sprites, 0 for beams.
UObject* MakeParticleMaterial(UPackage& Package, const FName Name, const EBlendMode Blend, const float RingWidth)
{
    UMaterial* const Material = NewObject<UMaterial>(&Package, Name);
    if (Material)
    {
        Material->BlendMode = Blend;
        Material->ShadingModel = EMaterialShadingModel::Unlit;
        Material->TwoSided = true;
        Material->Parameters.Vectors[FName("Color")] = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
        Material->Parameters.Scalars[FName("RingWidth")] = RingWidth;
    }
    return Material;
}

bool RegisterParticleMaterials()
{
    FBuiltInAssets::Register(FNiagaraMaterials::SpriteAdditive, [](UPackage& Package, const FName Name)
                             { return MakeParticleMaterial(Package, Name, BLEND_Additive, 1.0f); });
    FBuiltInAssets::Register(FNiagaraMaterials::SpriteTranslucent, [](UPackage& Package, const FName Name)
                             { return MakeParticleMaterial(Package, Name, BLEND_Translucent, 1.0f); });
    FBuiltInAssets::Register(FNiagaraMaterials::BeamAdditive, [](UPackage& Package, const FName Name)
                             { return MakeParticleMaterial(Package, Name, BLEND_Additive, 0.0f); });
    FBuiltInAssets::Register(FNiagaraMaterials::BeamTranslucent, [](UPackage& Package, const FName Name)
                             { return MakeParticleMaterial(Package, Name, BLEND_Translucent, 0.0f); });
    return true;
}

// Nothing needs to read the value: initialising it is what runs the registration. The paths it
// uses are compile-time constants, so they don't depend on the order of static initialisation.
[[maybe_unused]] const bool bParticleMaterialsRegistered = RegisterParticleMaterials();
} // namespace BwNiagaraSystemPrivate

TArray<FNiagaraEmitterSpec> UNiagaraSystem::GetBoundedEmitters() const
{
    using namespace BwNiagaraSystemPrivate;
    TArray<FNiagaraEmitterSpec> Result;
    // Emitters beyond the first MaxEmitters are dropped, in list order.
    const size_t Count = FMath::Min(Emitters.size(), static_cast<size_t>(MaxEmitters));
    Result.reserve(Count);
    for (size_t Index = 0; Index < Count; ++Index)
    {
        FNiagaraEmitterSpec Spec = Emitters[Index];
        Spec.MaxParticles = FMath::Clamp(Spec.MaxParticles, 0, MaxParticlesPerEmitter);
        // Needs MaxParticles already clamped: with MaxParticles 10000 and BurstCount 5000, both
        // end as 4096.
        Spec.BurstCount = FMath::Clamp(Spec.BurstCount, 0, Spec.MaxParticles);
        Spec.Duration = Bounded(Spec.Duration, 0.0f, 3600.0f, 0.0f);
        Spec.SpawnRate = Bounded(Spec.SpawnRate, 0.0f, 100000.0f, 0.0f);
        Spec.LifetimeMin = Bounded(Spec.LifetimeMin, 0.0f, 600.0f, 1.0f);
        // Compared with the bounded LifetimeMin, so the range is never inverted: a minimum of 5
        // and a maximum of 2 give 5 and 5. The speeds below follow the same rule.
        Spec.LifetimeMax = FMath::Max(Bounded(Spec.LifetimeMax, 0.0f, 600.0f, 1.0f), Spec.LifetimeMin);
        Spec.SpawnRadius = Bounded(Spec.SpawnRadius, 0.0f, 100000.0f, 0.0f);
        Spec.ConeAngle = Bounded(Spec.ConeAngle, 0.0f, 180.0f, 180.0f);
        Spec.SpeedMin = Bounded(Spec.SpeedMin, 0.0f, 100000.0f, 0.0f);
        Spec.SpeedMax = FMath::Max(Bounded(Spec.SpeedMax, 0.0f, 100000.0f, 0.0f), Spec.SpeedMin);
        Spec.Gravity = Bounded(Spec.Gravity, -100000.0f, 100000.0f, 0.0f);
        Spec.Drag = Bounded(Spec.Drag, 0.0f, 100.0f, 0.0f);
        Spec.SizeStart = Bounded(Spec.SizeStart, 0.0f, 100000.0f, 20.0f);
        Spec.SizeEnd = Bounded(Spec.SizeEnd, 0.0f, 100000.0f, 20.0f);
        Spec.ColorStart = BoundedColor(Spec.ColorStart);
        Spec.ColorEnd = BoundedColor(Spec.ColorEnd);
        Spec.Width = Bounded(Spec.Width, 0.0f, 100000.0f, 10.0f);
        Spec.FadeSeconds = Bounded(Spec.FadeSeconds, 0.0f, 60.0f, 0.2f);
        const FVector Axis = Spec.Direction;
        // An axis with NaN or almost no length can't be normalised, so it becomes straight up; any
        // other is scaled to unit length.
        Spec.Direction = Axis.ContainsNaN() || Axis.IsNearlyZero() ? FVector(0.0, 0.0, 1.0) : Axis.GetSafeNormal();
        Result.push_back(Spec);
    }
    return Result;
}

const char* FNiagaraMaterials::GetDefaultPath(const ENiagaraEmitterKind Kind, const bool bAdditive)
{
    if (Kind == ENiagaraEmitterKind::Beam)
    {
        return bAdditive ? BeamAdditive : BeamTranslucent;
    }
    return bAdditive ? SpriteAdditive : SpriteTranslucent;
}
