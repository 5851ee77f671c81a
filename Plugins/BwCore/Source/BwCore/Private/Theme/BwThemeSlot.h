#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// What sort of asset a theme slot takes. Written out by these names, so the numbers are fixed.
enum class EBwThemeSlotKind : uint8
{
    Icon = 0,
    Image = 1,
    Sound = 2,
    Music = 3,
    Model = 4,
    Font = 5,
};

// One asset a theme can supply: what it is, where the game uses it, the file a theme folder holds it in, the
// format that file must have, a prompt for making it, and the property of the theme data asset it fills.
struct FBwThemeSlot
{
    // Dotted words, family first ("Tower.Marksman.Fire", "Music.Boss"); a sound's key in the theme's Sounds.
    FString Id;
    EBwThemeSlotKind Kind = EBwThemeSlotKind::Sound;
    // "Towers", "Enemies", "Combat", "Fusions", "Deaths", "Game", "Interface", "Music", "Art", "Models",
    // "Surfaces".
    FString Category;
    FString Name;
    FString Purpose;
    // Inside a theme's folder, under "Audio/SFX/", "Audio/Music/", "Icons/", "Images/", "Models/" or "Fonts/".
    FString File;
    FString Format;
    // "{theme}" stands for the theme's style.
    FString Prompt;
    FString Generator;
    bool Loops = false;
    // The game does without it for good.
    bool Optional = false;
    // Empty when the game uses the slot today; else the roadmap item it will be used from.
    FString UsedFrom;
    // The property path in UBwThemeDataAsset it fills ("TowerVisuals[Splash].Mesh", "Sounds[Game.Build]").
    FString Target;

    // Required and used today: a theme that lacks it is missing something.
    bool IsRequiredNow() const { return !Optional && UsedFrom.IsEmpty(); }
};

// "Icon", "Image", "Sound", "Music", "Model", "Font"; any other value "Sound".
const char* BwThemeSlotKindName(EBwThemeSlotKind Kind);
// The generator each kind is made with.
const char* BwThemeSlotGenerator(EBwThemeSlotKind Kind);
