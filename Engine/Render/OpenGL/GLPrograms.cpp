/*
 * Builds the GL programs that draw meshes and the 2D canvas. Each build assembles a fragment
 * source for the variant asked for, compiles it with a fixed vertex source, links the two, and
 * then looks up the uniform locations and ties the samplers to texture units. Variants are chosen
 * by text, with defines for meshes and a generated sampler chain for the canvas, so a pixel
 * doesn't pay for shading its draw doesn't use. A failure at any stage passes back as a 0 name and
 * then as false, with the GL log in OutError. The builds need the GL functions loaded and the
 * context current, and leave no program in use.
 */
#include "OpenGL/GLPrograms.h"

#include "Misc/AssertionMacros.h"
#include "OpenGL/GLFunctions.h"

#include <string>

namespace BwGLProgramsPrivate
{
// Shared by both fragment programs: the frame buffer holds sRGB, the shading works in linear light. Three square
// roots stand in for the curve's power (within 0.4 of an 8-bit step), which llvmpipe works out far faster.
#define BW_GLSL_TO_SRGB                                                                                                \
    "vec3 LinearToSrgb(vec3 C)\n"                                                                                      \
    "{\n"                                                                                                              \
    "    C = clamp(C, 0.0, 1.0);\n"                                                                                    \
    "    vec3 S1 = sqrt(C);\n"                                                                                         \
    "    vec3 S2 = sqrt(S1);\n"                                                                                        \
    "    vec3 High = 0.585122381 * S1 + 0.783140355 * S2 - 0.368262736 * sqrt(S2);\n"                                  \
    "    return mix(High, C * 12.92, vec3(lessThanEqual(C, vec3(0.0031308))));\n"                                      \
    "}\n"

// Despite their names, the three columns are the rows of the world transform: each is dotted with
// (position, 1), so its w is the translation. With CopiesPerInstance 4, FirstInstance 10,
// gl_InstanceID 2 and InCopy 3, the copy is instance 10 + 8 + 3 = 21, read from texels 105 to 109.
// The cofactors alone flip normals under a mirroring transform, so the determinant's sign undoes
// that: with a scale of (-1, 1, 1), the normal (1, 0, 0) has the cofactor result (1, 0, 0) and
// Mirror turns it to (-1, 0, 0). The normal leaves here unnormalised; the lit fragment variants
// divide by its length.
constexpr const char* MeshVertexSource = R"(#version 330 core
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
layout(location = 2) in vec2 InUV;
layout(location = 3) in vec4 InVertexColor;
layout(location = 4) in vec4 InColumn0;
layout(location = 5) in vec4 InColumn1;
layout(location = 6) in vec4 InColumn2;
layout(location = 7) in vec4 InColor;
layout(location = 8) in vec4 InParams;
layout(location = 9) in float InCopy;
uniform mat4 ViewProjection;
// A draw of a mesh's copies: each instance of the draw is that many copies, each copy one of the frame's
// instances, read from the buffer (five texels each); 0 reads the instance's attributes.
uniform int CopiesPerInstance;
uniform int FirstInstance;
uniform samplerBuffer InstanceData;
out vec3 WorldNormal;
out vec3 WorldPosition;
out vec2 TexCoord;
out vec4 Color;
flat out vec4 Params;
void main()
{
    vec4 Column0 = InColumn0;
    vec4 Column1 = InColumn1;
    vec4 Column2 = InColumn2;
    vec4 InstanceColor = InColor;
    vec4 InstanceParams = InParams;
    if (CopiesPerInstance > 0)
    {
        int First = (FirstInstance + gl_InstanceID * CopiesPerInstance + int(InCopy)) * 5;
        Column0 = texelFetch(InstanceData, First);
        Column1 = texelFetch(InstanceData, First + 1);
        Column2 = texelFetch(InstanceData, First + 2);
        InstanceColor = texelFetch(InstanceData, First + 3);
        InstanceParams = texelFetch(InstanceData, First + 4);
    }
    vec4 Local = vec4(InPosition, 1.0);
    vec3 World = vec3(dot(Local, Column0), dot(Local, Column1), dot(Local, Column2));
    // Normals turn by the cofactors of the linear part, which keeps them right under any scale.
    vec3 A0 = vec3(Column0.x, Column1.x, Column2.x);
    vec3 A1 = vec3(Column0.y, Column1.y, Column2.y);
    vec3 A2 = vec3(Column0.z, Column1.z, Column2.z);
    vec3 C0 = cross(A1, A2);
    vec3 C1 = cross(A2, A0);
    vec3 C2 = cross(A0, A1);
    float Mirror = dot(A0, C0) < 0.0 ? -1.0 : 1.0;
    WorldNormal = (InNormal.x * C0 + InNormal.y * C1 + InNormal.z * C2) * Mirror;
    WorldPosition = World;
    TexCoord = InUV;
    Color = InstanceColor * InVertexColor;
    Params = InstanceParams;
    gl_Position = ViewProjection * vec4(World, 1.0);
}
)";

