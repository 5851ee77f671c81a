/*
 * Boils a material down to the plain values the renderer draws with, in two steps. Resolve reads
 * the material once, taking the drawing state from its root and the parameters from the material
 * given, and turns the names of its per-instance floats into target codes. GetInstanceValues then
 * needs only those codes to lay one copy's floats over the shared values, with no name lookups.
 */
#include "Scene/MaterialLook.h"

#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "Textures/Texture2D.h"
#include "UObject/Casts.h"

#include <algorithm>

namespace BwMaterialLookPrivate
{
const FName ColorName("Color");
const FName OpacityName("Opacity");
const FName TextureName("Texture");
const FName EmissiveName("Emissive");
const FName RingWidthName("RingWidth");

// Looks a per-instance float's name up among those that set part of a look. A name outside the
// table gives Target_None, so its float is skipped; colour is set by channel, so plain "Color"
// matches nothing here.
uint8 FindCustomTarget(const FName Name)
{
    static const struct
    {
        FName Name;
        uint8 Target;
    } Targets[] = {
        {FName("Color.R"), FMaterialLook::Target_ColorR},      {FName("Color.G"), FMaterialLook::Target_ColorG},
        {FName("Color.B"), FMaterialLook::Target_ColorB},      {FName("Color.A"), FMaterialLook::Target_ColorA},
        {FName("Opacity"), FMaterialLook::Target_Opacity},     {FName("Emissive"), FMaterialLook::Target_Emissive},
        {FName("RingWidth"), FMaterialLook::Target_RingWidth},
    };
    for (const auto& Entry : Targets)
    {
        if (Entry.Name == Name)
        {
            return Entry.Target;
        }
    }
    return FMaterialLook::Target_None;
}
} // namespace BwMaterialLookPrivate

FMaterialLook FMaterialLook::Resolve(const UMaterialInterface* Material)
{
    using namespace BwMaterialLookPrivate;
    FMaterialLook Look;
    if (!Material)
    {
        return Look;
    }
    if (const UMaterial* const Root = Material->GetMaterial())
    {
        Look.BlendMode = Root->BlendMode;
        Look.ShadingModel = Root->ShadingModel;
        Look.bTwoSided = Root->TwoSided;
        Look.Shader = Root->Shader;
        Look.Impostor = Root->Impostor;
        // Set only for materials with a shader other than the standard one; for the rest it stays
        // null.
        Look.Material = Root->Shader == EMaterialShader::Standard ? nullptr : Material;
        // Names past the eighth are dropped, so a material with 10 reads its first 8 floats. An
        // unknown name still takes up its place, which keeps each later float matched to its own
        // target.
        Look.NumCustomTargets = std::min(static_cast<int32>(Root->PerInstanceCustomData.size()), MaxCustomTargets);
        for (int32 Index = 0; Index < Look.NumCustomTargets; ++Index)
        {
            Look.CustomTargets[Index] = FindCustomTarget(Root->PerInstanceCustomData[static_cast<size_t>(Index)]);
        }
    }
    // Asked of the given material and not of Root, so that an instance's own values are the ones
    // found.
    Material->GetVectorParameterValue(ColorName, Look.Color);
    Material->GetScalarParameterValue(OpacityName, Look.Opacity);
    Material->GetScalarParameterValue(EmissiveName, Look.Emissive);
    Material->GetScalarParameterValue(RingWidthName, Look.RingWidth);
    UTexture* Texture = nullptr;
    if (Material->GetTextureParameterValue(TextureName, Texture))
    {
        // The cast gives null for a texture of another kind, which leaves the look without one.
        Look.Texture = Cast<UTexture2D>(Texture);
    }
    return Look;
}

// Starts from the material's values and then overwrites those the copy has floats for. If two
// floats share a target, the later one wins.
void FMaterialLook::GetInstanceValues(const float* CustomData, const int32 NumCustomData, float OutColor[4],
                                      float OutParams[4]) const
{
    OutColor[0] = Color.R;
    OutColor[1] = Color.G;
    OutColor[2] = Color.B;
    OutColor[3] = Color.A;
    OutParams[0] = Opacity;
    OutParams[1] = Emissive;
    OutParams[2] = RingWidth;
    OutParams[3] = 0.0f;
    // Guards both arrays: with 3 targets but 2 floats only the first 2 apply, and the third value
    // stays the material's. With no floats CustomData isn't read.
    const int32 Count = std::min(NumCustomData, NumCustomTargets);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const float Value = CustomData[Index];
        switch (CustomTargets[Index])
        {
        case Target_ColorR:
            OutColor[0] = Value;
            break;
        case Target_ColorG:
            OutColor[1] = Value;
            break;
        case Target_ColorB:
            OutColor[2] = Value;
            break;
        case Target_ColorA:
            OutColor[3] = Value;
            break;
        case Target_Opacity:
            OutParams[0] = Value;
            break;
        case Target_Emissive:
            OutParams[1] = Value;
            break;
        case Target_RingWidth:
            OutParams[2] = Value;
            break;
        default:
            break;
        }
    }
}
