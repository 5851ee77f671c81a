/*
 * Reads one key at a time from the map settings' section of the engine config and trims it, so a
 * blank value and a config system not yet up both come back empty.
 */
#include "Config/GameMapsSettings.h"

#include "Config/ConfigCacheIni.h"

namespace BwGameMapsSettingsPrivate
{
FString GetSetting(const char* Key)
{
    FString Value;
    if (GConfig)
    {
        GConfig->GetString(FGameMapsSettings::SectionName, Key, Value, GEngineIni);
    }
    return Value.TrimStartAndEnd();
}
} // namespace BwGameMapsSettingsPrivate

FString FGameMapsSettings::GetGameDefaultMap()
{
    return BwGameMapsSettingsPrivate::GetSetting("GameDefaultMap");
}

FString FGameMapsSettings::GetGlobalDefaultGameMode()
{
    return BwGameMapsSettingsPrivate::GetSetting("GlobalDefaultGameMode");
}
