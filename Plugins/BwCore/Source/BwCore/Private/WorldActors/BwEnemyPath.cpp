/*
 * Turns a level's spline into a walkable lane and draws its road, start arrows and exit gate.
 * RebuildMarkers drives the drawing on construction and again at play: it builds the road, creates
 * the arrow instances, places them and then sets up the gate, while the tick afterwards only moves
 * the arrows. Road and arrow places are kept together with the inputs they came from and are
 * worked out again only when those differ. BwGetEnemyPathProblem decides what counts as walkable,
 * for the road and arrows as well as for the list of lanes.
 */
#include "WorldActors/BwEnemyPath.h"

#include "BwLog.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Theme/BwThemedSurfaceComponent.h"
#include "WorldActors/BwRibbon.h"

#include <algorithm>
#include <cmath>

namespace BwEnemyPathPrivate
{
// The wrap keeps the float clock small enough to take up short frame times exactly enough. With
// the default cycle of 1.6 seconds it falls on a whole number of cycles, 3600 / 1.6 = 2250, so the
// arrows don't jump; a cycle that doesn't divide 3600 makes them jump once an hour.
constexpr double ArrowClockWrap = 3600.0;
constexpr float RoadSampleStep = 25.0f;
// A level's spline longer than this many samples (over 30 km) is malformed: it gets no road rather than a
// frozen game.
constexpr float RoadMaxSamples = 131072.0f;
constexpr float RoadMinHalfWidth = 10.0f;
// Samples closer than this to the one before add nothing but slivers.
constexpr float RoadMinSampleGap = 1.0f;
constexpr double RoadLift = 2.0;
constexpr double ScaleEpsilon = 1e-8;
// The gate's measures fit cubes of 100 units. A post scaled by 3.2 is 320 tall, so its centre at
// 160 puts its foot at the path's height and its top at the bar's centre. The posts reach 170 + 15
// = 185 to each side, which the bar's 370 width just covers.
constexpr double GateHalfWidth = 170.0;
constexpr double GatePostHeight = 160.0;
constexpr double GateBarHeight = 320.0;

// A world position in the component's own frame; an axis scaled to (nearly) nothing gives 0.
FVector ToComponentSpace(const FTransform& Frame, const FVector& World)
{
    // Undoes a transform in reverse order: first the translation, then the rotation, and the scale
    // last. Dividing by the scale before turning back would stretch the wrong axes on a rotated
    // component with uneven scale.
    const FVector Turned = Frame.GetRotation().UnrotateVector(World - Frame.GetTranslation());
    const FVector& Scale = Frame.GetScale3D();
    const auto Divide = [](const double Value, const double By)
    { return std::fabs(By) <= ScaleEpsilon ? 0.0 : Value / By; };
    return FVector(Divide(Turned.X, Scale.X), Divide(Turned.Y, Scale.Y), Divide(Turned.Z, Scale.Z));
}

// The mesh's bounds centre, scaled and turned as the instance will be: taken off a centre so that the mesh's
// middle lands on it.
FVector MeshCentreOffset(const UInstancedStaticMeshComponent& Component, const FQuat& Rotation, const FVector& Scale)
{
    // The component remembers the box for the mesh it shows (none without one): measuring every vertex each
    // frame cost more than the rest of the arrows together.
    const FBox Box = Component.GetLocalMeshBox();
    return Box.IsValid ? Rotation.RotateVector(Box.GetCenter() * Scale) : FVector::ZeroVector;
}

// The distances the road is sampled at: every 25 units, the end, and every inner spline point, ascending, each
// more than 1 beyond the one kept before it.
TArray<float> RoadDistances(const USplineComponent& Spline, const float Length)
{
    TArray<float> Distances;
    // Each distance is multiplied out from the step number, so rounding errors don't add up along
    // a long path. The loop stops short of Length, which is added once below.
    for (int32 Step = 0; static_cast<float>(Step) * RoadSampleStep < Length; ++Step)
    {
        Distances.push_back(static_cast<float>(Step) * RoadSampleStep);
    }
    Distances.push_back(Length);
    // The first and last spline points are left out because 0 and Length already stand for them.
    // The inner ones are added so that a corner between two regular samples isn't cut off.
    for (int32 Point = 1; Point + 1 < Spline.GetNumberOfSplinePoints(); ++Point)
    {
        Distances.push_back(Spline.GetDistanceAlongSplineAtSplinePoint(Point));
    }
    // The gap test looks only at the last distance kept, so it needs them in order. For a length
    // of 60 with an inner point at 25.5, the sorted list 0, 25, 25.5, 50, 60 loses 25.5.
    std::sort(Distances.begin(), Distances.end());
    TArray<float> Kept;
    Kept.reserve(Distances.size());
    for (const float Distance : Distances)
    {
        if (Kept.empty() || Distance > Kept.back() + RoadMinSampleGap)
        {
            Kept.push_back(Distance);
        }
    }
    return Kept;
}
} // namespace BwEnemyPathPrivate

