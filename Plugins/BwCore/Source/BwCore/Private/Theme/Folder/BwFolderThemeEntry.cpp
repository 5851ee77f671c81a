/*
 * Turns a theme folder's theme.json into an FBwThemeEntry. BwValidateFolderTheme checks the
 * folder's name and the file's size, loads the text and hands it to BwReadFolderThemeJson, which
 * refuses bad JSON or an unsuitable Format and then runs one reader per section over the same root
 * object. The section readers share small typed getters that treat a value of the wrong kind as
 * absent, so a bad value costs just itself and not the theme. Numbers are clamped to ranges held
 * in the tables, and display texts go through BwCleanThemeText before they are stored. The entry's
 * Name has to be set before the JSON is read, because it is the fallback display name and is used
 * in the warnings.
 */
#include "Theme/Folder/BwFolderThemeEntry.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Utf8Units.h"
#include "Math/Color.h"
#include "Rules/BwDifficulty.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Json/JsonSerializer.h"

#include <cmath>

namespace BwFolderThemeEntryPrivate
{
using FJsonObjectPtr = TSharedPtr<FJsonObject>;

// The longest key of a look, surface, caption, moment and the like.
constexpr int32 MaxKeyLength = 64;

// ---- Values of one kind, anything else counts as absent

const FJsonValue* FindOfKind(const FJsonObject& Object, const char* const Key, const EJson Kind)
{
    // The returned pointer is borrowed. This local reference ends with the call, so it is the
    // object's own reference that keeps the value alive, and the pointer must not outlive the
    // object.
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Key);
    return Value && Value->Type == Kind ? Value.get() : nullptr;
}

// An infinity or NaN counts as absent here, so the clamping, fmod and rounding further down need
// no checks of their own.
TOptional<double> ReadFinite(const FJsonObject& Object, const char* const Key)
{
    const FJsonValue* const Value = FindOfKind(Object, Key, EJson::Number);
    double Number = 0.0;
    if (!Value || !Value->TryGetNumber(Number) || !std::isfinite(Number))
    {
        return std::nullopt;
    }
    return Number;
}

float Clamp(const double Number, const float Bottom, const float Top)
{
    const float Single = static_cast<float>(Number);
    // Out-of-range numbers are pulled to the nearest end and not refused: with a range of 0.25 to
    // 3, 5 gives 3 and 0.1 gives 0.25.
    return std::max(std::min(Single, Top), Bottom);
}

// Absent stays apart from clamped: a missing or non-numeric value gives no value at all, never
// Bottom, so callers can leave their field as it was.
TOptional<float> ReadClamped(const FJsonObject& Object, const char* const Key, const float Bottom, const float Top)
{
    const TOptional<double> Number = ReadFinite(Object, Key);
    return Number ? TOptional<float>(Clamp(*Number, Bottom, Top)) : std::nullopt;
}

// Degrees taken modulo 360, keeping the sign.
TOptional<float> ReadTurn(const FJsonObject& Object, const char* const Key)
{
    const TOptional<double> Number = ReadFinite(Object, Key);
    // The remainder is taken in double, before narrowing, so large angles lose less precision. 450
    // gives 90, -450 gives -90 and 720 gives 0.
    return Number ? TOptional<float>(static_cast<float>(std::fmod(*Number, 360.0))) : std::nullopt;
}

// Strict about the kind: the number 1 or the text "true" is not a boolean here and counts as
// absent.
TOptional<bool> ReadBool(const FJsonObject& Object, const char* const Key)
{
    const FJsonValue* const Value = FindOfKind(Object, Key, EJson::Boolean);
    bool bValue = false;
    return Value && Value->TryGetBool(bValue) ? TOptional<bool>(bValue) : std::nullopt;
}

TOptional<FString> ReadString(const FJsonObject& Object, const char* const Key)
{
    const FJsonValue* const Value = FindOfKind(Object, Key, EJson::String);
    FString Text;
    return Value && Value->TryGetString(Text) ? TOptional<FString>(Text) : std::nullopt;
}

// A text that isn't a valid colour gives the same result as a missing one, without a warning, so
// the caller keeps what it had.
TOptional<FLinearColor> ReadColor(const FJsonObject& Object, const char* const Key)
{
    const TOptional<FString> Text = ReadString(Object, Key);
    FLinearColor Color;
    return Text && BwParseThemeColor(*Text, Color) ? TOptional<FLinearColor>(Color) : std::nullopt;
}

