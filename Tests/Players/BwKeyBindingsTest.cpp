/*
 * Covers the rules for rebinding keys, how bindings are stored, and the event that announces
 * changed settings. The first tests work on plain maps from action to key, where an action without
 * an entry falls back to its default keys. The fixture tests go through BwBindKey and
 * BwResetKeyBindings, which change the player's stored settings and broadcast the event. The
 * config section and the event are shared by the whole process, so those tests clean up both.
 */
#include "Players/BwKeyBindings.h"

#include "Config/ConfigCacheIni.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace BwKeyBindingsTest
{
// Joins key names with commas in the order given, such as "Hyphen,Subtract". An empty list becomes
// "none", so an action without keys reads clearly in a failed comparison.
FString Names(const TArray<FKey>& Keys)
{
    FString Text;
    for (const FKey& Key : Keys)
    {
        Text += (Text.IsEmpty() ? "" : ",") + Key.GetFName().ToString();
    }
    return Text.IsEmpty() ? FString("none") : Text;
}

FString KeysOf(const char* const Action, const TMap<FName, FName>& Bindings)
{
    return Names(BwKeysForAction(FName(Action), Bindings));
}

TEST(BwKeyBindings, OnAFreshProfileEveryActionHasKeysOfItsOwn)
{
    const TMap<FName, FName> None;
    // Shared across the actions: insert reports false for a key seen before, which catches two
    // actions with the same default key.
    std::set<FName> Seen;
    for (const FBwKeyAction& Action : BwKeyBindingList())
    {
        const TArray<FKey> Keys = BwKeysForAction(Action.Action, None);
        EXPECT_FALSE(Keys.empty()) << *Action.Action.ToString();
        for (const FKey& Key : Keys)
        {
            EXPECT_TRUE(Seen.insert(Key.GetFName()).second)
                << *Key.GetFName().ToString() << " is " << *Action.Action.ToString() << "'s and another's";
        }
    }
    EXPECT_EQ(KeysOf("FlipGraph", None), FString("G"));
    EXPECT_EQ(KeysOf("NoSuchAction", None), FString("none"));
}

TEST(BwKeyBindings, ABindingTakesItsKeyFromOthersAndAnOnlyDefaultKeyUndoesIt)
{
    // One rebinding and the keys expected right after it. The steps build on each other, so their
    // order matters.
    struct FStep
    {
        const char* Action;
        FKey Key;
        // Action: keys after the step, for the actions the step concerns.
        TArray<std::pair<const char*, const char*>> Expected;
    };
    const FStep Steps[] = {
        {"NextWave", EKeys::K, {{"NextWave", "K"}}},
        {"Stats", EKeys::K, {{"Stats", "K"}, {"NextWave", "N"}}},
        {"Sell", EKeys::T, {{"Sell", "T"}, {"CycleTargeting", "none"}}},
        {"Sell", EKeys::Delete, {{"Sell", "Delete"}, {"CycleTargeting", "T"}}},
        {"BuildLevelUp", EKeys::I, {{"BuildLevelUp", "I"}, {"BuildLevelDown", "Hyphen,Subtract"}}},
        // One of two defaults is a binding of its own, that key alone.
        {"BuildLevelUp", EKeys::Equals, {{"BuildLevelUp", "Equals"}}},
        // Keys no binding may take change nothing.
        {"Stats", EKeys::Escape, {{"Stats", "K"}}},
        {"Stats", EKeys::LeftMouseButton, {{"Stats", "K"}}},
        {"Stats", EKeys::LeftShift, {{"Stats", "K"}}},
        {"Stats", EKeys::F5, {{"Stats", "F5"}, {"NextWave", "N"}}},
    };
    // One map carried through the whole list; a fresh one per step would lose the conflicts
    // between actions.
    TMap<FName, FName> Bindings;
    for (const FStep& Step : Steps)
    {
        BwSetKeyBinding(Bindings, FName(Step.Action), Step.Key);
        for (const auto& [Action, Keys] : Step.Expected)
        {
            EXPECT_EQ(KeysOf(Action, Bindings), FString(Keys))
                << Step.Action << " to " << *Step.Key.GetFName().ToString() << ": " << Action;
        }
    }
    EXPECT_EQ(Bindings.count(FName("Sell")), 0u) << "Sell went back to its only default key";
    // Equals is one of two defaults, so the entry must stay: without it the other default key
    // would come back as well.
    EXPECT_EQ(Bindings.count(FName("BuildLevelUp")), 1u);
}

TEST(BwKeyBindings, OnlyPlainKeyboardKeysAreBindable)
{
    for (const FKey& Key : {EKeys::K, EKeys::F5, EKeys::Delete, EKeys::Equals, EKeys::Subtract})
    {
        EXPECT_TRUE(BwIsBindableKey(Key)) << *Key.GetFName().ToString();
    }
    // The default-constructed FKey stands for no key at all and must be refused too.
    for (const FKey& Key : {EKeys::Escape, EKeys::LeftMouseButton, EKeys::LeftShift, FKey()})
    {
        EXPECT_FALSE(BwIsBindableKey(Key)) << *Key.GetFName().ToString();
    }
}

// The player's own bindings, stored in an emptied settings section and left empty again.
class BwStoredKeyBindingsTest : public testing::Test
{
protected:
    static constexpr const char* Section = "BwCore.Settings";
    // The section is emptied before the settings are unloaded, so that a later load cannot bring
    // back earlier bindings. The listener comes last, which keeps the setup out of the count.
    void SetUp() override
    {
        BwInstallKeyBindingHooks();
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        FBwPlayerSettings::Unload();
        Listening = BwSettingsChangedEvent().AddLambda([this] { ++Broadcasts; });
    }
    // The listener captures this and the event outlives the fixture, so it has to be removed
    // before the fixture goes. The emptied section is then flushed, so no test binding stays in
    // the file.
    void TearDown() override
    {
        BwSettingsChangedEvent().Remove(Listening);
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
        FBwPlayerSettings::Unload();
    }
    // Reads the config directly rather than the loaded settings, which proves that a value was
    // saved. The preset text survives when the key is absent.
    static FString Stored(const char* const Key)
    {
        FString Value = "(missing)";
        GConfig->GetString(Section, Key, Value, GGameUserSettingsIni);
        return Value;
    }

    FDelegateHandle Listening;
    int32 Broadcasts = 0;
};

TEST_F(BwStoredKeyBindingsTest, BindingAndResettingSaveAndAnnounceOnceEachEvenWhenNothingChanges)
{
    BwBindKey(FName("NextWave"), EKeys::K);
    EXPECT_EQ(Stored("Key.NextWave"), FString("K"));
    EXPECT_EQ(Broadcasts, 1);
    EXPECT_EQ(BwKeyNameFor(FName("NextWave")), FString("K")) << "the binding acts at once";
    // Escape is not bindable, so K stays bound and the counter stays at 1.
    BwBindKey(FName("NextWave"), EKeys::Escape);
    EXPECT_EQ(Broadcasts, 1) << "a refused key is neither saved nor announced";

    BwResetKeyBindings();
    EXPECT_EQ(Stored("Key.NextWave"), FString("(missing)"));
    EXPECT_EQ(Broadcasts, 2);
    EXPECT_EQ(BwKeyNameFor(FName("NextWave")), FString("N"));

    // A stray key in the file shows that the second reset, with nothing bound, still saves.
    GConfig->SetString(Section, "Key.Sell", "T", GGameUserSettingsIni);
    BwResetKeyBindings();
    EXPECT_EQ(Stored("Key.Sell"), FString("(missing)"));
    EXPECT_EQ(Broadcasts, 3);
}

TEST(BwSettingsChangedEvent, AListenerAddedDuringABroadcastWaitsForTheNext)
{
    int32 Late = 0;
    FDelegateHandle LateHandle;
    const FDelegateHandle Adder = BwSettingsChangedEvent().AddLambda(
        [&]
        {
            // Adds the late listener just once; without the check the second broadcast would add
            // another and overwrite the handle needed to remove the first.
            if (!LateHandle.IsValid())
            {
                LateHandle = BwSettingsChangedEvent().AddLambda([&] { ++Late; });
            }
        });
    BwSettingsChangedEvent().Broadcast();
    EXPECT_EQ(Late, 0);
    BwSettingsChangedEvent().Broadcast();
    // Late is 1, not 2: the first broadcast skipped the listener added while it ran, and the
    // second reached it.
    EXPECT_EQ(Late, 1);
    // Both lambdas hold references to locals of this test, so they must leave the shared event
    // before it returns.
    BwSettingsChangedEvent().Remove(Adder);
    BwSettingsChangedEvent().Remove(LateHandle);
}
} // namespace BwKeyBindingsTest