// The standard look (BW_SHADING 0, or 1 with its texture), a ground picture tiled over the world's plan (2; with
// BW_ON_GROUND, a path's, with the ground it lies on blended in at its edges), water (3), and the standard look unlit
// (4, or 5 with its texture), which needs no normal: its vertex program then works none out, and its triangles carry
// one value fewer. Haze (BW_FOG) and grading (BW_GRADE) come last, in the variants for frames that have them. Each
// variant holds only its own shading: llvmpipe runs every arm of a branch for every pixel, whatever a uniform would
// pick.
constexpr const char* MeshFragmentSource = BW_GLSL_TO_SRGB R"(
in vec3 WorldNormal;
in vec3 WorldPosition;
in vec2 TexCoord;
in vec4 Color;
flat in vec4 Params;
uniform vec3 ToSun;
uniform vec3 SunColor;
uniform vec3 Ambient;
uniform vec3 ToFill;
uniform vec3 FillColor;
uniform vec3 EyePosition;
uniform int Unlit;
uniform int Masked;
uniform sampler2D BaseTexture;
uniform sampler2D HeightTexture;
uniform sampler2D GroundTexture;
uniform sampler2D GroundHeightTexture;
// Surface: (tile size, bump, roughness, has height), (turn, patched, patch size, detail amount), (detail size,
// edge softness, has ground, 0), tint; the same for the ground under a path.
uniform vec4 SurfaceA;
uniform vec4 SurfaceB;
uniform vec4 SurfaceC;
uniform vec3 SurfaceTint;
uniform vec4 GroundA;
uniform vec4 GroundB;
uniform vec4 GroundC;
uniform vec3 GroundTint;
// Water: scattering, absorption, (wave size, wave strength, foam, seconds).
uniform vec3 WaterScattering;
uniform vec3 WaterAbsorption;
uniform vec4 WaterWaves;
// Fog: (density, height falloff, start distance, height), colour.
uniform vec4 FogParams;
uniform vec3 FogColor;
// Grade: (exposure scale, saturation, contrast, vignette), gains, view size.
uniform vec4 GradeA;
uniform vec3 GradeGain;
uniform vec3 GradeShadows;
uniform vec3 GradeHighlights;
uniform vec2 ViewSize;
out vec4 FragColor;