const FJsonObject* ReadObject(const FJsonObject& Object, const char* const Key)
{
    const FJsonValue* const Value = FindOfKind(Object, Key, EJson::Object);
    // TryGetObject hands out a pointer to the shared pointer inside the value, hence the two
    // checks. The object returned is borrowed from its parent and stays valid only while the root
    // is held.
    const FJsonObjectPtr* Inner = nullptr;
    return Value && Value->TryGetObject(Inner) && Inner && *Inner ? Inner->get() : nullptr;
}

// True only for an explicit false. A missing key, or true, gives false here, which lets a section
// tell "switched off" from "not mentioned".
bool IsFalse(const FJsonObject& Object, const char* const Key)
{
    const TOptional<bool> Value = ReadBool(Object, Key);
    return Value && !*Value;
}

bool IsUsableKey(const FString& Key)
{
    // A key of exactly 64 still passes; one of 65 is skipped together with its value.
    return !Key.IsEmpty() && Key.Len() <= MaxKeyLength;
}

// Calls Visit(Key, Object) for every key of a usable length whose value is an object, in the object's order.
template <class FVisit>
void ForEachObjectField(const FJsonObject& Section, FVisit&& Visit)
{
    // Unusable fields are passed over one by one, so one bad entry doesn't stop the entries after
    // it from being read.
    for (const FJsonFieldMap::FField& Field : Section.Values)
    {
        const FJsonObjectPtr* Inner = nullptr;
        if (IsUsableKey(Field.Key) && Field.Value && Field.Value->Type == EJson::Object &&
            Field.Value->TryGetObject(Inner) && Inner && *Inner)
        {
            Visit(Field.Key, **Inner);
        }
    }
}

// Calls Visit(Key, Text) for every key of a usable length whose value is text.
template <class FVisit>
void ForEachStringField(const FJsonObject& Section, FVisit&& Visit)
{
    for (const FJsonFieldMap::FField& Field : Section.Values)
    {
        FString Text;
        if (IsUsableKey(Field.Key) && Field.Value && Field.Value->Type == EJson::String &&
            Field.Value->TryGetString(Text))
        {
            Visit(Field.Key, Text);
        }
    }
}

// ---- The twist's sliders, in the difficulty table's order

struct FSlider
{
    const char* Key;
    // A pointer to member, so that ReadTwist can fill every slider with one loop. A new slider
    // needs a row in the table below and no further reading code.
    float FBwDifficulty::*Field;
    float Bottom;
    float Top;
};

constexpr FSlider Sliders[] = {
    {"EnemyHealth", &FBwDifficulty::EnemyHealth, 0.25f, 3.0f},
    {"HealthGrowth", &FBwDifficulty::HealthGrowth, 0.0f, 2.0f},
    {"EnemySpeed", &FBwDifficulty::EnemySpeed, 0.5f, 2.0f},
    {"EnemyCount", &FBwDifficulty::EnemyCount, 0.25f, 3.0f},
    {"Armor", &FBwDifficulty::Armor, 0.0f, 3.0f},
    {"BossStrength", &FBwDifficulty::BossStrength, 0.25f, 3.0f},
    {"BossGrowth", &FBwDifficulty::BossGrowth, 0.0f, 2.0f},
    {"StartingGold", &FBwDifficulty::StartingGold, 0.25f, 3.0f},
    {"KillGold", &FBwDifficulty::KillGold, 0.25f, 3.0f},
    {"WaveBonus", &FBwDifficulty::WaveBonus, 0.0f, 3.0f},
    {"StartingLives", &FBwDifficulty::StartingLives, 0.05f, 3.0f},
    {"WaveGap", &FBwDifficulty::WaveGap, 0.25f, 3.0f},
    {"GroupSize", &FBwDifficulty::GroupSize, 0.0f, 3.0f},
};

// ---- The scene sections' keys and ranges

struct FRange
{
    // Used twice: to find the value in the JSON and, as an FName, as the key under which the entry
    // stores it. Renaming one here changes both.
    const char* Key;
    float Bottom;
    float Top;
};

