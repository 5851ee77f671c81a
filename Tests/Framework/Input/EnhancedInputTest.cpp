/*
 * Sends key events through a local player's controller and checks which trigger events and handler
 * calls the mapped actions produce, frame by frame. A test makes actions, maps keys to them in the
 * shared context, requests a rebuild and binds handlers to the listener; then it alternates Key
 * with Frame and reads the result with Events. The key's own state changes as soon as the event is
 * given, while the actions see it only at the next Frame. The order of these calls is therefore
 * part of what each test checks.
 */
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Input/EnhancedPlayerInput.h"
#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Input/InputModifiers.h"

#include "Engine/LocalPlayer.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "InputTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace BwEnhancedInputTest
{
// A local player's controller with one mapping context in use and a listener for its handlers. A frame is the
// events given to InputKey followed by one tick of the world.
class EnhancedInputTest : public testing::Test
{
protected:
    // The subsystem is reached through Player, so the player has to be there before the context is
    // added. The context goes in empty: each test maps its keys afterwards and requests a rebuild
    // to bring them into use.
    void SetUp() override
    {
        const FTestPlayer Local(*World.Get());
        Controller = Local.Controller;
        Player = Local.Player;
        Context = NewObject<UInputMappingContext>(Controller, FName("BwInput"));
        Listener = NewObject<UInputTestListener>(Controller);
        Subsystem()->AddMappingContext(Context, 0);
    }
    // Ends the world before collecting. The fixture's own members are destroyed only after this,
    // which would be too late for the collection.
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    UEnhancedInputLocalPlayerSubsystem* Subsystem() const
    {
        return Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
    }
    // Null if the controller's component is of another class. The first test checks for that; the
    // others use the result directly.
    UEnhancedInputComponent* Input() const { return Cast<UEnhancedInputComponent>(Controller->InputComponent.Get()); }
    // The action has no key yet: the caller maps one and requests a rebuild before events can
    // reach it.
    UInputAction* MakeAction(const char* Name, const EInputActionValueType Type)
    {
        UInputAction* const Action = NewObject<UInputAction>(Controller, FName(Name));
        Action->ValueType = Type;
        return Action;
    }
    // The axis value travels in X; presses and releases leave it at 0. This only hands the event
    // over: the actions are evaluated in the next Frame.
    void Key(const FKey Key, const EInputEvent Event, const double Axis = 0.0)
    {
        Controller->InputKey(FInputKeyParams(Key, Event, FVector(Axis, 0.0, 0.0)));
    }
    void Frame() { World.TickFrames(1); }
    // Started, Triggered and Completed of the action, as letters, one frame after another.
    FString Events(const UInputAction* Action) const
    {
        // An action without an instance reads "-" below, just like one that was quiet in this
        // frame. A test that has to tell the two apart must call FindActionInstanceData itself.
        const FInputActionInstance* const Instance =
            Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get())->FindActionInstanceData(Action);
        FString Text;
        // The events are checked one by one, not as alternatives, because one frame can hold
        // several: a press gives Started and Triggered together, "ST".
        if (Instance && Instance->HasTriggerEvent(ETriggerEvent::Started))
        {
            Text += "S";
        }
        if (Instance && Instance->HasTriggerEvent(ETriggerEvent::Triggered))
        {
            Text += "T";
        }
        if (Instance && Instance->HasTriggerEvent(ETriggerEvent::Completed))
        {
            Text += "C";
        }
        // A mark for quiet frames keeps them visible when the frames are joined into one string,
        // as in "ST T C -".
        return Text.IsEmpty() ? FString("-") : Text;
    }

    // Destroyed in TearDown. The raw pointers below lead to objects made for its player and
    // mustn't be used after that.
    FTestWorld World;
    APlayerController* Controller = nullptr;
    ULocalPlayer* Player = nullptr;
    UInputMappingContext* Context = nullptr;
    UInputTestListener* Listener = nullptr;
};

TEST_F(EnhancedInputTest, TheControllerMakesAnEnhancedInputComponentAndPlayerInput)
{
    EXPECT_NE(Input(), nullptr);
    EXPECT_NE(Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get()), nullptr);
    EXPECT_TRUE(Subsystem()->HasMappingContext(Context));
    EXPECT_EQ(Subsystem()->GetPlayerInput(), Controller->PlayerInput.Get());
}

