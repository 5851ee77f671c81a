/*
 * Builds the table of key actions and looks up or changes the player's bindings on top of it. The
 * table is made once, and an action without an entry in the bindings map uses its default keys
 * from there. BwSetKeyBinding edits whichever map it is given; BwBindKey and BwResetKeyBindings
 * work on the player's settings, then save and broadcast. BwKeysForAction and BwKeyNameFor read by
 * the same rules and have to change together. BwInstallKeyBindingHooks lends the table and the key
 * test to the settings store.
 */
#include "Players/BwKeyBindings.h"

#include "Profile/BwPlayerSettings.h"

#include <algorithm>

namespace BwKeyBindingsPrivate
{
constexpr const char* Namespace = "BwKeyBindings";

// The action's name is both its key in the player's bindings and the key of its text, so renaming
// an action cuts it off from bindings saved under the old name.
FBwKeyAction MakeAction(const char* Action, const char* Description, TArray<FKey> Keys)
{
    return FBwKeyAction{FName(Action), NSLOCTEXT(Namespace, Action, Description), std::move(Keys)};
}

// The pointer leads into the static table, so it stays valid. Null means the action is not in the
// table.
const FBwKeyAction* FindAction(const FName Action)
{
    for (const FBwKeyAction& Entry : BwKeyBindingList())
    {
        if (Entry.Action == Action)
        {
            return &Entry;
        }
    }
    return nullptr;
}

// A default key that the player has bound to another action is no longer this one's.
bool IsTakenByAnother(const FName Action, const FKey& Key, const TMap<FName, FName>& Bindings)
{
    // Only the player's bindings are compared, not other actions' defaults. With Merge bound to U,
    // Upgrade loses its default U.
    return std::any_of(Bindings.begin(), Bindings.end(),
                       [&](const auto& Binding)
                       { return Binding.first != Action && Binding.second == Key.GetFName(); });
}
} // namespace BwKeyBindingsPrivate

TArray<FBwKeyAction> BwMakeKeyBindingList()
{
    using BwKeyBindingsPrivate::MakeAction;
    TArray<FBwKeyAction> List = {
        MakeAction("PanForward", "Move the map up", {EKeys::W, EKeys::Up}),
        MakeAction("PanBack", "Move the map down", {EKeys::S, EKeys::Down}),
        MakeAction("PanLeft", "Move the map left", {EKeys::A, EKeys::Left}),
        MakeAction("PanRight", "Move the map right", {EKeys::D, EKeys::Right}),
        MakeAction("Upgrade", "Upgrade", {EKeys::U}),
        MakeAction("Sell", "Sell", {EKeys::Delete}),
        MakeAction("Merge", "Merge", {EKeys::M}),
        MakeAction("CycleTargeting", "Cycle targeting", {EKeys::T}),
        MakeAction("BuildLevelUp", "Build a level higher", {EKeys::Equals, EKeys::Add}),
        MakeAction("BuildLevelDown", "Build a level lower", {EKeys::Hyphen, EKeys::Subtract}),
        MakeAction("BuildBranch", "Pick a tower's way (II or more)", {EKeys::B}),
        MakeAction("SaveFor",
                   "Save for the tower in hand where you point (it buys itself; no other spending meanwhile)",
                   {EKeys::Q}),
        MakeAction("NextWave", "Next wave now", {EKeys::N}),
        MakeAction("ToggleSpeed", "1x or the last speed", {EKeys::F}),
        MakeAction("SpeedDown", "Game speed down", {EKeys::LeftBracket}),
        MakeAction("SpeedUp", "Game speed up", {EKeys::RightBracket}),
        MakeAction("TogglePause", "Pause", {EKeys::P}),
        MakeAction("Restart", "Play again after a match (new waves)", {EKeys::R}),
        MakeAction("Stats", "Stats", {EKeys::Tab}),
        MakeAction("FlipGraph", "Flip a window between its graph and its details", {EKeys::G}),
        MakeAction("Controls", "The controls list", {EKeys::F1}),
        MakeAction("Combos", "The combo list", {EKeys::C}),
        MakeAction("Skills", "Your skills (the ranks your towers use in this game)", {EKeys::K}),
        MakeAction("PhotoMode", "Photo mode (hide the HUD)", {EKeys::H}),
        MakeAction("PhotoShot", "Save a picture and its share card", {EKeys::F12}),
        MakeAction("FocusMark", "Focus Mark (then click an enemy)", {EKeys::X}),
        MakeAction("BeaconSurge", "Beacon Surge", {EKeys::V}),
        MakeAction("ExtractTower", "Tower extractor (then click a merged tower to take a tower out of it)", {EKeys::E}),
    };
    const FKey Digits[9] = {EKeys::One, EKeys::Two,   EKeys::Three, EKeys::Four, EKeys::Five,
                            EKeys::Six, EKeys::Seven, EKeys::Eight, EKeys::Nine};
    const FText SelectTower =
        NSLOCTEXT(BwKeyBindingsPrivate::Namespace, "SelectTower", "Build the tower in place {0} on the bar");
    // Places count from 1 and Digits from 0, so SelectTower1 takes Digits[0], the One key. The
    // nine descriptions are formatted from one text and need a single translation.
    for (int32 Place = 1; Place <= 9; ++Place)
    {
        List.push_back(FBwKeyAction{
            FName(FString::Printf("SelectTower%d", Place)), FText::Format(SelectTower, Place), {Digits[Place - 1]}});
    }
    return List;
}

