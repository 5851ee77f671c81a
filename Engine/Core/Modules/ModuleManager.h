#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// A module of the game: started once after the process has set itself up, shut down in reverse order.
class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void ShutdownModule() {}
};

// Modules register themselves from static initialisers (IMPLEMENT_MODULE), so the order they start in is the
// order their code is initialised in: the game program links the modules' objects lowest first and a test program
// loads their libraries the same way, so a module always starts after those it depends on.
class FModuleManager
{
public:
    using FFactory = TUniquePtr<IModuleInterface> (*)();

    static FModuleManager& Get();

    void RegisterModule(const FString& Name, FFactory Factory);
    void StartupModules();
    void ShutdownModules();

    bool IsModuleLoaded(const FString& Name) const;
    IModuleInterface* GetModule(const FString& Name) const;
    TArray<FString> GetModuleNames() const;

private:
    struct FEntry
    {
        FString Name;
        FFactory Factory = nullptr;
        TUniquePtr<IModuleInterface> Instance;
    };
    TArray<FEntry> Modules;
};

struct FModuleRegistrant
{
    FModuleRegistrant(const char* Name, FModuleManager::FFactory Factory)
    {
        FModuleManager::Get().RegisterModule(Name, Factory);
    }
};

#define IMPLEMENT_MODULE(ModuleClass, ModuleName)                                                                      \
    static FModuleRegistrant GBwModuleRegistrant_##ModuleName(                                                         \
        #ModuleName, []() -> TUniquePtr<IModuleInterface> { return MakeUnique<ModuleClass>(); });
