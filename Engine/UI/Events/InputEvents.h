#pragma once

#include "Input/InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

// The modifier keys held when an event happened (as the application saw them go down and up).
struct FModifierKeysState
{
    bool bShiftDown = false;
    bool bControlDown = false;
    bool bAltDown = false;
};

class FInputEvent
{
public:
    FInputEvent() = default;
    explicit FInputEvent(const FModifierKeysState& InModifiers, const bool bInIsRepeat = false)
        : Modifiers(InModifiers), bIsRepeat(bInIsRepeat)
    {
    }
    bool IsShiftDown() const { return Modifiers.bShiftDown; }
    bool IsControlDown() const { return Modifiers.bControlDown; }
    bool IsAltDown() const { return Modifiers.bAltDown; }
    bool IsRepeat() const { return bIsRepeat; }
    const FModifierKeysState& GetModifierKeys() const { return Modifiers; }

private:
    FModifierKeysState Modifiers;
    bool bIsRepeat = false;
};

// A key going down or up.
class FKeyEvent : public FInputEvent
{
public:
    FKeyEvent() = default;
    FKeyEvent(const FKey InKey, const FModifierKeysState& InModifiers, const bool bInIsRepeat = false)
        : FInputEvent(InModifiers, bInIsRepeat), Key(InKey)
    {
    }
    FKey GetKey() const { return Key; }

private:
    FKey Key;
};

// A typed character (a code point).
class FCharacterEvent : public FInputEvent
{
public:
    FCharacterEvent() = default;
    FCharacterEvent(const uint32 InCharacter, const FModifierKeysState& InModifiers)
        : FInputEvent(InModifiers), Character(InCharacter)
    {
    }
    uint32 GetCharacter() const { return Character; }

private:
    uint32 Character = 0;
};

// The mouse: where it is in the viewport, how far it moved, which button the event is about and which are held,
// the wheel's notches.
class FPointerEvent : public FInputEvent
{
public:
    FPointerEvent() = default;
    FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
                  const FKey InEffectingButton, const float InWheelDelta, const FModifierKeysState& InModifiers)
        : FInputEvent(InModifiers), ScreenSpacePosition(InScreenSpacePosition),
          LastScreenSpacePosition(InLastScreenSpacePosition), EffectingButton(InEffectingButton),
          WheelDelta(InWheelDelta)
    {
    }

    const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
    const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
    FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
    FKey GetEffectingButton() const { return EffectingButton; }
    float GetWheelDelta() const { return WheelDelta; }
    bool IsMouseButtonDown(const FKey Button) const { return (PressedButtons & MouseButtonBit(Button)) != 0; }
    void SetPressedButtons(const uint8 InPressedButtons) { PressedButtons = InPressedButtons; }

    // The bit of a mouse button in a set of held buttons; 0 for any other key.
    static uint8 MouseButtonBit(FKey Button);

private:
    FVector2D ScreenSpacePosition = FVector2D::ZeroVector;
    FVector2D LastScreenSpacePosition = FVector2D::ZeroVector;
    FKey EffectingButton;
    float WheelDelta = 0.0f;
    uint8 PressedButtons = 0;
};

// The keyboard focus arriving or leaving, and why.
class FFocusEvent
{
public:
    FFocusEvent() = default;
    explicit FFocusEvent(const EFocusCause InCause) : Cause(InCause) {}
    EFocusCause GetCause() const { return Cause; }

private:
    EFocusCause Cause = EFocusCause::SetDirectly;
};