// Both pitches stop at -1, so neither light can be given a level or upward angle.
constexpr FRange LightingNumbers[] = {
    {"SunPitch", -90.0f, -1.0f},      {"SunYaw", -360.0f, 360.0f},  {"SunIntensity", 0.0f, 1000.0f},
    {"FillIntensity", 0.0f, 1000.0f}, {"FillPitch", -90.0f, -1.0f}, {"FillYaw", -360.0f, 360.0f},
    {"SkyIntensity", 0.0f, 20.0f},    {"FogDensity", 0.0f, 0.5f},   {"FogStart", 0.0f, 100000.0f},
    {"FogFalloff", 0.001f, 2.0f},     {"Exposure", -5.0f, 5.0f},    {"Saturation", 0.0f, 2.0f},
    {"Contrast", 0.0f, 2.0f},         {"Bloom", 0.0f, 8.0f},        {"Vignette", 0.0f, 1.0f},
};
constexpr const char* LightingColors[] = {"SunColor",  "SkyColor",   "FogColor",     "Tint",
                                          "FillColor", "ShadowTint", "HighlightTint"};
constexpr const char* InterfaceColors[] = {"Panel", "PanelEdge", "Text", "MutedText", "AccentText", "Good"};
constexpr FRange InterfaceNumbers[] = {
    {"PanelOpacity", 0.0f, 1.0f},
    {"PanelEdgeOpacity", 0.0f, 1.0f},
    {"FaceScale", 0.5f, 2.0f},
    {"CornerRadius", 0.0f, 24.0f},
};

// ---- Reading the sections

void ReadTwist(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    // Three outcomes are kept apart. An object stores the twist it describes, an explicit false
    // stores a default one, and anything else leaves Entry.Twist untouched.
    if (const FJsonObject* const Twist = ReadObject(Root, "Twist"))
    {
        FBwThemeTwist Read;
        const FString Given = ReadString(*Twist, "Name").value_or(FString());
        Read.Name = BwCleanThemeName(Given);
        for (const FSlider& Slider : Sliders)
        {
            // Sliders that aren't given keep the default of FBwDifficulty. The clamp comes before
            // the check below, so IsUsable judges the values that would be played with.
            if (const TOptional<float> Value = ReadClamped(*Twist, Slider.Key, Slider.Bottom, Slider.Top))
            {
                Read.Difficulty.*Slider.Field = *Value;
            }
        }
        if (!Read.IsUsable())
        {
            UE_LOG(LogBwCore, Warning,
                   "Folder theme %s: its Twist needs a Name (not \"%s\") and a slider that isn't 1, so it has none.",
                   *Entry.Name, *Given.TrimStartAndEnd());
            // Starting again from a default twist drops the name and sliders already read, so no
            // half-filled twist reaches the entry.
            Read = FBwThemeTwist();
        }
        Entry.Twist = Read;
        return;
    }
    if (IsFalse(Root, "Twist"))
    {
        Entry.Twist = FBwThemeTwist();
    }
}

void ReadBossCrown(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    // The object form sets colours only and leaves bBossCrowns alone; the boolean form below sets
    // only the flag. A theme can use one form or the other, since both sit under the same key.
    if (const FJsonObject* const Crown = ReadObject(Root, "BossCrown"))
    {
        if (const TOptional<FLinearColor> Color = ReadColor(*Crown, "Color"))
        {
            Entry.BossCrownColor = Color;
        }
        if (const TOptional<FLinearColor> Color = ReadColor(*Crown, "MinibossColor"))
        {
            Entry.MinibossCrownColor = Color;
        }
        return;
    }
    if (const TOptional<bool> bCrowns = ReadBool(Root, "BossCrown"))
    {
        Entry.bBossCrowns = bCrowns;
    }
}

