/*
 * Answers questions about a key by looking its name up in one constant table, which holds the
 * display names and the kind of each key. An FKey carries just a name; whether it is valid, what
 * it is called and whether it is an axis, a button or a modifier all come from the table row. The
 * name index and the list of all keys are made from the table on first use and then kept. The
 * EKeys constants at the end are tied to their rows by spelling alone.
 */
#include "Input/InputCoreTypes.h"

#include <unordered_map>

namespace BwInputCoreTypesPrivate
{
// Bits that can be combined: Gamepad_LeftX is an axis (4) and a gamepad key (16), so its flags are
// 20. An ordinary keyboard key has none.
enum EKeyFlags : uint8
{
    KeyFlag_None = 0,
    // Wheel steps up and down carry this too, as they act like presses; the wheel's axis doesn't.
    KeyFlag_MouseButton = 1 << 0,
    // Left and right Shift, Ctrl, Alt and Cmd. The lock keys, such as CapsLock, don't count.
    KeyFlag_Modifier = 1 << 1,
    // A key that reads as one number along a line, such as MouseX or a thumbstick direction.
    KeyFlag_Axis1D = 1 << 2,
    // Kept apart from the one-axis flag, so a key of two axes doesn't pass for one of a single
    // axis.
    KeyFlag_Axis2D = 1 << 3,
    // Stands alone on gamepad buttons and joins the axis flag on the thumbsticks.
    KeyFlag_Gamepad = 1 << 4,
};

// One row of the key table. It holds plain pointers to literals, so the table is a compile-time
// constant and pointers to its rows stay good for the whole run.
struct FKeyDetails
{
    // The key's identity, which an FKey must match to be found. It has to be unique in the table,
    // since the index keeps the first row of a name.
    const char* Name;
    // Needs text in every row: GetDisplayName falls back on it without checking.
    const char* LongName;
    // Empty: the long name serves.
    const char* ShortName;
    // EKeyFlags bits; kept as a plain uint8 because combining two enumerators yields an integer.
    uint8 Flags;
};

// Every key the engine knows, with the names the player reads.
constexpr FKeyDetails KeyTable[] = {
    {"MouseX", "Mouse X", "", KeyFlag_Axis1D},
    {"MouseY", "Mouse Y", "", KeyFlag_Axis1D},
    {"Mouse2D", "Mouse XY 2D-Axis", "", KeyFlag_Axis2D},
    {"MouseWheelAxis", "Mouse Wheel Axis", "Wheel", KeyFlag_Axis1D},
    {"MouseScrollUp", "Mouse Wheel Up", "Wheel Up", KeyFlag_MouseButton},
    {"MouseScrollDown", "Mouse Wheel Down", "Wheel Down", KeyFlag_MouseButton},
    {"LeftMouseButton", "Left Mouse Button", "LMB", KeyFlag_MouseButton},
    {"RightMouseButton", "Right Mouse Button", "RMB", KeyFlag_MouseButton},
    {"MiddleMouseButton", "Middle Mouse Button", "MMB", KeyFlag_MouseButton},
    {"ThumbMouseButton", "Thumb Mouse Button", "Mouse 4", KeyFlag_MouseButton},
    {"ThumbMouseButton2", "Thumb Mouse Button 2", "Mouse 5", KeyFlag_MouseButton},
    {"BackSpace", "Backspace", "Bksp", KeyFlag_None},
    {"Tab", "Tab", "", KeyFlag_None},
    {"Enter", "Enter", "", KeyFlag_None},
    {"Pause", "Pause", "", KeyFlag_None},
    {"CapsLock", "Caps Lock", "Caps", KeyFlag_None},
    {"Escape", "Escape", "Esc", KeyFlag_None},
    {"SpaceBar", "Space Bar", "Space", KeyFlag_None},
    {"PageUp", "Page Up", "PgUp", KeyFlag_None},
    {"PageDown", "Page Down", "PgDn", KeyFlag_None},
    {"End", "End", "", KeyFlag_None},
    {"Home", "Home", "", KeyFlag_None},
    {"Left", "Left", "", KeyFlag_None},
    {"Up", "Up", "", KeyFlag_None},
    {"Right", "Right", "", KeyFlag_None},
    {"Down", "Down", "", KeyFlag_None},
    {"Insert", "Insert", "Ins", KeyFlag_None},
    {"Delete", "Delete", "Del", KeyFlag_None},
    {"Zero", "0", "", KeyFlag_None},
    {"One", "1", "", KeyFlag_None},
    {"Two", "2", "", KeyFlag_None},
    {"Three", "3", "", KeyFlag_None},
    {"Four", "4", "", KeyFlag_None},
    {"Five", "5", "", KeyFlag_None},
    {"Six", "6", "", KeyFlag_None},
    {"Seven", "7", "", KeyFlag_None},
    {"Eight", "8", "", KeyFlag_None},
    {"Nine", "9", "", KeyFlag_None},
    {"A", "A", "", KeyFlag_None},
    {"B", "B", "", KeyFlag_None},
    {"C", "C", "", KeyFlag_None},
    {"D", "D", "", KeyFlag_None},
    {"E", "E", "", KeyFlag_None},
    {"F", "F", "", KeyFlag_None},
    {"G", "G", "", KeyFlag_None},
    {"H", "H", "", KeyFlag_None},
    {"I", "I", "", KeyFlag_None},
    {"J", "J", "", KeyFlag_None},
    {"K", "K", "", KeyFlag_None},
    {"L", "L", "", KeyFlag_None},
    {"M", "M", "", KeyFlag_None},
    {"N", "N", "", KeyFlag_None},
    {"O", "O", "", KeyFlag_None},
    {"P", "P", "", KeyFlag_None},
    {"Q", "Q", "", KeyFlag_None},
    {"R", "R", "", KeyFlag_None},
    {"S", "S", "", KeyFlag_None},
    {"T", "T", "", KeyFlag_None},
    {"U", "U", "", KeyFlag_None},
    {"V", "V", "", KeyFlag_None},
    {"W", "W", "", KeyFlag_None},
    {"X", "X", "", KeyFlag_None},
    {"Y", "Y", "", KeyFlag_None},
    {"Z", "Z", "", KeyFlag_None},
    {"NumPadZero", "Num 0", "", KeyFlag_None},
    {"NumPadOne", "Num 1", "", KeyFlag_None},
    {"NumPadTwo", "Num 2", "", KeyFlag_None},
    {"NumPadThree", "Num 3", "", KeyFlag_None},
    {"NumPadFour", "Num 4", "", KeyFlag_None},
    {"NumPadFive", "Num 5", "", KeyFlag_None},
    {"NumPadSix", "Num 6", "", KeyFlag_None},
    {"NumPadSeven", "Num 7", "", KeyFlag_None},
    {"NumPadEight", "Num 8", "", KeyFlag_None},
    {"NumPadNine", "Num 9", "", KeyFlag_None},
    {"Multiply", "Num *", "", KeyFlag_None},
    {"Add", "Num +", "", KeyFlag_None},
    {"Subtract", "Num -", "", KeyFlag_None},
    {"Decimal", "Num .", "", KeyFlag_None},
    {"Divide", "Num /", "", KeyFlag_None},
    {"F1", "F1", "", KeyFlag_None},
    {"F2", "F2", "", KeyFlag_None},
    {"F3", "F3", "", KeyFlag_None},
    {"F4", "F4", "", KeyFlag_None},
    {"F5", "F5", "", KeyFlag_None},
    {"F6", "F6", "", KeyFlag_None},
    {"F7", "F7", "", KeyFlag_None},
    {"F8", "F8", "", KeyFlag_None},
    {"F9", "F9", "", KeyFlag_None},
    {"F10", "F10", "", KeyFlag_None},
    {"F11", "F11", "", KeyFlag_None},
    {"F12", "F12", "", KeyFlag_None},
    {"NumLock", "Num Lock", "", KeyFlag_None},
    {"ScrollLock", "Scroll Lock", "", KeyFlag_None},
    {"LeftShift", "Left Shift", "Shift", KeyFlag_Modifier},
    {"RightShift", "Right Shift", "Shift", KeyFlag_Modifier},
    {"LeftControl", "Left Ctrl", "Ctrl", KeyFlag_Modifier},
    {"RightControl", "Right Ctrl", "Ctrl", KeyFlag_Modifier},
    {"LeftAlt", "Left Alt", "Alt", KeyFlag_Modifier},
    {"RightAlt", "Right Alt", "Alt", KeyFlag_Modifier},
    {"LeftCommand", "Left Cmd", "Cmd", KeyFlag_Modifier},
    {"RightCommand", "Right Cmd", "Cmd", KeyFlag_Modifier},
    {"Semicolon", "Semicolon", ";", KeyFlag_None},
    {"Equals", "Equals", "=", KeyFlag_None},
    {"Comma", "Comma", ",", KeyFlag_None},
    {"Hyphen", "Hyphen", "-", KeyFlag_None},
    {"Period", "Period", ".", KeyFlag_None},
    {"Slash", "Slash", "/", KeyFlag_None},
    {"Tilde", "Tilde", "`", KeyFlag_None},
    {"LeftBracket", "Left Bracket", "[", KeyFlag_None},
    {"Backslash", "Backslash", "\\", KeyFlag_None},
    {"RightBracket", "Right Bracket", "]", KeyFlag_None},
    {"Apostrophe", "Apostrophe", "'", KeyFlag_None},
    {"Gamepad_LeftX", "Gamepad Left Thumbstick X-Axis", "Gamepad Left X", KeyFlag_Axis1D | KeyFlag_Gamepad},
    {"Gamepad_LeftY", "Gamepad Left Thumbstick Y-Axis", "Gamepad Left Y", KeyFlag_Axis1D | KeyFlag_Gamepad},
    {"Gamepad_FaceButton_Bottom", "Gamepad Face Button Bottom", "Gamepad A", KeyFlag_Gamepad},
    {"Gamepad_FaceButton_Right", "Gamepad Face Button Right", "Gamepad B", KeyFlag_Gamepad},
    {"Gamepad_Special_Right", "Gamepad Special Right", "Gamepad Start", KeyFlag_Gamepad},
};

// The table by name, made on first use.
const FKeyDetails* FindKeyDetails(const FName Name)
{
    // A static local is made once, on the first call, even with several threads. It also works
    // when a lookup comes while other static objects are still being set up.
    static const std::unordered_map<FName, const FKeyDetails*> ByName = []
    {
        std::unordered_map<FName, const FKeyDetails*> Map;
        // Has to be a reference: the map stores the address of the row, and a copy would be gone
        // after its turn of the loop.
        for (const FKeyDetails& Details : KeyTable)
        {
            Map.emplace(FName(Details.Name), &Details);
        }
        return Map;
    }();
    // A key that was never given a name has no row, so the search is spared.
    if (Name.IsNone())
    {
        return nullptr;
    }
    const auto Found = ByName.find(Name);
    return Found == ByName.end() ? nullptr : Found->second;
}

// An unknown key has no flags, so every question asked through here answers false for it. If Flag
// held several bits, one match would be enough.
bool HasFlag(const FName Name, const uint8 Flag)
{
    const FKeyDetails* const Details = FindKeyDetails(Name);
    return Details && (Details->Flags & Flag) != 0;
}
} // namespace BwInputCoreTypesPrivate

