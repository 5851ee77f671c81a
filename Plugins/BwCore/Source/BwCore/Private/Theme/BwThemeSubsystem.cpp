#include "Theme/BwThemeSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Text/Name.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/Enum.h"

namespace BwThemeSubsystemPrivate
{
// "Splash+Slow", made once per pair for the process.
FName ComboName(const EBwTowerRole Look, const EBwTowerRole SecondaryLook)
{
    static TMap<int32, FName> Names;
    const int32 Key = static_cast<int32>(Look) * 256 + static_cast<int32>(SecondaryLook);
    const auto Found = Names.find(Key);
    if (Found != Names.end())
    {
        return Found->second;
    }
    const UEnum* const Roles = StaticEnum<EBwTowerRole>();
    const FString First = Roles->GetNameStringByValue(static_cast<int64>(Look));
    const FString Second = Roles->GetNameStringByValue(static_cast<int64>(SecondaryLook));
    return Names.emplace(Key, FName(FString::Printf("%s+%s", *First, *Second))).first->second;
}
} // namespace BwThemeSubsystemPrivate

UBwThemeSubsystem* UBwThemeSubsystem::Get(const UObject* const WorldContextObject)
{
    const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    const UGameInstance* const GameInstance = World ? World->GetGameInstance() : nullptr;
    return GameInstance ? GameInstance->GetSubsystem<UBwThemeSubsystem>() : nullptr;
}

void UBwThemeSubsystem::SetActiveTheme(UBwThemeDataAsset* const Theme)
{
    ActiveTheme = Theme;
    OnThemeChanged.Broadcast();
}

const FBwTowerVisuals* UBwThemeSubsystem::FindTowerVisuals(const EBwTowerRole Look) const
{
    return ActiveTheme ? ActiveTheme->FindTowerVisuals(Look) : nullptr;
}

const FBwTowerVisuals* UBwThemeSubsystem::FindComboVisuals(const EBwTowerRole Look,
                                                           const EBwTowerRole SecondaryLook) const
{
    if (!ActiveTheme || ActiveTheme->ComboVisuals.empty())
    {
        return nullptr;
    }
    const auto Found = ActiveTheme->ComboVisuals.find(BwThemeSubsystemPrivate::ComboName(Look, SecondaryLook));
    return Found != ActiveTheme->ComboVisuals.end() ? &Found->second : nullptr;
}

UBwThemeDataAsset* BwGetActiveTheme(const UObject* const WorldContextObject)
{
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(WorldContextObject);
    return Themes ? Themes->ActiveTheme.Get() : nullptr;
}

bool BwThemeHasSound(const UObject* const WorldContextObject, const FName Key)
{
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(WorldContextObject);
    if (!Theme)
    {
        return false;
    }
    const auto Found = Theme->Sounds.find(Key);
    return Found != Theme->Sounds.end() && !Found->second.IsNull();
}
