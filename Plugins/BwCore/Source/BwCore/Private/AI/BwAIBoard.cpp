#include "AI/BwAIBoard.h"

#include "Math/MathUtility.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"

void FBwAIFighter::Serialize(FArchive& Ar)
{
    Ar << Location;
    Ar << RangeSq;
    Ar << Worth;
    Ar << Beacons;
    Ar << bDealsDamage;
}

void FBwAIBoardTower::Serialize(FArchive& Ar)
{
    Ar << Location;
    Ar << Footprint;
}

void BwSerializeAIMemory(FBwAIBoard& Board, FArchive& Ar)
{
    BwBoundedSerialize(Ar, Board.Beams);
    BwBoundedSerialize(Ar, Board.Towers);
    BwBoundedSerialize(Ar, Board.Fighters);
    BwBoundedSerializeIntArray(Ar, Board.FighterReach);
    BwBoundedSerializeIntArray(Ar, Board.DamageReach);
    BwBoundedSerialize(Ar, Board.Beacons);
    BwBoundedSerialize(Ar, Board.UnmergedByName);
    BwBoundedSerialize(Ar, Board.BeaconsByOwner);
}

int32 FBwAIBoard::CountBeaconsOf(const ABwPlayerState* const Owner) const
{
    for (const auto& [Player, Count] : BeaconsByOwner)
    {
        if (Player.Get() == Owner)
        {
            return Count;
        }
    }
    return 0;
}

int32 FBwAIBoard::CountUnmerged(const FString& Name) const
{
    for (const auto& [Kind, Count] : UnmergedByName)
    {
        if (Kind.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Count;
        }
    }
    return 0;
}

bool BwStandsInAnyBeam(const FVector& Spot, const float Footprint, const TArray<FBwBeaconBeam>& Beams,
                       const float Width)
{
    const FVector Ground(Spot.X, Spot.Y, 0.0);
    const double Reach = static_cast<double>(Width) * 0.5 + static_cast<double>(Footprint);
    for (const FBwBeaconBeam& Beam : Beams)
    {
        const FVector Nearest = FMath::ClosestPointOnSegment(Ground, FVector(Beam.EndA.X, Beam.EndA.Y, 0.0),
                                                             FVector(Beam.EndB.X, Beam.EndB.Y, 0.0));
        if (FVector::Dist2D(Nearest, Ground) <= Reach)
        {
            return true;
        }
    }
    return false;
}
