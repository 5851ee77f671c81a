/*
 * Checks the list of sounds a player can switch off, how their choices are saved as text, and
 * where each sound sits in a theme. The list from BwSwitchableSounds feeds both ends: it is
 * checked for itself, and it fills a theme in which every target on it must then be found. Lookups
 * are compared by address, so an empty place counts as found and two sounds sharing one place are
 * noticed.
 */
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwSortedNameList.h"
#include "Rules/BwGameTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Theme/BwSwitchableSounds.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSlot.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <set>

namespace BwSettingsSelfTestSoundsPrivate
{
// A theme with a place for every switchable sound: every tower look, every enemy a sound names and every sound of
// its own.
UBwThemeDataAsset* MakeThemeWithEverySoundPlace(const TArray<FBwThemeSlot>& Sounds)
{
    UBwThemeDataAsset* const Theme = NewObject<UBwThemeDataAsset>();
    // Relies on Boomerang being the last tower role and on the roles being numbered without gaps.
    for (int32 Look = 0; Look <= static_cast<int32>(EBwTowerRole::Boomerang); ++Look)
    {
        Theme->TowerVisuals[static_cast<EBwTowerRole>(Look)] = FBwTowerVisuals();
    }
    const FString EnemyPrefix("EnemyVisuals[");
    const FString SoundPrefix("Sounds[");
    for (const FBwThemeSlot& Sound : Sounds)
    {
        if (Sound.Target.StartsWith(EnemyPrefix))
        {
            // Takes the name between the brackets: from "EnemyVisuals[Grunt].Icon" the prefix is
            // cut, leaving "Grunt].Icon", and the text before "]" is "Grunt". Without a closing
            // bracket the whole rest is used. Several sounds of one enemy just set the same entry
            // again.
            const FString Rest = Sound.Target.Mid(EnemyPrefix.Len());
            const int32 End = Rest.Find("]");
            Theme->EnemyVisuals[FName(End < 0 ? Rest : Rest.Left(End))] = FBwEnemyVisuals();
        }
        else if (Sound.Target.StartsWith(SoundPrefix))
        {
            // Filed under the sound's id, while the lookup goes by its target. A sound whose
            // target names something other than its id is therefore not found, and the test fails.
            // Targets with neither prefix, such as SummonVisuals.DeathSound, are plain members of
            // the theme and need no entry.
            Theme->Sounds[FName(Sound.Id)] = TSoftObjectPtr<UObject>();
        }
    }
    return Theme;
}
} // namespace BwSettingsSelfTestSoundsPrivate

void BwSelfTestSwitchableSounds(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestSoundsPrivate;

    const TArray<FBwThemeSlot>& Sounds = BwSwitchableSounds();
    std::set<FString> Ids;
    bool bPlayedToday = true;
    bool bKindsTogether = true;
    std::set<FString> CategoriesLeft;
    for (size_t Index = 0; Index < Sounds.size(); ++Index)
    {
        const FBwThemeSlot& Sound = Sounds[Index];
        Ids.insert(Sound.Id);
        bPlayedToday =
            bPlayedToday && Sound.Kind == EBwThemeSlotKind::Sound && Sound.UsedFrom.IsEmpty() && !Sound.Name.IsEmpty();
        // A category that has ended may not come back. With Tower, Enemy, Tower, the third sound
        // finds Tower among those already left, and bKindsTogether turns false.
        if (Index > 0 && Sound.Category != Sounds[Index - 1].Category)
        {
            CategoriesLeft.insert(Sounds[Index - 1].Category);
            bKindsTogether = bKindsTogether && !CategoriesLeft.contains(Sound.Category);
        }
    }
    bool bAmongThem = true;
    for (const char* const Id :
         {"Tower.Marksman.Fire", "Enemy.Grunt.Death", "Summon.Clash", "Combat.Crit", "Game.Build", "Interface.Click"})
    {
        bAmongThem = bAmongThem && Ids.contains(Id);
    }
    // As many distinct ids as sounds means that no id is listed twice. The two ids at the end must
    // stay off the list.
    Tally.Check(Sounds.size() >= 40 && Ids.size() == Sounds.size() && bPlayedToday && bKindsTogether && bAmongThem &&
                    !Ids.contains("Combat.Burning") && !Ids.contains("Music.Wave"),
                FString::Printf("the sounds to switch off: %d, each once, all played today (%s), each kind together "
                                "(%s), towers', enemies', the summons' and the game's among them (%s)",
                                static_cast<int32>(Sounds.size()), BwSelfTestYesOrNo(bPlayedToday),
                                BwSelfTestYesOrNo(bKindsTogether), BwSelfTestYesOrNo(bAmongThem)));

    // The stray spaces and the empty item between two commas are deliberate: three names must come
    // out. They are saved in alphabetical order, so the text doesn't depend on the order of the
    // set.
    const TSet<FName> Read = BwReadNameList(" Tower.Mortar.Fire,,Combat.Crit , Game.Build");
    const FString Saved = BwSortedNameList(Read);
    // Nothing switched off must work both ways: empty text reads as no names, and no names save as
    // empty text.
    Tally.Check(Read.size() == 3 && Saved.Equals("Combat.Crit,Game.Build,Tower.Mortar.Fire", ESearchCase::IgnoreCase) &&
                    BwReadNameList(Saved).size() == 3 && BwReadNameList(FString()).empty() &&
                    BwSortedNameList(TSet<FName>()).IsEmpty(),
                FString::Printf("switched-off sounds saved as \"%s\" and read back (%d)", *Saved,
                                static_cast<int32>(Read.size())));

    // The theme is complete before the lookups start and gains no entries during them, so the
    // addresses gathered in Places stay comparable.
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(MakeThemeWithEverySoundPlace(Sounds));
    int32 Found = 0;
    std::set<const FSoftObjectPtr*> Places;
    for (const FBwThemeSlot& Sound : Sounds)
    {
        if (const FSoftObjectPtr* const Place = Theme->FindSoundSlot(Sound.Target))
        {
            ++Found;
            Places.insert(Place);
        }
    }
    bool bNone = true;
    // Four ways to miss: a tower look that doesn't exist, a member that isn't a sound, a sound id
    // the theme lacks, and text that is no path at all.
    for (const char* const Missing :
         {"TowerVisuals[Nope].FireSound", "EnemyVisuals[Grunt].Icon", "Sounds[No.Such]", "Nonsense"})
    {
        bNone = bNone && !Theme->FindSoundSlot(Missing);
    }
    const FSoftObjectPtr* const SplashFire = &Theme->TowerVisuals[EBwTowerRole::Splash].FireSound;
    // Found counts the lookups that succeeded and Places the distinct addresses. If two sounds led
    // to one place, Found would still be full but Places would be one short.
    Tally.Check(Found == static_cast<int32>(Sounds.size()) && Places.size() == Sounds.size() && bNone &&
                    Theme->FindSoundSlot("TowerVisuals[Splash].FireSound") == SplashFire &&
                    Theme->FindSoundSlot("SummonVisuals.DeathSound") == &Theme->SummonVisuals.DeathSound &&
                    Theme->FindSoundSlot("TrapVisuals.DeathSound") == &Theme->TrapVisuals.DeathSound,
                FString::Printf("each sound's place in a theme: %d of %d found, %d different places; a look or sound "
                                "a theme hasn't got, none (%s)",
                                Found, static_cast<int32>(Sounds.size()), static_cast<int32>(Places.size()),
                                BwSelfTestYesOrNo(bNone)));
}
