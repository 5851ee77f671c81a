/*
 * Keeps one state record for each valid key that has had an event and answers the queries from it.
 * InputKey updates the records as events arrive, and ClearFrameCounts wipes presses, releases and
 * axis movement while the held flags carry over. Code that needs the frame's counts must read them
 * before that wipe.
 */
#include "Input/PlayerInput.h"

bool UPlayerInput::InputKey(const FInputKeyParams& Params)
{
    if (!Params.Key.IsValid())
    {
        return false;
    }
    // The first event of a key creates its record here; the queries use find, so asking adds none.
    FKeyState& State = KeyStates[Params.Key];
    bKeysAtRest = false;
    switch (Params.Event)
    {
    case IE_Pressed:
    case IE_DoubleClick:
        // A press or double click of a key already down isn't counted again.
        if (!State.bDown)
        {
            State.bDown = true;
            ++State.Presses;
        }
        break;
    case IE_Released:
        // A release that arrives after FlushPressedKeys has let the key go adds nothing.
        if (State.bDown)
        {
            State.bDown = false;
            State.bIgnoredUntilReleased = false;
            ++State.Releases;
        }
        break;
    case IE_Repeat:
        break;
    case IE_Axis:
        // Events add up within a frame: movements of 3 and -1 read as 2.
        State.AxisDelta += Params.Get1DAxisDelta();
        break;
    }
    return true;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>&, float, bool)
{
    ClearFrameCounts();
}

bool UPlayerInput::IsPressed(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    return Found != KeyStates.end() && Found->second.bDown;
}

bool UPlayerInput::WasJustPressed(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    return Found != KeyStates.end() && Found->second.Presses > 0;
}

bool UPlayerInput::WasJustReleased(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    return Found != KeyStates.end() && Found->second.Releases > 0;
}

float UPlayerInput::GetKeyValue(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    if (Found == KeyStates.end())
    {
        return 0.0f;
    }
    if (Key.IsAnalog())
    {
        return Found->second.AxisDelta;
    }
    return Found->second.bDown ? 1.0f : 0.0f;
}

float UPlayerInput::GetKeyValueForActions(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    if (Found == KeyStates.end())
    {
        return 0.0f;
    }
    const FKeyState& State = Found->second;
    if (Key.IsAnalog())
    {
        return State.AxisDelta;
    }
    // Tested before the tap below, so an ignored key reads 0 even if it was pressed this frame.
    if (State.bIgnoredUntilReleased)
    {
        return 0.0f;
    }
    // A tap that went down and up within the frame still counts for this frame.
    return State.bDown || State.Presses > 0 ? 1.0f : 0.0f;
}

void UPlayerInput::FlushPressedKeys()
{
    for (auto& [Key, State] : KeyStates)
    {
        if (State.bDown)
        {
            State.bDown = false;
            State.bIgnoredUntilReleased = false;
            ++State.Releases;
            // The releases just recorded are still to be processed, so the keys aren't at rest
            // although none is down.
            bKeysAtRest = false;
        }
    }
}

void UPlayerInput::IgnoreHeldKeysUntilReleased()
{
    for (auto& [Key, State] : KeyStates)
    {
        if (State.bDown)
        {
            State.bIgnoredUntilReleased = true;
        }
    }
}

bool UPlayerInput::IsKeyIgnoredUntilReleased(const FKey Key) const
{
    const auto Found = KeyStates.find(Key);
    return Found != KeyStates.end() && Found->second.bIgnoredUntilReleased;
}

void UPlayerInput::ClearFrameCounts()
{
    bKeysAtRest = true;
    for (auto& [Key, State] : KeyStates)
    {
        State.Presses = 0;
        State.Releases = 0;
        State.AxisDelta = 0.0f;
        bKeysAtRest = bKeysAtRest && !State.bDown;
    }
}
