/*
 * Lays out a row of towers, works out which of its spots the gold covers, and packs how each spot
 * looks into two bits. Placement checks of the spots go into BwPlanAffordableRow, and its plan
 * feeds both BwFreeRowSpots and BwRowSpotLooks. BwGetTwoBitCell reads back what BwPackRowLooks
 * wrote, so the two must agree on the bit order. No function here keeps state.
 */
#include "Players/BwRows.h"

#include "Players/BwPlacementSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwRowsLocal
{
// Serves as the shortest usable spacing or drag, and as the rounding allowance when counting
// spots.
constexpr double Slack = 1.0e-4;
constexpr int32 CellsPerByte = 4;
} // namespace BwRowsLocal

double BwRowSpacing(const float FootprintRadius)
{
    // A centimetre of play keeps two neighbours' footprints from counting as overlapping.
    return 2.0 * FootprintRadius + 1.0;
}

TArray<FVector> BwRowSpots(const FVector& Start, const FVector& End, const double Spacing, const int32 MaxCount)
{
    using BwRowsLocal::Slack;
    const double DX = End.X - Start.X;
    const double DY = End.Y - Start.Y;
    const double Distance = std::hypot(DX, DY);
    // The negated comparisons also catch values that are not a number.
    if (!(Spacing >= Slack) || !(Distance >= Slack))
    {
        return {Start};
    }
    // A drag of 10 with spacing 3 gives floor(3.33) + 1 = 4 spots, at 0, 3, 6 and 9. The slack
    // keeps a quotient such as 2.99999 from losing its last spot, and the limit is applied before
    // the cast because a huge quotient wouldn't fit an int32.
    const double Fitting = std::floor(Distance / Spacing + Slack) + 1.0;
    const int32 Count =
        static_cast<int32>(std::max(std::min(Fitting, static_cast<double>(std::max(MaxCount, 1))), 1.0));
    TArray<FVector> Spots;
    Spots.reserve(static_cast<size_t>(Count));
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const double Along = Index * Spacing / Distance;
        Spots.emplace_back(Start.X + DX * Along, Start.Y + DY * Along, Start.Z);
    }
    return Spots;
}

FVector BwRowPoint(const FVector& Start, const FVector& End, const int32 Count, const int32 Index)
{
    if (Count <= 1)
    {
        return Start;
    }
    // An index outside the row lands on the nearer end; index 2 of 5 gives 0.5.
    const double T = static_cast<double>(std::max(std::min(Index, Count - 1), 0)) / static_cast<double>(Count - 1);
    return Start + (End - Start) * T;
}

FBwRowPlan BwPlanAffordableRow(const TArray<FBwPlacementCheck>& Checks, const int64 Price, const int64 Gold)
{
    FBwRowPlan Plan;
    const bool bFree = Price < 1;
    // Whole towers the gold pays for: 100 gold at 30 each covers 3. Gold below zero covers none.
    const int64 Covered = bFree ? 0 : std::max<int64>(Gold, 0) / Price;
    for (const FBwPlacementCheck& Check : Checks)
    {
        FBwRowSpot Spot;
        Spot.Location = Check.Location;
        Spot.bReachesPath = Check.bReachesPath;
        if (Check.Result != EBwPlacement::Ok)
        {
            Spot.State = FBwRowSpot::Refused;
            Spot.Result = Check.Result;
            // Must run before Refused is raised, since a count of 0 marks the first refusal.
            Plan.FirstRefusal = Plan.Refused == 0 ? Check.Result : Plan.FirstRefusal;
            ++Plan.Refused;
        }
        else if (bFree || Plan.Affordable < Covered)
        {
            ++Plan.Affordable;
            Plan.TotalCost += std::max<int64>(Price, 0);
            Plan.NotReaching += Check.bReachesPath ? 0 : 1;
        }
        else
        {
            Spot.State = FBwRowSpot::PastGold;
            ++Plan.PastGold;
        }
        Plan.Spots.push_back(Spot);
    }
    return Plan;
}

TArray<uint8> BwRowSpotLooks(const FBwRowPlan& Plan)
{
    TArray<uint8> Looks;
    Looks.reserve(Plan.Spots.size());
    for (const FBwRowSpot& Spot : Plan.Spots)
    {
        if (Spot.Result == EBwPlacement::OffMap)
        {
            Looks.push_back(0);
        }
        else
        {
            Looks.push_back(Spot.State == FBwRowSpot::Build && Spot.bReachesPath ? 2 : 1);
        }
    }
    return Looks;
}

TArray<uint8> BwPackRowLooks(const TArray<uint8>& Looks)
{
    using BwRowsLocal::CellsPerByte;
    TArray<uint8> Bytes((Looks.size() + CellsPerByte - 1) / CellsPerByte, 0);
    for (size_t Index = 0; Index < Looks.size(); ++Index)
    {
        // Looks 2, 1, 0, 2 become 2 + 4 + 0 + 128 = 134.
        Bytes[Index / CellsPerByte] |= static_cast<uint8>((Looks[Index] & 3u) << (2 * (Index % CellsPerByte)));
    }
    return Bytes;
}

uint8 BwGetTwoBitCell(const TArray<uint8>& Bytes, const int32 Count, const int32 Index)
{
    using BwRowsLocal::CellsPerByte;
    const size_t Byte = static_cast<size_t>(Index) / CellsPerByte;
    // A negative Index has already become a huge Byte here, but nothing is read before this check.
    if (Index < 0 || Index >= Count || Byte >= Bytes.size())
    {
        return 0;
    }
    const uint8 Cell = static_cast<uint8>((Bytes[Byte] >> (2 * (Index % CellsPerByte))) & 3u);
    return Cell == 3 ? 0 : Cell;
}

bool BwRowLooksMatchCount(const TArray<uint8>& RowLooks, const int32 RowCount)
{
    using BwRowsLocal::CellsPerByte;
    // The range is tested first, so rounding up can't overflow.
    return RowCount >= 0 && RowCount <= BwMostRowSpots &&
           RowLooks.size() == static_cast<size_t>((RowCount + CellsPerByte - 1) / CellsPerByte);
}

TArray<FVector> BwFreeRowSpots(const FBwRowPlan& Plan)
{
    TArray<FVector> Spots;
    for (const FBwRowSpot& Spot : Plan.Spots)
    {
        if (Spot.State == FBwRowSpot::Build)
        {
            Spots.push_back(Spot.Location);
        }
    }
    return Spots;
}