void ReadLighting(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    if (const FJsonObject* const Lighting = ReadObject(Root, "Lighting"))
    {
        // Set by the object's presence alone, so an empty Lighting object also counts as lighting
        // given.
        Entry.bLighting = true;
        for (const FRange& Range : LightingNumbers)
        {
            if (const TOptional<float> Value = ReadClamped(*Lighting, Range.Key, Range.Bottom, Range.Top))
            {
                // Only the keys that were given get an entry in the map. A reader of the map has
                // to treat a missing key as "not set by this theme", not as 0.
                Entry.LightingValues[FName(Range.Key)] = *Value;
            }
        }
        for (const char* const Key : LightingColors)
        {
            if (const TOptional<FLinearColor> Color = ReadColor(*Lighting, Key))
            {
                Entry.LightingColors[FName(Key)] = *Color;
            }
        }
        return;
    }
    // Lighting set to true carries no values and changes nothing, just like a missing key.
    if (IsFalse(Root, "Lighting"))
    {
        Entry.bLighting = false;
    }
}

void ReadInterface(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    // Unlike Lighting, this section has no switched-off form: anything but an object is ignored.
    const FJsonObject* const Interface = ReadObject(Root, "Interface");
    if (!Interface)
    {
        return;
    }
    for (const char* const Key : InterfaceColors)
    {
        if (const TOptional<FLinearColor> Color = ReadColor(*Interface, Key))
        {
            Entry.InterfaceColors[FName(Key)] = *Color;
        }
    }
    for (const FRange& Range : InterfaceNumbers)
    {
        if (const TOptional<float> Value = ReadClamped(*Interface, Range.Key, Range.Bottom, Range.Top))
        {
            Entry.InterfaceValues[FName(Range.Key)] = *Value;
        }
    }
    if (const TOptional<bool> bHeavy = ReadBool(*Interface, "HeavyTopEdge"))
    {
        Entry.bHeavyTopEdge = bHeavy;
    }
}

template <class T>
void SetWhenRead(TOptional<T>& Field, const TOptional<T>& Read)
{
    // Assigns only when something was read. A plain assignment would wipe a value the field
    // already holds whenever the key is absent.
    if (Read)
    {
        Field = Read;
    }
}

void ReadSurfaces(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    const FJsonObject* const Surfaces = ReadObject(Root, "Surfaces");
    if (!Surfaces)
    {
        return;
    }
    ForEachObjectField(*Surfaces,
                       [&Entry](const FString& Key, const FJsonObject& Values)
                       {
                           // The map's [] adds the surface on first use, so even an empty object
                           // creates an entry whose fields are all unset. Keys that make the same
                           // FName share one entry, and the later one's values win field by field.
                           FBwFolderThemeSurface& Surface = Entry.Surfaces[FName(Key)];
                           SetWhenRead(Surface.TileSize, ReadClamped(Values, "TileSize", 10.0f, 100000.0f));
                           SetWhenRead(Surface.Tint, ReadColor(Values, "Tint"));
                           SetWhenRead(Surface.Bump, ReadClamped(Values, "Bump", 0.0f, 100.0f));
                           SetWhenRead(Surface.Roughness, ReadClamped(Values, "Roughness", 0.0f, 1.0f));
                           SetWhenRead(Surface.bTurn, ReadBool(Values, "Turn"));
                           SetWhenRead(Surface.bPatched, ReadBool(Values, "Patched"));
                           SetWhenRead(Surface.PatchSize, ReadClamped(Values, "PatchSize", 0.1f, 0.45f));
                           SetWhenRead(Surface.DetailAmount, ReadClamped(Values, "DetailAmount", 0.0f, 1.0f));
                           SetWhenRead(Surface.DetailSize, ReadClamped(Values, "DetailSize", 5.0f, 100000.0f));
                           SetWhenRead(Surface.EdgeSoftness, ReadClamped(Values, "EdgeSoftness", 0.0f, 2000.0f));
                       });
}

void ReadWater(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    if (const FJsonObject* const Water = ReadObject(Root, "Water"))
    {
        Entry.bWaterGiven = true;
        // Water is replaced as a whole, so the plain assignments below may write "unset" for
        // absent keys; no older value can be left behind.
        Entry.Water = FBwFolderThemeWater();
        Entry.Water.Depth = ReadClamped(*Water, "Depth", 0.0f, 2000.0f);
        Entry.Water.Clarity = ReadClamped(*Water, "Clarity", 1.0f, 100000.0f);
        Entry.Water.WaveSize = ReadClamped(*Water, "WaveSize", 10.0f, 100000.0f);
        Entry.Water.WaveStrength = ReadClamped(*Water, "WaveStrength", 0.0f, 5.0f);
        Entry.Water.Foam = ReadClamped(*Water, "Foam", 0.0f, 1.0f);
        Entry.Water.Color = ReadColor(*Water, "Color");
        return;
    }
    // An explicit false is stored as water that was given with a depth of 0, so bWaterGiven tells
    // it apart from a theme that says nothing about water.
    if (IsFalse(Root, "Water"))
    {
        Entry.bWaterGiven = true;
        Entry.Water = FBwFolderThemeWater();
        Entry.Water.Depth = 0.0f;
    }
}

