#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "SoundClass.generated.h"

// A group of sounds that share a volume (effects, music, voices): an asset that sounds name as their class.
// A change of its volume reaches the sounds of the class that are playing within a frame.
UCLASS()
class USoundClass : public UObject
{
    GENERATED_BODY()
public:
    // Scales every sound of the class; below 0 counts as 0.
    UPROPERTY(EditAnywhere, meta = (ClampMin = "0")) float Volume = 1.0f;
};
