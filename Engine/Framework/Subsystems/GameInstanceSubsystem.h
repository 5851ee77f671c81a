#pragma once

#include "Subsystems/Subsystem.h"

#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

// A subsystem that lives as long as the game instance: the whole process, across every map.
UCLASS(Abstract)
class UGameInstanceSubsystem : public USubsystem
{
    GENERATED_BODY()
public:
    UGameInstance* GetGameInstance() const;
};
