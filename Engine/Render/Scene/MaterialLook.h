#pragma once

#include "CoreTypes.h"
#include "Materials/MaterialTypes.h"
#include "Math/LinearColor.h"

class UMaterialInterface;
class UTexture2D;

// What the renderer's one shading program makes of a material: the state that splits draws (blend, lighting,
// faces, texture) and the values each drawn copy carries (UMaterial lists the parameters).
struct FMaterialLook
{
    // What a per-instance custom float sets.
    enum ECustomTarget : uint8
    {
        Target_None,
        Target_ColorR,
        Target_ColorG,
        Target_ColorB,
        Target_ColorA,
        Target_Opacity,
        Target_Emissive,
        Target_RingWidth,
    };
    // The per-instance floats a look reads; later ones are left to the game.
    static constexpr int32 MaxCustomTargets = 8;

    EBlendMode BlendMode = BLEND_Opaque;
    EMaterialShadingModel ShadingModel = EMaterialShadingModel::DefaultLit;
    bool bTwoSided = false;
    const UTexture2D* Texture = nullptr;
    EMaterialShader Shader = EMaterialShader::Standard;
    EMaterialImpostor Impostor = EMaterialImpostor::None;
    // The material itself, for a program of its own that reads more of its parameters.
    const UMaterialInterface* Material = nullptr;
    FLinearColor Color = FLinearColor::White;
    float Opacity = 1.0f;
    float Emissive = 0.0f;
    float RingWidth = 0.0f;
    uint8 CustomTargets[MaxCustomTargets] = {};
    int32 NumCustomTargets = 0;

    // The look of the material through its chain of instances; a missing material looks white, lit and opaque.
    static FMaterialLook Resolve(const UMaterialInterface* Material);

    bool IsTranslucent() const { return BlendMode == BLEND_Translucent || BlendMode == BLEND_Additive; }
    // The values of one copy, with its custom floats applied: colour and (opacity, emissive, ring width, 0).
    void GetInstanceValues(const float* CustomData, int32 NumCustomData, float OutColor[4], float OutParams[4]) const;
};
