#pragma once

// Config-bound classes for the config tests, read from a fixture config made by the tests.
#include "Config/DeveloperSettings.h"
#include "Containers/Containers.h"
#include "UObject/ObjectMacros.h"

#include "ConfigTestTypes.generated.h"

UCLASS(Config = Game)
class UBwConfigTestSettings : public UDeveloperSettings
{
    GENERATED_BODY()
public:
    UBwConfigTestSettings();

    UPROPERTY(Config) int32 Port = 7787;
    UPROPERTY(Config) FString Greeting = "hello";
    UPROPERTY(Config) float Ratio = 0.5f;
    UPROPERTY(Config) TArray<FString> Names;
    UPROPERTY(Config, GlobalConfig) bool bShared = false;
    // Not config: never read or written there.
    UPROPERTY() int32 Plain = 1;
};

// Inherits its parent's settings and may override them in its own section.
UCLASS(Config = Game)
class UBwConfigTestChildSettings : public UBwConfigTestSettings
{
    GENERATED_BODY()
public:
    UPROPERTY(Config) int32 Extra = 0;
};

// A config class that is no developer settings: whatever makes its objects applies its config to them.
UCLASS(Config = Game)
class UBwConfigTestPlainObject : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(Config) TSet<FName> Modes;
    UPROPERTY(Config) FString Motto = "none";
};
