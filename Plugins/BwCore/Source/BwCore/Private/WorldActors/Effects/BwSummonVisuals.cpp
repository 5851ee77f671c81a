/*
 * Turns the towers' summon lists into instances of a single mesh, once per Update. ApplyLook first
 * settles mesh, material and offsets; then each summon's drawn place is eased toward the reported
 * one, its heading taken from that movement and its height from FindGround. Positions, Headings
 * and GroundCache carry this from frame to frame by summon id, and ids not seen in a frame are
 * dropped at its end.
 */
#include "WorldActors/Effects/BwSummonVisuals.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwMeshInstances.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/BwTowerViews.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwSummonVisualsPrivate
{
// The built-in summon: a cyan sphere of 0.6 standing on its foot.
const FLinearColor DefaultColour(0.3f, 0.95f, 1.0f, 1.0f);
const FVector DefaultScale(0.6, 0.6, 0.6);
// The engine sphere has a radius of 50 around its centre, so it must be lifted by 50 * 0.6 = 30 to
// rest on the ground. Update multiplies offset and scale by the same size, so the foot stays down
// at any size.
const FVector DefaultOffset(0.0, 0.0, 50.0 * 0.6);
// The ground is looked for from this far above the summon to this far below it.
constexpr double TraceHalf = 2000.0;
constexpr double Pi = 3.14159265358979323846;
} // namespace BwSummonVisualsPrivate

ABwSummonVisuals::ABwSummonVisuals()
{
    PrimaryActorTick.bCanEverTick = false;
    SetReplicates(false);
    USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    Bodies = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName("Bodies"));
    Bodies->SetupAttachment(Root);
    Bodies->SetMobility(EComponentMobility::Movable);
    // Without collision the bodies can't be hit by the ground trace in FindGround.
    Bodies->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

// Picks the look and puts it on the bodies when it has changed. The theme counts only if its mesh
// loads: a theme with a material but no mesh gets the built-in sphere, material included.
FBwSummonLook ABwSummonVisuals::ApplyLook()
{
    using namespace BwSummonVisualsPrivate;
    FBwSummonLook Look;
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    UStaticMesh* Mesh = Theme ? Cast<UStaticMesh>(Theme->SummonVisuals.Mesh.LoadSynchronous()) : nullptr;
    UMaterialInterface* Material = nullptr;
    if (Mesh)
    {
        const FBwEnemyVisuals& Visuals = Theme->SummonVisuals;
        Material = Cast<UMaterialInterface>(Visuals.Material.LoadSynchronous());
        Look.Offset = Visuals.MeshOffset;
        Look.Scale = Visuals.Scale;
        Look.Rotation = Visuals.MeshRotation.Quaternion();
        // A floating look hovers still; the others move by their own amount.
        Look.Motion = Visuals.Motion == EBwEnemyMotion::Float ? 0.0f : Visuals.MotionAmount;
    }
    else
    {
        Mesh = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere);
        // Made once and kept, so the comparison with ShownMaterial below sees the same material
        // each frame.
        if (!DefaultMaterial)
        {
            if (UMaterialInterface* const Basic =
                    LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial))
            {
                DefaultMaterial = UMaterialInstanceDynamic::Create(Basic, this);
                DefaultMaterial->SetVectorParameterValue(FName(FBasicShapes::ColorParameter), DefaultColour);
            }
        }
        Material = DefaultMaterial.Get();
        Look.Offset = DefaultOffset;
        Look.Scale = DefaultScale;
    }
    // Setting mesh and materials is kept to real changes, as this runs every frame.
    if (Mesh != ShownMesh.Get() || Material != ShownMaterial.Get())
    {
        Bodies->SetStaticMesh(Mesh);
        // The mesh is set first because the number of slots comes from it. At least slot 0 is set,
        // and a null material leaves the mesh's own showing.
        for (int32 Slot = 0; Slot < std::max(Bodies->GetNumMaterials(), 1); ++Slot)
        {
            Bodies->SetMaterial(Slot, Material);
        }
        ShownMesh = Mesh;
        ShownMaterial = Material;
    }
    return Look;
}

float ABwSummonVisuals::FindGround(const int32 Id, const FVector& Location, const bool bFullDetail)
{
    using namespace BwSummonVisualsPrivate;
    if (!bFullDetail)
    {
        // A height found at X = 0 serves until the summon is 150 cm away on the flat; at 149 it is
        // still used, at 150 the ground is traced again.
        const auto Found = GroundCache.find(Id);
        if (Found != GroundCache.end() && FVector::Dist2D(Found->second.first, Location) < GroundRefind)
        {
            return Found->second.second;
        }
    }
    // Where the trace hits nothing, the reported height stands in.
    float Ground = static_cast<float>(Location.Z);
    FHitResult Hit;
    const FVector From = Location + FVector(0.0, 0.0, TraceHalf);
    const FVector To = Location - FVector(0.0, 0.0, TraceHalf);
    if (GetWorld() && GetWorld()->LineTraceSingleByChannel(Hit, From, To, ECC_WorldStatic))
    {
        Ground = static_cast<float>(Hit.Location.Z);
    }
    // Full detail traces every frame; less detail keeps the height until the summon has walked on.
    if (!bFullDetail)
    {
        GroundCache[Id] = {Location, Ground};
    }
    return Ground;
}

