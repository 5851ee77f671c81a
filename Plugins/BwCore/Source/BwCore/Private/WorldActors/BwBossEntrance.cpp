/*
 * Plays a boss's arrival: two rings, a flash and a keyed effect at its place, up to three captions
 * stacked above its head, and one sound. Effects, captions and sound each fetch their own
 * subsystem and are skipped when it is missing, so the others still play. The effect and the sound
 * share one key. The place, scale, definition and stats are read once, at the call, so they have
 * to be set before it.
 */
#include "Math/LinearColor.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwThemeVoice.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

namespace BwBossEntrancePrivate
{
const FLinearColor BossRed(1.0f, 0.35f, 0.15f, 1.0f);
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FName EntranceKey("Game.BossEntrance");

FVector Over(const FVector& Place, const double Height)
{
    return FVector(Place.X, Place.Y, Place.Z + Height);
}

// The theme's boss name when it words bosses, else the kind's themed name.
FString EntranceName(const FBwThemeVoice* const Voice, const UBwEnemyDefinition& Definition)
{
    return Voice && !Voice->Boss.IsEmpty() ? BwGetThemedBossName(Voice, Definition)
                                           : BwGetThemedEnemyName(Voice, Definition);
}
} // namespace BwBossEntrancePrivate

void ABwEnemy::PlayBossEntranceCosmetics()
{
    using namespace BwBossEntrancePrivate;
    const FVector Place = GetActorLocation();
    const float Scale = GetDisplayScale();
    if (UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this))
    {
        if (ABwShotVisuals* const Shots = Effects->GetShotVisuals())
        {
            Shots->AddRing(Place, 1000.0f, {BossRed, 0.9f, 0.0f, 140.0f, 0.05f, 2.5f});
            Shots->AddRing(Place, 1500.0f, {BossRed, 1.4f, 0.3f, 80.0f, 0.05f, 1.2f});
            Shots->AddFlash(Over(Place, BodyCentreHeight), BossRed, 125.0f * Scale, 0.45f, 0.0f);
        }
        Effects->SpawnEffect(EntranceKey, Place, 0.5f * Scale, 2.0f);
    }
    UBwPopupSubsystem* const Popups = UWorld::GetSubsystem<UBwPopupSubsystem>(GetWorld());
    // Only the captions need the definition, for the boss's name; an enemy without one still gets
    // its rings, effect and sound.
    if (Popups && Definition)
    {
        const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
        const FBwThemeVoice* const Voice = Theme ? &Theme->Voice : nullptr;
        const FFormatOrderedArguments Name{
            FFormatArgumentValue(FText::FromString(EntranceName(Voice, *Definition).ToUpper()))};
        // The captions have fixed heights of 150, 90 and 30 above the top, so a boss without
        // affixes leaves a gap in the middle rather than moving the resist line up.
        Popups->AddPopup(Over(Place, TopHeight + 150.0), BwThemeCaption(Voice, FName("Approaches"), Name), BossRed,
                         2.5f);
        if (!Stats.Affixes.empty())
        {
            Popups->AddPopup(Over(Place, TopHeight + 90.0), BwJoinAffixNames(Stats.Affixes), White, 1.8f);
        }
        if (!Stats.Resists.empty() && Stats.ResistAmount > 0.0f)
        {
            Popups->AddPopup(Over(Place, TopHeight + 30.0), FString("Resists ") + BwDamageTypeListText(Stats.Resists),
                             White, 1.5f);
        }
    }
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        // The empty optional gives the sound no position, and the default verdict has no focus, so
        // a selected tower doesn't turn the boss down.
        Audio->PlaySound(EntranceKey, TOptional<FVector>(), FBwTowerVolume());
    }
}
