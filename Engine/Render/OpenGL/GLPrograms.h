#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <SDL2/SDL_opengl.h>

// The renderer's two shading programs (#version 330 core): one for meshes (instanced, lit by one sun and an
// ambient light, optionally textured), one for the canvas (2D triangles in pixels). Both shade in linear light
// and write sRGB, which is what blends (an sRGB frame buffer would blend in linear light, but llvmpipe writes
// to one at half the speed).
// Vertex attribute slots are fixed, as the draw code binds them.
struct FMeshProgram
{
    // What a variant of the mesh program shades: the standard look without or with its texture, a surface tiled
    // over the world's plan, water, the standard look unlit (effects, mostly) without or with its texture, or a
    // surface with the ground it lies on blended in at its edges (a path), which the plain ground doesn't pay for.
    // Each also comes with and without the frame's haze and its grade.
    enum EShading
    {
        Shading_Plain,
        Shading_Textured,
        Shading_Surface,
        Shading_Water,
        Shading_Unlit,
        Shading_UnlitTextured,
        Shading_SurfaceOnGround,
        NumShadings
    };
    static constexpr int32 NumVariants = NumShadings * 4;
    static constexpr int32 GetVariant(const EShading Shading, const bool bFog, const bool bGrade)
    {
        return (static_cast<int32>(Shading) * 2 + (bFog ? 1 : 0)) * 2 + (bGrade ? 1 : 0);
    }

    static constexpr GLuint PositionSlot = 0;
    static constexpr GLuint NormalSlot = 1;
    static constexpr GLuint UVSlot = 2;
    static constexpr GLuint VertexColorSlot = 3;
    // Three columns of the instance's matrix, then its colour and its parameters.
    static constexpr GLuint InstanceColumnSlot = 4;
    static constexpr GLuint InstanceColorSlot = 7;
    static constexpr GLuint InstanceParamsSlot = 8;
    // Which copy of the mesh a vertex belongs to, in a mesh's copies drawn as one (FGLMeshBuffers).
    static constexpr GLuint CopySlot = 9;
    // The frame's instances as a buffer texture on this unit, which copies read their instance from.
    static constexpr int32 InstanceDataUnit = 4;

    GLuint Program = 0;
    GLint ViewProjection = -1;
    GLint ToSun = -1;
    GLint SunColor = -1;
    GLint Ambient = -1;
    GLint Unlit = -1;
    GLint Masked = -1;
    // Copies of the mesh per instance (0: the instance's own attributes), and the first instance of the draw.
    GLint CopiesPerInstance = -1;
    GLint FirstInstance = -1;

    // The uniforms of the surface and water shading, the fill light, the haze and the grade, by name; a variant
    // without that shading has them at -1, which GL ignores.
    enum ENamed
    {
        EyePosition,
        ToFill,
        FillColor,
        SurfaceA,
        SurfaceB,
        SurfaceC,
        SurfaceTint,
        GroundA,
        GroundB,
        GroundC,
        GroundTint,
        WaterScattering,
        WaterAbsorption,
        WaterWaves,
        FogParams,
        FogColor,
        GradeA,
        GradeGain,
        GradeShadows,
        GradeHighlights,
        ViewSize,
        NumNamed
    };
    static constexpr const char* NamedUniforms[NumNamed] = {
        "EyePosition", "ToFill",   "FillColor", "SurfaceA",   "SurfaceB",        "SurfaceC",        "SurfaceTint",
        "GroundA",     "GroundB",  "GroundC",   "GroundTint", "WaterScattering", "WaterAbsorption", "WaterWaves",
        "FogParams",   "FogColor", "GradeA",    "GradeGain",  "GradeShadows",    "GradeHighlights", "ViewSize"};
    GLint Named[NumNamed] = {};
};

struct FCanvasProgram
{
    static constexpr GLuint PositionSlot = 0;
    static constexpr GLuint UVSlot = 1;
    static constexpr GLuint ColorSlot = 2;
    // What the vertex samples: 0 nothing, 1 a colour texture, 2 a coverage page of the glyph cache, plus three
    // times the texture unit it is bound to.
    static constexpr GLuint SamplingSlot = 3;
    // The most textures one draw may sample (the canvas's MaxDrawTextures).
    static constexpr int32 MaxTextureUnits = 4;

    // The units this program samples: 0 to TextureUnits - 1.
    int32 TextureUnits = 0;
    GLuint Program = 0;
    GLint ViewSize = -1;
    GLint Masked = -1;
};

class FGLPrograms
{
public:
    // False, with the compiler's or linker's words, when a program doesn't build.
    static bool BuildMeshProgram(FMeshProgram::EShading Shading, bool bFog, bool bGrade, FMeshProgram& OutProgram,
                                 FString& OutError);
    // The canvas program sampling that many texture units (1 to FCanvasProgram::MaxTextureUnits).
    static bool BuildCanvasProgram(int32 TextureUnits, FCanvasProgram& OutProgram, FString& OutError);
};