TEST_F(EnhancedInputTest, AHeldKeyStartsTriggersEveryFrameAndCompletesOnRelease)
{
    UInputAction* const Click = MakeAction("Click", EInputActionValueType::Boolean);
    Context->MapKey(Click, EKeys::LeftMouseButton);
    Subsystem()->RequestRebuildControlMappings();
    Input()->BindAction(Click, ETriggerEvent::Started, Listener, &UInputTestListener::OnPressed);

    // Collects one entry per frame: "ST" for the press, "T" while held, "C" for the release and
    // "-" once it is over.
    FString Seen;
    Key(EKeys::LeftMouseButton, IE_Pressed);
    Frame();
    Seen += Events(Click) + " ";
    Frame();
    Seen += Events(Click) + " ";
    Key(EKeys::LeftMouseButton, IE_Released);
    Frame();
    Seen += Events(Click) + " ";
    Frame();
    Seen += Events(Click);
    EXPECT_EQ(Seen.ToStdString(), "ST T C -");
    // The action triggered in two frames but started in one, and the handler is bound to Started.
    EXPECT_EQ(Listener->Presses, 1);
    EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::LeftMouseButton));
}

TEST_F(EnhancedInputTest, ATapBetweenTwoFramesStillStartsAndCompletes)
{
    UInputAction* const Sell = MakeAction("Sell", EInputActionValueType::Boolean);
    Context->MapKey(Sell, EKeys::Delete);
    Subsystem()->RequestRebuildControlMappings();
    // Both events arrive before the tick, so the key is up again when the actions are evaluated.
    // The press must not get lost: it counts as held for this frame, and the end moves to the next
    // one.
    Key(EKeys::Delete, IE_Pressed);
    Key(EKeys::Delete, IE_Released);
    // No frame has run yet: these two answers come from the events alone.
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Delete));
    EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::Delete));
    Frame();
    EXPECT_EQ(Events(Sell).ToStdString(), "ST");
    Frame();
    EXPECT_EQ(Events(Sell).ToStdString(), "C");
}

TEST_F(EnhancedInputTest, AxesTakeTheStrongestMappingWithItsModifiers)
{
    UInputAction* const PanForward = MakeAction("PanForward", EInputActionValueType::Axis1D);
    for (const FKey Forward : {EKeys::W, EKeys::Up})
    {
        Context->MapKey(PanForward, Forward);
    }
    for (const FKey Back : {EKeys::S, EKeys::Down})
    {
        // MapKey returns the new mapping, so the modifier goes into this key's entry only. A held
        // S or Down gives 1, which the modifier turns into -1, while W and Up keep their 1.
        Context->MapKey(PanForward, Back).Modifiers.push_back(NewObject<UInputModifierNegate>(Controller));
    }
    Subsystem()->RequestRebuildControlMappings();
    // Bound to Triggered, so the listener gets one value for each frame with a key held, three in
    // all.
    Input()->BindAction(PanForward, ETriggerEvent::Triggered, Listener, &UInputTestListener::OnValue);

    Key(EKeys::S, IE_Pressed);
    Frame();
    // S is still held here: -1 and 1 are equally strong, and W, mapped earlier, decides. Adding
    // them up would give 0 instead of 1.
    Key(EKeys::W, IE_Pressed);
    Frame();
    // Both events fall into one frame with the press of Up, so the action goes on without a gap,
    // now driven by the second forward key.
    Key(EKeys::W, IE_Released);
    Key(EKeys::S, IE_Released);
    Key(EKeys::Up, IE_Pressed);
    Frame();
    // Both held: as strong as each other, so the first mapped wins.
    EXPECT_EQ(Listener->Values, (TArray<float>{-1.0f, 1.0f, 1.0f}));
}

