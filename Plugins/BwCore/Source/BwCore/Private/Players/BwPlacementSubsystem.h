#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwPlacementSubsystem.generated.h"

class ABwFoliage;
class ABwMapLayout;
class ABwTowerBase;
class UBwGameRules;
struct FBwTowerSpec;

// The verdict on a build spot, with the spot as measured.
USTRUCT()
struct FBwPlacementCheck
{
    GENERATED_BODY()

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) EBwPlacement Result = EBwPlacement::OffMap;
    // The asked x and y with the ground's height there; zero when no ground was found.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) FVector Location = FVector::ZeroVector;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) float DistanceToPath = 0.0f;
    // A tower of the spec placed here reaches the path with its range.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) bool bReachesPath = false;
    // Set only with the verdict Foliage.
    BW_NOT_REFLECTED TWeakObjectPtr<ABwFoliage> BlockingFoliage;
};

// A route candidate by its number in the order the search makes them, with the score and place it is ranked by.
struct FBwRankedSpot
{
    int32 Candidate = 0;
    int32 Score = 0;
    double Y = 0.0;
    double X = 0.0;
};

// The route's candidate spots for a tower that needs reach, best scored first, and what they were scored for. The
// order is worked out only as far as the searches have walked it: most stop within the first few dozen of a
// thousand candidates, so the rest wait in a heap that gives up the next best on demand.
struct FBwReachSpotOrder
{
    double Clearance = 0.0;
    float Range = 0.0f;
    // The candidates ordered so far, best first.
    TArray<int32> Ranked;
    // The candidates not ordered yet, as a heap whose top is the next best.
    TArray<FBwRankedSpot> Unranked;
};

// May a tower of a spec stand at a spot, and if not, why not: the one check behind every build, move and preview.
UCLASS()
class UBwPlacementSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    FBwPlacementCheck CheckPlacement(const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Location,
                                     const ABwTowerBase* IgnoreTower) const;
    // True when a tower of the spec can't stand at the spot whatever the ground there: a rule that reads only the
    // spot's x and y refuses it (the path's clearance or the layout's core, rim and ends, another tower, foliage,
    // an enemy in the way), so CheckPlacement refuses it too. A search skips such spots without tracing them.
    bool IsRefusedOnTheFlat(const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Location) const;
    // One good spot on the whole level for a tower of the spec; false, with Location untouched, when none.
    bool FindNearbySpot(const UBwGameRules* Rules, const FBwTowerSpec& Spec, FVector& OutLocation) const;
    // Whether FindNearbySpot would find one, without ranking the candidates to find the best.
    bool HasNearbySpot(const UBwGameRules* Rules, const FBwTowerSpec& Spec) const;
    // The level's sampled enemy route, built on the first call.
    const TArray<FVector>& GetPathPoints() const;
    float GetDistanceToPath(const FVector& Point) const;
    ABwMapLayout* GetMapLayout() const;
    bool IsSpotInBeaconBeam(const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Location) const;
    // The aura range bonus that would reach a tower at the point (the build hints ring its range).
    float GetReachBonusAt(const FVector& Point, const ABwTowerBase* IgnoreTower) const;
    // A vertical trace at the point's x and y; true with the ground's height.
    bool GetGroundHeight(const FVector& Point, float& OutHeight) const;

    // ---- Open ground as this machine sees it
    // Keeps this machine's grid in step with the towers and foliage standing now: true when an up-to-date grid
    // exists (never on a valley), Changed when it was made again in this call.
    bool SyncGroundGrid(bool& bOutChanged);
    // What a tower of the spec on each spot would wall off, the given tower's own footprint left out; zeros
    // without spots or ground. Asked every frame by the build preview, so the answer is kept for the same cells.
    FBwWallOffCheck CheckWallOff(const FBwTowerSpec& Spec, const TArray<FVector>& Spots,
                                 const ABwTowerBase* IgnoreTower);
    // The enemies' ways from each of the layout's entrances over this machine's grid, on the ground, kept until
    // the grid is made again; none on a valley.
    const TArray<TArray<FVector>>& GetRoutePreviews();
    // The lines the HUD marches dashes along between waves: the route previews of open ground; none on a valley,
    // whose path actors draw their own.
    const TArray<TArray<FVector>>& GetPathLines() { return GetRoutePreviews(); }

private:
    // The first failing rule of the check after the ground and distance steps, or Ok.
    EBwPlacement CheckSpotRules(const UBwGameRules* Rules, const FBwTowerSpec& Spec, FBwPlacementCheck& Check,
                                const ABwTowerBase* IgnoreTower) const;
    bool IsEnemyInTheWay(const FVector& Point, float Radius) const;

    mutable TArray<FVector> PathPoints;
    mutable bool bPathPointsMade = false;
    // The nearby spot search's orders of candidates for towers that need reach: they depend only on the route,
    // which never changes once sampled, and on the spec's clearance and range.
    mutable TArray<FBwReachSpotOrder> ReachSpotOrders;
    mutable TWeakObjectPtr<ABwMapLayout> MapLayout;
    mutable bool bMapLayoutLookedUp = false;

    TSharedPtr<FBwGroundGrid> GroundGrid;
    uint32 GroundBlockerHash = 0;
    bool bGroundGridBuilt = false;
    uint32 WallOffCacheKey = 0;
    FBwWallOffCheck WallOffCache;
    bool bWallOffCached = false;
    TArray<TArray<FVector>> RoutePreviews;
};

// A foliage patch's footprint: the rules' Foliage.FootprintRadius through the world's game state, 110 without
// a world, an ABwGameState or rules.
float BwFoliageFootprintRadius(const UObject* WorldContextObject);

// The player's text of a verdict; empty for Ok.
FText BwPlacementText(EBwPlacement Placement);

// The warning that a placement walls off all or part of the path; empty when it cuts nothing more off.
FText BwWallOffWarningText(const FBwWallOffReport& Report);
FText BwWallOffWarningText(const FBwWallOffCheck& Check);