// Ignores case but must match the whole name: "rope" finds Rope, while "Ropes" finds nothing.
TOptional<EBwTetherLook> FindTetherLook(const FString& Text)
{
    struct FNamed
    {
        const char* Name;
        EBwTetherLook Look;
    };
    constexpr FNamed Looks[] = {{"Rope", EBwTetherLook::Rope},
                                {"Tongue", EBwTetherLook::Tongue},
                                {"Vine", EBwTetherLook::Vine},
                                {"Chain", EBwTetherLook::Chain}};
    for (const FNamed& Named : Looks)
    {
        if (Text.Equals(Named.Name, ESearchCase::IgnoreCase))
        {
            return Named.Look;
        }
    }
    return std::nullopt;
}

// Shared by the tower, enemy and foliage sections, which differ only in the section name and the
// map they fill. ThemeName is used for the warning alone.
void ReadLooks(const FJsonObject& Root, const char* const Section, TMap<FName, FBwFolderThemeLook>& Looks,
               const FString& ThemeName)
{
    const FJsonObject* const Object = ReadObject(Root, Section);
    if (!Object)
    {
        return;
    }
    ForEachObjectField(*Object,
                       [&](const FString& Key, const FJsonObject& Values)
                       {
                           FBwFolderThemeLook& Look = Looks[FName(Key)];
                           SetWhenRead(Look.Color, ReadColor(Values, "Color"));
                           SetWhenRead(Look.AccentColor, ReadColor(Values, "AccentColor"));
                           const TOptional<double> Size = ReadFinite(Values, "Size");
                           // Zero and negative sizes are ignored, not clamped, because a clamp
                           // would turn them into a size of 1. So 0.5 becomes 1, but 0 and -3
                           // leave Look.Size as it was.
                           if (Size && *Size > 0.0)
                           {
                               Look.Size = Clamp(*Size, 1.0f, 10000.0f);
                           }
                           SetWhenRead(Look.HatHeight, ReadClamped(Values, "HatHeight", 0.05f, 1.0f));
                           if (const TOptional<bool> bUpright = ReadBool(Values, "Upright"))
                           {
                               Look.bUpright = *bUpright;
                           }
                           SetWhenRead(Look.bFacesTarget, ReadBool(Values, "FacesTarget"));
                           SetWhenRead(Look.FrontYaw, ReadTurn(Values, "FrontYaw"));
                           if (const TOptional<FString> Tether = ReadString(Values, "Tether"))
                           {
                               if (const TOptional<EBwTetherLook> Found = FindTetherLook(*Tether))
                               {
                                   // An unknown name skips this assignment and is only warned
                                   // about; the look keeps its tether and its other fields are
                                   // still read.
                                   Look.TetherLook = Found;
                               }
                               else
                               {
                                   UE_LOG(LogBwCore, Warning,
                                          "Folder theme %s: theme.json's %s.Tether names %s, which isn't a tether "
                                          "look (Rope, Tongue, Vine, Chain).",
                                          *ThemeName, *Key, **Tether);
                               }
                           }
                           if (const TOptional<FString> Name = ReadString(Values, "Name"))
                           {
                               Look.Name = BwCleanThemeText(*Name, 32);
                           }
                       });
}

void ReadHomeBase(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    const FJsonObject* const HomeBase = ReadObject(Root, "HomeBase");
    if (!HomeBase)
    {
        return;
    }
    const TOptional<double> Size = ReadFinite(*HomeBase, "Size");
    // The same rule as for looks, with other limits: 10 becomes 50, while 0 or less leaves the
    // size as it was.
    if (Size && *Size > 0.0)
    {
        Entry.HomeBaseSize = Clamp(*Size, 50.0f, 2000.0f);
    }
    if (const TOptional<bool> bUpright = ReadBool(*HomeBase, "Upright"))
    {
        Entry.bHomeBaseUpright = *bUpright;
    }
    if (const TOptional<float> Yaw = ReadTurn(*HomeBase, "Yaw"))
    {
        Entry.HomeBaseYaw = *Yaw;
    }
}