// Valid means listed in the table, not just named: a key with a misspelt name is invalid. The
// mapping contexts' rebuild uses this to leave out mappings that could never be read.
bool FKey::IsValid() const
{
    return BwInputCoreTypesPrivate::FindKeyDetails(KeyName) != nullptr;
}

// LeftShift gives "Left Shift" when long and "Shift" when short; Tab has no short name and gives
// "Tab" both ways.
FString FKey::GetDisplayName(const bool bLongDisplayName) const
{
    const BwInputCoreTypesPrivate::FKeyDetails* const Details = BwInputCoreTypesPrivate::FindKeyDetails(KeyName);
    if (!Details)
    {
        // An unknown key still shows something the reader can recognize, its raw name.
        return KeyName.ToString();
    }
    // Short names aren't unique, as both Shift keys give "Shift", so they are for display and
    // can't be turned back into a key.
    if (!bLongDisplayName && Details->ShortName[0] != '\0')
    {
        return Details->ShortName;
    }
    return Details->LongName;
}

// True for MouseWheelAxis and Mouse2D, false for MouseScrollUp, which is a button.
bool FKey::IsAnalog() const
{
    return IsAxis1D() || IsAxis2D();
}

// False for Mouse2D, which has the two-axis flag instead.
bool FKey::IsAxis1D() const
{
    return BwInputCoreTypesPrivate::HasFlag(KeyName, BwInputCoreTypesPrivate::KeyFlag_Axis1D);
}

