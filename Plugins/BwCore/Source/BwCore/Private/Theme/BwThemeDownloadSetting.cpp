/*
 * Keeps one yes-or-no choice in the user settings file through GConfig; the setter and the getter
 * use the same section and key, so what one writes the other reads.
 */
#include "Theme/BwThemeDownloadSetting.h"

#include "Config/ConfigCacheIni.h"

namespace BwThemeDownloadSettingPrivate
{
constexpr const char* Key = "AlwaysDownloadHostThemes";
} // namespace BwThemeDownloadSettingPrivate

void BwSetAlwaysDownloadHostThemes(const bool bAlways)
{
    if (!GConfig)
    {
        return;
    }
    GConfig->SetBool(BwThemeConfigSection, BwThemeDownloadSettingPrivate::Key, bAlways, GGameUserSettingsIni);
    GConfig->Flush(false, GGameUserSettingsIni);
}

bool BwGetAlwaysDownloadHostThemes()
{
    // Remains the answer when GConfig or the key is missing.
    bool bAlways = false;
    if (GConfig)
    {
        GConfig->GetBool(BwThemeConfigSection, BwThemeDownloadSettingPrivate::Key, bAlways, GGameUserSettingsIni);
    }
    return bAlways;
}
