#include "Launch.h"

#include "Log/Log.h"
#include "Misc/EngineVersion.h"
#include "Modules/ModuleManager.h"

int GuardedMain(int ArgC, char** ArgV)
{
    (void)ArgC;
    (void)ArgV;
    UE_LOG(LogCore, Display, "Brambleward %s starting.", BwGetBuildVersion());
    FModuleManager::Get().StartupModules();
    FModuleManager::Get().ShutdownModules();
    UE_LOG(LogCore, Display, "Brambleward %s exiting.", BwGetBuildVersion());
    return 0;
}
