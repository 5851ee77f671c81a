/*
 * Copies what a folder theme's theme.json gave onto a theme asset; optional values that weren't
 * given leave the asset as it was. BwApplyFolderThemeValues goes through the sections one by one
 * and has BwApplyFolderThemeVoice do the words and naming rules, which can also be applied alone.
 * Names from the file are turned into enum values or matched to reflected properties first. A name
 * that fails such a match is skipped, in several sections with a warning in the log, and the rest
 * of the theme still applies.
 */
#include "Theme/Folder/BwFolderThemeApply.h"

#include "BwLog.h"
#include "Math/Rotator.h"
#include "Rules/BwAITypes.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeToolsLibrary.h"
#include "Theme/BwThemeVocabulary.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Enum.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <algorithm>

namespace BwFolderThemeApplyPrivate
{
struct FSurfaceName
{
    const char* Name;
    EBwThemeSurface Surface;
};
// The surface names theme.json may use. The warning in ApplySurfaces lists them separately, so a
// new row needs a change there too.
constexpr FSurfaceName Surfaces[] = {{"Ground", EBwThemeSurface::Ground},
                                     {"Path", EBwThemeSurface::Path},
                                     {"Pad", EBwThemeSurface::Pad},
                                     {"Marker", EBwThemeSurface::Marker}};

} // namespace BwFolderThemeApplyPrivate

bool BwThemeSurfaceFromName(const FString& Name, EBwThemeSurface& OutSurface)
{
    using namespace BwFolderThemeApplyPrivate;
    // OutSurface is written on a match alone, so on false it still holds the caller's value.
    for (const FSurfaceName& Known : Surfaces)
    {
        if (Name.Equals(Known.Name, ESearchCase::IgnoreCase))
        {
            OutSurface = Known.Surface;
            return true;
        }
    }
    return false;
}

