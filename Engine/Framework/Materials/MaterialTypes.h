#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "MaterialTypes.generated.h"

// How what is drawn mixes with what lies behind it. Saved with materials, so the numbers are fixed.
UENUM()
enum EBlendMode : uint8
{
    // Covers what is behind.
    BLEND_Opaque = 0,
    // Covers it where the opacity is at least a third, leaves it elsewhere.
    BLEND_Masked = 1,
    // Mixed over it by the opacity; drawn after the opaque, farthest first.
    BLEND_Translucent = 2,
    // Added onto it, scaled by the opacity.
    BLEND_Additive = 3,
};

// How a surface takes the light. Saved with materials, so the numbers are fixed.
UENUM()
enum class EMaterialShadingModel : uint8
{
    // The sun's diffuse light and the ambient light.
    DefaultLit = 0,
    // Its own colour, whatever the light.
    Unlit = 1,
};

// Which of the renderer's shading programs draws a material. Saved with materials, so the numbers are fixed.
UENUM()
enum class EMaterialShader : uint8
{
    // The colour, texture and vertex colour over the mesh's texture coordinates, lit by the sun, a fill and the
    // sky.
    Standard = 0,
    // A ground picture tiled over the world's plan (its parameters "Texture", "TileSize", "Tint", "Turn",
    // "Patched", "PatchSize", "DetailAmount", "DetailSize", "HeightTexture", "HasHeight", "Bump", "Roughness",
    // and for a path the ground's under the prefix "Ground" with its "EdgeSoftness").
    Surface = 1,
    // A see-through water sheet with moving waves and foam ("Scattering", "Absorption", "WaveSize",
    // "WaveStrength", "Foam").
    Water = 2,
};

// What a copy of a mesh is drawn as. Saved with materials, so the numbers are fixed.
UENUM()
enum class EMaterialImpostor : uint8
{
    // The mesh's own triangles.
    None = 0,
    // The disc a ball of the copy's size (its largest scale) shows the eye, for each face drawn: the nearest
    // point's and, two-sided, the farthest point's. For what is drawn small and by the thousand: a sphere's many
    // triangles give the same picture there.
    Sphere = 1,
    // The band a cylinder along the copy's Z axis shows the eye, for each face drawn as the sphere's.
    Cylinder = 2,
};
