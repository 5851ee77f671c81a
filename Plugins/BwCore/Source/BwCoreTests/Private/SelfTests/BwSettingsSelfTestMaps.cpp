/*
 * Checks the map catalogue and the road mesh, reporting each group of conditions to the tally as
 * one check. The catalogue test walks the maps by type and then as a whole, compares the two, and
 * tries lookups by key and by level name. The road test samples a route into points with
 * distances, has BwBuildRibbon make a mesh from them, and measures the vertices and triangles that
 * come back. The helpers keep no state, so the two tests can run in either order.
 */
#include "Math/Vector.h"
#include "Rules/BwMapList.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "WorldActors/BwRibbon.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace BwSettingsSelfTestMapsPrivate
{
// A null Map gives false. The key is compared as well as the type because an unknown id is
// answered with the Valley: for a lane map, also of type Valley, the type alone couldn't tell a
// hit from that fallback.
bool IsMap(const FBwMapInfo* Map, const char* Key, const EBwMapType Type)
{
    return Map && Map->Key == FName(Key) && Map->Type == Type;
}

struct FLevelLess
{
    // Ignoring case makes the set treat "L_Spiral" and "l_spiral" as one level, so two maps whose
    // levels differ just in case count as sharing one.
    bool operator()(const FString& A, const FString& B) const { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }
};

// The route's points every 25 units along each segment from its start, then its last point, each with its
// distance along the route.
void SampleRoute(const TArray<FVector>& Route, TArray<FVector>& OutPoints, TArray<float>& OutDistances)
{
    constexpr double Step = 25.0;
    float Along = 0.0f;
    for (size_t Index = 0; Index + 1 < Route.size(); ++Index)
    {
        const FVector Segment = Route[Index + 1] - Route[Index];
        const double Length = Segment.Size();
        // The end of a segment is left out here, since the next segment adds it as its own start;
        // a corner is thus sampled once. A segment of 1000 gives 40 points, at 0 to 975. A segment
        // of length 0 skips the loop, so the division by Length never meets 0.
        for (double Offset = 0.0; Offset < Length; Offset += Step)
        {
            OutPoints.push_back(Route[Index] + Segment * (Offset / Length));
            OutDistances.push_back(Along + static_cast<float>(Offset));
        }
        Along += static_cast<float>(Length);
    }
    // An empty route adds nothing, and a route of one point gives that point at distance 0.
    if (!Route.empty())
    {
        OutPoints.push_back(Route.back());
        OutDistances.push_back(Along);
    }
}

FBwRibbon RoadAlong(const TArray<FVector>& Route, const float HalfWidth)
{
    TArray<FVector> Points;
    TArray<float> Distances;
    SampleRoute(Route, Points, Distances);
    return BwBuildRibbon(Points, Distances, HalfWidth);
}

// Triangles turned over in the ground plane.
int32 FoldedTriangles(const FBwRibbon& Road)
{
    int32 Folded = 0;
    for (size_t Index = 0; Index + 2 < Road.Triangles.size(); Index += 3)
    {
        const FVector& A = Road.Vertices[static_cast<size_t>(Road.Triangles[Index])];
        const FVector& B = Road.Vertices[static_cast<size_t>(Road.Triangles[Index + 1])];
        const FVector& C = Road.Vertices[static_cast<size_t>(Road.Triangles[Index + 2])];
        // This cross product is twice the triangle's signed area seen from above, with Z ignored.
        // The road's triangles are expected to give a negative value, so a positive one has turned
        // over. The margin of 1.0 lets slivers of up to half a square unit pass as rounding.
        Folded += (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X) > 1.0 ? 1 : 0;
    }
    return Folded;
}

double DistanceToSegment(const FVector& Point, const FVector& From, const FVector& To)
{
    const FVector Segment = To - From;
    const double LengthSquared = Segment.SizeSquared();
    // Clamping to 0..1 measures to the nearer end when the point lies beyond the segment. A
    // segment of no length uses 0, which gives the distance to From.
    const double Along =
        LengthSquared > 0.0 ? std::clamp(FVector::DotProduct(Point - From, Segment) / LengthSquared, 0.0, 1.0) : 0.0;
    return (Point - (From + Segment * Along)).Size();
}
} // namespace BwSettingsSelfTestMapsPrivate

