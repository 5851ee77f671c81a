#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "ThemeTestTypes.generated.h"

class UBwThemeDataAsset;

// Listens to a theme subsystem's theme-change notice and counts what it hears.
UCLASS()
class UBwThemeChangeCounter : public UObject
{
    GENERATED_BODY()
public:
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme)
    {
        ++Changes;
        Last = NewTheme;
    }

    int32 Changes = 0;
    UBwThemeDataAsset* Last = nullptr;
};
