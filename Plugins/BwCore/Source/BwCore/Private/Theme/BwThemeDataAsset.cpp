#include "Theme/BwThemeDataAsset.h"

#include "TowerNumbers/BwMergedName.h"

const FBwNamingRules& UBwThemeDataAsset::GetNamingRules()
{
    if (!CombinedNaming)
    {
        CombinedNaming = BwNamingRulesWithThemeWords(Naming, Voice.Towers);
    }
    return *CombinedNaming;
}
