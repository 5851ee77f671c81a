#pragma once

#include "Modules/ModuleManager.h"

// The automation-check module. Its checks register statically; start-up binds the match events that run
// the self tests and reports once the match flow exists.
class FBwCoreTestsModule : public IModuleInterface
{
public:
    void StartupModule() override {}
    void ShutdownModule() override {}
};
