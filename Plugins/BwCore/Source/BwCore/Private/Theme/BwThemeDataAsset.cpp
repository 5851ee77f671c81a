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

const FBwTowerVisuals* UBwThemeDataAsset::FindTowerVisuals(const EBwTowerRole Look) const
{
    const auto Found = TowerVisuals.find(Look);
    return Found != TowerVisuals.end() ? &Found->second : nullptr;
}

FPrimaryAssetId UBwThemeDataAsset::GetPrimaryAssetId() const
{
    FPrimaryAssetId Id;
    Id.PrimaryAssetType = FName("BwTheme");
    Id.PrimaryAssetName = GetFName();
    return Id;
}