void ABwSummonVisuals::Update(const float RealDelta, const double RealClock)
{
    using namespace BwSummonVisualsPrivate;
    const FBwSummonLook Look = ApplyLook();
    const bool bFullDetail = FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Full;
    const float Motion = bFullDetail ? Look.Motion : 0.0f;
    // Easing that doesn't depend on the frame rate: at 1/60 s the step is 1 - exp(-0.2), about
    // 0.18 of the gap, and two such steps equal one of 1/30 s, about 0.33. A negative delta counts
    // as zero, so nothing moves backwards.
    const double Follow = 1.0 - std::exp(-FollowRate * FMath::Max(RealDelta, 0.0f));
    const UBwGameRules* const Rules = BwGetRules(this);
    const float DisplayScale = (Rules ? Rules : GetDefault<UBwGameRules>())->EnemyDisplayScale;
    // No water is a level nothing lies below.
    const UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(this);
    const float WaterLevel = Water && Water->WaterLevel ? *Water->WaterLevel : -std::numeric_limits<float>::infinity();
    Instances.clear();
    Seen.clear();
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        for (const FBwSummonView& Summon : Tower->Summons)
        {
            Seen.insert(Summon.Id);
            const FVector Target = Summon.Location;
            // A new summon starts right at its reported place instead of gliding in from the
            // origin.
            const auto [Drawn, bNew] = Positions.try_emplace(Summon.Id, Target);
            const FVector Before = Drawn->second;
            if (!bNew)
            {
                Drawn->second = Before + (Target - Before) * Follow;
            }
            const FVector Moved = Drawn->second - Before;
            float& Yaw = Headings[Summon.Id];
            // Below 0.1 cm of movement in a frame the old yaw stays, so a summon coming to rest
            // doesn't turn with the tiny remainders of the easing.
            if (Moved.X * Moved.X + Moved.Y * Moved.Y > 0.01)
            {
                Yaw = static_cast<float>(FMath::RadiansToDegrees(std::atan2(Moved.Y, Moved.X)));
            }
            float Ground = FindGround(Summon.Id, Drawn->second, bFullDetail);
            Ground = std::max(Ground, WaterLevel);
            // Health shrinks a summon to 0.7 of its size; one that chews swells, pulsing at full detail.
            double Size = (static_cast<double>(Summon.Health) * 0.3 / 255.0 + 0.7) * DisplayScale;
            if (Summon.bChewing)
            {
                // The pulse swings between 1.144 and 1.456 at 2.5 beats a second. The id shifts
                // the phase so summons don't beat together.
                Size *=
                    bFullDetail ? 1.3 + 0.156 * std::sin(static_cast<double>(Summon.Id) + 5.0 * Pi * RealClock) : 1.3;
            }
            // The absolute sine makes three hops a second that never dip below the ground, up to 8
            // cm times size and motion. Motion is 0 below full detail, which stops the bob.
            const double Bob =
                std::abs(std::sin(static_cast<double>(Summon.Id) * 0.37 + 3.0 * Pi * RealClock)) * 8.0 * Size * Motion;
            const FQuat Facing = FRotator(0.0, Yaw, 0.0).Quaternion();
            const FVector At =
                FVector(Drawn->second.X, Drawn->second.Y, Ground + Bob) + Facing.RotateVector(Look.Offset * Size);
            // The look's own rotation applies first and the facing after it, so a mesh turned to
            // face forward keeps its front along the path.
            Instances.emplace_back(Facing * Look.Rotation, At, Look.Scale * Size);
        }
    }
    std::erase_if(Positions, [this](const auto& Entry) { return !Seen.contains(Entry.first); });
    std::erase_if(Headings, [this](const auto& Entry) { return !Seen.contains(Entry.first); });
    if (bFullDetail)
    {
        // Heights from full detail aren't stored, and older ones are dropped, so a later switch to
        // less detail starts with fresh traces.
        GroundCache.clear();
    }
    else
    {
        std::erase_if(GroundCache, [this](const auto& Entry) { return !Seen.contains(Entry.first); });
    }
    // Returns only if nothing was drawn before either; when the last summon has just gone, the
    // sync below must still run to remove its instance.
    if (Instances.empty() && Bodies->GetInstanceCount() == 0)
    {
        return;
    }
    BwSyncMeshInstances(*Bodies, Instances);
    Bodies->MarkRenderStateDirty();
}