bool FKey::IsAxis2D() const
{
    return BwInputCoreTypesPrivate::HasFlag(KeyName, BwInputCoreTypesPrivate::KeyFlag_Axis2D);
}

// Covers the wheel steps as well as the real buttons, but not the mouse's movement axes.
bool FKey::IsMouseButton() const
{
    return BwInputCoreTypesPrivate::HasFlag(KeyName, BwInputCoreTypesPrivate::KeyFlag_MouseButton);
}

bool FKey::IsModifierKey() const
{
    return BwInputCoreTypesPrivate::HasFlag(KeyName, BwInputCoreTypesPrivate::KeyFlag_Modifier);
}

// True for the thumbstick axes as well as the buttons, so a caller who wants buttons alone must
// also rule out IsAnalog.
bool FKey::IsGamepadKey() const
{
    return BwInputCoreTypesPrivate::HasFlag(KeyName, BwInputCoreTypesPrivate::KeyFlag_Gamepad);
}

// Gives the keys in table order, so moving a row changes the order callers see. The list is made
// on the first call, and the reference stays good afterwards.
const TArray<FKey>& EKeys::GetAllKeys()
{
    static const TArray<FKey> AllKeys = []
    {
        TArray<FKey> Keys;
        for (const BwInputCoreTypesPrivate::FKeyDetails& Details : BwInputCoreTypesPrivate::KeyTable)
        {
            // Made from the rows, not from the EKeys constants, so a key without a constant is
            // listed too.
            Keys.push_back(FKey(Details.Name));
        }
        return Keys;
    }();
    return AllKeys;
}

