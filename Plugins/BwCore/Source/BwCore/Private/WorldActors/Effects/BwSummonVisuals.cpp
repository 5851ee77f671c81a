#include "WorldActors/Effects/BwSummonVisuals.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <cmath>

namespace BwSummonVisualsPrivate
{
const FLinearColor Grey(0.55f, 0.55f, 0.58f, 1.0f);
// The built-in summon: a sphere half a metre across.
const FVector DefaultScale(0.5, 0.5, 0.5);
constexpr double TraceUp = 500.0;
constexpr double TraceDown = 2000.0;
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
    Bodies->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void ABwSummonVisuals::ApplyLook()
{
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    UStaticMesh* Mesh = Theme ? Cast<UStaticMesh>(Theme->SummonVisuals.Mesh.LoadSynchronous()) : nullptr;
    UMaterialInterface* Material =
        Mesh ? Cast<UMaterialInterface>(Theme->SummonVisuals.Material.LoadSynchronous()) : nullptr;
    if (!Mesh)
    {
        Mesh = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere);
        if (!DefaultMaterial)
        {
            if (UMaterialInterface* const Basic =
                    LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial))
            {
                DefaultMaterial = UMaterialInstanceDynamic::Create(Basic, this);
                DefaultMaterial->SetVectorParameterValue(FName(FBasicShapes::ColorParameter),
                                                         BwSummonVisualsPrivate::Grey);
            }
        }
        Material = DefaultMaterial.Get();
    }
    if (Mesh != ShownMesh.Get())
    {
        Bodies->SetStaticMesh(Mesh);
        ShownMesh = Mesh;
    }
    if (Material != ShownMaterial.Get())
    {
        Bodies->SetMaterial(0, Material);
        ShownMaterial = Material;
    }
}

float ABwSummonVisuals::FindGround(const int32 Id, const FVector& Location)
{
    const auto Found = SummonGrounds.find(Id);
    if (Found != SummonGrounds.end() && FVector::Dist(Found->second.first, Location) < GroundRefind)
    {
        return Found->second.second;
    }
    float Ground = static_cast<float>(Location.Z);
    FHitResult Hit;
    const FVector From = Location + FVector(0.0, 0.0, BwSummonVisualsPrivate::TraceUp);
    const FVector To = Location - FVector(0.0, 0.0, BwSummonVisualsPrivate::TraceDown);
    if (GetWorld() && GetWorld()->LineTraceSingleByChannel(Hit, From, To, ECC_WorldStatic))
    {
        Ground = static_cast<float>(Hit.Location.Z);
    }
    SummonGrounds[Id] = {Location, Ground};
    return Ground;
}

void ABwSummonVisuals::Update(const float RealDelta, double /*RealClock*/)
{
    ApplyLook();
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    const FVector Scale = Theme && ShownMesh.Get() != LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere)
                              ? Theme->SummonVisuals.Scale
                              : BwSummonVisualsPrivate::DefaultScale;
    const double Follow = 1.0 - std::exp(-FollowRate * FMath::Max(RealDelta, 0.0f));
    TArray<FTransform> Instances;
    TSet<int32> Seen;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        for (const FBwSummonView& Summon : Tower->Summons)
        {
            Seen.insert(Summon.Id);
            const FVector Target = Summon.Location;
            const auto [Drawn, bNew] = SummonLocations.try_emplace(Summon.Id, Target);
            const FVector Before = Drawn->second;
            if (!bNew)
            {
                Drawn->second = Before + (Target - Before) * Follow;
            }
            const FVector Moved = Drawn->second - Before;
            float& Yaw = SummonYaws[Summon.Id];
            if (Moved.Size2D() > 0.1)
            {
                Yaw = static_cast<float>(FMath::RadiansToDegrees(std::atan2(Moved.Y, Moved.X)));
            }
            const FVector At(Drawn->second.X, Drawn->second.Y, FindGround(Summon.Id, Drawn->second));
            Instances.emplace_back(FRotator(0.0, Yaw, 0.0), At, Scale);
        }
    }
    std::erase_if(SummonLocations, [&Seen](const auto& Entry) { return !Seen.contains(Entry.first); });
    std::erase_if(SummonYaws, [&Seen](const auto& Entry) { return !Seen.contains(Entry.first); });
    std::erase_if(SummonGrounds, [&Seen](const auto& Entry) { return !Seen.contains(Entry.first); });
    if (Instances.empty() && Bodies->GetInstanceCount() == 0)
    {
        return;
    }
    Bodies->ClearInstances();
    Bodies->AddInstances(Instances, false);
    Bodies->MarkRenderStateDirty();
}
