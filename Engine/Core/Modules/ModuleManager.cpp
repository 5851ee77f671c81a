/*
 * Keeps module factories in registration order and runs the modules' lifetimes from that list.
 * Registering stores only a factory; StartupModules builds and starts instances front to back, and
 * ShutdownModules stops and destroys them back to front but keeps the entries.
 */
#include "Modules/ModuleManager.h"

#include "Log/Log.h"

FModuleManager& FModuleManager::Get()
{
    // Built on the first call, so static initialisers can register whichever of them runs first.
    static FModuleManager Manager;
    return Manager;
}

void FModuleManager::RegisterModule(const FString& Name, FFactory Factory)
{
    for (const FEntry& Entry : Modules)
    {
        if (Entry.Name == Name)
        {
            UE_LOG(LogCore, Error, "Module %s is registered twice; the second is ignored.", *Name);
            return;
        }
    }
    FEntry Entry;
    Entry.Name = Name;
    Entry.Factory = Factory;
    Modules.push_back(std::move(Entry));
}

void FModuleManager::StartupModules()
{
    for (FEntry& Entry : Modules)
    {
        // A repeated call starts only entries without an instance.
        if (!Entry.Instance)
        {
            Entry.Instance = Entry.Factory();
            Entry.Instance->StartupModule();
        }
    }
}

void FModuleManager::ShutdownModules()
{
    for (auto It = Modules.rbegin(); It != Modules.rend(); ++It)
    {
        if (It->Instance)
        {
            // GetModule still finds the module during this call.
            It->Instance->ShutdownModule();
            It->Instance.reset();
        }
    }
}

bool FModuleManager::IsModuleLoaded(const FString& Name) const
{
    return GetModule(Name) != nullptr;
}

IModuleInterface* FModuleManager::GetModule(const FString& Name) const
{
    for (const FEntry& Entry : Modules)
    {
        if (Entry.Name == Name)
        {
            // Null while registered but not running, so IsModuleLoaded is false then.
            return Entry.Instance.get();
        }
    }
    return nullptr;
}

TArray<FString> FModuleManager::GetModuleNames() const
{
    TArray<FString> Names;
    for (const FEntry& Entry : Modules)
    {
        Names.push_back(Entry.Name);
    }
    return Names;
}