ABwEnemyPath::ABwEnemyPath()
{
    PrimaryActorTick.bCanEverTick = true;
    // BeginPlay decides: a dedicated server has nobody to show the arrows to.
    PrimaryActorTick.bStartWithTickEnabled = false;

    // Created first because it is the root that the road and the marker meshes attach to.
    Spline = CreateDefaultSubobject<USplineComponent>("Spline");
    SetRootComponent(Spline);

    Road = CreateDefaultSubobject<UProceduralMeshComponent>("Road");
    Road->SetupAttachment(Spline);
    Road->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Road->SetCastShadow(false);
    Road->ComponentTags.push_back(FName(PathTag));

    // An arrow is two instances with the same index, a cone for the head here and a cylinder for
    // the shaft below, so both components must hold the same number of them.
    StartArrows = MakeMarkerMesh("StartArrows", Spline, FName(MarkerTag), FBasicShapes::Cone);
    StartArrowShafts = MakeMarkerMesh("StartArrowShafts", Spline, FName(MarkerTag), FBasicShapes::Cylinder);
    ExitGate = MakeMarkerMesh("ExitGate", Spline, FName(MarkerTag), FBasicShapes::Cube);
    // Overrides the helper, which turns shadows off for the meshes it makes.
    ExitGate->SetCastShadow(true);

    // Two surface components share this actor, and the tag given to each keeps the path surface on
    // the road and the marker surface on the arrows and gate. The tags must match those set on the
    // meshes above.
    ThemedSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>("ThemedSurface");
    ThemedSurface->Surface = EBwThemeSurface::Path;
    ThemedSurface->OnlyComponentsTagged = FName(PathTag);
    MarkerSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>("MarkerSurface");
    MarkerSurface->Surface = EBwThemeSurface::Marker;
    MarkerSurface->OnlyComponentsTagged = FName(MarkerTag);
}

// Call it from the constructor only, as default subobjects can't be created later.
UInstancedStaticMeshComponent* ABwEnemyPath::MakeMarkerMesh(const FName Name, USceneComponent* Parent, const FName Tag,
                                                            const char* MeshPath)
{
    UInstancedStaticMeshComponent* const Component = CreateDefaultSubobject<UInstancedStaticMeshComponent>(Name);
    Component->SetupAttachment(Parent);
    Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component->SetCastShadow(false);
    Component->ComponentTags.push_back(Tag);
    Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, MeshPath));
    return Component;
}

void ABwEnemyPath::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RebuildMarkers();
}

void ABwEnemyPath::BeginPlay()
{
    Super::BeginPlay();
    RebuildMarkers();
    // The ticks only move the start arrows: nothing to do where nobody can see them (a server, a headless run).
    SetActorTickEnabled(!IsNetMode(NM_DedicatedServer) && FApp::CanEverRender());
}

void ABwEnemyPath::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The sum is taken in double and wrapped before it goes back to float, so the stored clock
    // stays below 3600.
    ArrowClock = static_cast<float>(
        std::fmod(static_cast<double>(ArrowClock) + DeltaSeconds, BwEnemyPathPrivate::ArrowClockWrap));
    UpdateStartArrows();
}

float ABwEnemyPath::GetLength() const
{
    return Spline->GetSplineLength();
}

FVector ABwEnemyPath::GetLocationAtDistance(const float Distance) const
{
    return Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
}

uint32 ABwEnemyPath::GetValleyChangeNumber() const
{
    // The curve is worked out first: a change waiting to be seen raises the number when it is.
    Spline->GetWorldCurveVersion();
    return Spline->GetChangeNumber();
}