// A second pass over sections that ReadLooks also reads, because the lore is kept in maps of its
// own. An entry with no Lore text adds no key to them.
void ReadLookLore(const FJsonObject& Root, const char* const Section, TMap<FName, FString>& Lore)
{
    const FJsonObject* const Object = ReadObject(Root, Section);
    if (!Object)
    {
        return;
    }
    ForEachObjectField(*Object,
                       [&Lore](const FString& Key, const FJsonObject& Values)
                       {
                           if (const TOptional<FString> Text = ReadString(Values, "Lore"))
                           {
                               Lore[FName(Key)] = BwCleanThemeText(*Text, 160);
                           }
                       });
}

// Goes by every key in the object, with no list of known ones. A text that is empty after cleaning
// is still stored, unlike in AppendTexts.
void ReadTexts(const FJsonObject& Names, const char* const Key, const int32 MaxUnits, TMap<FName, FString>& Out)
{
    if (const FJsonObject* const Object = ReadObject(Names, Key))
    {
        ForEachStringField(*Object, [&Out, MaxUnits](const FString& Name, const FString& Text)
                           { Out[FName(Name)] = BwCleanThemeText(Text, MaxUnits); });
    }
}

// Appends the array's texts, each cleaned, until the list holds MaxCount; empty ones don't count.
void AppendTexts(const TArray<TSharedPtr<FJsonValue>>& Values, const int32 MaxUnits, const int32 MaxCount,
                 TArray<FString>& Out)
{
    for (const TSharedPtr<FJsonValue>& Value : Values)
    {
        FString Text;
        // Tested before each value against everything the list holds, including texts from before
        // this call. Entries that aren't text, or are empty once cleaned, use up none of the
        // limit.
        if (static_cast<int32>(Out.size()) >= MaxCount)
        {
            return;
        }
        if (Value && Value->Type == EJson::String && Value->TryGetString(Text))
        {
            FString Clean = BwCleanThemeText(Text, MaxUnits);
            if (!Clean.IsEmpty())
            {
                Out.push_back(std::move(Clean));
            }
        }
    }
}

void ReadNamesAndLines(const FJsonObject& Root, FBwThemeEntry& Entry)
{
    ReadLookLore(Root, "Towers", Entry.TowerLore);
    ReadLookLore(Root, "Enemies", Entry.EnemyLore);
    if (const TOptional<FString> Lore = ReadString(Root, "Lore"))
    {
        Entry.Lore = BwCleanThemeText(*Lore, 800);
    }
    if (const FJsonObject* const Names = ReadObject(Root, "Names"))
    {
        if (const TOptional<FString> Boss = ReadString(*Names, "Boss"))
        {
            Entry.Boss = BwCleanThemeText(*Boss, 60);
        }
        // The limits are in UTF-16 units, as BwCleanThemeText counts them: 60 for captions and 32
        // for the shorter words.
        ReadTexts(*Names, "Captions", 60, Entry.Captions);
        ReadTexts(*Names, "Signatures", 32, Entry.Signatures);
        ReadTexts(*Names, "Words", 32, Entry.Words);
        ReadTexts(*Names, "Nouns", 32, Entry.Nouns);
        if (const FJsonValue* const Mega = FindOfKind(*Names, "MegaWords", EJson::Array))
        {
            const TArray<TSharedPtr<FJsonValue>>* Words = nullptr;
            if (Mega->TryGetArray(Words) && Words)
            {
                AppendTexts(*Words, 32, 20, Entry.MegaWords);
            }
        }
        if (const TOptional<double> MaxWords = ReadFinite(*Names, "MaxWords"))
        {
            // Clamped first and then rounded half up, so the cast always gets a number from 1 to
            // 8: 2.4 gives 2, 2.5 gives 3, 0 gives 1 and 12 gives 8.
            Entry.MaxWords = static_cast<int32>(std::floor(Clamp(*MaxWords, 1.0f, 8.0f) + 0.5f));
        }
    }
    if (const FJsonObject* const Lines = ReadObject(Root, "AILines"))
    {
        for (const FJsonFieldMap::FField& Field : Lines->Values)
        {
            const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
            if (IsUsableKey(Field.Key) && Field.Value && Field.Value->Type == EJson::Array &&
                Field.Value->TryGetArray(Values) && Values)
            {
                // The key is added before its lines are looked at, so an array with no usable text
                // still leaves an empty list under it.
                AppendTexts(*Values, 200, 20, Entry.AILines[FName(Field.Key)]);
            }
        }
    }
}

