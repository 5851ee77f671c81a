#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/IntPoint.h"

#include <SDL2/SDL_opengl.h>

#include <cstring>

// The picture and depth of a scene's still layer (its ground, paths and pads, most of a frame's pixels and the dearest
// to shade) kept from the frame that drew it, with a key of everything it was drawn from: while the key stays the
// same, a frame copies the kept picture in instead of shading those pixels again. Needs the renderer's context
// current. Game thread only.
class FGLStillLayer
{
public:
    FGLStillLayer() = default;
    FGLStillLayer(const FGLStillLayer&) = delete;
    FGLStillLayer& operator=(const FGLStillLayer&) = delete;
    ~FGLStillLayer() { Release(); }

    // The key being made for this frame: cleared, then appended to.
    void BeginKey() { NextKey.clear(); }
    void AddToKey(const void* const Data, const size_t Bytes)
    {
        const size_t At = NextKey.size();
        NextKey.resize(At + Bytes);
        std::memcpy(NextKey.data() + At, Data, Bytes);
    }
    size_t GetKeySize() const { return NextKey.size(); }
    template <typename T>
    void AddToKey(const T& Value)
    {
        AddToKey(&Value, sizeof(T));
    }
    // Whether the kept picture is of this size and of the key made.
    bool IsCurrent(const FIntPoint& Size) const { return bKept && Size == KeptSize && NextKey == KeptKey; }
    // Whether the key made is the kept one but for the Bytes at At and more appended at its end, at the kept size:
    // what the added part of the key stands for can then be drawn onto the kept picture (ContinueDrawing).
    bool IsKeptExtendedAt(const FIntPoint& Size, size_t At, size_t Bytes) const;
    // False once the driver refused the layer's surface or its copy: the frame then draws the layer itself.
    bool IsUsable() const { return !bRefused; }

    // Binds the layer's surface of that size (made again when the size changed), cleared to the colour (sRGB,
    // 0 to 1); false when the driver refuses it, with nothing bound.
    bool BeginDrawing(const FIntPoint& Size, const float (&ClearRgb)[3]);
    // Binds the kept surface as it stands, to draw more onto it; false when nothing is kept.
    bool ContinueDrawing();
    // Takes what was drawn since BeginDrawing (or ContinueDrawing) as the kept picture of the key, and binds the
    // frame's surface again.
    void EndDrawing();
    // Copies the kept picture and depth onto the frame's surface; false (and the layer is forgotten) when the
    // driver can't, so the frame draws the layer itself.
    bool CopyToFrame();
    // Forgets the kept picture, so the next frame draws it again.
    void Forget() { bKept = false; }
    void Release();

private:
    GLuint Framebuffer = 0;
    GLuint Color = 0;
    GLuint Depth = 0;
    FIntPoint SurfaceSize = FIntPoint::ZeroValue;
    FIntPoint KeptSize = FIntPoint::ZeroValue;
    TArray<uint8> KeptKey;
    TArray<uint8> NextKey;
    bool bKept = false;
    bool bRefused = false;
};