namespace BwFolderThemeApplyPrivate
{

// Leaves Target's alpha as it is, so a given colour doesn't change an opacity. For Panel and
// PanelEdge, ApplyInterface sets that from keys of their own.
void SetRgb(FLinearColor& Target, const FLinearColor& Source)
{
    Target.R = Source.R;
    Target.G = Source.G;
    Target.B = Source.B;
}

// An unset optional keeps Target, while a given 0 or false is written like any other value. T is
// deduced from both arguments, so the field and the optional must hold the same type.
template <class T>
void SetWhenGiven(T& Target, const TOptional<T>& Given)
{
    if (Given)
    {
        Target = *Given;
    }
}

// The theme's foliage list with at least an entry for each of Tree, Bush and Rock.
void GrowFoliage(UBwThemeDataAsset& Theme)
{
    // Appends what is missing and leaves existing entries alone, so that the indices 0 to 2 can be
    // used afterwards.
    while (Theme.Foliage.size() < 3)
    {
        Theme.Foliage.emplace_back();
    }
}

void ApplyLighting(const FBwThemeEntry& Entry, FBwThemeLighting& Lighting)
{
    if (!Entry.bLighting)
    {
        return;
    }
    // There are three cases: unset keeps the theme's lighting, false turns the override off and
    // ignores the values given with it, and true turns it on and copies them.
    Lighting.bOverride = *Entry.bLighting;
    if (!*Entry.bLighting)
    {
        return;
    }
    const UScriptStruct* const Struct = StaticStruct<FBwThemeLighting>();
    // The keys are the struct's own property names, so a new float field in FBwThemeLighting can
    // be set from theme.json without a change here. The kind is checked before the write because
    // the pointer is typed by hand.
    for (const FProperty* const Property : Struct->GetProperties())
    {
        const FName Name(Property->GetName());
        if (const auto Value = Entry.LightingValues.find(Name);
            Value != Entry.LightingValues.end() && Property->GetKind() == EPropertyKind::Float)
        {
            *Property->ContainerPtrToValuePtr<float>(&Lighting) = Value->second;
        }
        // Struct properties are written as FLinearColor, so a field of another struct type in
        // FBwThemeLighting would need a check of its own here.
        if (const auto Color = Entry.LightingColors.find(Name);
            Color != Entry.LightingColors.end() && Property->GetKind() == EPropertyKind::Struct)
        {
            *Property->ContainerPtrToValuePtr<FLinearColor>(&Lighting) = Color->second;
        }
    }
}

void ApplyInterface(const FBwThemeEntry& Entry, FBwInterfaceStyle& Style)
{
    struct FColourField
    {
        const char* Name;
        FLinearColor FBwInterfaceStyle::*Field;
    };
    const FColourField Colours[] = {{"Panel", &FBwInterfaceStyle::Panel},
                                    {"PanelEdge", &FBwInterfaceStyle::PanelEdge},
                                    {"Text", &FBwInterfaceStyle::Text},
                                    {"MutedText", &FBwInterfaceStyle::MutedText},
                                    {"AccentText", &FBwInterfaceStyle::AccentText},
                                    {"Good", &FBwInterfaceStyle::Good}};
    for (const FColourField& Colour : Colours)
    {
        if (const auto Found = Entry.InterfaceColors.find(FName(Colour.Name)); Found != Entry.InterfaceColors.end())
        {
            SetRgb(Style.*Colour.Field, Found->second);
        }
    }
    // Gives an unset optional for a missing key, which SetWhenGiven then takes as "keep the
    // style's value".
    const auto Value = [&Entry](const char* const Name) -> TOptional<float>
    {
        const auto Found = Entry.InterfaceValues.find(FName(Name));
        return Found != Entry.InterfaceValues.end() ? TOptional<float>(Found->second) : std::nullopt;
    };
    // Independent of the colour above: a theme may give PanelOpacity 0.8 alone and keep the
    // panel's colour, or give the colour alone and keep its opacity.
    if (const TOptional<float> Opacity = Value("PanelOpacity"))
    {
        Style.Panel.A = *Opacity;
    }
    if (const TOptional<float> Opacity = Value("PanelEdgeOpacity"))
    {
        Style.PanelEdge.A = *Opacity;
    }
    SetWhenGiven(Style.FaceScale, Value("FaceScale"));
    SetWhenGiven(Style.CornerRadius, Value("CornerRadius"));
    SetWhenGiven(Style.bHeavyTopEdge, Entry.bHeavyTopEdge);
}

void ApplySurfaces(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme)
{
    for (const auto& [Name, Given] : Entry.Surfaces)
    {
        EBwThemeSurface Surface = EBwThemeSurface::Ground;
        if (!BwThemeSurfaceFromName(Name.ToString(), Surface))
        {
            UE_LOG(
                LogBwCore, Warning,
                "Folder theme %s: theme.json's Surfaces names %s, which isn't a surface (Ground, Path, Pad, Marker).",
                *Entry.Name, *Name.ToString());
            continue;
        }
        FBwThemeSurfaceTexture& Texture = Theme.FindOrAddSurfaceTexture(Surface);
        SetWhenGiven(Texture.TileSize, Given.TileSize);
        SetWhenGiven(Texture.Tint, Given.Tint);
        SetWhenGiven(Texture.Bump, Given.Bump);
        SetWhenGiven(Texture.Roughness, Given.Roughness);
        SetWhenGiven(Texture.bTurn, Given.bTurn);
        SetWhenGiven(Texture.bPatched, Given.bPatched);
        SetWhenGiven(Texture.PatchSize, Given.PatchSize);
        SetWhenGiven(Texture.DetailAmount, Given.DetailAmount);
        SetWhenGiven(Texture.DetailSize, Given.DetailSize);
        SetWhenGiven(Texture.EdgeSoftness, Given.EdgeSoftness);
    }
}

void ApplyWater(const FBwThemeEntry& Entry, FBwThemeWater& Water)
{
    // Without this flag nothing in Entry.Water is used. With it each field is still optional: a
    // theme that gives just a depth of 120 keeps the asset's colour, clarity and waves.
    if (!Entry.bWaterGiven)
    {
        return;
    }
    SetWhenGiven(Water.Depth, Entry.Water.Depth);
    SetWhenGiven(Water.Color, Entry.Water.Color);
    SetWhenGiven(Water.Clarity, Entry.Water.Clarity);
    SetWhenGiven(Water.WaveSize, Entry.Water.WaveSize);
    SetWhenGiven(Water.WaveStrength, Entry.Water.WaveStrength);
    SetWhenGiven(Water.Foam, Entry.Water.Foam);
}

void ApplyTowers(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme)
{
    for (const auto& [Name, Look] : Entry.Towers)
    {
        EBwTowerRole Role = EBwTowerRole::SingleTarget;
        if (!BwTowerRoleFromName(Name.ToString(), Role))
        {
            UE_LOG(LogBwCore, Warning,
                   "Folder theme %s: theme.json's Towers names %s, which isn't a tower look (SingleTarget, Splash, "
                   "Slow, Support, Chain, Burn, Economy, Poison, Summoner, Railgun, Trapper, Gourmand, Detonator, "
                   "Boomerang).",
                   *Entry.Name, *Name.ToString());
            continue;
        }
        FBwTowerVisuals& Visuals = Theme.TowerVisuals[Role];
        SetWhenGiven(Visuals.UIPrimaryColor, Look.Color);
        SetWhenGiven(Visuals.UIAccentColor, Look.AccentColor);
        SetWhenGiven(Visuals.HatHeight, Look.HatHeight);
        SetWhenGiven(Visuals.bFacesTarget, Look.bFacesTarget);
        SetWhenGiven(Visuals.FrontYaw, Look.FrontYaw);
        SetWhenGiven(Visuals.TetherLook, Look.TetherLook);
    }
}

void ApplyEnemyColours(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme)
{
    for (const auto& [Name, Look] : Entry.Enemies)
    {
        // Skipped before EnemyVisuals is touched, so an entry that gives just a name doesn't reach
        // the visuals.
        if (!Look.Color)
        {
            continue;
        }
        // Summons and traps share the Enemies section but keep their colours in visuals of their
        // own. Other names are used as enemy keys without a check.
        if (Name == FName("Summon"))
        {
            Theme.SummonVisuals.UIColor = *Look.Color;
        }
        else if (Name == FName("Trap"))
        {
            Theme.TrapVisuals.UIColor = *Look.Color;
        }
        else
        {
            Theme.EnemyVisuals[Name].UIColor = *Look.Color;
        }
    }
}

bool IsCaption(const FName Key)
{
    for (const FBwThemeCaption& Caption : BwGetThemeCaptions())
    {
        if (Caption.Key == Key)
        {
            return true;
        }
    }
    return false;
}

// What completes the sentence after "which isn't", so it starts with its article, as in "a trait".
void WarnUnknown(const FBwThemeEntry& Entry, const char* const Place, const FName Key, const char* const What)
{
    UE_LOG(LogBwCore, Warning, "Folder theme %s: theme.json's %s names %s, which isn't %s.", *Entry.Name, Place,
           *Key.ToString(), What);
}

// The AI lines' list of the moment of that name; null for a name that is no moment.
TArray<FText>* FindMoment(FBwAILines& Lines, const FName Moment)
{
    // A moment is a property of FBwAILines that holds an array of texts, so a new list of that
    // type can be named in theme.json at once. Both kinds are checked before the pointer is typed.
    // The result points into Lines, and the caller edits the list in place.
    for (const FProperty* const Property : StaticStruct<FBwAILines>()->GetProperties())
    {
        const FArrayProperty* const List =
            Property->GetKind() == EPropertyKind::Array ? static_cast<const FArrayProperty*>(Property) : nullptr;
        if (List && List->GetInner()->GetKind() == EPropertyKind::Text && FName(Property->GetName()) == Moment)
        {
            return Property->ContainerPtrToValuePtr<TArray<FText>>(&Lines);
        }
    }
    return nullptr;
}
} // namespace BwFolderThemeApplyPrivate

