#include "Match/BwHatShowcase.h"

#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwMergeTowerList.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "WorldActors/BwTowerBase.h"

namespace BwHatShowcasePrivate
{
// Below the map, where no camera looks.
const FVector HiddenSpot(0.0, 0.0, -100000.0);
constexpr int32 Merges = 3;
} // namespace BwHatShowcasePrivate

BwHatShowcase::BwHatShowcase(ABwGameMode& InGameMode, TArray<FBwTowerSpec> InKinds)
    : GameMode(InGameMode), Kinds(std::move(InKinds))
{
}

ABwTowerBase* BwHatShowcase::SpawnTower(const FBwTowerSpec& Spec) const
{
    UWorld* const World = GameMode.GetWorld();
    if (!World)
    {
        return nullptr;
    }
    const FTransform Transform(FRotator::ZeroRotator, BwHatShowcasePrivate::HiddenSpot, FVector::OneVector);
    ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
        ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        return nullptr;
    }
    Tower->Setup(Spec, nullptr, Spec.Cost);
    Tower->FinishSpawning(Transform);
    return Tower;
}

ABwTowerBase* BwHatShowcase::MergeThrice(const int32 KindIndex, const bool bPure) const
{
    const int32 Count = static_cast<int32>(Kinds.size());
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    if (KindIndex < 0 || KindIndex >= Count || !Rules)
    {
        return nullptr;
    }
    ABwTowerBase* Current = SpawnTower(Kinds[static_cast<size_t>(KindIndex)]);
    for (int32 Step = 1; Step <= BwHatShowcasePrivate::Merges && Current; ++Step)
    {
        const int32 PartnerKind = bPure ? KindIndex : (KindIndex + Step) % Count;
        ABwTowerBase* const Partner = SpawnTower(Kinds[static_cast<size_t>(PartnerKind)]);
        if (!Partner)
        {
            break;
        }
        ABwTowerBase* const Result = SpawnTower(BwMergeTowers(Current, Partner, Rules->Merge, Rules->Levels).Spec);
        Partner->Destroy();
        Current->Destroy();
        Current = Result;
    }
    return Current;
}
