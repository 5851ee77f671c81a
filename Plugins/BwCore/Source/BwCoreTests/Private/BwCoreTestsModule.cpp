#include "BwCoreTestsModule.h"

#include "AutomationTestFramework.h"
#include "Checks/BwCheckRunGuard.h"

IMPLEMENT_MODULE(FBwCoreTestsModule, BwCoreTests)

FBwCoreTestsModule::FBwCoreTestsModule() = default;
FBwCoreTestsModule::~FBwCoreTestsModule() = default;

void FBwCoreTestsModule::StartupModule()
{
    CheckRunGuard = MakeUnique<FBwCheckRunGuard>();
    FAutomationTestFramework::Get().AddRunGuard(CheckRunGuard.get());
}

void FBwCoreTestsModule::ShutdownModule()
{
    FAutomationTestFramework::Get().RemoveRunGuard(CheckRunGuard.get());
    CheckRunGuard.reset();
}
