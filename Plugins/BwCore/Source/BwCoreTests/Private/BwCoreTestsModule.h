#pragma once

#include "Containers/Containers.h"
#include "Modules/ModuleManager.h"

class FBwCheckRunGuard;

// The automation-check module. Its checks register statically; start-up installs the guard that holds the
// game's process-wide state steady across check runs, and binds the match events that run the self tests and
// reports once the match flow exists.
class FBwCoreTestsModule : public IModuleInterface
{
public:
    FBwCoreTestsModule();
    ~FBwCoreTestsModule() override;

    void StartupModule() override;
    void ShutdownModule() override;

private:
    TUniquePtr<FBwCheckRunGuard> CheckRunGuard;
};
