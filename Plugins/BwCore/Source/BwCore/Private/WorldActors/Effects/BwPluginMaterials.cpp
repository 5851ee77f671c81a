/*
 * Builds the four unlit materials used for shots and beams and registers a factory function for
 * each with the built-in assets. Registration happens during static initialisation, and each
 * factory then makes its material in the package and under the name it is handed. The factories
 * share MakeUnlit as their base, and those for bolts and balls go through MakeGlow, which adds the
 * per-instance colour and the impostor.
 */
#include "WorldActors/Effects/BwPluginMaterials.h"

#include "Assets/BuiltInAssets.h"
#include "Materials/Material.h"
#include "UObject/ObjectGlobals.h"

namespace BwPluginMaterialsPrivate
{
UMaterial* MakeUnlit(UPackage& Package, const FName Name, const EBlendMode Blend)
{
    UMaterial* const Material = NewObject<UMaterial>(&Package, Name);
    if (Material)
    {
        Material->BlendMode = Blend;
        Material->ShadingModel = EMaterialShadingModel::Unlit;
        // Drawn from both sides, so flat shapes such as rings don't vanish when seen from behind.
        Material->TwoSided = true;
        Material->Parameters.Vectors[FName("Color")] = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return Material;
}

UMaterial* MakeGlow(UPackage& Package, const FName Name, const EMaterialImpostor Impostor)
{
    UMaterial* const Material = MakeUnlit(Package, Name, BLEND_Additive);
    if (Material)
    {
        Material->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B"), FName("Color.A")};
        // Bolts and balls are a few pixels to a few dozen across, and drawn by the thousand: their outlines look
        // the same there for a sliver of the triangles.
        Material->Impostor = Impostor;
    }
    return Material;
}

UObject* MakeShot(UPackage& Package, const FName Name)
{
    return MakeGlow(Package, Name, EMaterialImpostor::Cylinder);
}

UObject* MakeShotBall(UPackage& Package, const FName Name)
{
    UMaterial* const Material = MakeGlow(Package, Name, EMaterialImpostor::Sphere);
    if (Material)
    {
        // The outline's square shows only its disc.
        Material->Parameters.Scalars[FName("RingWidth")] = 1.0f;
    }
    return Material;
}

UObject* MakeShotRing(UPackage& Package, const FName Name)
{
    UMaterial* const Material = MakeUnlit(Package, Name, BLEND_Additive);
    if (Material)
    {
        Material->Parameters.Scalars[FName("RingWidth")] = 0.1f;
        // Colour fills the first four entries as in MakeGlow and the ring's width comes fifth.
        // Code that writes instance data has to keep to this order.
        Material->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B"), FName("Color.A"),
                                           FName("RingWidth")};
    }
    return Material;
}

UObject* MakeBeam(UPackage& Package, const FName Name)
{
    UMaterial* const Material = MakeUnlit(Package, Name, BLEND_Translucent);
    if (Material)
    {
        // Replaces the white from MakeUnlit. No per-instance data is declared here, so colour and
        // opacity are parameters of the material.
        Material->Parameters.Vectors[FName("Color")] = FLinearColor(0.55f, 0.85f, 1.0f, 1.0f);
        Material->Parameters.Scalars[FName("Opacity")] = 0.6f;
    }
    return Material;
}

bool RegisterPluginMaterials()
{
    FBuiltInAssets::Register(FBwPluginMaterials::Shot, &MakeShot);
    FBuiltInAssets::Register(FBwPluginMaterials::ShotBall, &MakeShotBall);
    FBuiltInAssets::Register(FBwPluginMaterials::ShotRing, &MakeShotRing);
    FBuiltInAssets::Register(FBwPluginMaterials::Beam, &MakeBeam);
    return true;
}

// The constant exists for its initialiser, which runs the registration; nothing reads the value.
[[maybe_unused]] const bool bPluginMaterialsRegistered = RegisterPluginMaterials();
} // namespace BwPluginMaterialsPrivate
