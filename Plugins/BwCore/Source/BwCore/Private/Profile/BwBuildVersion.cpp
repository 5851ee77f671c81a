/*
 * Reads the version on every call and substitutes the fallback text.
 */
#include "Profile/BwBuildVersion.h"

#include "Misc/EngineVersion.h"

FString BwBuildVersion()
{
    const FString Version = BwGetBuildVersion();
    return Version.IsEmpty() || Version == "1.0.0.0" ? FString("dev") : Version;
}