void BwSelfTestMapCatalogue(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestMapsPrivate;

    const std::span<const FBwMapInfo> Catalogue = BwMapList();
    int32 Count = 0;
    bool bTypesGood = true;
    for (const EBwMapType Type : BwAllMapTypes())
    {
        const TArray<const FBwMapInfo*> Maps = BwMapsOfType(Type);
        // The empty test comes first because the rest reads Maps[0]. The last comparison is of
        // addresses: the lookup must return the very entry that the list by type holds, not a
        // copy.
        bTypesGood = bTypesGood && !Maps.empty() && Maps[0]->Key == BwMapKey(Type) &&
                     Maps[0]->Level.Equals(BwMapAssetPath(Type), ESearchCase::IgnoreCase) &&
                     BwFindMap(Maps[0]->Key) == Maps[0];
        Count += static_cast<int32>(Maps.size());
    }
    std::set<FString, FLevelLess> Levels;
    for (const FBwMapInfo& Map : Catalogue)
    {
        Levels.insert(Map.Level);
    }
    // Equal counts by type and in the whole catalogue show that no map is missed by the walk over
    // types, and as many distinct levels as maps shows that no two maps share one.
    Tally.Check(bTypesGood && Count == static_cast<int32>(Catalogue.size()) &&
                    static_cast<int32>(Levels.size()) == Count && Count >= 9 &&
                    IsMap(BwFindMapOrFirst("UEDPIE_0_L_Spiral"), "Spiral", EBwMapType::Valley) &&
                    BwMapTypeOfMap("/Game/Maps/L_ChaosPit") == EBwMapType::Chaos &&
                    IsMap(BwFindMap(FName("NoSuchMap")), "Valley", EBwMapType::Valley),
                FString::Printf("maps: %d, each on its own level, each type's first the type's own; a level finds its "
                                "map and type, an unknown id the valley",
                                Count));

    TArray<FName> Daily;
    for (const FBwMapInfo& Map : Catalogue)
    {
        if (Map.bDaily)
        {
            Daily.push_back(Map.Key);
        }
    }
    // The comparison is in order, so moving a daily map within the catalogue fails this check just
    // as adding or removing one does.
    const TArray<FName> DailyNine{"Valley",      "Switchbacks", "Spiral",     "Chaos",    "ChaosPit",
                                  "ChaosPlains", "OpenPath",    "OpenZigzag", "OpenField"};
    Tally.Check(IsMap(BwFindMap(FName("TwoLanes")), "TwoLanes", EBwMapType::Valley) &&
                    IsMap(BwFindMap(FName("ThreeLanes")), "ThreeLanes", EBwMapType::Valley) &&
                    BwMapTypeOfMap("UEDPIE_0_L_ThreeLanes") == EBwMapType::Valley &&
                    BwFindMapOrFirst("L_TwoLanes")->Key == FName("TwoLanes") && Daily == DailyNine,
                FString::Printf("the lane maps are valleys on their own levels, and the daily run still draws from its "
                                "nine (%d)",
                                static_cast<int32>(Daily.size())));
}

void BwSelfTestRoad(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestMapsPrivate;

    const TArray<FVector> Square{FVector(0.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0), FVector(1000.0, 1000.0, 0.0)};
    const FBwRibbon SquareRoad = RoadAlong(Square, 110.0f);
    double Reach = 0.0;
    bool bRounded = false;
    for (const FVector& Vertex : SquareRoad.Vertices)
    {
        // Reach ends as the largest distance from any vertex to the nearer leg. A pointed outer
        // corner would lie at (1110, -110), about 156 from the route, and break the limit of 111.
        Reach = std::max(Reach, std::min(DistanceToSegment(Vertex, Square[0], Square[1]),
                                         DistanceToSegment(Vertex, Square[1], Square[2])));
        // (1110, 0) is where the rounded corner should meet the outer edge of the second leg. A
        // single corner vertex at about (1078, -78) would keep within the limit above but leave no
        // vertex here.
        const double DX = Vertex.X - 1110.0;
        const double DY = Vertex.Y;
        bRounded = bRounded || DX * DX + DY * DY < 1.0;
    }
    // The legs meet at about 57 degrees and the road is 600 wide to each side, so over the last
    // 1114 units or so before the tip, plain offsets on the inside would cross into the other
    // leg's and fold.
    const TArray<FVector> Sharp{FVector(0.0, 0.0, 0.0), FVector(2800.0, 5200.0, 0.0), FVector(5600.0, 0.0, 0.0)};
    const FBwRibbon SharpRoad = RoadAlong(Sharp, 600.0f);
    const int32 SquareFolded = FoldedTriangles(SquareRoad);
    const int32 SharpFolded = FoldedTriangles(SharpRoad);
    // Both meshes must have triangles, because an empty one would pass with no folds and a Reach
    // of 0.
    Tally.Check(!SquareRoad.Triangles.empty() && SquareFolded == 0 && Reach <= 111.0 && bRounded &&
                    !SharpRoad.Triangles.empty() && SharpFolded == 0,
                FString::Printf("the road: a square corner rounds its outside (at most %.0f from the route, expected "
                                "110; round the corner: %s) and a sharp V folds nothing (%d and %d folded triangles)",
                                Reach, BwSelfTestYesOrNo(bRounded), SquareFolded, SharpFolded));
}
