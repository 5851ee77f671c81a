/*
 * Finds the rules without needing a running match: the configured default game mode's class is
 * looked up by name, and its default object names the rules asset, which is loaded on the spot.
 */
#include "Match/BwDefaultRules.h"

#include "Config/GameMapsSettings.h"
#include "Match/BwGameMode.h"
#include "Rules/BwGameRules.h"
#include "UObject/Class.h"

// Returns null with OutError filled when a step fails; on success OutError is left as it was.
UBwGameRules* BwLoadDefaultRules(FString& OutError)
{
    const FString ClassName = FGameMapsSettings::GetGlobalDefaultGameMode();
    const UClass* const Class = UClass::FindClass(ClassName);
    if (!Class || !Class->IsChildOf(ABwGameMode::StaticClass()))
    {
        OutError = FString::Printf("the default game mode (%s) isn't an ABwGameMode", *ClassName);
        return nullptr;
    }
    const ABwGameMode* const Defaults = static_cast<const ABwGameMode*>(Class->GetDefaultObject());
    UBwGameRules* const Rules = Defaults ? Defaults->Rules.LoadSynchronous() : nullptr;
    if (!Rules)
    {
        OutError = FString::Printf("couldn't load the rules %s", Defaults ? *Defaults->Rules.ToString() : "");
    }
    return Rules;
}
