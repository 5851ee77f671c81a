#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"

struct FBwPlacementCheck;

// One spot of a planned row of towers.
struct FBwRowSpot
{
    // What the plan does with a spot; the looks sent to teammates are made from it.
    enum EState : uint8
    {
        Build = 0,
        Refused = 1,
        PastGold = 2,
    };

    FVector Location = FVector::ZeroVector;
    uint8 State = Build;
    // The placement verdict of a refused spot; Ok otherwise.
    EBwPlacement Result = EBwPlacement::Ok;
    bool bReachesPath = false;
};

// A row planned against the gold at hand.
struct FBwRowPlan
{
    TArray<FBwRowSpot> Spots;
    int32 Affordable = 0;
    int32 Refused = 0;
    int32 PastGold = 0;
    // Spots to build whose tower doesn't reach the path.
    int32 NotReaching = 0;
    int64 TotalCost = 0;
    EBwPlacement FirstRefusal = EBwPlacement::Ok;
};

// The most spots a row has (and the most a replicated row may claim).
constexpr int32 BwMostRowSpots = 100;

// The distance between a dragged row's spots for towers of FootprintRadius: footprints touch without overlapping.
double BwRowSpacing(float FootprintRadius);
// Spots Spacing apart from Start toward End at Start's height, at most MaxCount; Start alone for a drag too short.
TArray<FVector> BwRowSpots(const FVector& Start, const FVector& End, double Spacing, int32 MaxCount);
// Spot Index of Count spread evenly from Start to End.
FVector BwRowPoint(const FVector& Start, const FVector& End, int32 Count, int32 Index);
// Which spots the gold builds: allowed spots from the row's start while the gold lasts; refused spots cost nothing.
FBwRowPlan BwPlanAffordableRow(const TArray<FBwPlacementCheck>& Checks, int64 Price, int64 Gold);
// The locations of the spots the plan builds, in order: what a row build sends, and what may wall the route off.
TArray<FVector> BwFreeRowSpots(const FBwRowPlan& Plan);
// One look per spot: 0 off the map, 1 not built or not reaching, 2 built and reaching.
TArray<uint8> BwRowSpotLooks(const FBwRowPlan& Plan);
// The looks packed four to a byte, spot i in bits 2 x (i mod 4) of byte i / 4.
TArray<uint8> BwPackRowLooks(const TArray<uint8>& Looks);
// The look of spot Index: 0 outside the row or past the bytes, and for the unused value 3.
uint8 BwGetTwoBitCell(const TArray<uint8>& Bytes, int32 Count, int32 Index);
// The looks hold exactly one two-bit cell per spot of a row of at most 100.
bool BwRowLooksMatchCount(const TArray<uint8>& RowLooks, int32 RowCount);
