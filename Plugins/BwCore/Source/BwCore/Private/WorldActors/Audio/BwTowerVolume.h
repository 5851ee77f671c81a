#pragma once

#include "CoreTypes.h"

// Below this a tower's volume, or a sound's, counts as off.
inline constexpr float BwMinAudibleVolume = 0.001f;

// How a sound stands to the tower the player has selected. The numbers are what the sound verdict holds.
enum class EBwSoundFocus : uint8
{
    // No tower is selected (or its volume is off), or the sound is no tower's.
    None = 0,
    // The selected tower's own sound.
    Selected = 1,
    // Another tower's sound while one is selected.
    Other = 2,
};

// The selected tower is heard louder than its theme made it, the others quieter: 1.3, 0.6, else 1.
float BwSoundFocusVolume(EBwSoundFocus Focus);

// The sound verdict every effect sound is played with: its focus and its source's own volume (0..1).
struct FBwTowerVolume
{
    // A sound that belongs to no tower: no focus, full volume.
    FBwTowerVolume() = default;
    // A tower's sound: the focus applies only while a tower is selected whose own volume is at least 0.001,
    // so a muted selected tower turns nobody down. The volume is the source's, unchanged.
    FBwTowerVolume(float SourceVolume, bool bTowerSelected, bool bIsSelectedTower, float SelectedTowerVolume);

    EBwSoundFocus Focus = EBwSoundFocus::None;
    float Volume = 1.0f;
};
