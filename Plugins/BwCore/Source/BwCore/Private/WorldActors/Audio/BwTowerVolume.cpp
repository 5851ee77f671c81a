/*
 * Settles a sound's focus once, at construction, and maps that focus to a loudness factor kept
 * apart from the source's own volume.
 */
#include "WorldActors/Audio/BwTowerVolume.h"

float BwSoundFocusVolume(const EBwSoundFocus Focus)
{
    switch (Focus)
    {
    case EBwSoundFocus::Selected:
        return 1.3f;
    case EBwSoundFocus::Other:
        return 0.6f;
    case EBwSoundFocus::None:
        break;
    }
    return 1.0f;
}

FBwTowerVolume::FBwTowerVolume(const float SourceVolume, const bool bTowerSelected, const bool bIsSelectedTower,
                               const float SelectedTowerVolume)
    : Volume(SourceVolume)
{
    // With the selected tower at 0, other towers keep None and factor 1.
    if (bTowerSelected && SelectedTowerVolume >= BwMinAudibleVolume)
    {
        Focus = bIsSelectedTower ? EBwSoundFocus::Selected : EBwSoundFocus::Other;
    }
}
