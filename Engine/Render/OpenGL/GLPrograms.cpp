#include "OpenGL/GLPrograms.h"

#include "OpenGL/GLFunctions.h"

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
uniform mat4 ViewProjection;
out vec3 WorldNormal;
out vec2 TexCoord;
out vec4 Color;
flat out vec4 Params;
void main()
{
    vec4 Local = vec4(InPosition, 1.0);
    vec3 World = vec3(dot(Local, InColumn0), dot(Local, InColumn1), dot(Local, InColumn2));
    // Normals turn by the cofactors of the linear part, which keeps them right under any scale.
    vec3 A0 = vec3(InColumn0.x, InColumn1.x, InColumn2.x);
    vec3 A1 = vec3(InColumn0.y, InColumn1.y, InColumn2.y);
    vec3 A2 = vec3(InColumn0.z, InColumn1.z, InColumn2.z);
    vec3 C0 = cross(A1, A2);
    vec3 C1 = cross(A2, A0);
    vec3 C2 = cross(A0, A1);
    float Mirror = dot(A0, C0) < 0.0 ? -1.0 : 1.0;
    WorldNormal = (InNormal.x * C0 + InNormal.y * C1 + InNormal.z * C2) * Mirror;
    TexCoord = InUV;
    Color = InColor * InVertexColor;
    Params = InParams;
    gl_Position = ViewProjection * vec4(World, 1.0);
}
)";

constexpr const char* MeshFragmentSource = "#version 330 core\n" BW_GLSL_TO_SRGB R"(
in vec3 WorldNormal;
in vec2 TexCoord;
in vec4 Color;
flat in vec4 Params;
uniform vec3 ToSun;
uniform vec3 SunColor;
uniform vec3 Ambient;
uniform int Unlit;
uniform int UseTexture;
uniform int Masked;
uniform sampler2D BaseTexture;
out vec4 FragColor;
void main()
{
    vec4 Base = Color;
    if (UseTexture != 0)
    {
        Base *= texture(BaseTexture, TexCoord);
    }
    float Alpha = Base.a * Params.x;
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
    float NormalLength = length(WorldNormal);
    vec3 Normal = NormalLength > 0.0 ? WorldNormal / NormalLength : vec3(0.0, 0.0, 1.0);
    if (!gl_FrontFacing)
    {
        Normal = -Normal;
    }
    vec3 Lit = Base.rgb * (Ambient + SunColor * max(dot(Normal, ToSun), 0.0));
    vec3 Shaded = Unlit != 0 ? Base.rgb : mix(Lit, Base.rgb, clamp(Params.y, 0.0, 1.0));
    FragColor = vec4(LinearToSrgb(Shaded), clamp(Alpha, 0.0, 1.0));
}
)";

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

constexpr const char* CanvasFragmentSource = "#version 330 core\n" BW_GLSL_TO_SRGB R"(
in vec2 TexCoord;
in vec4 Color;
flat in float Sampling;
uniform int Masked;
uniform sampler2D Texture;
out vec4 FragColor;
void main()
{
    vec4 C = Color;
    if (Sampling > 0.5 && Sampling < 1.5)
    {
        C *= texture(Texture, TexCoord);
    }
    else if (Sampling >= 1.5)
    {
        C.a *= texture(Texture, TexCoord).r;
    }
    if (Masked != 0 && C.a < 0.3333)
    {
        discard;
    }
    FragColor = vec4(LinearToSrgb(C.rgb), clamp(C.a, 0.0, 1.0));
}
)";
#undef BW_GLSL_TO_SRGB

GLuint CompileShader(const GLenum Type, const char* Source, const char* What, FString& OutError)
{
    const GLuint Shader = FGL::CreateShader(Type);
    FGL::ShaderSource(Shader, 1, &Source, nullptr);
    FGL::CompileShader(Shader);
    GLint Compiled = GL_FALSE;
    FGL::GetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
    if (Compiled == GL_TRUE)
    {
        return Shader;
    }
    char Log[2048] = {};
    FGL::GetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
    OutError = FString::Printf("the %s shader doesn't compile: %s", What, Log);
    FGL::DeleteShader(Shader);
    return 0;
}

GLuint LinkProgram(const char* VertexSource, const char* FragmentSource, const char* What, FString& OutError)
{
    const GLuint Vertex = CompileShader(GL_VERTEX_SHADER, VertexSource, What, OutError);
    if (!Vertex)
    {
        return 0;
    }
    const GLuint Fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentSource, What, OutError);
    if (!Fragment)
    {
        FGL::DeleteShader(Vertex);
        return 0;
    }
    const GLuint Program = FGL::CreateProgram();
    FGL::AttachShader(Program, Vertex);
    FGL::AttachShader(Program, Fragment);
    FGL::LinkProgram(Program);
    FGL::DeleteShader(Vertex);
    FGL::DeleteShader(Fragment);
    GLint Linked = GL_FALSE;
    FGL::GetProgramiv(Program, GL_LINK_STATUS, &Linked);
    if (Linked == GL_TRUE)
    {
        return Program;
    }
    char Log[2048] = {};
    FGL::GetProgramInfoLog(Program, sizeof(Log) - 1, nullptr, Log);
    OutError = FString::Printf("the %s program doesn't link: %s", What, Log);
    FGL::DeleteProgram(Program);
    return 0;
}
} // namespace BwGLProgramsPrivate

bool FGLPrograms::BuildMeshProgram(FMeshProgram& OutProgram, FString& OutError)
{
    using namespace BwGLProgramsPrivate;
    const GLuint Program = LinkProgram(MeshVertexSource, MeshFragmentSource, "mesh", OutError);
    if (!Program)
    {
        return false;
    }
    OutProgram.Program = Program;
    OutProgram.ViewProjection = FGL::GetUniformLocation(Program, "ViewProjection");
    OutProgram.ToSun = FGL::GetUniformLocation(Program, "ToSun");
    OutProgram.SunColor = FGL::GetUniformLocation(Program, "SunColor");
    OutProgram.Ambient = FGL::GetUniformLocation(Program, "Ambient");
    OutProgram.Unlit = FGL::GetUniformLocation(Program, "Unlit");
    OutProgram.UseTexture = FGL::GetUniformLocation(Program, "UseTexture");
    OutProgram.Masked = FGL::GetUniformLocation(Program, "Masked");
    OutProgram.BaseTexture = FGL::GetUniformLocation(Program, "BaseTexture");
    return true;
}

bool FGLPrograms::BuildCanvasProgram(FCanvasProgram& OutProgram, FString& OutError)
{
    using namespace BwGLProgramsPrivate;
    const GLuint Program = LinkProgram(CanvasVertexSource, CanvasFragmentSource, "canvas", OutError);
    if (!Program)
    {
        return false;
    }
    OutProgram.Program = Program;
    OutProgram.ViewSize = FGL::GetUniformLocation(Program, "ViewSize");
    OutProgram.Masked = FGL::GetUniformLocation(Program, "Masked");
    OutProgram.Texture = FGL::GetUniformLocation(Program, "Texture");
    return true;
}
