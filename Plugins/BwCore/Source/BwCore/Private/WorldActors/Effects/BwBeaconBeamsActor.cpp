/*
 * Keeps one cylinder instance for each beam between Beacon towers and drives the shared material
 * that colours them. Tick polls for changes every RefreshSeconds through RebuildBeams, which lays
 * the instances out again only when the hash of the beams' ends differs, then stores the theme's
 * colour and opacity. UpdateBeamLook turns those stored values into material parameters; it runs
 * after each completed rebuild and also every frame of a surge, when the pulse needs it. Until a
 * theme supplies a colour, the one set in BeginPlay stays.
 */
#include "WorldActors/Effects/BwBeaconBeamsActor.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Misc/App.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwPluginMaterials.h"

#include <cmath>

namespace BwBeaconBeamsActorPrivate
{
const FLinearColor DefaultColour(0.3f, 0.9f, 0.3f, 1.0f);
// The beam's thickness per unit of the rules' BeamWidth, in the cylinder's 100-unit scale.
constexpr double WidthPerBeamWidth = 0.003;

// Hashes the raw bytes of the coordinates, so the smallest move of a point counts as a change.
uint32 PointCrc(const FVector& Point)
{
    const double Coordinates[3] = {Point.X, Point.Y, Point.Z};
    return FCrc::MemCrc32(Coordinates, sizeof(Coordinates));
}

uint32 HashBeams(const TArray<FBwBeaconBeam>& Beams)
{
    // Starting from the count and combining in order means that an added, removed or reordered
    // beam normally changes the hash too.
    uint32 Hash = static_cast<uint32>(Beams.size());
    for (const FBwBeaconBeam& Beam : Beams)
    {
        Hash = HashCombine(Hash, PointCrc(Beam.EndB));
        Hash = HashCombine(Hash, PointCrc(Beam.EndA));
    }
    return Hash;
}

FVector DirectionOf(const FVector& Delta)
{
    const double Squared = Delta.SizeSquared();
    // Ends closer than 0.0001 units have no usable direction; the zero vector avoids dividing by a
    // length near 0.
    if (Squared < 0.00000001)
    {
        return FVector::ZeroVector;
    }
    return Squared == 1.0 ? Delta : Delta / std::sqrt(Squared);
}
} // namespace BwBeaconBeamsActorPrivate

ABwBeaconBeams::ABwBeaconBeams()
{
    PrimaryActorTick.bCanEverTick = true;
    SetReplicates(false);
    Bars = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName("Bars"));
    SetRootComponent(Bars);
    Bars->SetMobility(EComponentMobility::Movable);
    Bars->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Bars->SetCastShadow(false);
    Bars->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder));
    BasicMaterial = LoadObject<UMaterialInterface>(nullptr, FBwPluginMaterials::Beam);
}

void ABwBeaconBeams::BeginPlay()
{
    Super::BeginPlay();
    if (BasicMaterial)
    {
        Material = UMaterialInstanceDynamic::Create(BasicMaterial, this);
        Material->SetVectorParameterValue(FName("Color"), BwBeaconBeamsActorPrivate::DefaultColour);
        Bars->SetMaterial(0, Material);
    }
    // Only a picture shows the beams: a run that can never draw lays none out.
    SetActorTickEnabled(FApp::CanEverRender());
}

void ABwBeaconBeams::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    RefreshSecondsLeft -= DeltaSeconds;
    if (RefreshSecondsLeft <= 0.0f)
    {
        // Set afresh, not added to, so a long frame causes one rebuild and not several to catch
        // up.
        RefreshSecondsLeft = RefreshSeconds;
        RebuildBeams();
    }
    const IBwMatchStateView* const State = BwFindMatchState(this);
    // bWasSurging lets one more update through after the surge has ended, which puts the steady
    // look back.
    if ((State && State->GetSurgeSecondsLeft() > 0.0f) || bWasSurging)
    {
        UpdateBeamLook();
    }
}

void ABwBeaconBeams::RebuildBeams()
{
    using namespace BwBeaconBeamsActorPrivate;
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!BwFindMatchState(this) || !Rules)
    {
        // Beams already laid out stay as they are, and the next refresh tries again.
        return;
    }
    const TArray<FBwBeaconBeam> Beams = BwGetBeaconBeams(this, Rules->Merge);
    const uint32 Hash = HashBeams(Beams);
    // An unset LayoutHash means nothing was laid out yet, which no hash value could tell apart
    // from a real layout.
    if (!LayoutHash || *LayoutHash != Hash)
    {
        Bars->ClearInstances();
        const double Width = Rules->Merge.BeamWidth * WidthPerBeamWidth;
        for (const FBwBeaconBeam& Beam : Beams)
        {
            const FVector Delta = Beam.EndB - Beam.EndA;
            // The cylinder stands along Z, so it is turned from Z to the beam's direction; the
            // call needs unit vectors, hence DirectionOf.
            const FQuat Rotation = FQuat::FindBetweenNormals(FVector(0.0, 0.0, 1.0), DirectionOf(Delta));
            // The cylinder is centred on its origin and 100 units tall, so it goes at the midpoint
            // with a hundredth of the length as Z scale: a 400-unit beam gets 4.
            Bars->AddInstance(
                FTransform(Rotation, (Beam.EndA + Beam.EndB) * 0.5, FVector(Width, Width, Delta.Size() * 0.01)), true);
        }
        LayoutHash = Hash;
    }
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    if (!Beams.empty() && Theme)
    {
        for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
        {
            // One material serves all the beams, so the tower at the first beam's A end decides
            // the colour. If it isn't found or has no visuals, the last colour is kept.
            if (Tower->SimId != Beams.front().TowerA)
            {
                continue;
            }
            if (const FBwTowerVisuals* const Visuals = Theme->FindTowerVisuals(Tower->Spec.Look))
            {
                ThemeColor = Visuals->UIPrimaryColor;
            }
            break;
        }
    }
    if (Theme)
    {
        ThemeOpacity = Theme->BeamOpacity;
    }
    UpdateBeamLook();
}

void ABwBeaconBeams::UpdateBeamLook()
{
    if (!Material)
    {
        return;
    }
    const UWorld* const World = GetWorld();
    const IBwMatchStateView* const State = BwFindMatchState(this);
    const bool bSurging = State && State->GetSurgeSecondsLeft() > 0.0f;
    float ColourFactor = 1.0f;
    float OpacityFactor = 1.0f;
    if (bSurging)
    {
        // Real time keeps the pulse at one speed whatever the game speed; one beat lasts about 0.7
        // s.
        const float Pulse = static_cast<float>(std::sin(9.0 * World->GetRealTimeSeconds()));
        // Swings between 1.6 and 2.8 times the colour, and the opacity below between 1.6 and 2.2
        // times.
        ColourFactor = 2.2f + 0.6f * Pulse;
        OpacityFactor = 1.9f + 0.3f * Pulse;
    }
    if (ThemeColor)
    {
        Material->SetVectorParameterValue(FName("Color"), *ThemeColor * ColourFactor);
    }
    if (ThemeOpacity)
    {
        // The cap matters for opaque themes: 0.5 at the peak factor of 2.2 would be 1.1.
        Material->SetScalarParameterValue(FName("Opacity"),
                                          bSurging ? FMath::Min(*ThemeOpacity * OpacityFactor, 1.0f) : *ThemeOpacity);
    }
    bWasSurging = bSurging;
}
