#pragma once

#include "Modules/ModuleManager.h"

// The game plug-in's module: its classes register statically, so start-up does nothing more.
class FBwCoreModule : public IModuleInterface
{
public:
    void StartupModule() override {}
    void ShutdownModule() override {}
};