std::span<const FBwKeyAction> BwKeyBindingList()
{
    // Made on the first call and never changed afterwards, so spans and entry pointers handed out
    // earlier stay good.
    static const TArray<FBwKeyAction> List = BwMakeKeyBindingList();
    return List;
}

bool BwIsBindableKey(const FKey& Key)
{
    return Key.IsValid() && !Key.IsMouseButton() && !Key.IsGamepadKey() && !Key.IsModifierKey() && !Key.IsAxis1D() &&
           !Key.IsAxis2D() && Key != EKeys::Escape;
}

void BwSetKeyBinding(TMap<FName, FName>& Bindings, const FName Action, const FKey& Key)
{
    if (!BwIsBindableKey(Key))
    {
        return;
    }
    // Takes the key from every other action before it is given out. erase already returns the next
    // entry, so the loop steps on by itself only when nothing was erased. The action's own entry
    // is left for the code below to replace or remove.
    for (auto It = Bindings.begin(); It != Bindings.end();)
    {
        It = It->first != Action && It->second == Key.GetFName() ? Bindings.erase(It) : std::next(It);
    }
    const FBwKeyAction* const Entry = BwKeyBindingsPrivate::FindAction(Action);
    // An entry can be dropped only if the defaults are exactly this one key. Upgrade put back on U
    // needs none, but PanForward bound to W must keep its entry, since without one it would answer
    // to Up as well.
    if (Entry && Entry->DefaultKeys.size() == 1 && Entry->DefaultKeys.front() == Key)
    {
        Bindings.erase(Action);
        return;
    }
    Bindings[Action] = Key.GetFName();
}

void BwBindKey(const FName Action, const FKey& Key)
{
    // BwSetKeyBinding makes the same check, but stopping here also avoids a save and a broadcast
    // when nothing changed.
    if (!BwIsBindableKey(Key))
    {
        return;
    }
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    BwSetKeyBinding(Settings.KeyBindings, Action, Key);
    Settings.Save();
    BwSettingsChangedEvent().Broadcast();
}

void BwResetKeyBindings()
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    Settings.KeyBindings.clear();
    Settings.Save();
    BwSettingsChangedEvent().Broadcast();
}

TArray<FKey> BwKeysForAction(const FName Action, const TMap<FName, FName>& Bindings)
{
    // The player's own key replaces all the defaults: with PanForward bound to I, neither W nor Up
    // moves the map.
    if (const auto Bound = Bindings.find(Action); Bound != Bindings.end())
    {
        return {FKey(Bound->second)};
    }
    const FBwKeyAction* const Entry = BwKeyBindingsPrivate::FindAction(Action);
    if (!Entry)
    {
        return {};
    }
    // With W bound to Merge, PanForward keeps Up alone. The list is empty when other actions have
    // taken every default key.
    TArray<FKey> Keys;
    for (const FKey& Key : Entry->DefaultKeys)
    {
        if (!BwKeyBindingsPrivate::IsTakenByAnother(Action, Key, Bindings))
        {
            Keys.push_back(Key);
        }
    }
    return Keys;
}

TArray<FKey> BwGetKeyBinding(const FName Action)
{
    return BwKeysForAction(Action, FBwPlayerSettings::Get().KeyBindings);
}

// Has to check in the same order as BwKeysForAction, binding first and then the untaken defaults,
// or the HUD would name a key that does not work the action.
FString BwKeyNameFor(const FName Action)
{
    // The first of BwGetKeyBinding's keys, found without building the list: the HUD names keys every frame.
    const TMap<FName, FName>& Bindings = FBwPlayerSettings::Get().KeyBindings;
    if (const auto Bound = Bindings.find(Action); Bound != Bindings.end())
    {
        return FKey(Bound->second).GetDisplayName(false);
    }
    const FBwKeyAction* const Entry = BwKeyBindingsPrivate::FindAction(Action);
    if (Entry)
    {
        for (const FKey& Key : Entry->DefaultKeys)
        {
            if (!BwKeyBindingsPrivate::IsTakenByAnother(Action, Key, Bindings))
            {
                return Key.GetDisplayName(false);
            }
        }
    }
    return "none";
}

// A static inside the function exists by the time anyone first asks for it, whatever order the
// program's globals are set up in.
FBwSettingsChangedEvent& BwSettingsChangedEvent()
{
    static FBwSettingsChangedEvent Event;
    return Event;
}

void BwInstallKeyBindingHooks()
{
    FBwSettingsHooks& Hooks = BwSettingsHooks();
    // The names are read from the table at each call, so an action added there is known to the
    // settings store without a change here.
    Hooks.BindableActions = []
    {
        TArray<FName> Actions;
        for (const FBwKeyAction& Entry : BwKeyBindingList())
        {
            Actions.push_back(Entry.Action);
        }
        return Actions;
    };
    // The store deals in key names, so each is turned into a key and put to the same test as a key
    // the player picks, and the two cannot disagree.
    Hooks.IsBindableKey = [](const FName KeyName) { return BwIsBindableKey(FKey(KeyName)); };
}