// Takes a number obtained earlier from GetValleyChangeNumber; a caller keeps that number beside
// whatever it derived from the curve and asks here before using it again.
bool ABwEnemyPath::IsValleyUnchangedSince(const uint32 ChangeNumber) const
{
    return Spline->IsUnchangedSince(ChangeNumber);
}

FRotator ABwEnemyPath::GetRotationAtDistance(const float Distance) const
{
    return Spline->GetRotationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
}

// Goes through the quaternion overload, so both give the same place and turn.
void ABwEnemyPath::GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const
{
    FQuat Rotation;
    GetPlaceAtDistance(Distance, OutLocation, Rotation);
    OutRotation = Rotation.Rotator();
}

void ABwEnemyPath::GetPlaceAtDistance(const float Distance, FVector& OutLocation, FQuat& OutRotation) const
{
    Spline->GetLocationAndQuaternionAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World, OutLocation,
                                                          OutRotation);
}

// The order matters: the arrow count is clamped before any instance is added, and the instances
// must exist before UpdateStartArrows, which only moves those already there. Because the clamped
// value is written back to NumStartArrows, the warning isn't repeated by the next rebuild.
void ABwEnemyPath::RebuildMarkers()
{
    if (NumStartArrows < 0 || NumStartArrows > MaxStartArrows)
    {
        UE_LOG(LogBwCore, Warning, "%s: %d start arrows are asked for; it shows %d.", *GetName(), NumStartArrows,
               FMath::Clamp(NumStartArrows, 0, MaxStartArrows));
        NumStartArrows = FMath::Clamp(NumStartArrows, 0, MaxStartArrows);
    }
    BuildRoad();
    const float Length = GetLength();
    // Only a path enemies can walk gets arrows: they follow it every frame.
    const int32 Shown = BwGetEnemyPathProblem(*this).IsEmpty() ? NumStartArrows : 0;
    // The identity transforms are placeholders that UpdateStartArrows overwrites straight away. On
    // a path enemies can't walk no instances are added, so the count differs from NumStartArrows
    // and the later ticks return early.
    for (UInstancedStaticMeshComponent* const Arrows : {StartArrows.Get(), StartArrowShafts.Get()})
    {
        Arrows->ClearInstances();
        for (int32 Index = 0; Index < Shown; ++Index)
        {
            Arrows->AddInstance(FTransform::Identity, true);
        }
    }
    UpdateStartArrows();
    RebuildExitGate(Length);
}

void ABwEnemyPath::RebuildExitGate(const float Length)
{
    using namespace BwEnemyPathPrivate;
    ExitGate->ClearInstances();
    // Written as a negation so that a length that is not a number is turned away too, which Length
    // <= 0 would let through.
    if (!(Length > 0.0f))
    {
        return;
    }
    const FVector End = GetLocationAtDistance(Length);
    const FQuat Rotation = Spline->GetQuaternionAtDistanceAlongSpline(Length, ESplineCoordinateSpace::World);
    // The path's sideways direction at its end, so that the posts stand to the left and right of
    // the road whichever way it arrives.
    const FVector Right = Rotation.GetAxisY().GetSafeNormal();
    const FVector PostScale(0.3, 0.3, 3.2);
    for (const double Side : {-GateHalfWidth, GateHalfWidth})
    {
        const FVector Post = End + Right * Side + FVector(0.0, 0.0, GatePostHeight);
        ExitGate->AddInstance(FTransform(Rotation, Post, PostScale), true);
    }
    ExitGate->AddInstance(FTransform(Rotation, End + FVector(0.0, 0.0, GateBarHeight), FVector(0.3, 3.7, 0.3)), true);
}

