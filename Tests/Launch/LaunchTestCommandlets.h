#pragma once

#include "Commandlets/Commandlet.h"

#include "LaunchTestCommandlets.generated.h"

// Returns the number after "-Code=" and keeps what it was given.
UCLASS()
class ULaunchTestEchoCommandlet : public UCommandlet
{
    GENERATED_BODY()
public:
    ULaunchTestEchoCommandlet();
    int32 Main(const FString& Params) override;

    static FString& LastParams();
};

UCLASS(Abstract)
class ULaunchTestAbstractCommandlet : public UCommandlet
{
    GENERATED_BODY()
};