// The mappings are grouped by action once and kept: a rebuild that maps the keys in another order, to other
// actions, must be read afresh.
TEST_F(EnhancedInputTest, ARebuildWithOtherKeysIsReadByTheActionsThatHaveThemNow)
{
    UInputAction* const Build = MakeAction("Build", EInputActionValueType::Boolean);
    UInputAction* const Sell = MakeAction("Sell", EInputActionValueType::Boolean);
    Context->MapKey(Build, EKeys::Q);
    Context->MapKey(Sell, EKeys::E);
    Subsystem()->RequestRebuildControlMappings();
    Key(EKeys::Q, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Build).ToStdString(), "ST");
    EXPECT_EQ(Events(Sell).ToStdString(), "-");
    // Q is let go before the rebuild, because a key held through a rebuild is ignored until its
    // release and would hide what is tested here.
    Key(EKeys::Q, IE_Released);
    Frame();

    // The new layout swaps the two keys and puts R in front. Sell had the second mapping and now
    // has the first two, so a grouping kept from before would lead Q to the wrong action.
    Context->UnmapAll();
    Context->MapKey(Sell, EKeys::R);
    Context->MapKey(Sell, EKeys::Q);
    Context->MapKey(Build, EKeys::E);
    Subsystem()->RequestRebuildControlMappings();
    // Runs one frame on the new mappings with no key down, so the press of Q that follows is a
    // fresh one.
    Frame();
    Key(EKeys::Q, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Sell).ToStdString(), "ST") << "Q sells now";
    EXPECT_EQ(Events(Build).ToStdString(), "-");
    // One action ends and the other starts in the same frame, each by its own key.
    Key(EKeys::Q, IE_Released);
    Key(EKeys::E, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Sell).ToStdString(), "C");
    EXPECT_EQ(Events(Build).ToStdString(), "ST") << "E builds now";
}

TEST_F(EnhancedInputTest, TheWheelTriggersForTheFrameItTurns)
{
    UInputAction* const Zoom = MakeAction("Zoom", EInputActionValueType::Axis1D);
    Context->MapKey(Zoom, EKeys::MouseWheelAxis);
    Subsystem()->RequestRebuildControlMappings();
    Input()->BindAction(Zoom, ETriggerEvent::Triggered, Listener, &UInputTestListener::OnValue);
    // Turns within one frame add up: -1 and -1 reach the handler as a single call with -2.
    Key(EKeys::MouseWheelAxis, IE_Axis, -1.0);
    Key(EKeys::MouseWheelAxis, IE_Axis, -1.0);
    Frame();
    EXPECT_EQ(Events(Zoom).ToStdString(), "ST");
    // The wheel sends no release. Its value falls back to 0 in a frame without a turn, and that is
    // what completes the action.
    Frame();
    EXPECT_EQ(Events(Zoom).ToStdString(), "C");
    EXPECT_EQ(Listener->Values, (TArray<float>{-2.0f}));
    EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseWheelAxis), 0.0f);
}

TEST_F(EnhancedInputTest, ARebuildIgnoresKeysHeldUntilTheyAreLetGo)
{
    UInputAction* const Upgrade = MakeAction("Upgrade", EInputActionValueType::Boolean);
    Context->MapKey(Upgrade, EKeys::U);
    Subsystem()->RequestRebuildControlMappings();
    Key(EKeys::U, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Upgrade).ToStdString(), "ST");

    // U stays down while its mapping is removed and made again. The result looks the same as
    // before, but the rebuild still cuts the held key off from the action.
    Context->UnmapAll();
    Context->MapKey(Upgrade, EKeys::U);
    Subsystem()->RequestRebuildControlMappings();
    Frame();
    // The rebuild ends the running action although the key is still down, and the following frame
    // must not start it again.
    EXPECT_EQ(Events(Upgrade).ToStdString(), "C");
    Frame();
    EXPECT_EQ(Events(Upgrade).ToStdString(), "-");
    // Only the action ignores the key; the key's own state still says down.
    EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::U));
    // A release and a new press within one frame are enough to make the key count again.
    Key(EKeys::U, IE_Released);
    Key(EKeys::U, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Upgrade).ToStdString(), "ST");
}

