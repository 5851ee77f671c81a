#include "Theme/BwThemeToolsLibrary.h"

#include "Math/Quat.h"

FRotator UBwThemeToolsLibrary::ComposeRotators(const FRotator& First, const FRotator& Second)
{
    // The right-hand factor acts first.
    return (FQuat(Second) * FQuat(First)).Rotator();
}