bool BwTowerRoleFromName(const FString& Name, EBwTowerRole& OutRole)
{
    // Tries the values from 0 up to Boomerang, so this relies on Boomerang being the last role:
    // one added after it isn't found until the bound moves.
    for (int32 Role = 0; Role <= static_cast<int32>(EBwTowerRole::Boomerang); ++Role)
    {
        if (BwTowerRoleName(static_cast<EBwTowerRole>(Role)).Equals(Name, ESearchCase::IgnoreCase))
        {
            OutRole = static_cast<EBwTowerRole>(Role);
            return true;
        }
    }
    return false;
}

bool BwTraitFromName(const FString& Name, EBwTrait& OutTrait)
{
    const UEnum* const Traits = StaticEnum<EBwTrait>();
    // Bounded by the last trait in the same way as the roles above. Without the enum's reflection
    // data no name matches.
    for (int32 Trait = 0; Traits && Trait <= static_cast<int32>(EBwTrait::Boomerang); ++Trait)
    {
        if (Traits->GetNameStringByValue(Trait).Equals(Name, ESearchCase::IgnoreCase))
        {
            OutTrait = static_cast<EBwTrait>(Trait);
            return true;
        }
    }
    return false;
}

void BwApplyFolderThemeValues(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme)
{
    using namespace BwFolderThemeApplyPrivate;
    // Copied whatever it holds, unlike ResourceName below, where an empty text keeps the theme's
    // own.
    Theme.DisplayName = FText::FromString(Entry.DisplayName);
    SetWhenGiven(Theme.UIAccentColor, Entry.AccentColor);
    SetWhenGiven(Theme.BeamOpacity, Entry.BeamOpacity);
    if (!Entry.ResourceName.IsEmpty())
    {
        Theme.ResourceName = FText::FromString(Entry.ResourceName);
    }
    SetWhenGiven(Theme.Twist, Entry.Twist);
    SetWhenGiven(Theme.bBossCrowns, Entry.bBossCrowns);
    SetWhenGiven(Theme.BossCrownColor, Entry.BossCrownColor);
    SetWhenGiven(Theme.MinibossCrownColor, Entry.MinibossCrownColor);
    for (const auto& [Name, Look] : Entry.Foliage)
    {
        const int32 Kind = BwFoliageKindIndex(Name.ToString());
        if (Kind < 0)
        {
            UE_LOG(LogBwCore, Warning,
                   "Folder theme %s: theme.json's Foliage names %s, which isn't a kind of foliage (Tree, Bush, Rock).",
                   *Entry.Name, *Name.ToString());
            continue;
        }
        if (!Look.Name.IsEmpty())
        {
            // Grown just when there is a name to store, so a theme that names no foliage keeps its
            // list as it is. Kind is the index of the entry.
            GrowFoliage(Theme);
            Theme.Foliage[static_cast<size_t>(Kind)].Name = FText::FromString(Look.Name);
        }
    }
    SetWhenGiven(Theme.HomeBase.Size, Entry.HomeBaseSize);
    // A yaw of 0 counts as not given. Others are added to the rotation the theme already has, so
    // applying the same entry twice turns the base twice: 90 degrees would become a half turn.
    if (Entry.HomeBaseYaw != 0.0f)
    {
        Theme.HomeBase.Rotation =
            UBwThemeToolsLibrary::ComposeRotators(Theme.HomeBase.Rotation, FRotator(0.0, Entry.HomeBaseYaw, 0.0));
    }
    ApplyLighting(Entry, Theme.Lighting);
    ApplyInterface(Entry, Theme.Interface);
    BwApplyFolderThemeVoice(Entry, Theme);
    ApplySurfaces(Entry, Theme);
    ApplyWater(Entry, Theme.Water);
    ApplyTowers(Entry, Theme);
    ApplyEnemyColours(Entry, Theme);
}

