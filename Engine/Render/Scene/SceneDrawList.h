#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Scene/MaterialLook.h"

class UMaterialInterface;
class UProceduralMeshComponent;
class UStaticMesh;

// One drawn copy of a mesh, as the shading program reads it: the three columns of its local-to-world matrix
// (row-vector form), its colour, and (opacity, emissive, ring width, 0).
struct FMeshInstanceData
{
    float Columns[12];
    float Color[4];
    float Params[4];
};
static_assert(sizeof(FMeshInstanceData) == 80, "the instance layout is what the vertex program reads");

// Where a draw's triangles come from: a static mesh's index range, or a procedural section (drawn whole).
struct FMeshSource
{
    const UStaticMesh* StaticMesh = nullptr;
    int32 FirstIndex = 0;
    int32 NumIndices = 0;
    const UProceduralMeshComponent* ProcMesh = nullptr;
    int32 ProcSection = INDEX_NONE;
    uint32 ProcSerial = 0;

    bool operator==(const FMeshSource& Other) const
    {
        return StaticMesh == Other.StaticMesh && FirstIndex == Other.FirstIndex && NumIndices == Other.NumIndices &&
               ProcMesh == Other.ProcMesh && ProcSection == Other.ProcSection && ProcSerial == Other.ProcSerial;
    }
};

// One draw call: a mesh source in one material state, over a run of the frame's instances.
struct FMeshDraw
{
    FMeshSource Source;
    EBlendMode BlendMode = BLEND_Opaque;
    EMaterialShadingModel ShadingModel = EMaterialShadingModel::DefaultLit;
    bool bTwoSided = false;
    const UTexture2D* Texture = nullptr;
    // A program of its own (a surface, water) reads the rest of its parameters from the material at draw time.
    EMaterialShader Shader = EMaterialShader::Standard;
    const UMaterialInterface* Material = nullptr;
    uint32 FirstInstance = 0;
    uint32 NumInstances = 0;
    // Translucent draws, farthest first: the depth of the component's bounds' centre in front of the eye.
    double SortDepth = 0.0;
};

// The haze of the frame: the first visible height fog's.
struct FSceneFog
{
    bool bOn = false;
    float Density = 0.0f;
    float HeightFalloff = 0.2f;
    float StartDistance = 0.0f;
    // The world height the fog's density is given at.
    float Height = 0.0f;
    FLinearColor Color = FLinearColor(0.45f, 0.55f, 0.7f, 1.0f);
};

// The colour grading of the frame: the strongest enabled post-process volume's overrides, blended in by its
// weight. Off (nothing graded) without one.
struct FSceneGrade
{
    bool bOn = false;
    float ExposureScale = 1.0f;
    float Saturation = 1.0f;
    float Contrast = 1.0f;
    FLinearColor Gain = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor ShadowGain = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor HighlightGain = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    float Vignette = 0.0f;
};

// The sun, the fill light and the ambient light of the frame, linear, with its haze, grade and clock.
struct FSceneLighting
{
    // Unit vector towards the sun.
    FVector ToSun = FVector(-0.4, -0.3, 0.866).GetSafeNormal();
    FLinearColor SunColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor Ambient = FLinearColor(0.35f, 0.35f, 0.35f, 1.0f);
    // A second directional light without shadows, black when there is none.
    FVector ToFill = FVector(0.0, 0.0, 1.0);
    FLinearColor FillColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    FSceneFog Fog;
    FSceneGrade Grade;
    // The world's game time, for what moves by itself (water).
    float Seconds = 0.0f;
};

// What one frame draws of a world: every visible mesh, the opaque ones batched by source and state, the
// translucent ones farthest first, with the instances in the order the draws read them.
struct FSceneDrawList
{
    TArray<FMeshInstanceData> Instances;
    TArray<FMeshDraw> OpaqueDraws;
    TArray<FMeshDraw> TranslucentDraws;
    FSceneLighting Lighting;
    int32 VisiblePrimitives = 0;
    int32 CulledPrimitives = 0;

    void Reset()
    {
        Instances.clear();
        OpaqueDraws.clear();
        TranslucentDraws.clear();
        Lighting = FSceneLighting();
        VisiblePrimitives = 0;
        CulledPrimitives = 0;
    }
};