// Works in two stages. The places along the path need spline look-ups and are kept in ArrowStands;
// the swing and size depend on the clock and are worked out at each call from those places.
void ABwEnemyPath::UpdateStartArrows()
{
    using namespace BwEnemyPathPrivate;
    if (NumStartArrows <= 0 || StartArrows->GetInstanceCount() != NumStartArrows ||
        StartArrowShafts->GetInstanceCount() != NumStartArrows)
    {
        return;
    }
    const float Length = GetLength();
    if (!(Length > 0.0f))
    {
        return;
    }
    // The meshes stand upright: a pitch of -90 degrees turns their up axis along the path.
    const FQuat Upright(FRotator(-90.0, 0.0, 0.0));
    TArray<FTransform> Shafts;
    TArray<FTransform> Heads;
    Shafts.reserve(static_cast<size_t>(NumStartArrows));
    Heads.reserve(static_cast<size_t>(NumStartArrows));
    // Read once, so that the comparison and the value stored with the new stands are the same.
    const uint32 Curve = Spline->GetCurveVersion();
    const FTransform& Frame = Spline->GetComponentTransform();
    // Everything the stands depend on is compared here; a new input to the loop below has to be
    // added to this test and stored with the others, or the arrows keep their old places.
    if (Curve != ArrowStandsCurve || static_cast<int32>(ArrowStands.size()) != NumStartArrows ||
        ArrowStandsSpacing != StartArrowSpacing || !BwIsSameTransform(Frame, ArrowStandsFrame))
    {
        ArrowStands.clear();
        for (int32 Index = 0; Index < NumStartArrows; ++Index)
        {
            // With a spacing of 160 the arrows stand at 80, 240, 400 and 560. On a path shorter
            // than that, the later ones gather at its end.
            const float Distance = FMath::Min((static_cast<float>(Index) + 0.5f) * StartArrowSpacing, Length);
            FArrowStand Stand;
            Stand.PathRotation = Spline->GetQuaternionAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
            Stand.Forward = Stand.PathRotation.GetForwardVector().GetSafeNormal();
            Stand.Location = GetLocationAtDistance(Distance);
            ArrowStands.push_back(Stand);
        }
        ArrowStandsCurve = Curve;
        ArrowStandsFrame = Frame;
        ArrowStandsSpacing = StartArrowSpacing;
    }
    for (int32 Index = 0; Index < NumStartArrows; ++Index)
    {
        // Each arrow runs 0.18 of a cycle behind the one before it, 0.288 seconds at the default
        // 1.6, so the pulse travels along the row in the walking direction.
        const double Phase =
            (static_cast<double>(ArrowClock) / StartArrowCycleSeconds - 0.18 * Index) * 2.0 * UE_DOUBLE_PI;
        // By default the size swings between 147.2 and 172.8, which is 8 percent either side of
        // the spacing. The height below uses the cosine, a quarter cycle apart from it, and swings
        // between 72 and 108.
        const double Size = (1.0 + std::sin(Phase) * StartArrowPulse) * StartArrowSpacing;
        const FArrowStand& Stand = ArrowStands[static_cast<size_t>(Index)];
        const FVector& Forward = Stand.Forward;
        const FVector Point = Stand.Location + FVector(0.0, 0.0, 90.0 + std::cos(Phase) * StartArrowHover);
        const FQuat Rotation = Stand.PathRotation * Upright;

        // The divisions by 100 turn lengths into scales for meshes 100 units big. At a Size of 160
        // the shaft is 67.2 long and centred 24 behind Point, so it ends 9.6 ahead of it; the head
        // is 48 long and centred 33.6 ahead, so it begins at 9.6 too. Changing one of these
        // factors alone opens a gap or an overlap between them.
        const FVector ShaftScale(0.13 * Size / 100.0, 0.13 * Size / 100.0, 0.42 * Size / 100.0);
        const FVector ShaftCentre = Point - Forward * (0.15 * Size);
        const FVector HeadScale(0.42 * Size / 100.0, 0.42 * Size / 100.0, 0.3 * Size / 100.0);
        const FVector HeadCentre = Point + Forward * (0.21 * Size);
        Shafts.push_back(
            FTransform(Rotation, ShaftCentre - MeshCentreOffset(*StartArrowShafts, Rotation, ShaftScale), ShaftScale));
        Heads.push_back(
            FTransform(Rotation, HeadCentre - MeshCentreOffset(*StartArrows, Rotation, HeadScale), HeadScale));
    }
    // All of a component's arrows at once, teleported in world space, its render state marked dirty once: the
    // same as one by one with the last marking it, without working out the component's bounds for every arrow.
    StartArrowShafts->BatchUpdateInstancesTransforms(0, Shafts, true, true, true);
    StartArrows->BatchUpdateInstancesTransforms(0, Heads, true, true, true);
}

