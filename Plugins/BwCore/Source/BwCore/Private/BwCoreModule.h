#pragma once

#include "Modules/ModuleManager.h"

// The game plug-in's module: its classes register statically; start-up only installs the hooks through which
// lower layers call into higher ones (the tower numbers' trial, the records' lists, the settings' appliers, the
// audio subsystem's sources), and shut-down empties them.
class FBwCoreModule : public IModuleInterface
{
public:
    void StartupModule() override;
    void ShutdownModule() override;
};
