/*
 * Builds and places the visible parts of an arena layout and finds the layout in a world. The
 * constructor creates the pillar, orb and arrow components once; each construction pass then calls
 * UpdateArenaMarkers, which shows, hides and places them from the current settings. That method
 * can be run again at will, since it clears the arrows before adding them.
 */
#include "WorldActors/BwMapLayout.h"

#include "BwLog.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Theme/BwThemedSurfaceComponent.h"

#include <cmath>

namespace BwMapLayoutPrivate
{
constexpr double PillarHeight = 130.0;
constexpr double PillarWidthPerRadius = 0.012;
constexpr double PillarHeightScale = 2.6;
// Resting on the pillar's top.
constexpr double OrbHeight = 328.0;
constexpr double OrbScale = 1.7;
// The arrows stand this far inside the rim, at this height.
constexpr double RimArrowInset = 180.0;
constexpr double RimArrowHeight = 60.0;

// A basic-shape part of the look, attached to the root, that neither collides nor changes navigation.
template <class T>
T* MakeLayoutPart(ABwMapLayout& Layout, const FName Name, USceneComponent* Root, const char* MeshPath)
{
    // T sets the component class, so the same steps serve the single meshes and the instanced
    // arrows.
    T* const Part = Layout.CreateDefaultSubobject<T>(Name);
    Part->SetupAttachment(Root);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetCanEverAffectNavigation(false);
    Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, MeshPath));
    return Part;
}
} // namespace BwMapLayoutPrivate

ABwMapLayout::ABwMapLayout()
{
    using namespace BwMapLayoutPrivate;
    USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    CorePillar = MakeLayoutPart<UStaticMeshComponent>(*this, "CorePillar", Root, FBasicShapes::Cylinder);
    CoreOrb = MakeLayoutPart<UStaticMeshComponent>(*this, "CoreOrb", Root, FBasicShapes::Sphere);
    RimArrows = MakeLayoutPart<UInstancedStaticMeshComponent>(*this, "RimArrows", Root, FBasicShapes::Cone);
    // This tag has to match OnlyComponentsTagged below. The pillar and the orb don't get it here,
    // so the marker surface picks out the arrows alone.
    RimArrows->ComponentTags.push_back(FName(MarkerTag));
    MarkerSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>("MarkerSurface");
    MarkerSurface->Surface = EBwThemeSurface::Marker;
    MarkerSurface->OnlyComponentsTagged = FName(MarkerTag);
}

void ABwMapLayout::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    UpdateArenaMarkers();
}

void ABwMapLayout::UpdateArenaMarkers()
{
    using namespace BwMapLayoutPrivate;
    const bool bChaos = MapType == EBwMapType::Chaos;
    CorePillar->SetVisibility(bChaos, true);
    CoreOrb->SetVisibility(bChaos, true);
    // Cleared before the early return, so that a map switched away from Chaos loses its arrows and
    // a repeated call doesn't stack a second ring on the first.
    RimArrows->ClearInstances();
    if (!bChaos)
    {
        return;
    }
    if (NumRimArrows < 0 || NumRimArrows > MaxRimArrows)
    {
        UE_LOG(LogBwCore, Warning, "%s: %d rim arrows are asked for; it shows %d.", *GetName(), NumRimArrows,
               FMath::Clamp(NumRimArrows, 0, MaxRimArrows));
        // The clamped count is written back to the property, so the loop below stays bounded and
        // the next call doesn't warn again.
        NumRimArrows = FMath::Clamp(NumRimArrows, 0, MaxRimArrows);
    }
    // The pillar widens with the core: a radius of 250 gives a scale of 3. Its height and the
    // orb's size stay fixed.
    const double PillarWidth = CoreRadius * PillarWidthPerRadius;
    CorePillar->SetRelativeLocation(FVector(0.0, 0.0, PillarHeight));
    CorePillar->SetRelativeScale3D(FVector(PillarWidth, PillarWidth, PillarHeightScale));
    CoreOrb->SetRelativeLocation(FVector(0.0, 0.0, OrbHeight));
    CoreOrb->SetRelativeScale3D(FVector(OrbScale));

    const double Radius = ArenaRadius - RimArrowInset;
    for (int32 Index = 0; Index < NumRimArrows; ++Index)
    {
        // Arrow 4 of 16 has an angle of 90 degrees; with a radius of 3600 it stands at (0, 3420)
        // with a yaw of 270, looking back at the centre. With no arrows the loop doesn't run, so
        // nothing is divided by 0.
        const double Angle = 2.0 * UE_DOUBLE_PI * Index / NumRimArrows;
        const FVector Location(std::cos(Angle) * Radius, std::sin(Angle) * Radius, RimArrowHeight);
        // The cone's tip points up; a pitch of -90 lays it along the yaw, which faces the centre.
        const FRotator TowardCentre(-90.0, FMath::RadiansToDegrees(Angle) + 180.0, 0.0);
        RimArrows->AddInstance(FTransform(TowardCentre, Location, FVector(1.1, 1.1, 1.6)));
    }
}

TArray<UStaticMeshComponent*> ABwMapLayout::GetCoreModels() const
{
    return {CorePillar.Get(), CoreOrb.Get()};
}

ABwMapLayout* BwFindMapLayout(const UObject* WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (!World)
    {
        return nullptr;
    }
    // The iterator is read once and not advanced, so further layouts in the world are ignored.
    TActorIterator<ABwMapLayout> It(World);
    return It ? *It : nullptr;
}