// The code points with Unicode's White_Space property. Zero-width characters such as U+200B aren't
// among them and stay in the text.
bool IsSpace(const uint32 CodePoint)
{
    return (CodePoint >= 0x09 && CodePoint <= 0x0D) || CodePoint == 0x20 || CodePoint == 0x85 || CodePoint == 0xA0 ||
           CodePoint == 0x1680 || (CodePoint >= 0x2000 && CodePoint <= 0x200A) || CodePoint == 0x2028 ||
           CodePoint == 0x2029 || CodePoint == 0x202F || CodePoint == 0x205F || CodePoint == 0x3000;
}

} // namespace BwFolderThemeEntryPrivate

// Takes exactly six hex digits in either case, with an optional # and white space around them.
// Three-digit and eight-digit forms are refused. OutColor is written only on success.
bool BwParseThemeColor(const FString& Text, FLinearColor& OutColor)
{
    FString Digits = Text.TrimStartAndEnd();
    if (Digits.StartsWith("#"))
    {
        // Only one # is removed. "##12345" still has six characters after this, but its second #
        // then fails the digit test.
        Digits = Digits.Mid(1);
    }
    if (Digits.Len() != 6)
    {
        return false;
    }
    uint8 Channels[3] = {0, 0, 0};
    for (int32 Index = 0; Index < 6; ++Index)
    {
        const char C = Digits[Index];
        int32 Value = 0;
        if (C >= '0' && C <= '9')
        {
            Value = C - '0';
        }
        else if (C >= 'a' && C <= 'f')
        {
            Value = C - 'a' + 10;
        }
        else if (C >= 'A' && C <= 'F')
        {
            Value = C - 'A' + 10;
        }
        else
        {
            return false;
        }
        // Two digits make one channel, the high one first. For "#FF8000" the digits F and F give
        // 15 * 16 + 15 = 255, 8 and 0 give 128, and the last two give 0.
        Channels[Index / 2] = static_cast<uint8>(Channels[Index / 2] * 16 + Value);
    }
    OutColor = FLinearColor(FColor(Channels[0], Channels[1], Channels[2], 255));
    OutColor.A = 1.0f;
    return true;
}

// Returns at most MaxUnits UTF-16 units, cut between code points and never inside one. Line breaks
// and tabs become spaces, but runs of spaces inside the text are not merged.
FString BwCleanThemeText(const FString& Text, const int32 MaxUnits)
{
    using namespace BwFolderThemeEntryPrivate;
    // White space becomes plain spaces and the ends are trimmed first.
    std::string Spaced;
    BwUtf8::ForEachCodePoint(Text.ToStdString(), [&Spaced](const uint32 CodePoint)
                             { BwUtf8::AppendCodePoint(IsSpace(CodePoint) ? 0x20 : CodePoint, Spaced); });
    const FString Trimmed = FString(Spaced).TrimStartAndEnd();
    std::string Cut;
    int32 Units = 0;
    bool bFull = false;
    BwUtf8::ForEachCodePoint(Trimmed.ToStdString(),
                             [&](const uint32 CodePoint)
                             {
                                 // Code points from U+10000 up take a surrogate pair in UTF-16 and
                                 // so count as two.
                                 const int32 Needs = CodePoint >= 0x10000 ? 2 : 1;
                                 if (bFull || Units + Needs > MaxUnits)
                                 {
                                     // Once one code point doesn't fit, all later ones are dropped
                                     // too, so the result is a true beginning of the text. With a
                                     // limit of 3, an emoji, a second emoji and "a" give just the
                                     // first emoji, although "a" would have fitted.
                                     bFull = true;
                                     return;
                                 }
                                 Units += Needs;
                                 BwUtf8::AppendCodePoint(CodePoint, Cut);
                             });
    // The cut can fall right after a space: "ab cd" with a limit of 3 leaves "ab " and this makes
    // it "ab".
    return FString(Cut).TrimEnd();
}