// The macro uses its argument both as the constant's name and, through #, as the key's name: Tab
// becomes EKeys::Tab with the name "Tab". The spelling must therefore match the table's Name
// exactly, or the constant is a key that IsValid rejects. The compiler can't notice such a
// mismatch.
#define BW_DEFINE_KEY(Name) const FKey EKeys::Name(#Name);
// A new key with a constant needs a row in KeyTable, a declaration in EKeys and a line here. The
// order of these lines has no effect on GetAllKeys.
BW_DEFINE_KEY(MouseX)
BW_DEFINE_KEY(MouseY)
BW_DEFINE_KEY(Mouse2D)
BW_DEFINE_KEY(MouseWheelAxis)
BW_DEFINE_KEY(MouseScrollUp)
BW_DEFINE_KEY(MouseScrollDown)
BW_DEFINE_KEY(LeftMouseButton)
BW_DEFINE_KEY(RightMouseButton)
BW_DEFINE_KEY(MiddleMouseButton)
BW_DEFINE_KEY(ThumbMouseButton)
BW_DEFINE_KEY(ThumbMouseButton2)
BW_DEFINE_KEY(BackSpace)
BW_DEFINE_KEY(Tab)
BW_DEFINE_KEY(Enter)
BW_DEFINE_KEY(Pause)
BW_DEFINE_KEY(CapsLock)
BW_DEFINE_KEY(Escape)
BW_DEFINE_KEY(SpaceBar)
BW_DEFINE_KEY(PageUp)
BW_DEFINE_KEY(PageDown)
BW_DEFINE_KEY(End)
BW_DEFINE_KEY(Home)
BW_DEFINE_KEY(Left)
BW_DEFINE_KEY(Up)
BW_DEFINE_KEY(Right)
BW_DEFINE_KEY(Down)
BW_DEFINE_KEY(Insert)
BW_DEFINE_KEY(Delete)
BW_DEFINE_KEY(Zero)
BW_DEFINE_KEY(One)
BW_DEFINE_KEY(Two)
BW_DEFINE_KEY(Three)
BW_DEFINE_KEY(Four)
BW_DEFINE_KEY(Five)
BW_DEFINE_KEY(Six)
BW_DEFINE_KEY(Seven)
BW_DEFINE_KEY(Eight)
BW_DEFINE_KEY(Nine)
BW_DEFINE_KEY(A)
BW_DEFINE_KEY(B)
BW_DEFINE_KEY(C)
BW_DEFINE_KEY(D)
BW_DEFINE_KEY(E)
BW_DEFINE_KEY(F)
BW_DEFINE_KEY(G)
BW_DEFINE_KEY(H)
BW_DEFINE_KEY(I)
BW_DEFINE_KEY(J)
BW_DEFINE_KEY(K)
BW_DEFINE_KEY(L)
BW_DEFINE_KEY(M)
BW_DEFINE_KEY(N)
BW_DEFINE_KEY(O)
BW_DEFINE_KEY(P)
BW_DEFINE_KEY(Q)
BW_DEFINE_KEY(R)
BW_DEFINE_KEY(S)
BW_DEFINE_KEY(T)
BW_DEFINE_KEY(U)
BW_DEFINE_KEY(V)
BW_DEFINE_KEY(W)
BW_DEFINE_KEY(X)
BW_DEFINE_KEY(Y)
BW_DEFINE_KEY(Z)
BW_DEFINE_KEY(NumPadZero)
BW_DEFINE_KEY(NumPadOne)
BW_DEFINE_KEY(NumPadTwo)
BW_DEFINE_KEY(NumPadThree)
BW_DEFINE_KEY(NumPadFour)
BW_DEFINE_KEY(NumPadFive)
BW_DEFINE_KEY(NumPadSix)
BW_DEFINE_KEY(NumPadSeven)
BW_DEFINE_KEY(NumPadEight)
BW_DEFINE_KEY(NumPadNine)
BW_DEFINE_KEY(Multiply)
BW_DEFINE_KEY(Add)
BW_DEFINE_KEY(Subtract)
BW_DEFINE_KEY(Decimal)
BW_DEFINE_KEY(Divide)
BW_DEFINE_KEY(F1)
BW_DEFINE_KEY(F2)
BW_DEFINE_KEY(F3)
BW_DEFINE_KEY(F4)
BW_DEFINE_KEY(F5)
BW_DEFINE_KEY(F6)
BW_DEFINE_KEY(F7)
BW_DEFINE_KEY(F8)
BW_DEFINE_KEY(F9)
BW_DEFINE_KEY(F10)
BW_DEFINE_KEY(F11)
BW_DEFINE_KEY(F12)
BW_DEFINE_KEY(NumLock)
BW_DEFINE_KEY(ScrollLock)
BW_DEFINE_KEY(LeftShift)
BW_DEFINE_KEY(RightShift)
BW_DEFINE_KEY(LeftControl)
BW_DEFINE_KEY(RightControl)
BW_DEFINE_KEY(LeftAlt)
BW_DEFINE_KEY(RightAlt)
BW_DEFINE_KEY(LeftCommand)
BW_DEFINE_KEY(RightCommand)
BW_DEFINE_KEY(Semicolon)
BW_DEFINE_KEY(Equals)
BW_DEFINE_KEY(Comma)
BW_DEFINE_KEY(Hyphen)
BW_DEFINE_KEY(Period)
BW_DEFINE_KEY(Slash)
BW_DEFINE_KEY(Tilde)
BW_DEFINE_KEY(LeftBracket)
BW_DEFINE_KEY(Backslash)
BW_DEFINE_KEY(RightBracket)
BW_DEFINE_KEY(Apostrophe)
#undef BW_DEFINE_KEY
const FKey EKeys::Invalid;
