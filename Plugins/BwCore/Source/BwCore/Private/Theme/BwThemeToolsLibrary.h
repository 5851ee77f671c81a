#pragma once

#include "Math/Rotator.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeToolsLibrary.generated.h"

// Small operations for theme-making tools and the folder theme build.
UCLASS()
class UBwThemeToolsLibrary : public UObject
{
    GENERATED_BODY()
public:
    // The rotation that turns by First and then by Second, composed as quaternions (no Euler-angle sums), so a
    // model's own MeshRotation and a correction stack as they look.
    static FRotator ComposeRotators(const FRotator& First, const FRotator& Second);
};
