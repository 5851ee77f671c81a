#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Input/InputCoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

// Every keyboard command of a match: an action with a fixed name, the controls list's description and its default
// keys. A player binds an action to one key of their own (the settings' KeyBindings); a binding takes its key away
// from every other action, and binding an action back to its only default key removes the binding. Game thread
// only.
struct FBwKeyAction
{
    FName Action;
    // Namespace "BwKeyBindings", keyed by the action's name.
    FText Description;
    TArray<FKey> DefaultKeys;
};

// The built-in table, in the controls list's order (made once by BwKeyBindingList).
TArray<FBwKeyAction> BwMakeKeyBindingList();
std::span<const FBwKeyAction> BwKeyBindingList();

// A keyboard key that may be bound: not a mouse button, a gamepad key, a modifier on its own, an axis, nor Escape
// (the menu's key).
bool BwIsBindableKey(const FKey& Key);

// Binds the action to the key in the map: the key leaves every other action; binding an action's only default key
// removes its entry. A key that isn't bindable changes nothing.
void BwSetKeyBinding(TMap<FName, FName>& Bindings, FName Action, const FKey& Key);
// The same in the player's own settings, which are then saved and announced (BwSettingsChangedEvent).
void BwBindKey(FName Action, const FKey& Key);
// Every action back on its default keys: the settings' bindings emptied, saved and announced.
void BwResetKeyBindings();
// The settings screen's "Put every key back": BwResetKeyBindings under the name that screen calls it by.
inline void BwSaveKeyBindings()
{
    BwResetKeyBindings();
}

// The keys of an action: its binding alone, or its default keys less those another action took; none for an
// action not in the table.
TArray<FKey> BwKeysForAction(FName Action, const TMap<FName, FName>& Bindings);
// The keys with the player's own bindings.
TArray<FKey> BwGetKeyBinding(FName Action);
// The short name of the action's first key with the player's bindings; "none" without one.
FString BwKeyNameFor(FName Action);

// Raised, after saving, by whoever changes the player's settings; the player controller rebuilds its key mappings
// on it.
DECLARE_MULTICAST_DELEGATE(FBwSettingsChangedEvent);
FBwSettingsChangedEvent& BwSettingsChangedEvent();

// The settings store's hooks that only the key-binding list can answer: which actions are stored and which keys
// may be. Installed at start-up.
void BwInstallKeyBindingHooks();