// Samples the spline in world space, has a ribbon built from the samples and stores it in the road
// component's own frame. BuiltRoad is set only at the very end, so after any early return it stays
// empty and the next call tries again.
void ABwEnemyPath::BuildRoad()
{
    using namespace BwEnemyPathPrivate;
    // The default MarkerScale.Y of 2.2 gives a half width of 110. Values below 0.2, negative ones
    // included, fall back to 10, so the ribbon never collapses or turns inside out.
    const float HalfWidth = FMath::Max(static_cast<float>(MarkerScale.Y) * 50.0f, RoadMinHalfWidth);
    const FRoadSource Source{Spline->GetCurveVersion(), Spline->GetComponentTransform(), Road->GetComponentTransform(),
                             HalfWidth};
    // A matching source isn't enough to skip the work: section 0 must also still hold triangles,
    // so a road whose mesh was cleared is built again.
    const FProcMeshSection* const Built = Road->GetProcMeshSection(0);
    if (BuiltRoad && Built && !Built->ProcIndexBuffer.empty() && BuiltRoad->Curve == Source.Curve &&
        BwIsSameTransform(BuiltRoad->SplineFrame, Source.SplineFrame) &&
        BwIsSameTransform(BuiltRoad->RoadFrame, Source.RoadFrame) && BuiltRoad->HalfWidth == HalfWidth)
    {
        return;
    }
    // The old road goes before the checks below, so a path that has become too short or unwalkable
    // doesn't keep showing its former road.
    BuiltRoad.reset();
    Road->ClearAllMeshSections();
    const float Length = GetLength();
    if (!(Length > 1.0f))
    {
        return;
    }
    if (Length / RoadSampleStep > RoadMaxSamples)
    {
        UE_LOG(LogBwCore, Warning, "%s: the path is %.0f long, too long to draw its road.", *GetName(),
               static_cast<double>(Length));
        return;
    }
    // A path enemies can't walk shows no road; measuring one of countless points would take for ever.
    if (const FString Problem = BwGetEnemyPathProblem(*this); !Problem.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "%s: no road is drawn, as %s.", *GetName(), *Problem);
        return;
    }

    // Points and Distances run in step, one point for each distance, and BwBuildRibbon gets both.
    const TArray<float> Distances = RoadDistances(*Spline, Length);
    TArray<FVector> Points;
    Points.reserve(Distances.size());
    for (const float Distance : Distances)
    {
        Points.push_back(GetLocationAtDistance(Distance));
    }
    if (Points.size() < 2)
    {
        return;
    }
    const FBwRibbon Ribbon = BwBuildRibbon(Points, Distances, HalfWidth);
    if (Ribbon.Triangles.empty())
    {
        return;
    }

    const FTransform& Frame = Road->GetComponentTransform();
    const FQuat& Rotation = Frame.GetRotation();
    const size_t NumVertices = Ribbon.Vertices.size();
    // Each array holds one entry per ribbon vertex, at the same index, so the triangles' indices
    // hold for all of them.
    TArray<FVector> Vertices(NumVertices);
    // The road is lit as if flat: each normal is the world's up direction, turned into the
    // component's frame so that it still points up when the path actor is rotated.
    TArray<FVector> Normals(NumVertices, Rotation.UnrotateVector(FVector::UpVector));
    TArray<FVector2D> UV1(NumVertices);
    TArray<FLinearColor> Colors(NumVertices);
    TArray<FProcMeshTangent> Tangents(NumVertices);
    // The vertices come in threes, one cross-section after another, with the middle one at index
    // 1, 4, 7 and so on. The colours rely on that order.
    for (size_t Index = 0; Index < NumVertices; ++Index)
    {
        const FVector& World = Ribbon.Vertices[Index];
        // The lift is added in world space, before the conversion, so the road lies 2 units above
        // the spline whatever the component's rotation.
        Vertices[Index] = ToComponentSpace(Frame, World + FVector(0.0, 0.0, RoadLift));
        // The second UV set follows the world position, one unit per 100: a vertex at X 250 gets
        // 2.5. It doesn't depend on the distance along the path.
        UV1[Index] = FVector2D(World.X * 0.01, World.Y * 0.01);
        // The middle of each cross-section is opaque, its edges fade out.
        Colors[Index] = FLinearColor(1.0f, 1.0f, 1.0f, Index % 3 == 1 ? 1.0f : 0.0f);
        Tangents[Index] = FProcMeshTangent(Rotation.UnrotateVector(Ribbon.Directions[Index]), false);
    }
    Road->CreateMeshSection_LinearColor(0, Vertices, Ribbon.Triangles, Normals, Ribbon.UVs, UV1, {}, {}, Colors,
                                        Tangents, false, false);
    // Remembered only now that the section exists, so that the next call with the same inputs can
    // return early.
    BuiltRoad = Source;
}

