#pragma once

#include "UObject/Object.h"

#include "Texture.generated.h"

// The base of every texture a material can show: what a texture parameter holds. The kinds of texture and
// their pixels come with the renderer.
UCLASS(Abstract)
class UTexture : public UObject
{
    GENERATED_BODY()
};
