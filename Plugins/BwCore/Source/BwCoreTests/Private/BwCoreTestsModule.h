#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Modules/ModuleManager.h"

class FBwCheckRunGuard;

// The automation-check module, and the one part of the game that runs code of its own at start-up. Its checks
// register statically; start-up installs the guard that holds the game's process-wide state steady across check
// runs, and binds the match's two events, through which the self tests and balance reports that the command line
// asks for run on the host. Shut-down undoes each.
class FBwCoreTestsModule : public IModuleInterface
{
public:
    FBwCoreTestsModule();
    ~FBwCoreTestsModule() override;

    void StartupModule() override;
    void ShutdownModule() override;

private:
    TUniquePtr<FBwCheckRunGuard> CheckRunGuard;
    FDelegateHandle MatchStartedHandle;
    FDelegateHandle PlayerJoinedHandle;
    FDelegateHandle PreLoadMapHandle;
};
