#pragma once

#include "Commandlets/Commandlet.h"
#include "UObject/ObjectMacros.h"

#include "BwTowerCurvesCommandlet.generated.h"

// "Brambleward -run=BwTowerCurves [-Rules=<object path>] [-Out=<file>]": measures every tower kind of a rules
// asset (the shipped rules unless told) into the curves file, and says where it went. Exit code 0 when written,
// 1 when the rules don't load or the file can't be written.
UCLASS()
class UBwTowerCurvesCommandlet : public UCommandlet
{
    GENERATED_BODY()
public:
    int32 Main(const FString& Params) override;
};