// The checks run from cheap to costly, and each protects the next: the count limits the loop over
// the points to 1000, and the length is measured only once that many finite points are known.
// Callers test the text for emptiness, so each new problem needs a message that isn't empty.
FString BwGetEnemyPathProblem(const ABwEnemyPath& Path)
{
    const USplineComponent* const Spline = Path.Spline.Get();
    const int32 Points = Spline ? Spline->GetNumberOfSplinePoints() : 0;
    if (Points < 2)
    {
        return FString::Printf("it has %d spline points, and a path needs two at least", Points);
    }
    if (Points > ABwEnemyPath::MaxSplinePoints)
    {
        return FString::Printf("it has %d spline points, more than the %d a path may have", Points,
                               ABwEnemyPath::MaxSplinePoints);
    }
    for (int32 Index = 0; Index < Points; ++Index)
    {
        const FVector Point = Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
        if (!std::isfinite(Point.X) || !std::isfinite(Point.Y) || !std::isfinite(Point.Z))
        {
            return FString::Printf("its spline point %d lies at no finite place", Index);
        }
    }
    const float Length = Path.GetLength();
    if (!(Length > 0.0f))
    {
        return "it has no length";
    }
    // The limit itself is allowed: a length of exactly 1000000 passes.
    if (!(Length <= ABwEnemyPath::MaxLength))
    {
        return FString::Printf("it is %.0f long, longer than the %.0f a path may be", static_cast<double>(Length),
                               static_cast<double>(ABwEnemyPath::MaxLength));
    }
    return FString();
}

// Paths with a problem are dropped silently here, so an index into the result isn't a LaneIndex:
// if lane 0 can't be walked, lane 1 comes first.
TArray<ABwEnemyPath*> BwGetEnemyPaths(const UObject* WorldContextObject)
{
    TArray<ABwEnemyPath*> Paths;
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (!World)
    {
        return Paths;
    }
    for (TActorIterator<ABwEnemyPath> It(World); It; ++It)
    {
        if (BwGetEnemyPathProblem(**It).IsEmpty())
        {
            Paths.push_back(*It);
        }
    }
    // Several paths may share a LaneIndex, and the name then settles their order: lane 1 "b", lane
    // 0 "Z" and lane 1 "A" come out as Z, A, b. Without it they would follow the order in which
    // the world lists its actors.
    std::stable_sort(Paths.begin(), Paths.end(),
                     [](const ABwEnemyPath* A, const ABwEnemyPath* B)
                     {
                         if (A->LaneIndex != B->LaneIndex)
                         {
                             return A->LaneIndex < B->LaneIndex;
                         }
                         return A->GetName().Compare(B->GetName(), ESearchCase::IgnoreCase) < 0;
                     });
    return Paths;
}

// The rotations are compared part by part, so a quaternion and its negative count as different
// although they turn alike. For the cached road and arrows that only costs a rebuild.
bool BwIsSameTransform(const FTransform& A, const FTransform& B)
{
    const FQuat& RA = A.GetRotation();
    const FQuat& RB = B.GetRotation();
    return A.GetTranslation() == B.GetTranslation() && A.GetScale3D() == B.GetScale3D() && RA.X == RB.X &&
           RA.Y == RB.Y && RA.Z == RB.Z && RA.W == RB.W;
}

FVector BwPathMiddle(const ABwEnemyPath& Path)
{
    // Half way by length, not by spline points: on a path 3000 long this is the place at 1500,
    // however the points are spread.
    return Path.GetLocationAtDistance(Path.GetLength() * 0.5f);
}
