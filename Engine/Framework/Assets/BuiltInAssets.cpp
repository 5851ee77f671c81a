#include "Assets/BuiltInAssets.h"

namespace BwBuiltInAssetsPrivate
{
// Made on first use and never freed: registrations come from static initialisers in any order.
TMap<FString, FBuiltInAssets::FMaker>& GetMakers()
{
    static TMap<FString, FBuiltInAssets::FMaker>* const Makers = new TMap<FString, FBuiltInAssets::FMaker>();
    return *Makers;
}
} // namespace BwBuiltInAssetsPrivate

void FBuiltInAssets::Register(const FString& ObjectPath, FMaker Maker)
{
    BwBuiltInAssetsPrivate::GetMakers()[ObjectPath] = std::move(Maker);
}

const FBuiltInAssets::FMaker* FBuiltInAssets::Find(const FString& ObjectPath)
{
    const TMap<FString, FMaker>& Makers = BwBuiltInAssetsPrivate::GetMakers();
    const auto Found = Makers.find(ObjectPath);
    return Found == Makers.end() ? nullptr : &Found->second;
}
