/*
 * Feeds hand-made SDL events through the queue and checks what comes out at the far end: lines
 * recorded by bound actions, the mouse position, held keys and the exit request. An input test
 * binds its actions, pushes events, then runs a frame, which pumps the queue before the world
 * ticks. The bound lambdas append their name and value to one shared list, so comparing that list
 * checks order and count as well as values. The clipboard test uses the same fixture but needs
 * neither events nor a frame.
 */
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Misc/App.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Platform/PlatformApplicationMisc.h"
#include "RenderTestSupport.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstring>

namespace BwSdlInputTest
{
// Events pushed onto SDL's queue, as the platform would deliver them, reach the local player's bound actions
// through the window and the game viewport.
class SdlInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Renderer = BwRenderTest::GetRenderer();
        ASSERT_NE(Renderer, nullptr);
        const FTestPlayer Local(*World.Get(), BwRenderTest::GoldenSize);
        Controller = Local.Controller;
        Player = Local.Player;
        Viewport = Local.Viewport;
        Renderer->SetViewportClient(Viewport);
        Context = NewObject<UInputMappingContext>(Controller, FName("BwInput"));
        Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->AddMappingContext(Context, 0);
        // SDL's queue belongs to the whole process, so events left there by the window or an
        // earlier test are dropped before the first frame could take them for input.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        // The renderer must not keep pointing at the viewport client once the world is destroyed
        // and garbage is collected.
        Renderer->SetViewportClient(nullptr);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
        // The exit request is global and the window-closing test sets it; left standing, it would
        // show through in whichever test runs next.
        ClearEngineExitRequest();
    }

    // The lambda captures Name as a bare pointer, so the text has to outlive the binding; the
    // callers pass string literals. Two actions may share a key, as Click and ClickDone do, each
    // with its own trigger event.
    UInputAction* Bind(const char* Name, const EInputActionValueType Type, const FKey Key, const ETriggerEvent Event)
    {
        UInputAction* const Action = NewObject<UInputAction>(Controller, FName(Name));
        Action->ValueType = Type;
        Context->MapKey(Action, Key);
        Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->RequestRebuildControlMappings();
        Cast<UEnhancedInputComponent>(Controller->InputComponent.Get())
            ->BindActionValueLambda(Action, Event,
                                    [this, Name](const FInputActionValue& Value)
                                    { Seen.push_back(FString::Printf("%s %g", Name, Value.Get<float>())); });
        return Action;
    }
    static void PushKey(const Uint32 Type, const SDL_Keycode Key)
    {
        SDL_Event Event;
        // SDL_Event is a union, so the whole of it is zeroed to leave no stray values in fields
        // that aren't set.
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.key.keysym.sym = Key;
        SDL_PushEvent(&Event);
    }
    static void PushButton(const Uint32 Type, const int32 X, const int32 Y)
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.button.button = SDL_BUTTON_LEFT;
        Event.button.clicks = 1;
        Event.button.x = X;
        Event.button.y = Y;
        SDL_PushEvent(&Event);
    }
    void Frame()
    {
        Renderer->PumpEvents();
        World.TickFrames(1);
    }

    FOpenGLRenderer* Renderer = nullptr;
    FTestWorld World;
    APlayerController* Controller = nullptr;
    ULocalPlayer* Player = nullptr;
    UGameViewportClient* Viewport = nullptr;
    UInputMappingContext* Context = nullptr;
    TArray<FString> Seen;
};

TEST_F(SdlInputTest, KeysButtonsAndTheWheelReachTheBoundActions)
{
    Bind("PanForward", EInputActionValueType::Axis1D, EKeys::W, ETriggerEvent::Triggered);
    Bind("Click", EInputActionValueType::Boolean, EKeys::LeftMouseButton, ETriggerEvent::Started);
    Bind("ClickDone", EInputActionValueType::Boolean, EKeys::LeftMouseButton, ETriggerEvent::Completed);
    Bind("Zoom", EInputActionValueType::Axis1D, EKeys::MouseWheelAxis, ETriggerEvent::Triggered);

    PushKey(SDL_KEYDOWN, SDLK_w);
    PushButton(SDL_MOUSEBUTTONDOWN, 40, 30);
    SDL_Event Wheel;
    std::memset(&Wheel, 0, sizeof(Wheel));
    Wheel.type = SDL_MOUSEWHEEL;
    Wheel.wheel.y = 1;
    SDL_PushEvent(&Wheel);
    Frame();
    // A boolean action read as a float gives 1 or 0, hence "Click 1". ClickDone is absent because
    // the button is still down.
    EXPECT_EQ(Seen, (TArray<FString>{"PanForward 1", "Click 1", "Zoom 1"}));
    FVector2D Mouse;
    ASSERT_TRUE(Viewport->GetMousePosition(Mouse));
    EXPECT_EQ(Mouse, FVector2D(40.0, 30.0));
    EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));

    Seen.clear();
    PushKey(SDL_KEYUP, SDLK_w);
    PushButton(SDL_MOUSEBUTTONUP, 41, 31);
    Frame();
    // PanForward is bound to Triggered only, so letting W go adds no line; the wheel isn't turned
    // again, so Zoom is silent too.
    EXPECT_EQ(Seen, (TArray<FString>{"ClickDone 0"}));
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::W));
}

TEST_F(SdlInputTest, ClosingTheWindowEndsTheGame)
{
    SDL_Event Quit;
    std::memset(&Quit, 0, sizeof(Quit));
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    Frame();
    EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(SdlInputTest, TheClipboardHoldsWhatWasCopied)
{
    FPlatformApplicationMisc::ClipboardCopy("BW-7Q4K-RUN");
    FString Pasted;
    FPlatformApplicationMisc::ClipboardPaste(Pasted);
    EXPECT_EQ(Pasted.ToStdString(), "BW-7Q4K-RUN");
}
} // namespace BwSdlInputTest
