#pragma once

#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Match/BwGameMode.h"
#include "Rules/BwGameRules.h"
#include "UObject/SoftObjectPtr.h"

// The test programs hold no game module, so for as long as this lives the game's default game mode (whose rules
// give the slot list and the switchable sounds) is the plug-in's own game mode with the shipped rules.
class FBwShippedRulesGameMode
{
public:
    FBwShippedRulesGameMode()
    {
        GConfig->GetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", SavedMode, GEngineIni);
        GConfig->SetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", "/Script/BwCore.BwGameMode",
                           GEngineIni);
        ABwGameMode* const Defaults = GetMutableDefault<ABwGameMode>();
        SavedRules = Defaults->Rules;
        Defaults->Rules = TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    }
    ~FBwShippedRulesGameMode()
    {
        GConfig->SetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", SavedMode, GEngineIni);
        GetMutableDefault<ABwGameMode>()->Rules = SavedRules;
    }
    FBwShippedRulesGameMode(const FBwShippedRulesGameMode&) = delete;
    FBwShippedRulesGameMode& operator=(const FBwShippedRulesGameMode&) = delete;

private:
    FString SavedMode;
    TSoftObjectPtr<UBwGameRules> SavedRules;
};