void BwApplyFolderThemeVoice(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme)
{
    using namespace BwFolderThemeApplyPrivate;
    // Everything below writes to these two parts of the theme: the voice for names, lore, captions
    // and AI lines, and the naming rules for words, nouns and signatures.
    FBwThemeVoice& Voice = Theme.Voice;
    FBwNamingRules& Naming = Theme.Naming;
    const FName Summon("Summon");
    const FName Trap("Trap");
    for (const auto& [Key, Look] : Entry.Towers)
    {
        EBwTowerRole Role = EBwTowerRole::SingleTarget;
        // An unknown tower name passes without a warning here, since ApplyTowers reports the same
        // keys when the whole theme is applied.
        if (!Look.Name.IsEmpty() && BwTowerRoleFromName(Key.ToString(), Role))
        {
            Voice.Towers[Role] = Look.Name;
        }
    }
    for (const auto& [Key, Lore] : Entry.TowerLore)
    {
        EBwTowerRole Role = EBwTowerRole::SingleTarget;
        if (BwTowerRoleFromName(Key.ToString(), Role))
        {
            // Lore is stored even when it is empty, while an empty name above keeps the theme's.
            Voice.TowerLore[Role] = Lore;
        }
    }
    for (const auto& [Key, Look] : Entry.Enemies)
    {
        // Summon and Trap sit among the enemies for their colours, but they aren't enemy kinds
        // with a name in the voice.
        if (!Look.Name.IsEmpty() && Key != Summon && Key != Trap)
        {
            Voice.Enemies[Key] = Look.Name;
        }
    }
    for (const auto& [Key, Lore] : Entry.EnemyLore)
    {
        if (Key != Summon && Key != Trap)
        {
            Voice.EnemyLore[Key] = Lore;
        }
    }
    if (Entry.Boss)
    {
        Voice.Boss = *Entry.Boss;
    }
    for (const auto& [Key, Text] : Entry.Captions)
    {
        if (IsCaption(Key))
        {
            Voice.Captions[Key] = Text;
        }
        else
        {
            WarnUnknown(Entry, "Names.Captions", Key, "a caption (docs/FOLDER_THEMES.md lists them)");
        }
    }
    if (Entry.Lore)
    {
        Voice.Lore = *Entry.Lore;
    }
    for (const auto& [Key, Lines] : Entry.AILines)
    {
        TArray<FText>* const Moment = FindMoment(Voice.AILines, Key);
        if (!Moment)
        {
            WarnUnknown(Entry, "AILines", Key, "a moment an AI teammate speaks at (ai.json's)");
            continue;
        }
        // The given lines replace the moment's old ones instead of joining them, and an empty list
        // leaves the moment without lines. Moments that aren't named keep theirs.
        Moment->clear();
        for (const FString& Line : Lines)
        {
            Moment->push_back(FText::FromString(Line));
        }
    }
    for (const auto& [Key, Word] : Entry.Words)
    {
        EBwTrait Trait = EBwTrait::Crit;
        if (BwTraitFromName(Key.ToString(), Trait))
        {
            Naming.Words[Trait] = Word;
        }
        else
        {
            WarnUnknown(Entry, "Names.Words", Key, "a trait");
        }
    }
    for (const auto& [Key, Noun] : Entry.Nouns)
    {
        EBwTrait Trait = EBwTrait::Crit;
        if (!BwTraitFromName(Key.ToString(), Trait))
        {
            WarnUnknown(Entry, "Names.Nouns", Key, "a trait");
            continue;
        }
        // Clears the nouns the rules had for this trait, so the one added below is the trait's
        // sole entry. If two old nouns had Crit as their primary trait, both go and the new one is
        // put at the end.
        Naming.Nouns.erase(std::remove_if(Naming.Nouns.begin(), Naming.Nouns.end(),
                                          [Trait](const FBwTraitNoun& Old) { return Old.Primary == Trait; }),
                           Naming.Nouns.end());
        FBwTraitNoun& Added = Naming.Nouns.emplace_back();
        Added.Primary = Trait;
        Added.Noun = Noun;
    }
    // An empty list counts as not given. A filled one replaces the theme's mega words as a whole.
    if (!Entry.MegaWords.empty())
    {
        Naming.MegaWords = Entry.MegaWords;
    }
    SetWhenGiven(Naming.MaxWords, Entry.MaxWords);
    for (const auto& [Key, Name] : Entry.Signatures)
    {
        if (BwIsFusionCueName(Key.ToString()))
        {
            Naming.Signatures[Key] = Name;
        }
        else
        {
            WarnUnknown(Entry, "Names.Signatures", Key, "a signature tower or named fusion");
        }
    }
}
