/*
 * Makes the network driver from a class name that the configuration can replace, and holds what
 * drivers share: their world and the measure of the host's silence.
 */
#include "Engine/NetDriver.h"

#include "Config/ConfigCacheIni.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

namespace BwNetDriverPrivate
{
constexpr const char* EngineSection = "/Script/Engine.Engine";
// The net layer's driver, over ENet.
constexpr const char* DefaultNetDriverClass = "/Script/EngineNet.IpNetDriver";
} // namespace BwNetDriverPrivate

UNetDriver* UNetDriver::CreateNetDriver(UObject* Outer, FString& OutError)
{
    using namespace BwNetDriverPrivate;
    FString ClassName = DefaultNetDriverClass;
    if (GConfig)
    {
        GConfig->GetString(EngineSection, "NetDriverClassName", ClassName, GEngineIni);
    }
    UClass* const Class = UClass::FindClass(ClassName);
    // The abstract check matters even for the right family: UNetDriver counts as a child of itself
    // but can't be instantiated.
    if (!Class || !Class->IsChildOf(UNetDriver::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        OutError =
            FString::Printf("%s names no network driver class, so this build can't play over a network.", *ClassName);
        return nullptr;
    }
    UNetDriver* const Driver = NewObject<UNetDriver>(Outer, Class);
    if (!Driver)
    {
        OutError = FString::Printf("No %s could be made.", *Class->GetName());
    }
    return Driver;
}

double UNetDriver::GetSecondsSinceServerHeard() const
{
    const UNetConnection* const Host = ServerConnection.Get();
    if (bIsServer || !Host || Host->GetConnectionState() != USOCK_Open)
    {
        return -1.0;
    }
    // With 12.5 seconds elapsed and the last arrival at 10, this gives 2.5. The floor of 0 keeps a
    // result from being mistaken for the -1 that means no figure.
    return std::max(GetElapsedTime() - Host->LastReceiveTime, 0.0);
}

void UNetDriver::SetWorld(UWorld* InWorld)
{
    World = InWorld;
}

UWorld* UNetDriver::GetWorld() const
{
    return World.Get();
}