TEST_F(EnhancedInputTest, HandlersTakeTheirExtraArgumentsAndStopWithTheirObject)
{
    UInputAction* const LevelUp = MakeAction("BuildLevelUp", EInputActionValueType::Boolean);
    // Two keys lead to one action, and pressing either is a single start: OnStep is called once.
    Context->MapKey(LevelUp, EKeys::Equals);
    Context->MapKey(LevelUp, EKeys::Add);
    Subsystem()->RequestRebuildControlMappings();
    // The 1 is stored with the binding and passed to OnStep at each call. OnStep takes no input
    // value, so a handler may take the extra argument alone.
    Input()->BindAction(LevelUp, ETriggerEvent::Started, Listener, &UInputTestListener::OnStep, 1);
    UInputTestListener* const Gone = NewObject<UInputTestListener>(Controller);
    Input()->BindAction(LevelUp, ETriggerEvent::Started, Gone, &UInputTestListener::OnPressed);
    // Marked after binding but before the key event, so the binding exists and has to be skipped
    // at the call. No collection runs before the last check, so Presses can still be read.
    Gone->MarkAsGarbage();
    Key(EKeys::Add, IE_Pressed);
    Frame();
    EXPECT_EQ(Listener->Steps, (TArray<int32>{1}));
    EXPECT_EQ(Gone->Presses, 0);
}

TEST_F(EnhancedInputTest, AnActionMarkedForDestructionAfterQuietFramesIsDroppedAtTheNextFrame)
{
    UInputAction* const Jump = MakeAction("Jump", EInputActionValueType::Boolean);
    UInputAction* const Fire = MakeAction("Fire", EInputActionValueType::Boolean);
    Context->MapKey(Jump, EKeys::J);
    Context->MapKey(Fire, EKeys::F);
    Subsystem()->RequestRebuildControlMappings();
    // These frames run with both actions mapped and no input, so whatever is kept for each action
    // is in place before one of them is marked.
    Frame();
    Frame();
    Jump->MarkAsGarbage();
    // The context still maps J to the marked action: its key is pressed too, to show that the
    // event no longer reaches it.
    Key(EKeys::J, IE_Pressed);
    Key(EKeys::F, IE_Pressed);
    Frame();
    const UEnhancedPlayerInput* const PlayerInput = Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get());
    // Asked for directly, since Events would give "-" for a quiet action as well as for a dropped
    // one.
    EXPECT_EQ(PlayerInput->FindActionInstanceData(Jump), nullptr);
    EXPECT_EQ(Events(Fire).ToStdString(), "ST");
    // A collection frees it; an action made after may take its address and starts afresh.
    CollectGarbage();
    UInputAction* const Dash = MakeAction("Dash", EInputActionValueType::Boolean);
    // The context wasn't emptied, so this rebuild also goes over the entry made for the collected
    // action.
    Context->MapKey(Dash, EKeys::D);
    Subsystem()->RequestRebuildControlMappings();
    Key(EKeys::D, IE_Pressed);
    Frame();
    EXPECT_EQ(Events(Dash).ToStdString(), "ST");
}

TEST_F(EnhancedInputTest, InputStillActsWhileTheWorldIsPaused)
{
    UInputAction* const Pause = MakeAction("TogglePause", EInputActionValueType::Boolean);
    Context->MapKey(Pause, EKeys::P);
    Subsystem()->RequestRebuildControlMappings();
    Input()->BindAction(Pause, ETriggerEvent::Started, Listener, &UInputTestListener::OnPressed);
    // Paused before the key goes down: a game that stopped reading input here could not be resumed
    // by the same key.
    World->GetWorldSettings()->SetPauserPlayerState(Controller);
    Key(EKeys::P, IE_Pressed);
    Frame();
    EXPECT_EQ(Listener->Presses, 1);
}

