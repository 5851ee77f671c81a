#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwPlacementSubsystem.generated.h"

class ABwMapLayout;
class ABwTowerBase;
class AActor;
class UBwGameRules;
class UObject;
struct FBwTowerSpec;

// A placement check's verdict with the spot as measured.
USTRUCT()
struct FBwPlacementCheck
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly) EBwPlacement Result = EBwPlacement::OffMap;
    // The asked x and y at the ground's height there; zero when no ground was found.
    UPROPERTY(BlueprintReadOnly) FVector Location = FVector::ZeroVector;
    // The 2D distance to the nearest sampled path point.
    UPROPERTY(BlueprintReadOnly) float DistanceToPath = 0.0f;
    // A tower of the spec placed here reaches the path with its range.
    UPROPERTY(BlueprintReadOnly) bool bReachesPath = false;
    // With the verdict Foliage, the foliage that stands there.
    BW_NOT_REFLECTED TWeakObjectPtr<AActor> BlockingFoliage;
};

// The one set of placement rules: the previews, the clicks, the host's build, move and save handlers, the AI
// players and the spot search all ask it. The check is pure: it reads the world and changes only the caches
// below, which are level content and never change during a match.
UCLASS()
class UBwPlacementSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // Whether a tower of the spec may stand at the location (only x and y are read); IgnoreTower (the tower
    // being moved, or null) counts for nothing.
    FBwPlacementCheck CheckPlacement(const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Location,
                                     const ABwTowerBase* IgnoreTower);
    // The sampled enemy route every distance to the path is measured against, made on the first call.
    const TArray<FVector>& GetPathPoints();
    // The 2D distance to the nearest sampled point; about 1.8e19 on a level without a route.
    float GetDistanceToPath(const FVector& Point);
    ABwMapLayout* GetMapLayout();
    // A tower of the spec at the location would stand inside one of the world's Beacon beams.
    bool IsSpotInBeaconBeam(const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Location) const;
    // The ground's height straight below the point: true, with the height, when the ground was found.
    bool GetGroundHeight(const FVector& Point, float& OutHeight) const;

    TArray<FVector> PathPoints;
    bool bPathPointsMade = false;
    TWeakObjectPtr<ABwMapLayout> MapLayout;
    bool bMapLayoutLookedUp = false;

private:
    // The first failing rule of the check after the ground and distance steps, or Ok.
    EBwPlacement CheckSpotRules(const UBwGameRules* Rules, const FBwTowerSpec& Spec, FBwPlacementCheck& Check,
                                const ABwTowerBase* IgnoreTower);
    // The aura range bonus that would reach a tower at the point.
    float GetReachBonusAt(const FVector& Point, const ABwTowerBase* IgnoreTower) const;
    bool IsEnemyInTheWay(const FVector& Point, float Radius) const;
};

// How much of the route a placement would cut off from the goal, as the controller's wall-off test counts it.
struct FBwWallOffReport
{
    // Route sample points tested.
    int32 PointsTested = 0;
    // Points that could not reach a goal before the placement, and after it.
    int32 CutOffBefore = 0;
    int32 CutOffAfter = 0;
};

// The first map layout of the world in actor order; null without a world or when the level has none.
ABwMapLayout* BwFindMapLayout(const UObject* WorldContextObject);

// The player-facing text of a verdict; empty for Ok.
FText BwPlacementText(EBwPlacement Verdict);

// The warning that a placement walls off all or part of the path; empty when it cuts nothing more off.
FText BwWallOffWarningText(const FBwWallOffReport& Report);
