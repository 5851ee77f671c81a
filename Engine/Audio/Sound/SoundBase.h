#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "SoundBase.generated.h"

class USoundClass;

// The length the engine gives a sound that never ends by itself.
inline constexpr float INDEFINITELY_LOOPING_DURATION = 10000.0f;

// Anything that can be played: what audio components and the sound helpers take.
UCLASS(Abstract)
class USoundBase : public UObject
{
    GENERATED_BODY()
public:
    // Seconds; INDEFINITELY_LOOPING_DURATION for a sound that loops.
    virtual float GetDuration() const;
    bool IsLooping() const { return GetDuration() >= INDEFINITELY_LOOPING_DURATION; }
    // The sound class's volume (1 without a class).
    float GetSoundClassVolume() const;

    // The class whose volume the sound follows; none plays it as it is.
    UPROPERTY(EditAnywhere) TObjectPtr<USoundClass> SoundClassObject;
};