TEST_F(EnhancedInputTest, LosingTheFocusLetsGoOfEveryKey)
{
    UInputAction* const Click = MakeAction("Click", EInputActionValueType::Boolean);
    Context->MapKey(Click, EKeys::LeftMouseButton);
    Subsystem()->RequestRebuildControlMappings();
    Key(EKeys::LeftMouseButton, IE_Pressed);
    Frame();
    // No release event arrives for the button. The flush itself lets it go, and the next frame
    // completes the action as an ordinary release would.
    Controller->FlushPressedKeys();
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));
    EXPECT_TRUE(Controller->WasInputKeyJustReleased(EKeys::LeftMouseButton));
    Frame();
    EXPECT_EQ(Events(Click).ToStdString(), "C");
}
// Frames without any input skip the actions' evaluation: what an action did last must still end, once, and the
// next input must start it again, whether it arrives held, tapped, turned or into an action mapped meanwhile.
TEST_F(EnhancedInputTest, QuietFramesEndWhatWasTriggeredAndTheNextInputStartsAfresh)
{
    UInputAction* const Click = MakeAction("Click", EInputActionValueType::Boolean);
    UInputAction* const Zoom = MakeAction("Zoom", EInputActionValueType::Axis1D);
    Context->MapKey(Click, EKeys::LeftMouseButton);
    Context->MapKey(Zoom, EKeys::MouseWheelAxis);
    Subsystem()->RequestRebuildControlMappings();
    // Made after the rebuild and left without a key until a later step maps it; up to then Events
    // finds nothing to report for it.
    UInputAction* const Sell = MakeAction("Sell", EInputActionValueType::Boolean);

    // One frame of the run: Input is called before the tick, and the three strings are what Events
    // must give for each action after it.
    struct FStep
    {
        const char* What;
        std::function<void()> Input;
        const char* Click;
        const char* Zoom;
        const char* Sell;
    };
    const auto Quiet = [] {};
    // The steps share one controller and build on each other, so their order matters: "held"
    // expects "T" only because "press" came before it. A step can't be moved or left out alone.
    const FStep Steps[] = {
        {"quiet at first", Quiet, "-", "-", "-"},
        {"press", [&] { Key(EKeys::LeftMouseButton, IE_Pressed); }, "ST", "-", "-"},
        {"held", Quiet, "T", "-", "-"},
        {"release", [&] { Key(EKeys::LeftMouseButton, IE_Released); }, "C", "-", "-"},
        {"quiet after the release", Quiet, "-", "-", "-"},
        {"still quiet", Quiet, "-", "-", "-"},
        {"tap",
         [&]
         {
             // The tap is over before the frame begins, so its "C" falls into the following frame,
             // one without any input. Skipping that frame would leave the action triggered.
             Key(EKeys::LeftMouseButton, IE_Pressed);
             Key(EKeys::LeftMouseButton, IE_Released);
         },
         "ST", "-", "-"},
        {"quiet after the tap", Quiet, "C", "-", "-"},
        {"wheel", [&] { Key(EKeys::MouseWheelAxis, IE_Axis, 1.0); }, "-", "ST", "-"},
        {"quiet after the wheel", Quiet, "-", "C", "-"},
        {"mapped while quiet",
         [&]
         {
             // Adds to the mappings in use while no key is down, so the rebuild has nothing to end
             // and the three actions stay quiet.
             Context->MapKey(Sell, EKeys::Delete);
             Subsystem()->RequestRebuildControlMappings();
         },
         "-", "-", "-"},
        {"the new mapping's key", [&] { Key(EKeys::Delete, IE_Pressed); }, "-", "-", "ST"},
        {"focus lost", [&] { Controller->FlushPressedKeys(); }, "-", "-", "C"},
        {"quiet after the focus", Quiet, "-", "-", "-"},
    };
    for (const FStep& Step : Steps)
    {
        Step.Input();
        Frame();
        EXPECT_EQ(Events(Click).ToStdString(), Step.Click) << Step.What;
        EXPECT_EQ(Events(Zoom).ToStdString(), Step.Zoom) << Step.What;
        EXPECT_EQ(Events(Sell).ToStdString(), Step.Sell) << Step.What;
        const FInputActionValue Value = Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get())->GetActionValue(Zoom);
        // The wheel turned by 1.0, and the value lasts for that frame alone: a skipped frame has
        // to reset it to 0, not keep the last one. The std::string is there because comparing two
        // char pointers would compare addresses, not letters.
        EXPECT_EQ(Value.Get<float>(), std::string(Step.Zoom) == "ST" ? 1.0f : 0.0f) << Step.What;
    }
}
} // namespace BwEnhancedInputTest
