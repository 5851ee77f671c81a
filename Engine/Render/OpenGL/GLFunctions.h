/*
 * Turns one list of OpenGL entry points into a table of static function pointers that calls go
 * through as if they were plain functions. The list is an X-macro: it takes another macro and
 * applies it to each row of return type, name and parameter list. The struct below expands it to
 * declare the pointers, and Load expands the same list to fill them, so a row added here is both
 * declared and loaded with no other edit. The pointers are one set for the whole program, start as
 * null, and can be called only after Load has filled them.
 */
#pragma once

#include <SDL2/SDL_opengl.h>

// The OpenGL 3.3 core functions the renderer calls, loaded through SDL_GL_GetProcAddress once a context is
// current (no link against a GL library). Called as FGL::Clear(...). Game thread only, with the context current.
#define BW_GL_FUNCTIONS(X)                                                                                             \
    X(const GLubyte*, GetString, (GLenum name))                                                                        \
    X(void, GetIntegerv, (GLenum pname, GLint * data))                                                                 \
    X(GLenum, GetError, ())                                                                                            \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                                               \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height))                                                \
    X(void, Enable, (GLenum cap))                                                                                      \
    X(void, Disable, (GLenum cap))                                                                                     \
    X(void, Clear, (GLbitfield mask))                                                                                  \
    X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                                     \
    X(void, ClearDepth, (GLdouble depth))                                                                              \
    X(void, DepthFunc, (GLenum func))                                                                                  \
    X(void, DepthMask, (GLboolean flag))                                                                               \
    X(void, BlendFuncSeparate, (GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha))                       \
    X(void, CullFace, (GLenum mode))                                                                                   \
    X(void, FrontFace, (GLenum mode))                                                                                  \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                                  \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels))   \
    X(void, ReadBuffer, (GLenum src))                                                                                  \
    X(void, Finish, ())                                                                                                \
    X(void, Flush, ())                                                                                                 \
    X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                             \
    X(void, BindVertexArray, (GLuint array))                                                                           \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                                     \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                                 \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                                                \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                              \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))                        \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                                         \
    X(void, EnableVertexAttribArray, (GLuint index))                                                                   \
    X(void, DisableVertexAttribArray, (GLuint index))                                                                  \
    X(void, VertexAttribPointer,                                                                                       \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))              \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                                       \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                                \
    X(GLuint, CreateShader, (GLenum type))                                                                             \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length))            \
    X(void, CompileShader, (GLuint shader))                                                                            \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params))                                                \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog))                    \
    X(void, DeleteShader, (GLuint shader))                                                                             \
    X(GLuint, CreateProgram, ())                                                                                       \
    X(void, AttachShader, (GLuint program, GLuint shader))                                                             \
    X(void, LinkProgram, (GLuint program))                                                                             \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params))                                              \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog))                  \
    X(void, DeleteProgram, (GLuint program))                                                                           \
    X(void, UseProgram, (GLuint program))                                                                              \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                                 \
    X(void, Uniform1i, (GLint location, GLint v0))                                                                     \
    X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1))                                                       \
    X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                                           \
    X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))                               \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))              \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                                               \
    X(void, BindTexture, (GLenum target, GLuint texture))                                                              \
    X(void, TexImage2D,                                                                                                \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels))                                                                               \
    X(void, TexSubImage2D,                                                                                             \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const void* pixels))                                                                               \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                                 \
    X(void, GetTexParameteriv, (GLenum target, GLenum pname, GLint * params))                                          \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                                       \
    X(void, ActiveTexture, (GLenum texture))                                                                           \
    X(void, GenerateMipmap, (GLenum target))                                                                           \
    X(void, TexBuffer, (GLenum target, GLenum internalformat, GLuint buffer))                                          \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                              \
    X(void, DrawElementsInstanced,                                                                                     \
      (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount))                           \
    X(void, GenFramebuffers, (GLsizei n, GLuint * ids))                                                                \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids))                                                        \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                                      \
    X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))   \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                                 \
    X(void, BlitFramebuffer,                                                                                           \
      (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1,         \
       GLbitfield mask, GLenum filter))                                                                                \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * ids))                                                               \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* ids))                                                       \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                                    \
    X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))                \
    X(void, FramebufferRenderbuffer,                                                                                   \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer))                              \
    X(void, GenQueries, (GLsizei n, GLuint * ids))                                                                     \
    X(void, DeleteQueries, (GLsizei n, const GLuint* ids))                                                             \
    X(void, BeginQuery, (GLenum target, GLuint id))                                                                    \
    X(void, EndQuery, (GLenum target))                                                                                 \
    X(void, GetQueryObjectiv, (GLuint id, GLenum pname, GLint * params))                                               \
    X(void, GetQueryObjectui64v, (GLuint id, GLenum pname, GLuint64 * params))                                         \
    X(GLsync, FenceSync, (GLenum condition, GLbitfield flags))                                                         \
    X(GLenum, ClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout))                                       \
    X(void, DeleteSync, (GLsync sync))

// Has no instance data; it serves as a scope for the pointers, which keeps names as general as
// Clear, Enable and Finish out of the global namespace. A call such as FGL::Clear(Mask) reads the
// pointer and calls through it, so calling before Load has run, or calling the entry that Load
// found missing, goes through a null pointer. When Load returns false the functions it did find
// stay set, so its result, not a single pointer, tells whether the table is complete. On some
// platforms the addresses belong to the context they were looked up in, so a new context calls for
// another Load.
struct FGL
{
// Makes one pointer from one row: the row for Clear becomes static inline void(APIENTRY*
// Clear)(GLbitfield mask) = nullptr. The inline lets the definition stand in a header that several
// source files include, with one shared variable for them all; without it each pointer would need
// a separate definition in one source file. APIENTRY is the calling convention of the GL library
// and must be part of the pointer type, as the caller and the driver have to agree on it where the
// platform has more than one. The parameter list travels in its own parentheses, so its commas
// don't split it into further macro arguments.
#define BW_GL_DECLARE(Return, Name, Params) static inline Return(APIENTRY* Name) Params = nullptr;
    // A row's name is written without its gl prefix, because Load builds the looked-up name by
    // putting "gl" before it: Viewport is asked for as glViewport. A misspelt name therefore still
    // compiles and shows up only when Load reports it missing. The types in a row need the same
    // care: Load casts the untyped address to exactly the type declared here, so the compiler
    // can't tell when a row differs from the real function. The helper macro is dropped right
    // after use, while the list itself stays defined for the source file that loads it.
    BW_GL_FUNCTIONS(BW_GL_DECLARE)
#undef BW_GL_DECLARE

    // Loads every function with the current context; false, naming the first missing one, when any is.
    static bool Load(const char*& OutMissing);
};