float Hash(vec2 P)
{
    return fract(sin(dot(P, vec2(127.1, 311.7))) * 43758.5453);
}
float SmoothNoise(vec2 P)
{
    vec2 I = floor(P);
    vec2 F = fract(P);
    F = F * F * (3.0 - 2.0 * F);
    return mix(mix(Hash(I), Hash(I + vec2(1.0, 0.0)), F.x), mix(Hash(I + vec2(0.0, 1.0)), Hash(I + vec2(1.0)), F.x), F.y);
}
vec2 Turned(vec2 UV)
{
    return vec2(-UV.y, UV.x);
}
// A picture laid over the plan: tiled, in patches of a second, turned lay so its repeats don't show, with a fine
// detail layer.
vec3 LaySurface(sampler2D Picture, vec2 Plan, vec4 A, vec4 B, vec4 C, vec3 Tint)
{
    vec2 UV = Plan / max(A.x, 10.0);
    vec3 Colour = texture(Picture, UV).rgb;
    if (B.y > 0.5)
    {
        float Patch = SmoothNoise(UV / (B.z * 8.0) + vec2(17.0, 31.0));
        vec2 Second = (B.x > 0.5 ? Turned(UV) : UV) * 0.93 + vec2(0.37, 0.61);
        Colour = mix(Colour, texture(Picture, Second).rgb, smoothstep(0.3, 0.7, Patch));
    }
    if (B.w > 0.0)
    {
        float Detail = dot(texture(Picture, Plan / max(C.x, 5.0)).rgb, vec3(0.333));
        Colour *= mix(1.0, 0.55 + 1.0 * Detail, B.w);
    }
    return Colour * Tint;
}
// The slope of the picture's relief along the plan: from its height picture's red, else from the colour picture's
// brightness. Without a height picture the colour picture is bound in its place, so one picture is read, not both.
vec2 Relief(sampler2D Height, vec2 Plan, vec4 A)
{
    vec2 UV = Plan / max(A.x, 10.0);
    float Step = 1.0 / 256.0;
    vec3 Weights = A.w > 0.5 ? vec3(1.0, 0.0, 0.0) : vec3(0.299, 0.587, 0.114);
    float H0 = dot(texture(Height, UV).rgb, Weights);
    float HX = dot(texture(Height, UV + vec2(Step, 0.0)).rgb, Weights);
    float HY = dot(texture(Height, UV + vec2(0.0, Step)).rgb, Weights);
    return vec2(HX - H0, HY - H0) * A.y * 2.5;
}
float Waves(vec2 P, float Time)
{
    return sin(P.x * 6.2832 + Time * 1.3) * 0.5 + sin(P.y * 5.0265 - Time * 1.1) * 0.5 +
           sin((P.x + P.y) * 4.0 + Time * 0.7) * 0.3;
}
vec3 Light(vec3 Albedo, vec3 Normal)
{
    return Albedo * (Ambient + SunColor * max(dot(Normal, ToSun), 0.0) + FillColor * max(dot(Normal, ToFill), 0.0));
}
void main()
{
    vec4 Base = Color;
#if BW_SHADING < 4
    float NormalLength = length(WorldNormal);
    vec3 Normal = NormalLength > 0.0 ? WorldNormal / NormalLength : vec3(0.0, 0.0, 1.0);
    if (!gl_FrontFacing)
    {
        Normal = -Normal;
    }
#endif
    vec3 Shaded;
    float Alpha;
#if BW_SHADING == 2
    {
        // A surface's vertex normals say which way is up, whichever way its triangles turn.
        Normal = NormalLength > 0.0 ? WorldNormal / NormalLength : vec3(0.0, 0.0, 1.0);
        vec2 Plan = WorldPosition.xy;
        vec3 Albedo = LaySurface(BaseTexture, Plan, SurfaceA, SurfaceB, SurfaceC, SurfaceTint);
        vec2 Slope = Relief(HeightTexture, Plan, SurfaceA);
        float Roughness = SurfaceA.z;
#if BW_ON_GROUND
        {
            // A path blends into the ground it lies on over its softened edge (its ribbon's alpha).
            float Share = SurfaceC.y > 0.0 ? smoothstep(0.0, min(SurfaceC.y / 110.0, 1.0), Base.a) : 1.0;
            vec3 Under = LaySurface(GroundTexture, Plan, GroundA, GroundB, GroundC, GroundTint);
            Albedo = mix(Under, Albedo, Share);
            Slope = mix(Relief(GroundHeightTexture, Plan, GroundA), Slope, Share);
            Roughness = mix(GroundA.z, Roughness, Share);
        }
#endif
        Normal = normalize(Normal + vec3(-Slope.x, -Slope.y, 0.0));
        vec3 ToEye = normalize(EyePosition - WorldPosition);
        vec3 Half = normalize(ToSun + ToEye);
        float Shine = pow(max(dot(Normal, Half), 0.0), mix(80.0, 8.0, Roughness)) * (1.0 - Roughness) * 0.25;
        Shaded = Light(Albedo * Base.rgb, Normal) + SunColor * Shine;
        Alpha = 1.0;
    }
#elif BW_SHADING == 3
    {
        float Size = max(WaterWaves.x, 10.0);
        vec2 P = WorldPosition.xy / Size;
        float E = 0.02;
        float H = Waves(P, WaterWaves.w);
        vec2 Slope = vec2(Waves(P + vec2(E, 0.0), WaterWaves.w) - H, Waves(P + vec2(0.0, E), WaterWaves.w) - H) / E;
        Normal = normalize(vec3(-Slope * WaterWaves.y * 0.08, 1.0));
        vec3 Body = WaterScattering / max(WaterScattering + WaterAbsorption, vec3(0.001));
        float Thickness = dot(WaterScattering + WaterAbsorption, vec3(0.333));
        Alpha = clamp(1.0 - exp(-Thickness * 0.02), 0.35, 0.92);
        float Foam = smoothstep(1.25 - WaterWaves.z * 0.6, 1.3, H) * WaterWaves.z;
        vec3 ToEye = normalize(EyePosition - WorldPosition);
        vec3 Half = normalize(ToSun + ToEye);
        float Glint = pow(max(dot(Normal, Half), 0.0), 90.0) * 0.6;
        Shaded = mix(Light(Body, Normal), Light(vec3(0.95), vec3(0.0, 0.0, 1.0)), Foam) + SunColor * Glint;
        Alpha = max(Alpha, Foam);
    }
#else
    {
#if BW_SHADING == 1 || BW_SHADING == 5
        Base *= texture(BaseTexture, TexCoord);
#endif
        Alpha = Base.a * Params.x;
        if (Params.z > 0.0)
        {
            float Radius = length(TexCoord - vec2(0.5)) * 2.0;
            if (Radius > 1.0 || Radius < 1.0 - Params.z)
            {
                discard;
            }
        }
        if (Masked != 0 && Alpha < 0.3333)
        {
            discard;
        }
#if BW_SHADING >= 4
        Shaded = Base.rgb;
#else
        vec3 Lit = Base.rgb * (Ambient + SunColor * max(dot(Normal, ToSun), 0.0));
        if (FillColor != vec3(0.0))
        {
            Lit += Base.rgb * FillColor * max(dot(Normal, ToFill), 0.0);
        }
        Shaded = Unlit != 0 ? Base.rgb : mix(Lit, Base.rgb, clamp(Params.y, 0.0, 1.0));
#endif
    }
#endif
#if BW_FOG
    {
        float Far = max(length(WorldPosition - EyePosition) - FogParams.z, 0.0) / 100.0;
        float Thin = exp(-FogParams.y * max(WorldPosition.z - FogParams.w, 0.0) / 100.0);
        Shaded = mix(Shaded, FogColor, 1.0 - exp(-FogParams.x * 0.05 * Far * Thin));
    }
#endif
#if BW_GRADE
    {
        Shaded *= GradeA.x;
        float Luma = dot(Shaded, vec3(0.2126, 0.7152, 0.0722));
        Shaded = max(mix(vec3(Luma), Shaded, GradeA.y), vec3(0.0));
        Shaded = pow(Shaded / 0.18, vec3(GradeA.z)) * 0.18;
        Shaded *= mix(GradeShadows, GradeHighlights, smoothstep(0.02, 0.5, Luma)) * GradeGain;
        vec2 Off = gl_FragCoord.xy / max(ViewSize, vec2(1.0)) - vec2(0.5);
        Shaded *= clamp(1.0 - GradeA.w * 1.2 * dot(Off, Off), 0.0, 1.0);
    }
#endif
    FragColor = vec4(LinearToSrgb(Shaded), clamp(Alpha, 0.0, 1.0));
}
)";