// All the refusals come before the first write to Entry, so a false return leaves it unchanged.
// Past the Format check nothing fails any more; unusable values are skipped.
bool BwReadFolderThemeJson(const FString& JsonText, FBwThemeEntry& Entry, FString& OutReason)
{
    using namespace BwFolderThemeEntryPrivate;
    TSharedPtr<FJsonObject> Root;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(JsonText), Root) || !Root)
    {
        OutReason = "its theme.json isn't valid JSON";
        return false;
    }
    const TOptional<double> Format = ReadFinite(*Root, "Format");
    if (!Format)
    {
        OutReason = "its theme.json has no Format";
        return false;
    }
    // Compared as a double, so a fraction above the supported number also counts as newer. Lower
    // numbers are accepted.
    if (*Format > BwFolderThemeFormat)
    {
        OutReason = FString::Printf("it's made for a newer version of the game (format %g; this one reads %d)", *Format,
                                    BwFolderThemeFormat);
        return false;
    }

    const FString DisplayName = BwCleanThemeText(ReadString(*Root, "Name").value_or(FString()), 64);
    // A name that is missing, isn't text or is only white space falls back to the folder's name.
    Entry.DisplayName = DisplayName.IsEmpty() ? Entry.Name : DisplayName;
    // Taken as written, without cleaning, and empty when no Base is given.
    Entry.BaseTheme = ReadString(*Root, "Base").value_or(FString());
    SetWhenRead(Entry.AccentColor, ReadColor(*Root, "AccentColor"));
    SetWhenRead(Entry.BeamOpacity, ReadClamped(*Root, "BeamOpacity", 0.0f, 1.0f));
    if (const TOptional<FString> Resource = ReadString(*Root, "Resource"))
    {
        Entry.ResourceName = BwCleanThemeText(*Resource, 24);
    }
    ReadTwist(*Root, Entry);
    ReadBossCrown(*Root, Entry);
    if (const TOptional<float> Yaw = ReadTurn(*Root, "ModelYaw"))
    {
        Entry.ModelYaw = *Yaw;
    }
    ReadLighting(*Root, Entry);
    ReadInterface(*Root, Entry);
    ReadSurfaces(*Root, Entry);
    ReadWater(*Root, Entry);
    ReadLooks(*Root, "Towers", Entry.Towers, Entry.Name);
    ReadLooks(*Root, "Enemies", Entry.Enemies, Entry.Name);
    ReadLooks(*Root, "Foliage", Entry.Foliage, Entry.Name);
    ReadHomeBase(*Root, Entry);
    ReadNamesAndLines(*Root, Entry);
    return true;
}

// Folder, Name and bDownloaded are filled in before any check, so they are set even when the
// result is false, while OutReason is written only on failure.
bool BwValidateFolderTheme(const FString& Folder, const bool bDownloaded, FBwThemeEntry& OutEntry, FString& OutReason)
{
    OutEntry.Folder = Folder;
    OutEntry.Name = FPaths::GetCleanFilename(Folder);
    OutEntry.bDownloaded = bDownloaded;
    if (!BwIsUsableFolderThemeName(OutEntry.Name))
    {
        OutReason = "its name may only have letters, digits, _ and -, at most 64 of them";
        return false;
    }
    const FString JsonPath = Folder + "/theme.json";
    const int64 Size = IFileManager::Get().FileSize(JsonPath);
    // A negative size is how the file manager reports a missing file. A file of 0 bytes gets past
    // this and is left to the JSON reader.
    if (Size < 0)
    {
        OutReason = "it has no theme.json";
        return false;
    }
    FString Text;
    // The limit is given to the load as well, because the size came from a separate call and the
    // file can change between the two.
    if (Size > BwMaxThemeJsonBytes ||
        !FFileHelper::LoadFileToString(Text, JsonPath, FILEREAD_Silent, BwMaxThemeJsonBytes))
    {
        OutReason = "its theme.json can't be read";
        return false;
    }
    return BwReadFolderThemeJson(Text, OutEntry, OutReason);
}
