#pragma once

#include "Containers/Containers.h"
#include "Input/InputCoreTypes.h"
#include "Math/Vector.h"
#include "UObject/Object.h"

#include <unordered_map>

#include "PlayerInput.generated.h"

class UInputComponent;

// One input event as the platform delivers it to a player: a key and what happened to it, with the axis
// movement of an analog key (X for a one-dimensional axis: the wheel's notches, the mouse's pixels).
struct FInputKeyParams
{
    FInputKeyParams() = default;
    FInputKeyParams(const FKey InKey, const EInputEvent InEvent, const FVector& InDelta = FVector::ZeroVector)
        : Key(InKey), Event(InEvent), Delta(InDelta)
    {
    }

    bool IsAnalog() const { return Key.IsAnalog(); }
    // The movement on a one-dimensional axis.
    float Get1DAxisDelta() const { return static_cast<float>(Delta.X); }

    FKey Key;
    EInputEvent Event = IE_Pressed;
    FVector Delta = FVector::ZeroVector;
    // How far a digital key is down: 1 pressed, 0 released.
    float AmountDepressed = 1.0f;
};

// A player's keys as they stand: which are held, which went down or up since the last frame's processing, and
// how far each analog key moved this frame. Events arrive between frames (InputKey); once a frame the player
// controller processes them (ProcessInputStack), which raises the bound actions and starts the next frame's
// counts. Game thread only.
UCLASS(Transient)
class UPlayerInput : public UObject
{
    GENERATED_BODY()
public:
    // Takes the event: held keys change at once. True when the key is one the engine knows.
    virtual bool InputKey(const FInputKeyParams& Params);
    // Once a frame, after the frame's events: the input components' bindings of the stack (the first is asked
    // first) are raised, then the frame's presses, releases and axis movements are forgotten.
    virtual void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                   bool bGamePaused);

    bool IsPressed(FKey Key) const;
    // A press or release since the last processing (a key tapped within one frame did both).
    bool WasJustPressed(FKey Key) const;
    bool WasJustReleased(FKey Key) const;
    // An analog key's movement since the last processing; a digital key's 1 while held, else 0.
    float GetKeyValue(FKey Key) const;
    // Every held key is let go (the window lost the focus): releases are recorded for each.
    void FlushPressedKeys();
    // Until each is let go, the keys held now read as up to the bound actions (not to IsPressed).
    void IgnoreHeldKeysUntilReleased();
    bool IsKeyIgnoredUntilReleased(FKey Key) const;

protected:
    struct FKeyState
    {
        bool bDown = false;
        bool bIgnoredUntilReleased = false;
        // Since the last processing.
        int32 Presses = 0;
        int32 Releases = 0;
        float AxisDelta = 0.0f;
    };

    // What the bound actions read of a key this frame: held, or tapped since the last processing; 0 while
    // ignored. Analog keys give their movement.
    float GetKeyValueForActions(FKey Key) const;
    // The frame's counts start again; held keys stay held.
    void ClearFrameCounts();
    // No key is held and none had an event since the last processing: every key reads 0 to the actions.
    bool AreKeysAtRest() const { return bKeysAtRest; }

    std::unordered_map<FKey, FKeyState> KeyStates;

private:
    bool bKeysAtRest = true;
};