// Positions come in pixels with y growing downwards, while clip space has y growing upwards, hence
// the flip: in a view of 800 by 600, the point (200, 150) becomes (-0.5, 0.5), and (0, 0) is the
// top left corner. Sampling packs the texture unit and the way the texture is used into one
// number, unit * 3 + kind. It is passed flat because a blend between vertices would decode to some
// other unit or kind.
constexpr const char* CanvasVertexSource = R"(#version 330 core
layout(location = 0) in vec2 InPosition;
layout(location = 1) in vec2 InUV;
layout(location = 2) in vec4 InColor;
layout(location = 3) in float InSampling;
uniform vec2 ViewSize;
out vec2 TexCoord;
out vec4 Color;
flat out float Sampling;
void main()
{
    TexCoord = InUV;
    Color = InColor;
    Sampling = InSampling;
    gl_Position = vec4(InPosition.x / ViewSize.x * 2.0 - 1.0, 1.0 - InPosition.y / ViewSize.y * 2.0, 0.0, 1.0);
}
)";

// The canvas's fragment program for that many texture units. GLSL 3.30 indexes sampler arrays only with constants,
// so the unit is picked by a chain of comparisons; a triangle's unit is the same for all its pixels. A software
// rasterizer (llvmpipe) runs every arm of the chain for every pixel, so the texture is looked up once, outside the
// kinds' branches, and a draw takes the program with the fewest units that holds its textures.
std::string CanvasFragmentSource(const int32 Units)
{
    // With 3 units the chain compares against 0 and 1 and then returns Textures[2] with no test;
    // with 1 unit the loop adds nothing and the lookup stands alone.
    std::string Pick;
    // Written as Unit + 1 < Units so that the last unit is left out for the closing line.
    for (int32 Unit = 0; Unit + 1 < Units; ++Unit)
    {
        // The index is written into the text as a number, which makes it the constant that the
        // language version demands.
        Pick += "    if (Unit == " + std::to_string(Unit) + ") return texture(Textures[" + std::to_string(Unit) +
                "], TexCoord);\n";
    }
    // The last return has no condition, so the GLSL function returns a value on every path. A unit
    // number past the end also lands here and reads the last texture. Units must be at least 1, or
    // the text would index element -1.
    Pick += "    return texture(Textures[" + std::to_string(Units - 1) + "], TexCoord);\n";
    // The version line has to stand first in the source. In main, a Sampling of 7 is unit 2 and
    // kind 1, which multiplies the colour by the texel; kind 2 takes the texel's red as coverage
    // for the alpha, as a one-channel picture needs, and kind 0 keeps the vertex colour and
    // ignores the texel it looked up. Adding 0.5 before the cut to int guards against a float just
    // below its whole number. The mask tests the alpha after the texture is applied: 0.5 * 0.6 =
    // 0.3 is dropped, 0.5 * 0.8 = 0.4 stays.
    return std::string("#version 330 core\n") + BW_GLSL_TO_SRGB + R"(
in vec2 TexCoord;
in vec4 Color;
flat in float Sampling;
uniform int Masked;
uniform sampler2D Textures[)" +
           std::to_string(Units) +
           R"(];
out vec4 FragColor;
vec4 Sample(int Unit)
{
)" + Pick + R"(}
void main()
{
    vec4 C = Color;
    int Code = int(Sampling + 0.5);
    int Kind = Code % 3;
    vec4 Texel = Sample(Code / 3);
    if (Kind == 1)
    {
        C *= Texel;
    }
    else if (Kind == 2)
    {
        C.a *= Texel.r;
    }
    if (Masked != 0 && C.a < 0.3333)
    {
        discard;
    }
    FragColor = vec4(LinearToSrgb(C.rgb), clamp(C.a, 0.0, 1.0));
}
)";
}
#undef BW_GLSL_TO_SRGB

