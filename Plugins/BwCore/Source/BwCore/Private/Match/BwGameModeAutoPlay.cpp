#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwGameModeAutoPlay
{
// The automatic player takes a turn every two seconds of match time.
constexpr double TurnSeconds = 2.0;
// It builds income towers while fewer than this many other towers stand.
constexpr int32 IncomeTowers = 2;

// A tower that fights: it delivers attacks, summons, eats or lends an aura.
bool Attacks(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat) ||
           Spec.HasTrait(EBwTrait::Aura);
}

bool IsSkipped(const TArray<FString>& Skip, const FBwTowerSpec& Spec)
{
    const FString Name = Spec.DisplayName.ToString();
    return std::any_of(Skip.begin(), Skip.end(),
                       [&Name](const FString& Skipped) { return Skipped.Equals(Name, ESearchCase::IgnoreCase); });
}
} // namespace BwGameModeAutoPlay

void ABwGameMode::StepAutoPlay(const double SimSeconds)
{
    using namespace BwGameModeAutoPlay;
    if (SimSeconds < NextAutoPlayTime || IsMatchOver() || (bBotBuildOnce && WaveIndex != -1) || !LoadedRules)
    {
        return;
    }
    NextAutoPlayTime = SimSeconds + TurnSeconds;
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    const int32 Attacking = static_cast<int32>(std::count_if(Towers.begin(), Towers.end(),
                                                             [](const ABwTowerBase* Tower)
                                                             { return Tower->HasSpec() && Attacks(Tower->Spec); }));
    const int32 Others = static_cast<int32>(Towers.size()) - Attacking;
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    AController* const Controller = GetAutoPlayController();
    const TArray<TObjectPtr<UBwTowerDefinition>>& Kinds = LoadedRules->Towers;

    if (Attacking < BotTowers && !Kinds.empty())
    {
        const int32 Index = NextBotTowerIndex % static_cast<int32>(Kinds.size());
        const UBwTowerDefinition* const Kind = Kinds[Index];
        FVector Spot;
        if (!Kind || !Attacks(Kind->Spec) || IsSkipped(BotSkip, Kind->Spec) || !Placement ||
            !Placement->FindNearbySpot(LoadedRules, Kind->Spec, Spot))
        {
            ++NextBotTowerIndex;
        }
        else if (TryBuildTower(Controller, Spot, Index, 1, -1).IsEmpty())
        {
            ++NextBotTowerIndex;
        }
        return;
    }
    if (bAutoPlayAll && Others < IncomeTowers && Placement)
    {
        for (int32 Index = 0; Index < static_cast<int32>(Kinds.size()); ++Index)
        {
            FVector Spot;
            if (Kinds[Index] && Kinds[Index]->Spec.HasTrait(EBwTrait::Income) &&
                Placement->FindNearbySpot(LoadedRules, Kinds[Index]->Spec, Spot))
            {
                TryBuildTower(Controller, Spot, Index, 1, -1);
                return;
            }
        }
    }
    // Merging comes with the merges; until then a turn goes on to the upgrades.
    ABwTowerBase* Cheapest = nullptr;
    int64 CheapestCost = 0;
    for (ABwTowerBase* const Tower : Towers)
    {
        const bool bWithinUpgrades = Tower->Tier < static_cast<int32>(Tower->Spec.Upgrades.size()) + 1;
        if (!Tower->HasNextLevel() || (bBotNoLevels && !bWithinUpgrades))
        {
            continue;
        }
        const int64 Cost = Tower->GetNextLevelCost(BotBranch);
        if (!Cheapest || Cost < CheapestCost)
        {
            Cheapest = Tower;
            CheapestCost = Cost;
        }
    }
    if (Cheapest)
    {
        TryUpgradeTower(Controller, Cheapest, Cheapest->IsChoosingBranch() ? BotBranch : -1);
    }
}

APlayerController* ABwGameMode::GetAutoPlayController() const
{
    if (!bBotAsHost || !GetWorld())
    {
        return nullptr;
    }
    for (TActorIterator<APlayerController> It(GetWorld()); It; ++It)
    {
        if (It->IsLocalController())
        {
            return *It;
        }
    }
    return nullptr;
}
