#include "Theme/BwThemeShowcase.h"

#include "Components/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/Casts.h"

#include <cmath>

ABwThemeShowcase::ABwThemeShowcase()
{
    PrimaryActorTick.bCanEverTick = true;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root")));
    Turntable = CreateDefaultSubobject<USceneComponent>(FName("Turntable"));
    Turntable->SetupAttachment(GetRootComponent());
    Camera = CreateDefaultSubobject<UCameraComponent>(FName("Camera"));
    Camera->SetupAttachment(GetRootComponent());
    Camera->SetRelativeLocation(FVector(-1400.0, -420.0, 700.0));
    Camera->SetRelativeRotation(FRotator(-24.0, 0.0, 0.0));
    Camera->SetFieldOfView(70.0f);
}

void ABwThemeShowcase::BeginPlay()
{
    Super::BeginPlay();
    UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    if (Themes)
    {
        Themes->OnThemeChanged.AddDynamic(this, &ABwThemeShowcase::HandleThemeChanged);
    }
    BuildRing(Themes ? Themes->ActiveTheme.Get() : nullptr);
}

void ABwThemeShowcase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &ABwThemeShowcase::HandleThemeChanged);
    }
    Super::EndPlay(EndPlayReason);
}

void ABwThemeShowcase::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    FRotator Turn = Turntable->GetRelativeRotation();
    Turn.Yaw += DegreesPerSecond * DeltaSeconds;
    Turntable->SetRelativeRotation(Turn);
}

void ABwThemeShowcase::HandleThemeChanged(UBwThemeDataAsset* const NewTheme)
{
    BuildRing(NewTheme);
}

void ABwThemeShowcase::BuildRing(const UBwThemeDataAsset* const Theme)
{
    for (UStaticMeshComponent* const Old : TowerMeshes)
    {
        if (Old)
        {
            Old->DestroyComponent();
        }
    }
    TowerMeshes.clear();
    if (!Theme)
    {
        return;
    }
    TArray<const FBwTowerVisuals*> Looks;
    for (const auto& [Role, Visuals] : Theme->TowerVisuals)
    {
        if (!Visuals.Mesh.IsNull())
        {
            Looks.push_back(&Visuals);
        }
    }
    for (size_t Index = 0; Index < Looks.size(); ++Index)
    {
        const FBwTowerVisuals& Visuals = *Looks[Index];
        UStaticMesh* const Mesh = Cast<UStaticMesh>(Visuals.Mesh.LoadSynchronous());
        if (!Mesh)
        {
            continue;
        }
        UStaticMeshComponent* const Component = NewObject<UStaticMeshComponent>(this, FName(), RF_Transient);
        Component->SetStaticMesh(Mesh);
        if (UMaterialInterface* const Material = Cast<UMaterialInterface>(Visuals.Material.LoadSynchronous()))
        {
            for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot)
            {
                Component->SetMaterial(Slot, Material);
            }
        }
        Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        // Evenly round the ring, each facing out.
        const double Degrees = 360.0 * static_cast<double>(Index) / static_cast<double>(Looks.size());
        const double Radians = Degrees * 3.14159265358979323846 / 180.0;
        Component->AttachToComponent(Turntable, FAttachmentTransformRules::KeepRelativeTransform);
        Component->SetRelativeLocation(FVector(RingRadius * std::cos(Radians), RingRadius * std::sin(Radians), 0.0) +
                                       Visuals.MeshOffset);
        Component->SetRelativeRotation(
            FRotator(Visuals.MeshRotation.Pitch, Visuals.MeshRotation.Yaw + Degrees, Visuals.MeshRotation.Roll));
        Component->SetRelativeScale3D(Visuals.Scale);
        Component->RegisterComponent();
        TowerMeshes.push_back(Component);
    }
}
