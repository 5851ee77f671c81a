#pragma once

#include "CoreTypes.h"
#include "Materials/Texture.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"

#include "TextureRenderTarget2D.generated.h"

// A picture the renderer draws into (a scene capture's target) and the canvas draws like any other texture: 8-bit
// RGBA, sRGB-encoded, cleared to its clear colour before each capture. It has no size, and nothing is drawn
// into it, until InitAutoFormat gives it one. Game thread only.
UCLASS()
class UTextureRenderTarget2D : public UTexture
{
    GENERATED_BODY()
public:
    // Side lengths beyond this are refused.
    static constexpr int32 MaxSize = 4096;

    // Sizes the picture. A side of 0 or past MaxSize is refused with a warning and the size stays.
    void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
    bool HasSize() const { return SizeX > 0 && SizeY > 0; }
    // Counts up with each new size, so the renderer knows to make its surface again.
    uint32 GetResourceSerial() const { return ResourceSerial; }

    UPROPERTY() int32 SizeX = 0;
    UPROPERTY() int32 SizeY = 0;
    // Linear; what the picture shows where nothing was drawn.
    UPROPERTY() FLinearColor ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);

private:
    uint32 ResourceSerial = 0;
};
