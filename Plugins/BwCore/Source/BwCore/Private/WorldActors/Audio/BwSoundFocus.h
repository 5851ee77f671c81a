#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

class USoundBase;

// The audio subsystem's record of which starts of each sound it let through (UBwAudioSubsystem::FocusSounds):
// per sound asset, held weakly so that a sound a theme change unloads simply stops matching. Entries are never
// removed; every request prunes its sound's list to the starts that may still sound. Times are seconds of the
// high-resolution clock.
struct FBwSoundFocus
{
    // Most overlapping starts of one sound for sources that are not the selected tower.
    static constexpr int32 MaxVoices = 4;
    // Most overlapping starts of one sound when the start is the selected tower's.
    static constexpr int32 FocusedMaxVoices = 8;
    // Least time between two starts of one sound.
    static constexpr double MinGap = 0.04;
    // The speed credit at which a start is granted.
    static constexpr float CreditThreshold = 0.9999f;
    // How long a start counts as sounding when the sound reports no usable length.
    static constexpr double FallbackWindow = 1.0;
    // Lengths at or above this are the engine's length of a looping sound.
    static constexpr double WindowLimit = 10000.0;

    // Start times that may still be sounding, oldest first.
    TMap<TWeakObjectPtr<USoundBase>, TArray<double>> RecentStarts;
    // The last start as the selected tower's sound.
    TMap<TWeakObjectPtr<USoundBase>, double> LastFocusedStart;
    // The game-speed share's credit.
    TMap<TWeakObjectPtr<USoundBase>, float> SpeedCredit;
};
