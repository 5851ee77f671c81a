#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class UCanvas;
class UFont;

// A number beside the enemies' marks (a stack count or what armour is left) as the marks draw it: its text and
// width, kept while the number, its size, the frame's scales, the face and the canvas stay. The same few numbers stand
// beside hundreds of enemies a frame.
struct FBwMarkNumberKey
{
    bool bCount = false;
    double Value = 0.0;
    float Size = -1.0f;
    float UIScale = 0.0f;
    float TextScale = 0.0f;
    float FaceScale = 0.0f;
    const UFont* Face = nullptr;
    // What measured it.
    const UCanvas* Canvas = nullptr;
    bool operator==(const FBwMarkNumberKey& Other) const = default;
};

struct FBwMarkNumber
{
    FBwMarkNumberKey Key;
    FString Text;
    float Width = 0.0f;
};