// Returns a shader the caller must delete, or 0 with OutError set. GL never gives 0 as the name of
// a real shader, so it can stand for failure. OutError is left alone on success, and What only
// names the program in the message.
GLuint CompileShader(const GLenum Type, const char* Source, const char* What, FString& OutError)
{
    const GLuint Shader = FGL::CreateShader(Type);
    // One string with null for the lengths, so GL reads Source up to its terminating zero. GL
    // copies the text during the call, so the caller's string may go away afterwards.
    FGL::ShaderSource(Shader, 1, &Source, nullptr);
    FGL::CompileShader(Shader);
    // Starts as false so that a query that writes nothing counts as a failed compile.
    GLint Compiled = GL_FALSE;
    FGL::GetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
    if (Compiled == GL_TRUE)
    {
        return Shader;
    }
    // The buffer is zeroed and GL is told it is one byte shorter, so the text is terminated even
    // if GL writes nothing. A longer log is cut to fit.
    char Log[2048] = {};
    FGL::GetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
    OutError = FString::Printf("the %s shader doesn't compile: %s", What, Log);
    // Deleted only after the log is read, since the log belongs to the shader object.
    FGL::DeleteShader(Shader);
    return 0;
}

// Returns a linked program the caller owns, or 0 with OutError set. Whatever the outcome, no
// shader name is left for the caller to clean up: each path deletes the ones it made.
GLuint LinkProgram(const char* VertexSource, const char* FragmentSource, const char* What, FString& OutError)
{
    const GLuint Vertex = CompileShader(GL_VERTEX_SHADER, VertexSource, What, OutError);
    // OutError already holds the compile log here, so there is nothing to add.
    if (!Vertex)
    {
        return 0;
    }
    const GLuint Fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentSource, What, OutError);
    if (!Fragment)
    {
        // The vertex shader did compile and isn't attached to any program yet, so it would leak
        // without this.
        FGL::DeleteShader(Vertex);
        return 0;
    }
    const GLuint Program = FGL::CreateProgram();
    FGL::AttachShader(Program, Vertex);
    FGL::AttachShader(Program, Fragment);
    FGL::LinkProgram(Program);
    // Once linked, the program holds its own executable. Deleting an attached shader only marks
    // it, and GL frees it when the program goes, so both can be let go here, before the link
    // result is known, and neither branch below has to.
    FGL::DeleteShader(Vertex);
    FGL::DeleteShader(Fragment);
    GLint Linked = GL_FALSE;
    FGL::GetProgramiv(Program, GL_LINK_STATUS, &Linked);
    if (Linked == GL_TRUE)
    {
        return Program;
    }
    // A link can fail even though both shaders compiled, for example when a fragment input has no
    // matching vertex output of the same type. Such messages are in the program's log, not in the
    // shaders' logs.
    char Log[2048] = {};
    FGL::GetProgramInfoLog(Program, sizeof(Log) - 1, nullptr, Log);
    OutError = FString::Printf("the %s program doesn't link: %s", What, Log);
    // This also frees the two shaders marked for deletion above.
    FGL::DeleteProgram(Program);
    return 0;
}
} // namespace BwGLProgramsPrivate

