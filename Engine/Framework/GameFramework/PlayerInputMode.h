#pragma once

#include "CoreTypes.h"

// When the mouse is held inside the game's viewport.
enum class EMouseLockMode : uint8
{
    DoNotLock,
    // While a button holds the mouse captured.
    LockOnCapture,
    LockAlways,
    LockInFullscreen,
};

// Where a player's keys and mouse go, as the input layer reads it from the player controller.
struct FInputModeState
{
    // The player controller's input (its bindings, PlayerTick's reading of keys).
    bool bGameInput = true;
    // The interface: the widget with the focus takes keys and clicks first.
    bool bUIInput = false;
    EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
    bool bHideCursorDuringCapture = true;
};

// The engine's input modes, handed to APlayerController::SetInputMode.
struct FInputModeDataBase
{
    const FInputModeState& GetState() const { return State; }

protected:
    FInputModeDataBase(const bool bGameInput, const bool bUIInput, const EMouseLockMode MouseLockMode)
    {
        State.bGameInput = bGameInput;
        State.bUIInput = bUIInput;
        State.MouseLockMode = MouseLockMode;
    }

    FInputModeState State;
};

struct FInputModeGameOnly : FInputModeDataBase
{
    FInputModeGameOnly() : FInputModeDataBase(true, false, EMouseLockMode::LockOnCapture) {}
};

struct FInputModeUIOnly : FInputModeDataBase
{
    FInputModeUIOnly() : FInputModeDataBase(false, true, EMouseLockMode::LockInFullscreen) {}
    FInputModeUIOnly& SetLockMouseToViewportBehavior(const EMouseLockMode InMouseLockMode)
    {
        State.MouseLockMode = InMouseLockMode;
        return *this;
    }
};

struct FInputModeGameAndUI : FInputModeDataBase
{
    FInputModeGameAndUI() : FInputModeDataBase(true, true, EMouseLockMode::DoNotLock) {}
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(const EMouseLockMode InMouseLockMode)
    {
        State.MouseLockMode = InMouseLockMode;
        return *this;
    }
    FInputModeGameAndUI& SetHideCursorDuringCapture(const bool bInHideCursorDuringCapture)
    {
        State.bHideCursorDuringCapture = bInHideCursorDuringCapture;
        return *this;
    }
};
