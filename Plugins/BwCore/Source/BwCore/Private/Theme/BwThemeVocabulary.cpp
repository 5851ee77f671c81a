/*
 * Turns game values into the words used by theme files and sound prompts, and matches words from
 * theme files back to game values. The functions are independent and keep no state; they draw on
 * the sound table here, the fusion table, the foliage list and the role enum's reflection data.
 * Name lookups ignore case, while BwAlphanumericOnly reads its text as UTF-8 so that characters of
 * several bytes are kept or dropped whole.
 */
#include "Theme/BwThemeVocabulary.h"

#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwFusionTable.h"
#include "UObject/Enum.h"

#include <cwctype>

namespace BwThemeVocabularyPrivate
{
struct FTowerSoundRow
{
    EBwTrait Trait;
    const char* Fire;
    const char* Impact;
};

// Searched from the top by primary trait, so one row per trait is enough. A trait without a row,
// such as Crit, gets the default texts below.
constexpr FTowerSoundRow TowerSounds[] = {
    {EBwTrait::Splash, "the deep hollow thump of a heavy shell being launched",
     "a punchy explosion with a little debris, a short tail"},
    {EBwTrait::Chain, "a crackling electric discharge, a short lightning zap",
     "an electric crackle striking a target and arcing on"},
    {EBwTrait::Burn, "a quick whoosh of flame bursting out", "flame catching on a target with a sizzle"},
    {EBwTrait::Slow, "an icy crystalline pulse spreading outward", "frost crackling over a target as ice forms"},
    {EBwTrait::FrostNova, "an icy crystalline pulse spreading outward", "frost crackling over a target as ice forms"},
    {EBwTrait::Ramp, "a fast mechanical shot, light and snappy (it fires rapidly)", "a light, quick hit"},
    {EBwTrait::Poison, "a wet spit of venom, a short gooey splat as it's launched",
     "venom splashing onto a target with a bubbling acid hiss"},
    {EBwTrait::Pierce,
     "a heavy charged shot released with a deep electric boom, low and punchy, with a short rumbling tail",
     "a short dull thud as the shot punches straight through a target (it passes through several in a row, so keep "
     "it light)"},
    {EBwTrait::Detonate, "a thick wet glob of goo spat out with a sticky squelching thunk",
     "a sticky goo splat on a target, then a dull muffled pop as what burns on it goes off"},
    {EBwTrait::Boomerang, "a spinning blade thrown with a short sharp whirr, the whirr fading as it curves away",
     "a quick slicing swish across a target (it cuts several in a row, so keep it light)"},
};
const char* const DefaultFire = "one sharp, precise, high-powered shot with a crisp crack";
const char* const DefaultImpact = "a bullet striking its target: a short solid impact";
// Begins with a space because it is appended directly to an impact text.
const char* const PulseNote = " (it hits every enemy in range at once, so keep it light)";

// A UTF-8 code point from the text at the index, moving the index past it; U+FFFD for a broken sequence.
uint32 NextCodepoint(const FString& Text, int32& Index)
{
    // Char may be signed; without the cast a byte such as 0xC3 could turn negative and fail the
    // comparisons below.
    const auto Byte = [&Text](const int32 At) { return static_cast<uint8>(Text[At]); };
    const uint8 Lead = Byte(Index++);
    if (Lead < 0x80)
    {
        return Lead;
    }
    // The lead byte tells how many bytes follow: 0xC3 one, 0xE2 two, 0xF0 three. A stray
    // continuation byte (0x80 to 0xBF) gives -1 and is reported as broken.
    const int32 Extra = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : -1;
    if (Extra < 0 || Index + Extra > Text.Len())
    {
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. For C3 A9, 0xC3 leaves 3, and adding the six bits 0x29 gives 0xE9, the letter é.
    uint32 Codepoint = Lead & (0x3F >> Extra);
    for (int32 Step = 0; Step < Extra; ++Step)
    {
        const uint8 Next = Byte(Index);
        // The offending byte isn't consumed, so the next call reads it as a lead byte and a valid
        // character after a broken one survives.
        if ((Next & 0xC0) != 0x80)
        {
            return 0xFFFD;
        }
        Codepoint = (Codepoint << 6) | (Next & 0x3F);
        ++Index;
    }
    return Codepoint;
}
} // namespace BwThemeVocabularyPrivate

void BwDescribeTowerSounds(const FBwTowerSpec& Spec, FString& OutFire, FString& OutImpact)
{
    using namespace BwThemeVocabularyPrivate;
    // Set first, so both outputs are filled whatever trait the tower has; a matching row then
    // replaces both.
    OutFire = DefaultFire;
    OutImpact = DefaultImpact;
    if (const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait())
    {
        for (const FTowerSoundRow& Row : TowerSounds)
        {
            if (Row.Trait == *Primary)
            {
                OutFire = Row.Fire;
                OutImpact = Row.Impact;
                break;
            }
        }
    }
    // Comes after the table lookup, since the note extends whichever impact text was chosen, the
    // default included.
    if (Spec.Delivery == EBwDelivery::Pulse)
    {
        OutImpact += PulseNote;
    }
}

FString BwStereoSoundFormat(const FString& Length)
{
    return "WAV, 48 kHz, 16-bit, stereo, " + Length + ", one-shot, starting right away";
}

FString BwMonoSoundFormat(const FString& Length)
{
    return "WAV, 48 kHz, 16-bit, mono, " + Length + ", one-shot, starting right away (no silence first)";
}

FString BwTowerRoleName(const EBwTowerRole Role)
{
    // The name comes from the enum's reflection data, so renaming an enumerator changes the word
    // returned here.
    return StaticEnum<EBwTowerRole>()->GetNameStringByValue(static_cast<int64>(Role));
}

TArray<EBwTrait> BwTowerRoleTraits(const EBwTowerRole Role)
{
    switch (Role)
    {
    case EBwTowerRole::SingleTarget:
        return {EBwTrait::Crit};
    case EBwTowerRole::Splash:
        return {EBwTrait::Splash};
    case EBwTowerRole::Slow:
        return {EBwTrait::FrostNova};
    case EBwTowerRole::Support:
        return {EBwTrait::Aura, EBwTrait::Reach};
    case EBwTowerRole::Chain:
        return {EBwTrait::Chain};
    case EBwTowerRole::Burn:
        return {EBwTrait::Burn};
    case EBwTowerRole::Economy:
        return {EBwTrait::Income};
    case EBwTowerRole::Poison:
        return {EBwTrait::Poison};
    case EBwTowerRole::Summoner:
        return {EBwTrait::Summon};
    case EBwTowerRole::Railgun:
        return {EBwTrait::Pierce};
    case EBwTowerRole::Trapper:
        return {};
    case EBwTowerRole::Gourmand:
        return {EBwTrait::Eat};
    case EBwTowerRole::Detonator:
        return {EBwTrait::Detonate};
    case EBwTowerRole::Boomerang:
        return {EBwTrait::Boomerang};
    }
    // Reached only by a value that none of the cases names; it is treated like Trapper, with no
    // traits.
    return {};
}

bool BwIsFusionCueName(const FString& Name)
{
    const FString Cue = "Fusion." + Name;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // The whole cue is compared, so Name must come without the "Fusion." part.
        if (Row.SoundCue.Equals(Cue, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

int32 BwFoliageKindIndex(const FString& Text)
{
    // The bound has to match the number of entries in BwFoliageKinds.
    for (int32 Index = 0; Index < 3; ++Index)
    {
        if (Text.Equals(BwFoliageKinds[Index], ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    return -1;
}

FString BwAlphanumericOnly(const FString& Text)
{
    FString Kept;
    int32 Index = 0;
    // Ends for broken text too, because NextCodepoint always moves past at least one byte.
    while (Index < Text.Len())
    {
        const int32 Start = Index;
        const uint32 Codepoint = BwThemeVocabularyPrivate::NextCodepoint(Text, Index);
        // Beyond ASCII, what counts as a letter follows the C locale in force. A broken sequence
        // arrives as U+FFFD, a symbol, and is dropped.
        if (std::iswalnum(static_cast<wint_t>(Codepoint)))
        {
            // Copies the original bytes instead of encoding the code point again.
            Kept += Text.Mid(Start, Index - Start);
        }
    }
    return Kept;
}
