#pragma once

#include "Modules/ModuleManager.h"

// The game plug-in's module: its classes register statically; start-up only installs the hooks that lower
// layers call into higher ones (the tower numbers' trial).
class FBwCoreModule : public IModuleInterface
{
public:
    void StartupModule() override;
    void ShutdownModule() override;
};