// OutProgram is written only after the link has succeeded, so a failed build leaves it as it was.
// A successful one overwrites the program name in it without deleting an earlier program, which
// stays the caller's to delete.
bool FGLPrograms::BuildMeshProgram(const FMeshProgram::EShading Shading, const bool bFog, const bool bGrade,
                                   FMeshProgram& OutProgram, FString& OutError)
{
    using namespace BwGLProgramsPrivate;
    // A surface on the ground is a surface with more to it.
    const bool bOnGround = Shading == FMeshProgram::Shading_SurfaceOnGround;
    // The enum's value goes into the source as a bare number, so the values must agree with those
    // the #if lines test. The path code sits inside the arm for 2, so a surface on the ground has
    // to be compiled as a plain surface with BW_ON_GROUND set; under its own number it would miss
    // that arm.
    const int32 Shades = bOnGround ? FMeshProgram::Shading_Surface : Shading;
    // The defines must come after the version line and before the code that tests them. A path
    // with fog and no grading gets BW_SHADING 2, BW_ON_GROUND 1, BW_FOG 1 and BW_GRADE 0. Switches
    // that are off are still written as 0, because GLSL, unlike C++, doesn't read an undefined
    // name in an #if as 0.
    const std::string FragmentSource = "#version 330 core\n#define BW_SHADING " + std::to_string(Shades) +
                                       "\n#define BW_ON_GROUND " + std::to_string(bOnGround ? 1 : 0) +
                                       "\n#define BW_FOG " + std::to_string(bFog ? 1 : 0) + "\n#define BW_GRADE " +
                                       std::to_string(bGrade ? 1 : 0) + "\n" + MeshFragmentSource;
    // The same vertex source serves every variant. A variant that doesn't read one of its outputs,
    // such as the normal in the unlit ones, still links.
    const GLuint Program = LinkProgram(MeshVertexSource, FragmentSource.c_str(), "mesh", OutError);
    if (!Program)
    {
        return false;
    }
    OutProgram.Program = Program;
    // A uniform that a variant doesn't use has the location -1, and GL ignores values set at -1.
    // So the lookups need no test of the variant, and the drawing code can set the same uniforms
    // for all of them. Locations can differ from one program to the next, so each keeps its own.
    OutProgram.ViewProjection = FGL::GetUniformLocation(Program, "ViewProjection");
    OutProgram.ToSun = FGL::GetUniformLocation(Program, "ToSun");
    OutProgram.SunColor = FGL::GetUniformLocation(Program, "SunColor");
    OutProgram.Ambient = FGL::GetUniformLocation(Program, "Ambient");
    OutProgram.Unlit = FGL::GetUniformLocation(Program, "Unlit");
    OutProgram.Masked = FGL::GetUniformLocation(Program, "Masked");
    OutProgram.CopiesPerInstance = FGL::GetUniformLocation(Program, "CopiesPerInstance");
    OutProgram.FirstInstance = FGL::GetUniformLocation(Program, "FirstInstance");
    // Named runs parallel to NamedUniforms: an index into one is the index into the other, so
    // reordering the names moves the locations with them.
    for (int32 Index = 0; Index < FMeshProgram::NumNamed; ++Index)
    {
        OutProgram.Named[Index] = FGL::GetUniformLocation(Program, FMeshProgram::NamedUniforms[Index]);
    }
    // The samplers read the units of their places for good.
    FGL::UseProgram(Program);
    // The order is the contract with the code that binds textures: a name's place here is its
    // texture unit, so HeightTexture reads unit 1 and GroundHeightTexture unit 3.
    const char* const Samplers[] = {"BaseTexture", "HeightTexture", "GroundTexture", "GroundHeightTexture"};
    // The bound has to follow the length of the array above.
    for (int32 Unit = 0; Unit < 4; ++Unit)
    {
        // Uniform1i sets a value in the program in use, which is why the program is made current
        // first. The value stays with the program, so draws only have to bind textures.
        FGL::Uniform1i(FGL::GetUniformLocation(Program, Samplers[Unit]), Unit);
    }
    // Samplers start out at unit 0, and GL refuses a draw when samplers of different types share a
    // unit. The buffer sampler therefore needs a unit apart from the four picture samplers, and
    // needs it set even for draws that read no copies.
    FGL::Uniform1i(FGL::GetUniformLocation(Program, "InstanceData"), FMeshProgram::InstanceDataUnit);
    // Leaves no program in use rather than putting back the one that was, so a caller has to
    // select its program again before drawing.
    FGL::UseProgram(0);
    return true;
}

