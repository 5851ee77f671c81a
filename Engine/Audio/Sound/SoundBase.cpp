/*
 * Answers a sound's default length and its class's current volume.
 */
#include "Sound/SoundBase.h"

#include "Sound/SoundClass.h"

float USoundBase::GetDuration() const
{
    return 0.0f;
}

float USoundBase::GetSoundClassVolume() const
{
    const USoundClass* const SoundClass = SoundClassObject.Get();
    // NaN fails the comparison too, giving 0.
    return SoundClass ? (SoundClass->Volume > 0.0f ? SoundClass->Volume : 0.0f) : 1.0f;
}
