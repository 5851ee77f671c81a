#include "BwCoreModule.h"

#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/BwTowerTrial.h"

IMPLEMENT_MODULE(FBwCoreModule, BwCore)

void FBwCoreModule::StartupModule()
{
    BwInstallTowerTrial();
}

void FBwCoreModule::ShutdownModule()
{
    BwSetTowerTrialRunner(nullptr);
}
