#pragma once

#include "Application/SlateApplication.h"
#include "Containers/Containers.h"
#include "Engine/GameViewportClient.h"
#include "Input/InputCoreTypes.h"
#include "Rendering/DrawElements.h"
#include "Widgets/SWidget.h"

#include <gtest/gtest.h>

#include <string_view>

namespace BwUITest
{
// A running interface on a viewport of its own (1920 x 1080 unless told, so a layout unit is a pixel), with the
// clock held at 100 s. Content added with Show is taken off again at the end.
class FUITest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void SetViewportSize(int32 Width, int32 Height);
    void Show(const TSharedRef<SWidget>& Widget, int32 ZOrder = 0);
    // Lays out and paints a frame; the list is the frame's.
    const FSlateWindowElementList& Paint();
    void AdvanceClock(double Seconds);

    // The platform's input, as the window gives it to the viewport. True when something took it.
    bool MoveMouse(const FVector2D& Position);
    bool Click(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton);
    bool PressButton(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton);
    bool ReleaseButton(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton);
    bool DoubleClick(const FVector2D& Position, FKey Button = EKeys::LeftMouseButton);
    bool Wheel(const FVector2D& Position, float Notches);
    bool PressKey(FKey Key);
    bool ReleaseKey(FKey Key);
    // A press and release; true when the press was taken.
    bool TapKey(FKey Key);
    // Types the text as characters.
    bool Type(std::string_view Text);

    // The centre of the widget where it was last painted.
    static FVector2D CentreOf(const SWidget& Widget);

    // The text elements of the last frame, in painted order.
    TArray<FString> PaintedTexts() const;

    UGameViewportClient* Viewport = nullptr;
    FSlateWindowElementList Elements;
};

// Events put on SDL's queue as the platform delivers them, for tests that pump them through the game's window: a
// key's press and release; a move to the point; a move there and a left click; a move there and wheel notches
// (up is positive).
void PushSdlKey(int32 SdlKeycode);
void PushSdlMotion(const FVector2D& At);
void PushSdlClick(const FVector2D& At);
void PushSdlWheel(const FVector2D& At, int32 Notches);

// The number of elements of a type in the list.
int32 CountElements(const FSlateWindowElementList& List, ESlateDrawElementType Type);
// The first text element whose text is that; null when none.
const FSlateDrawElement* FindTextElement(const FSlateWindowElementList& List, std::string_view Text);
} // namespace BwUITest

// Rectangles and points as tests print them.
void PrintTo(const FSlateRect& Rect, std::ostream* Stream);
void PrintTo(const FVector2D& Point, std::ostream* Stream);
