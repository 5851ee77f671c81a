#include "UITestSupport.h"

#include "Input/PlayerInput.h"
#include "Text/Utf8.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace BwUITest
{
void FUITest::SetUp()
{
    Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
    Viewport->AddToRoot();
    SetViewportSize(1920, 1080);
    FSlateApplication::Create();
    FSlateApplication& App = FSlateApplication::Get();
    App.RegisterGameViewport(Viewport);
    App.SetApplicationScale(1.0f);
    App.SetFixedCurrentTime(100.0);
}

void FUITest::TearDown()
{
    Viewport->RemoveAllViewportWidgets();
    FSlateApplication::Get().SetFixedCurrentTime(TOptional<double>());
    FSlateApplication::Shutdown();
    Viewport->RemoveFromRoot();
    Viewport = nullptr;
    CollectGarbage();
}

void FUITest::SetViewportSize(const int32 Width, const int32 Height)
{
    Viewport->SetViewportSize(FIntPoint(Width, Height));
}

void FUITest::Show(const TSharedRef<SWidget>& Widget, const int32 ZOrder)
{
    Viewport->AddViewportWidgetContent(Widget, ZOrder);
}

const FSlateWindowElementList& FUITest::Paint()
{
    FSlateApplication::Get().PaintViewport(*Viewport, Elements);
    return Elements;
}

void FUITest::AdvanceClock(const double Seconds)
{
    FSlateApplication& App = FSlateApplication::Get();
    App.SetFixedCurrentTime(App.GetCurrentTime() + Seconds);
}

bool FUITest::MoveMouse(const FVector2D& Position)
{
    Viewport->SetMousePosition(Position);
    const bool bX = Viewport->InputKey(FInputKeyParams(EKeys::MouseX, IE_Axis, FVector(1.0, 0.0, 0.0)));
    const bool bY = Viewport->InputKey(FInputKeyParams(EKeys::MouseY, IE_Axis, FVector(1.0, 0.0, 0.0)));
    return bX || bY;
}

bool FUITest::PressButton(const FVector2D& Position, const FKey Button)
{
    Viewport->SetMousePosition(Position);
    return Viewport->InputKey(FInputKeyParams(Button, IE_Pressed));
}

bool FUITest::ReleaseButton(const FVector2D& Position, const FKey Button)
{
    Viewport->SetMousePosition(Position);
    FInputKeyParams Params(Button, IE_Released);
    Params.AmountDepressed = 0.0f;
    return Viewport->InputKey(Params);
}

bool FUITest::Click(const FVector2D& Position, const FKey Button)
{
    const bool bPressed = PressButton(Position, Button);
    const bool bReleased = ReleaseButton(Position, Button);
    return bPressed || bReleased;
}

bool FUITest::DoubleClick(const FVector2D& Position, const FKey Button)
{
    Viewport->SetMousePosition(Position);
    const bool bTaken = Viewport->InputKey(FInputKeyParams(Button, IE_DoubleClick));
    ReleaseButton(Position, Button);
    return bTaken;
}

bool FUITest::Wheel(const FVector2D& Position, const float Notches)
{
    Viewport->SetMousePosition(Position);
    const bool bTaken = Viewport->InputKey(FInputKeyParams(EKeys::MouseWheelAxis, IE_Axis, FVector(Notches, 0.0, 0.0)));
    const FKey Scroll = Notches > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
    Viewport->InputKey(FInputKeyParams(Scroll, IE_Pressed));
    Viewport->InputKey(FInputKeyParams(Scroll, IE_Released));
    return bTaken;
}

bool FUITest::PressKey(const FKey Key)
{
    return Viewport->InputKey(FInputKeyParams(Key, IE_Pressed));
}

bool FUITest::ReleaseKey(const FKey Key)
{
    FInputKeyParams Params(Key, IE_Released);
    Params.AmountDepressed = 0.0f;
    return Viewport->InputKey(Params);
}

bool FUITest::TapKey(const FKey Key)
{
    const bool bTaken = PressKey(Key);
    ReleaseKey(Key);
    return bTaken;
}

bool FUITest::Type(const std::string_view Text)
{
    bool bTaken = true;
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Text, Index, Codepoint))
    {
        bTaken = Viewport->InputCharacter(Codepoint) && bTaken;
    }
    return bTaken;
}

FVector2D FUITest::CentreOf(const SWidget& Widget)
{
    const FGeometry& Geometry = Widget.GetCachedGeometry();
    return Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5;
}

TArray<FString> FUITest::PaintedTexts() const
{
    TArray<FString> Texts;
    for (const FSlateDrawElement& Element : Elements.GetElements())
    {
        if (Element.Type == ESlateDrawElementType::Text)
        {
            Texts.push_back(FString(Elements.GetText(Element)));
        }
    }
    return Texts;
}

int32 CountElements(const FSlateWindowElementList& List, const ESlateDrawElementType Type)
{
    int32 Count = 0;
    for (const FSlateDrawElement& Element : List.GetElements())
    {
        Count += Element.Type == Type ? 1 : 0;
    }
    return Count;
}

void PushSdlKey(const int32 SdlKeycode)
{
    for (const Uint32 Type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.key.keysym.sym = SdlKeycode;
        SDL_PushEvent(&Event);
    }
}

void PushSdlMotion(const FVector2D& At)
{
    SDL_Event Motion;
    std::memset(&Motion, 0, sizeof(Motion));
    Motion.type = SDL_MOUSEMOTION;
    Motion.motion.x = static_cast<int32>(At.X);
    Motion.motion.y = static_cast<int32>(At.Y);
    Motion.motion.xrel = 1;
    SDL_PushEvent(&Motion);
}

void PushSdlClick(const FVector2D& At)
{
    PushSdlMotion(At);
    for (const Uint32 Type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.button.button = SDL_BUTTON_LEFT;
        Event.button.clicks = 1;
        Event.button.x = static_cast<int32>(At.X);
        Event.button.y = static_cast<int32>(At.Y);
        SDL_PushEvent(&Event);
    }
}

void PushSdlWheel(const FVector2D& At, const int32 Notches)
{
    PushSdlMotion(At);
    SDL_Event Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.type = SDL_MOUSEWHEEL;
    Event.wheel.y = Notches;
    SDL_PushEvent(&Event);
}

const FSlateDrawElement* FindTextElement(const FSlateWindowElementList& List, const std::string_view Text)
{
    for (const FSlateDrawElement& Element : List.GetElements())
    {
        if (Element.Type == ESlateDrawElementType::Text && List.GetText(Element) == Text)
        {
            return &Element;
        }
    }
    return nullptr;
}
} // namespace BwUITest

void PrintTo(const FSlateRect& Rect, std::ostream* Stream)
{
    *Stream << "(" << Rect.Left << ", " << Rect.Top << ") - (" << Rect.Right << ", " << Rect.Bottom << ")";
}

void PrintTo(const FVector2D& Point, std::ostream* Stream)
{
    *Stream << "(" << Point.X << ", " << Point.Y << ")";
}
