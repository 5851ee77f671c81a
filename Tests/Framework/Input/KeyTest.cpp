/*
 * Checks what a key says about itself: its kind, its long and short display names, and whether a
 * name leads to a key at all. One table covers the known keys; the second test builds keys from
 * names, including one that doesn't exist.
 */
#include "Input/InputCoreTypes.h"

#include <gtest/gtest.h>

namespace BwKeyTest
{
TEST(KeyTest, KeysKnowTheirKindAndTheirNames)
{
    struct FCase
    {
        FKey Key;
        bool bAnalog;
        bool bMouseButton;
        bool bModifier;
        const char* Long;
        const char* Short;
    };
    // The wheel comes as two kinds of key: a scroll step is a mouse button, the axis is analog.
    // Where no shorter name exists, both names are the same, as for "Num +".
    const FCase Cases[] = {
        {EKeys::W, false, false, false, "W", "W"},
        {EKeys::LeftMouseButton, false, true, false, "Left Mouse Button", "LMB"},
        {EKeys::MouseScrollUp, false, true, false, "Mouse Wheel Up", "Wheel Up"},
        {EKeys::MouseWheelAxis, true, false, false, "Mouse Wheel Axis", "Wheel"},
        {EKeys::MouseX, true, false, false, "Mouse X", "Mouse X"},
        {EKeys::Equals, false, false, false, "Equals", "="},
        {EKeys::Hyphen, false, false, false, "Hyphen", "-"},
        {EKeys::Add, false, false, false, "Num +", "Num +"},
        {EKeys::One, false, false, false, "1", "1"},
        {EKeys::LeftShift, false, false, true, "Left Shift", "Shift"},
        {EKeys::Delete, false, false, false, "Delete", "Del"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Name = Case.Key.ToString();
        EXPECT_TRUE(Case.Key.IsValid()) << *Name;
        EXPECT_EQ(Case.Key.IsAnalog(), Case.bAnalog) << *Name;
        EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouseButton) << *Name;
        EXPECT_EQ(Case.Key.IsModifierKey(), Case.bModifier) << *Name;
        EXPECT_EQ(Case.Key.GetDisplayName().ToStdString(), Case.Long) << *Name;
        // Passing false asks for the short name; the default is the long one.
        EXPECT_EQ(Case.Key.GetDisplayName(false).ToStdString(), Case.Short) << *Name;
    }
}

TEST(KeyTest, KeysAreFoundByTheirNameWhateverItsCaseAndUnknownNamesAreNoKeys)
{
    // Names compare without regard to case, so the lower-case one gives the same key.
    EXPECT_EQ(FKey(FName("leftbracket")), EKeys::LeftBracket);
    EXPECT_TRUE(FKey("f12").IsValid());
    EXPECT_TRUE(FKey("Gamepad_FaceButton_Bottom").IsGamepadKey());
    // An unknown name still makes a key object, which is neither valid nor digital but keeps its
    // name, so it can be shown in a message.
    const FKey Unknown("NoSuchKey");
    EXPECT_FALSE(Unknown.IsValid());
    EXPECT_FALSE(Unknown.IsDigital());
    EXPECT_EQ(Unknown.GetDisplayName().ToStdString(), "NoSuchKey");
    EXPECT_FALSE(EKeys::Invalid.IsValid());
}
} // namespace BwKeyTest
