#pragma once

// Reflected types for the property-path tests: fields whose loose names clash, and references to classes
// that have no short asset names.
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwPropertyPathTestTypes.generated.h"

// "Armed" names both fields: the bool without its "b", and the number.
USTRUCT()
struct FBwLooseNameClash
{
    GENERATED_BODY()

    UPROPERTY() bool bArmed = false;
    UPROPERTY() int32 Armed = 0;
};

UCLASS()
class UBwPropertyPathTestTarget : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY() FBwLooseNameClash Clash;
    UPROPERTY() TObjectPtr<UObject> AnyAsset;
};
