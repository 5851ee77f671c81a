/*
 * Fills the function table by expanding the shared list once more, so each listed entry is looked
 * up by its "gl" name in the context current at the time of the call.
 */
#include "OpenGL/GLFunctions.h"

#include <SDL2/SDL_video.h>

bool FGL::Load(const char*& OutMissing)
{
    // Null doubles as the success mark: the return value tests it.
    OutMissing = nullptr;
// A missing function doesn't stop the loading; the later ones are still looked up, and OutMissing
// keeps the first name that failed. That name is a string literal, so it stays valid after the
// call.
#define BW_GL_LOAD(Return, Name, Params)                                                                               \
    Name = reinterpret_cast<Return(APIENTRY*) Params>(SDL_GL_GetProcAddress("gl" #Name));                              \
    if (!Name && !OutMissing)                                                                                          \
    {                                                                                                                  \
        OutMissing = "gl" #Name;                                                                                       \
    }
    BW_GL_FUNCTIONS(BW_GL_LOAD)
#undef BW_GL_LOAD
    return OutMissing == nullptr;
}
