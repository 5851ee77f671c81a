/*
 * Checks how chosen keys override a command's default keys, and what happens when two commands
 * want the same one. Choices holds only the player's changes; KeysOf and Choose both work on it,
 * so apart from one clear() each step starts from the bindings the previous one left. Moving or
 * removing a step therefore changes what the later ones should find.
 */
#include "Players/BwKeyBindings.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"

#include <algorithm>
#include <set>

namespace BwSettingsSelfTestKeysPrivate
{
// The keys' names joined by ", ", or "none".
FString KeysText(const TArray<FKey>& Keys)
{
    FString Text;
    for (const FKey& Key : Keys)
    {
        Text += (Text.IsEmpty() ? "" : ", ") + Key.ToString();
    }
    return Text.IsEmpty() ? FString("none") : Text;
}

// Exactly these keys, in this order, compared by name.
bool KeysAre(const TArray<FKey>& Keys, const TArray<const char*>& Names)
{
    // The sizes must be compared first: std::equal gets no end for Names and would read past it if
    // Keys were longer.
    return Keys.size() == Names.size() &&
           std::equal(Keys.begin(), Keys.end(), Names.begin(),
                      [](const FKey& Key, const char* Name) { return Key.GetFName() == FName(Name); });
}
} // namespace BwSettingsSelfTestKeysPrivate

void BwSelfTestKeyBindings(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestKeysPrivate;

    TMap<FName, FName> Choices;
    const auto KeysOf = [&Choices](const char* Action) { return BwKeysForAction(FName(Action), Choices); };
    const auto Choose = [&Choices](const char* Action, const char* Key)
    { BwSetKeyBinding(Choices, FName(Action), FKey(Key)); };

    Tally.Check(KeysAre(KeysOf("NextWave"), {"N"}) && KeysAre(KeysOf("PanForward"), {"W", "Up"}),
                FString::Printf("as the game comes: next wave on %s, moving up on %s", *KeysText(KeysOf("NextWave")),
                                *KeysText(KeysOf("PanForward"))));

    std::set<FName> Seen;
    FString Shared;
    for (const FBwKeyAction& Row : BwKeyBindingList())
    {
        for (const FKey& Key : Row.DefaultKeys)
        {
            // The set spans all the rows, so a key is reported whether it repeats in another
            // command or within one.
            if (!Seen.insert(Key.GetFName()).second)
            {
                Shared += Key.ToString() + " ";
            }
        }
    }
    Tally.Check(Shared.IsEmpty() && KeysAre(KeysOf("FlipGraph"), {"G"}),
                FString::Printf("every command starts on keys of its own (shared: %s) and the flip key on G",
                                Shared.IsEmpty() ? "none" : *Shared));

    Choose("FlipGraph", "K");
    Tally.Check(KeysAre(KeysOf("FlipGraph"), {"K"}), "the flip key given K is on K alone");
    // Frees K, so the next step starts from the defaults and takes the key from nobody.
    Choices.clear();

    Choose("NextWave", "K");
    Tally.Check(KeysAre(KeysOf("NextWave"), {"K"}), "a command given K is on K alone");

    Choose("Sell", "T");
    // Targeting's only default is now taken and it has no choice of its own, so it is left with no
    // key at all.
    Tally.Check(KeysAre(KeysOf("Sell"), {"T"}) && KeysOf("CycleTargeting").empty(),
                FString::Printf("Sell given T (targeting's key) takes it: targeting is left on %s",
                                *KeysText(KeysOf("CycleTargeting"))));

    Choose("Stats", "K");
    // Here the loser's default, N, is still free. Losing K removes its choice, and the default
    // applies again.
    Tally.Check(KeysAre(KeysOf("Stats"), {"K"}) && KeysAre(KeysOf("NextWave"), {"N"}),
                FString::Printf("Stats given K (next wave's choice) takes it, and next wave goes back to its own key "
                                "(%s)",
                                *KeysText(KeysOf("NextWave"))));

    Choose("Sell", "Delete");
    // Choosing a command's own default erases its entry instead of storing it, which also releases
    // T.
    Tally.Check(!Choices.contains(FName("Sell")) && KeysAre(KeysOf("CycleTargeting"), {"T"}),
                "Sell put back on its own key leaves nothing chosen for it, and targeting has T again");

    Choose("PanForward", "I");
    // A choice replaces the whole default list, so both W and Up are gone.
    Tally.Check(KeysAre(KeysOf("PanForward"), {"I"}) && KeysAre(KeysOf("PanBack"), {"S", "Down"}),
                "moving up given I is on I alone; moving down keeps both its keys");

    // The whole map is compared with this copy, so a refused key may neither bind Merge nor
    // disturb another command.
    const TMap<FName, FName> Before = Choices;
    for (const char* const Refused : {"Escape", "LeftMouseButton", "LeftShift"})
    {
        Choose("Merge", Refused);
    }
    Tally.Check(Choices == Before && BwIsBindableKey(FKey("F5")) && !BwIsBindableKey(FKey("Escape")),
                "Escape, a mouse button and a modifier on its own can't be chosen (F5 can)");
}