// Gives a program that can draw from up to TextureUnits textures in one call. As with the mesh
// programs, OutProgram changes only on success and the caller owns the result.
bool FGLPrograms::BuildCanvasProgram(const int32 TextureUnits, FCanvasProgram& OutProgram, FString& OutError)
{
    using namespace BwGLProgramsPrivate;
    // The lower bound is needed by the generated source, whose last lookup is at TextureUnits - 1.
    check(TextureUnits >= 1 && TextureUnits <= FCanvasProgram::MaxTextureUnits);
    const std::string FragmentSource = CanvasFragmentSource(TextureUnits);
    // The source string must outlive this call, as only its character pointer is passed on; GL has
    // its own copy by the time the call returns.
    const GLuint Program = LinkProgram(CanvasVertexSource, FragmentSource.c_str(), "canvas", OutError);
    if (!Program)
    {
        return false;
    }
    OutProgram.Program = Program;
    OutProgram.ViewSize = FGL::GetUniformLocation(Program, "ViewSize");
    OutProgram.Masked = FGL::GetUniformLocation(Program, "Masked");
    // Kept with the program because its sampler chain reaches only units 0 to TextureUnits - 1; a
    // vertex's Sampling has to stay below TextureUnits * 3.
    OutProgram.TextureUnits = TextureUnits;
    // The samplers read the units of their places for good.
    FGL::UseProgram(Program);
    // A program for 3 units sets Textures[0], Textures[1] and Textures[2] to units 0, 1 and 2,
    // which makes the unit number packed into Sampling the real texture unit as well.
    for (int32 Unit = 0; Unit < TextureUnits; ++Unit)
    {
        // Each element of a sampler array has its own location, looked up by its name with the
        // index. The formatted name is a temporary that lives until the end of this statement,
        // long enough for the lookup.
        FGL::Uniform1i(FGL::GetUniformLocation(Program, *FString::Printf("Textures[%d]", Unit)), Unit);
    }
    // As after a mesh build, no program is in use from here on.
    FGL::UseProgram(0);
    return true;
}
