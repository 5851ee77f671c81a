#include "Application/SlateApplication.h"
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
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace BwSlateViewportLayerTest
{
// SDL's events, as the platform delivers them, reach the interface first through the window, the game viewport
// and the interface's layer on it; what the interface leaves goes on to the player's bound actions.
class SlateViewportLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Renderer = BwUITest::GetPictureRenderer();
        ASSERT_NE(Renderer, nullptr);
        const FTestPlayer Local(*World.Get(), BwUITest::PictureSize);
        Controller = Local.Controller;
        Player = Local.Player;
        Viewport = Local.Viewport;
        Renderer->SetViewportClient(Viewport);
        FSlateApplication::Create();
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        FSlateApplication::Get().SetFixedCurrentTime(5.0);
        Context = NewObject<UInputMappingContext>(Controller, FName("BwInput"));
        Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->AddMappingContext(Context, 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        First = MakeButton("First");
        Second = MakeButton("Second");
        Viewport->AddViewportWidgetContent(
            SNew(SBox)
                .HAlign(HAlign_Left)
                .VAlign(VAlign_Top)
                .Padding(100.0f)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[First] +
                                 SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)[Second]]);
        Bind("Game", EKeys::G);
        Bind("GameTab", EKeys::Tab);
        Bind("GameClick", EKeys::LeftMouseButton);
    }
    void TearDown() override
    {
        Viewport->RemoveAllViewportWidgets();
        FSlateApplication::Get().SetFixedCurrentTime(TOptional<double>());
        FSlateApplication::Shutdown();
        Renderer->SetViewportClient(nullptr);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    TSharedRef<SButton> MakeButton(const char* Name)
    {
        return SNew(SButton).OnClicked_Lambda(
            [this, Name]
            {
                Seen.push_back(FString("clicked ") + Name);
                return FReply::Handled();
            })[SNew(SBox).WidthOverride(200.0f).HeightOverride(40.0f)];
    }
    void Bind(const char* Name, const FKey Key)
    {
        UInputAction* const Action = NewObject<UInputAction>(Controller, FName(Name));
        Action->ValueType = EInputActionValueType::Boolean;
        Context->MapKey(Action, Key);
        Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->RequestRebuildControlMappings();
        Cast<UEnhancedInputComponent>(Controller->InputComponent.Get())
            ->BindActionValueLambda(Action, ETriggerEvent::Started,
                                    [this, Name](const FInputActionValue&) { Seen.push_back(Name); });
    }
    // A rendered frame: the events, the world, and the drawing (the interface lays out and paints on it).
    void Frame()
    {
        Renderer->PumpEvents();
        World.TickFrames(1);
        Renderer->DrawFrame();
    }

    FOpenGLRenderer* Renderer = nullptr;
    FTestWorld World;
    APlayerController* Controller = nullptr;
    ULocalPlayer* Player = nullptr;
    UGameViewportClient* Viewport = nullptr;
    UInputMappingContext* Context = nullptr;
    TSharedPtr<SButton> First;
    TSharedPtr<SButton> Second;
    TArray<FString> Seen;
};

TEST_F(SlateViewportLayerTest, InGameAndInterfaceInputWhatTheInterfaceLeavesGoesToTheGame)
{
    Controller->SetInputMode(FInputModeGameAndUI());
    Frame();
    // The buttons at 100 units of 720 / 1080 pixels: the first spans pixels 66 to 204 across, 66 to 96 down.
    BwUITest::PushSdlClick(FVector2D(120, 80));
    Frame();
    EXPECT_EQ(Seen, (TArray<FString>{"clicked First"}));
    Seen.clear();
    BwUITest::PushSdlClick(FVector2D(900, 600));
    Frame();
    EXPECT_EQ(Seen, (TArray<FString>{"GameClick"}));
    // The focus is on the first button (the click gave it): Tab is the interface's, G is not.
    Seen.clear();
    BwUITest::PushSdlClick(FVector2D(120, 80));
    BwUITest::PushSdlKey(SDLK_g);
    BwUITest::PushSdlKey(SDLK_TAB);
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    // The interface acts as the events come; the game's actions when its controller reads the frame's keys.
    EXPECT_EQ(Seen, (TArray<FString>{"clicked First", "clicked Second", "Game"}));
}

TEST_F(SlateViewportLayerTest, InInterfaceOnlyInputTheGameHearsNothing)
{
    Controller->SetInputMode(FInputModeUIOnly());
    Frame();
    FSlateApplication::Get().SetKeyboardFocus(First);
    BwUITest::PushSdlKey(SDLK_g);
    BwUITest::PushSdlKey(SDLK_DOWN);
    BwUITest::PushSdlKey(SDLK_SPACE);
    BwUITest::PushSdlClick(FVector2D(900, 600));
    Frame();
    EXPECT_EQ(Seen, (TArray<FString>{"clicked Second"}));
}
} // namespace BwSlateViewportLayerTest
