// Questions the controller's selection code, the HUD's buttons and the test switches ask about towers, enemies,
// waves and the ground.
#include "Collision/CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowerNames.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwControllerQueriesLocal
{
// The ground trace runs straight down between these two heights, so ground outside them is missed.
constexpr double TraceTop = 5000.0;
constexpr double TraceBottom = -5000.0;

// Height is left out: from (0, 0, 900) to (300, 400, 0) is 500. An actor that is null or has no
// root component counts as standing at the world's origin.
double GroundDistance(const AActor* const Actor, const FVector& To)
{
    const FVector At = Actor && Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
    return std::hypot(At.X - To.X, At.Y - To.Y);
}
} // namespace BwControllerQueriesLocal

void ABwPlayerController::GiveTower(ABwTowerBase* const Tower, ABwPlayerState* const To)
{
    ServerGiveTower(Tower, To);
}

// An owned tower answers to its owner alone. One without an owner is open to this player only if
// it carries no owner's name either.
bool ABwPlayerController::IsTowerMineToUse(const ABwTowerBase* const Tower) const
{
    if (!Tower || !Tower->HasSpec())
    {
        return false;
    }
    const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
    return Owner ? Owner == BwGetPlayerState(this) : Tower->OwnerName.IsEmpty();
}

bool ABwPlayerController::IsEnemyInPlay(const ABwEnemy* const Enemy)
{
    return Enemy && Enemy->Definition && !Enemy->bDied && !Enemy->bSwallowed;
}

int32 ABwPlayerController::FindTowerDefinitionIndex(const FString& Name) const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return BwFindTowerNamed(State ? State->Rules.Get() : nullptr, Name, BwGetActiveThemeVoiceOnly(this));
}

// Gives one index per name, in the same order and with repeats kept, so the two arrays line up.
TArray<int32> ABwPlayerController::FindTowerDefinitionIndices(const TArray<FString>& Names) const
{
    TArray<int32> Indices;
    Indices.reserve(Names.size());
    for (const FString& Name : Names)
    {
        Indices.push_back(FindTowerDefinitionIndex(Name));
    }
    return Indices;
}

// The result points into Groups itself, so it is good only while that array lives unchanged. It is
// null when no boss group has an enemy.
const FBwWaveGroup* ABwPlayerController::FindFirstBossGroup(const TArray<FBwWaveGroup>& Groups)
{
    const auto Found = std::find_if(Groups.begin(), Groups.end(),
                                    [](const FBwWaveGroup& Group) { return Group.Enemy && Group.IsBossGroup(); });
    return Found == Groups.end() ? nullptr : &*Found;
}

// The first thing from above that blocks the visibility channel counts as ground. With no hit or
// no world the point keeps X and Y at height 0.
FVector ABwPlayerController::GroundPointAt(const double X, const double Y) const
{
    using namespace BwControllerQueriesLocal;
    FHitResult Hit;
    const UWorld* const World = GetWorld();
    if (World &&
        World->LineTraceSingleByChannel(Hit, FVector(X, Y, TraceTop), FVector(X, Y, TraceBottom), ECC_Visibility))
    {
        return Hit.ImpactPoint;
    }
    return FVector(X, Y, 0.0);
}

// Nearest first, and stable, so actors at equal distances keep their order. Without a usable
// Reference, distances are taken from the world's origin.
void ABwPlayerController::SortByGroundDistance(TArray<AActor*>& Actors, const AActor* const Reference)
{
    const FVector To = Reference && Reference->GetRootComponent() ? Reference->GetActorLocation() : FVector::ZeroVector;
    std::stable_sort(
        Actors.begin(), Actors.end(),
        [&To](const AActor* const A, const AActor* const B)
        { return BwControllerQueriesLocal::GroundDistance(A, To) < BwControllerQueriesLocal::GroundDistance(B, To); });
}
