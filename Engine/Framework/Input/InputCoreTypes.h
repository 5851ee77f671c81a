#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "InputCoreTypes.generated.h"

// What happened to a key in one input event. The numbers are the engine's.
enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    // The platform's auto-repeat while a key is held.
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    // An analog key moved (the mouse, the wheel's axis).
    IE_Axis = 4,
};

// A key, button or axis of the keyboard and mouse, by the engine's name ("W", "LeftMouseButton",
// "MouseWheelAxis"). Keys compare by name, ignoring case. A name the engine doesn't know makes a key that is not
// valid: it is never pressed and has no details.
USTRUCT()
struct FKey
{
    GENERATED_BODY()

    FKey() = default;
    FKey(FName InName) : KeyName(InName) {}
    FKey(const char* InName) : KeyName(InName) {}

    bool IsValid() const;
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    // What the player reads: the long name ("Left Mouse Button", "Page Up") or the short one ("LMB", "PgUp",
    // "="). A key that is not valid shows its name.
    FString GetDisplayName(bool bLongDisplayName = true) const;

    // A key whose value is a float on an axis (the mouse's movement, the wheel's axis), not a press.
    bool IsAnalog() const;
    bool IsAxis1D() const;
    bool IsAxis2D() const;
    bool IsMouseButton() const;
    bool IsModifierKey() const;
    bool IsGamepadKey() const;
    bool IsDigital() const { return IsValid() && !IsAnalog(); }

    friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
    friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
    friend bool operator<(const FKey& A, const FKey& B) { return A.KeyName < B.KeyName; }

    UPROPERTY() FName KeyName;
};

template <>
struct std::hash<FKey>
{
    size_t operator()(const FKey& Key) const noexcept { return Key.KeyName.GetComparisonIndex(); }
};

// The engine's keys by name. Main-keyboard Equals and Hyphen are = and -; Add, Subtract, Multiply, Divide and
// Decimal are the keypad's; Zero to Nine the digit row.
struct EKeys
{
    static const FKey MouseX;
    static const FKey MouseY;
    static const FKey Mouse2D;
    static const FKey MouseWheelAxis;
    static const FKey MouseScrollUp;
    static const FKey MouseScrollDown;
    static const FKey LeftMouseButton;
    static const FKey RightMouseButton;
    static const FKey MiddleMouseButton;
    static const FKey ThumbMouseButton;
    static const FKey ThumbMouseButton2;

    static const FKey BackSpace;
    static const FKey Tab;
    static const FKey Enter;
    static const FKey Pause;
    static const FKey CapsLock;
    static const FKey Escape;
    static const FKey SpaceBar;
    static const FKey PageUp;
    static const FKey PageDown;
    static const FKey End;
    static const FKey Home;
    static const FKey Left;
    static const FKey Up;
    static const FKey Right;
    static const FKey Down;
    static const FKey Insert;
    static const FKey Delete;

    static const FKey Zero;
    static const FKey One;
    static const FKey Two;
    static const FKey Three;
    static const FKey Four;
    static const FKey Five;
    static const FKey Six;
    static const FKey Seven;
    static const FKey Eight;
    static const FKey Nine;

    static const FKey A;
    static const FKey B;
    static const FKey C;
    static const FKey D;
    static const FKey E;
    static const FKey F;
    static const FKey G;
    static const FKey H;
    static const FKey I;
    static const FKey J;
    static const FKey K;
    static const FKey L;
    static const FKey M;
    static const FKey N;
    static const FKey O;
    static const FKey P;
    static const FKey Q;
    static const FKey R;
    static const FKey S;
    static const FKey T;
    static const FKey U;
    static const FKey V;
    static const FKey W;
    static const FKey X;
    static const FKey Y;
    static const FKey Z;

    static const FKey NumPadZero;
    static const FKey NumPadOne;
    static const FKey NumPadTwo;
    static const FKey NumPadThree;
    static const FKey NumPadFour;
    static const FKey NumPadFive;
    static const FKey NumPadSix;
    static const FKey NumPadSeven;
    static const FKey NumPadEight;
    static const FKey NumPadNine;
    static const FKey Multiply;
    static const FKey Add;
    static const FKey Subtract;
    static const FKey Decimal;
    static const FKey Divide;

    static const FKey F1;
    static const FKey F2;
    static const FKey F3;
    static const FKey F4;
    static const FKey F5;
    static const FKey F6;
    static const FKey F7;
    static const FKey F8;
    static const FKey F9;
    static const FKey F10;
    static const FKey F11;
    static const FKey F12;

    static const FKey NumLock;
    static const FKey ScrollLock;

    static const FKey LeftShift;
    static const FKey RightShift;
    static const FKey LeftControl;
    static const FKey RightControl;
    static const FKey LeftAlt;
    static const FKey RightAlt;
    static const FKey LeftCommand;
    static const FKey RightCommand;

    static const FKey Semicolon;
    static const FKey Equals;
    static const FKey Comma;
    static const FKey Hyphen;
    static const FKey Period;
    static const FKey Slash;
    static const FKey Tilde;
    static const FKey LeftBracket;
    static const FKey Backslash;
    static const FKey RightBracket;
    static const FKey Apostrophe;

    static const FKey Invalid;

    // Every key the engine knows, in a fixed order.
    static const TArray<FKey>& GetAllKeys();
};
