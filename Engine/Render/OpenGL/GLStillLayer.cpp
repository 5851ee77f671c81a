/*
 * Keeps one offscreen colour and depth surface together with the key bytes it was drawn from, and
 * copies it onto the window's frame. A new picture goes through BeginDrawing, the caller's draws,
 * EndDrawing and CopyToFrame; an addition to the kept one starts at ContinueDrawing instead. bKept
 * is false from either start until EndDrawing, so a half-drawn picture doesn't pass for a finished
 * one. Once the driver refuses the surface or the copy, bRefused stays set, even through Release.
 */
#include "OpenGL/GLStillLayer.h"

#include "OpenGL/GLFunctions.h"
#include "RenderLog.h"

bool FGLStillLayer::BeginDrawing(const FIntPoint& Size, const float (&ClearRgb)[3])
{
    bKept = false;
    if (bRefused)
    {
        return false;
    }
    if (Size != SurfaceSize || !Framebuffer)
    {
        // Frees the old size's objects first, since the Gen calls below overwrite their names.
        Release();
        SurfaceSize = Size;
        FGL::GenTextures(1, &Color);
        FGL::BindTexture(GL_TEXTURE_2D, Color);
        FGL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size.X, Size.Y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        FGL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        FGL::BindTexture(GL_TEXTURE_2D, 0);
        // The window's depth is 24 bits: a copy between depths needs the same format on both sides.
        FGL::GenRenderbuffers(1, &Depth);
        FGL::BindRenderbuffer(GL_RENDERBUFFER, Depth);
        FGL::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size.X, Size.Y);
        FGL::GenFramebuffers(1, &Framebuffer);
        FGL::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
        FGL::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Color, 0);
        FGL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
        const bool bComplete = FGL::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        FGL::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!bComplete)
        {
            UE_LOG(LogRender, Warning, "The still layer's surface of %d x %d is refused; it is drawn every frame.",
                   Size.X, Size.Y);
            Release();
            bRefused = true;
            return false;
        }
    }
    FGL::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    FGL::ClearColor(ClearRgb[0], ClearRgb[1], ClearRgb[2], 1.0f);
    FGL::ClearDepth(1.0);
    FGL::DepthMask(GL_TRUE);
    FGL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool FGLStillLayer::IsKeptExtendedAt(const FIntPoint& Size, const size_t At, const size_t Bytes) const
{
    const size_t Kept = KeptKey.size();
    // With 100 kept bytes, At 60 and Bytes 4, bytes 0 to 59 and 64 to 99 have to match and the new
    // key has to be longer than 100. The bound on At + Bytes keeps the second length from wrapping
    // below zero.
    if (!bKept || Size != KeptSize || NextKey.size() <= Kept || At + Bytes > Kept)
    {
        return false;
    }
    return std::memcmp(NextKey.data(), KeptKey.data(), At) == 0 &&
           std::memcmp(NextKey.data() + At + Bytes, KeptKey.data() + At + Bytes, Kept - At - Bytes) == 0;
}

bool FGLStillLayer::ContinueDrawing()
{
    if (!bKept || !Framebuffer)
    {
        return false;
    }
    bKept = false;
    FGL::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    FGL::DepthMask(GL_TRUE);
    return true;
}

void FGLStillLayer::EndDrawing()
{
    FGL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The swap makes this frame's key the kept one and leaves the old bytes in NextKey, so
    // BeginKey has to clear them before the next key is made.
    KeptKey.swap(NextKey);
    KeptSize = SurfaceSize;
    bKept = true;
}

bool FGLStillLayer::CopyToFrame()
{
    if (!bKept || !Framebuffer)
    {
        return false;
    }
    // Earlier errors are not the copy's.
    for (int32 Earlier = 0; Earlier < 8 && FGL::GetError() != GL_NO_ERROR; ++Earlier)
    {
    }
    FGL::BindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    FGL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL allows a depth copy with nearest filtering only, hence equal rectangles and GL_NEAREST.
    FGL::BlitFramebuffer(0, 0, KeptSize.X, KeptSize.Y, 0, 0, KeptSize.X, KeptSize.Y,
                         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    FGL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (FGL::GetError() != GL_NO_ERROR)
    {
        UE_LOG(LogRender, Warning, "The still layer can't be copied onto the frame; it is drawn every frame.");
        Release();
        bRefused = true;
        return false;
    }
    return true;
}

void FGLStillLayer::Release()
{
    if (Framebuffer)
    {
        FGL::DeleteFramebuffers(1, &Framebuffer);
    }
    if (Color)
    {
        FGL::DeleteTextures(1, &Color);
    }
    if (Depth)
    {
        FGL::DeleteRenderbuffers(1, &Depth);
    }
    // Zeroed names make a second Release, such as the destructor's, do nothing, and make
    // BeginDrawing build the surface again.
    Framebuffer = 0;
    Color = 0;
    Depth = 0;
    SurfaceSize = FIntPoint::ZeroValue;
    bKept = false;
}
