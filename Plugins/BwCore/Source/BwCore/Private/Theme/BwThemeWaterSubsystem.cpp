/*
 * Shows the active theme's water as one sheet over the ground and answers how deep a point lies
 * under it. Applying a theme stores its settings, makes the sheet on first need, sets the
 * material's parameters and leaves the placing to the next tick. Placing merges the bounds of the
 * terrains' components, fits the sheet to them and records the surface height, which the depth
 * query reads back. The sheet outlives a change to a theme without water: it is hidden and used
 * again later.
 */
#include "Theme/BwThemeWaterSubsystem.h"

#include "Assets/BuiltInAssets.h"
#include "BwLog.h"
#include "Components/PrimitiveComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwWaterDepth.h"
#include "TimerManager.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

namespace BwThemeWaterPrivate
{
// A plain see-through water until a theme's content brings its own: lit, translucent, with the parameters the
// water sets.
UObject* MakeWaterSurface(UPackage& Package, const FName Name)
{
    UMaterial* const Surface = NewObject<UMaterial>(&Package, Name);
    if (Surface)
    {
        Surface->BlendMode = BLEND_Translucent;
        Surface->TwoSided = true;
        Surface->Shader = EMaterialShader::Water;
        // A theme's water later overrides the other parameters set here, but not Color and
        // Opacity, which keep these values.
        Surface->Parameters.Vectors[FName("Color")] = FLinearColor(0.05f, 0.35f, 0.45f, 1.0f);
        Surface->Parameters.Vectors[FName("Scattering")] = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
        Surface->Parameters.Vectors[FName("Absorption")] = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
        Surface->Parameters.Scalars[FName("Opacity")] = 0.6f;
        Surface->Parameters.Scalars[FName("WaveSize")] = 300.0f;
        Surface->Parameters.Scalars[FName("WaveStrength")] = 0.3f;
        Surface->Parameters.Scalars[FName("Foam")] = 0.3f;
    }
    return Surface;
}

bool RegisterWaterSurface()
{
    FBuiltInAssets::Register(UBwThemeWaterSubsystem::MaterialPath, &MakeWaterSurface);
    return true;
}

// Exists for its initialiser, which registers the material during static initialisation, so that
// MakeSheet can load it by its path.
[[maybe_unused]] const bool bWaterSurfaceRegistered = RegisterWaterSurface();

// The ground the water lies on: the bounds of every terrain's components; none until a terrain is built.
FBox GatherGroundBounds(const UWorld& World)
{
    FBox Ground;
    for (TActorIterator<ABwTerrain> It(&World); It; ++It)
    {
        TArray<UPrimitiveComponent*> Components;
        It->GetComponents(Components);
        for (UPrimitiveComponent* const Component : Components)
        {
            // Refreshed before they are read, so the sheet isn't fitted to bounds from before the
            // terrain's last change.
            Component->UpdateBounds();
            const FBox Box = Component->GetBounds().GetBox();
            if (Box.IsValid)
            {
                Ground += Box;
            }
        }
    }
    return Ground;
}
} // namespace BwThemeWaterPrivate

UBwThemeWaterSubsystem* UBwThemeWaterSubsystem::Get(const UObject* const WorldContextObject)
{
    return WorldContextObject
               ? UWorld::GetSubsystem<UBwThemeWaterSubsystem>(GetWorldFromContextObject(WorldContextObject))
               : nullptr;
}

void UBwThemeWaterSubsystem::ApplyTheme(const UBwThemeDataAsset& Theme)
{
    ApplyWater(Theme.Water);
}

void UBwThemeWaterSubsystem::ApplyWater(const FBwThemeWater& InWater)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    Water = InWater;
    // Written as a negation so that a depth that is not a number counts as no water too.
    if (!(Water.Depth > 0.0f))
    {
        WaterLevel.reset();
        GroundBounds = FBox();
        if (Sheet)
        {
            Sheet->SetActorHiddenInGame(true);
        }
        return;
    }
    // After a failure Sheet stays null, so the next water with a depth tries again.
    if (!Sheet && !MakeSheet())
    {
        return;
    }
    SetMaterialParameters();
    // Until that tick a sheet already shown keeps its old place, and BwWaterDepthAt answers from
    // the old level. If a theme without water comes first, PlaceWaterOver finds no depth and
    // leaves the sheet hidden.
    World->GetTimerManager().SetTimerForNextTick(this, &UBwThemeWaterSubsystem::PlaceWater);
}

bool UBwThemeWaterSubsystem::MakeSheet()
{
    UStaticMesh* const Plane = LoadObject<UStaticMesh>(nullptr, PlanePath);
    UMaterialInterface* const Surface = LoadObject<UMaterialInterface>(nullptr, MaterialPath);
    if (!Plane || !Surface)
    {
        UE_LOG(LogBwCore, Warning, "No %s: the theme's water isn't shown.", !Plane ? PlanePath : MaterialPath);
        return false;
    }
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AStaticMeshActor* const NewSheet = GetWorld()->SpawnActor<AStaticMeshActor>(Params);
    if (!NewSheet)
    {
        return false;
    }
    NewSheet->SetFlags(RF_Transient);
    // Hidden until PlaceWaterOver has given it a place and a size; otherwise it would show at the
    // origin for a tick.
    NewSheet->SetActorHiddenInGame(true);
    UStaticMeshComponent* const Mesh = NewSheet->GetStaticMeshComponent();
    // The sheet is moved and scaled after it has spawned, which a static component doesn't allow
    // during play.
    Mesh->SetMobility(EComponentMobility::Movable);
    Mesh->SetStaticMesh(Plane);
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetCanEverAffectNavigation(false);
    Mesh->SetCastShadow(false);
    Material = UMaterialInstanceDynamic::Create(Surface, NewSheet);
    Mesh->SetMaterial(0, Material);
    // Set last, so a sheet that is set has its mesh and material in place.
    Sheet = NewSheet;
    return true;
}

void UBwThemeWaterSubsystem::SetMaterialParameters() const
{
    if (!Material)
    {
        return;
    }
    const FBwWaterOptics Optics = BwWaterOptics(Water);
    Material->SetVectorParameterValue(FName("Scattering"), Optics.Scattering);
    Material->SetVectorParameterValue(FName("Absorption"), Optics.Absorption);
    // The limits are applied on the way to the material; Water itself keeps the values as the
    // theme gave them.
    Material->SetScalarParameterValue(FName("WaveSize"), std::max(Water.WaveSize, 10.0f));
    Material->SetScalarParameterValue(FName("WaveStrength"), std::max(Water.WaveStrength, 0.0f));
    Material->SetScalarParameterValue(FName("Foam"), FMath::Clamp(Water.Foam, 0.0f, 1.0f));
}

void UBwThemeWaterSubsystem::PlaceWater()
{
    const UWorld* const World = GetWorld();
    if (World)
    {
        PlaceWaterOver(BwThemeWaterPrivate::GatherGroundBounds(*World));
    }
}

void UBwThemeWaterSubsystem::PlaceWaterOver(const FBox& Ground)
{
    if (!GetWorld() || !Sheet || !(Water.Depth > 0.0f))
    {
        return;
    }
    if (!Ground.IsValid)
    {
        // Cleared together with hiding the sheet, so that the depth query gives 0 while no water
        // is seen.
        WaterLevel.reset();
        GroundBounds = FBox();
        Sheet->SetActorHiddenInGame(true);
        UE_LOG(LogBwCore, Log, "Theme water: no ground built yet, so none shown until there is.");
        return;
    }
    GroundBounds = Ground;
    // With the lowest ground at -200 and a depth of 150 the surface lies at -50, and ground higher
    // than that stays dry.
    const float Surface = static_cast<float>(Ground.Min.Z) + Water.Depth;
    WaterLevel = Surface;
    const FVector Size = Ground.GetSize();
    // Centred over the ground and laid flat. Ground of 4000 by 60 cm gives scales of 40 and 1,
    // because a side shorter than the plane's 100 cm counts as 100.
    Sheet->SetActorLocationAndRotation(
        FVector((Ground.Min.X + Ground.Max.X) / 2.0, (Ground.Min.Y + Ground.Max.Y) / 2.0, Surface), FRotator());
    // The engine's plane is 100 cm square.
    Sheet->SetActorScale3D(FVector(std::max(Size.X, 100.0) * 0.01, std::max(Size.Y, 100.0) * 0.01, 1.0));
    Sheet->SetActorHiddenInGame(false);
    UE_LOG(LogBwCore, Log, "Theme water: its surface at %.0f, over ground %.0f by %.0f.", Surface, Size.X, Size.Y);
}

// Each colour channel is worked out by itself, and a higher clarity thins both results: doubling
// it halves them. A channel of 0.5 at clarity 150 scatters 0.5 * 1.1 * 60 / 150 = 0.22 and absorbs
// 1.1 * 100 / 150 - 0.22, about 0.51.
FBwWaterOptics BwWaterOptics(const FBwThemeWater& Water)
{
    const float Clarity = std::max(Water.Clarity, 1.0f);
    // Just above 60 in single precision, as the optics have always been worked out.
    constexpr float ScatterScale = 60.000004f;
    const auto Scatter = [Clarity](const float Channel)
    {
        const float C = FMath::Clamp(Channel, 0.0f, 1.0f);
        // Highest at a channel of 0.8; a full 1.0 scatters slightly less, 0.6 against 0.64 before
        // scaling.
        return C * (1.6f - C) * ScatterScale / Clarity;
    };
    const auto Absorb = [Clarity, &Scatter](const float Channel)
    {
        const float C = FMath::Clamp(Channel, 0.0f, 1.0f);
        // What scattering leaves of the total. It stays above 0, being about (1.6 - C) * (100 - 60
        // * C) / Clarity with C at most 1.
        return (1.6f - C) * 100.0f / Clarity - Scatter(Channel);
    };
    const FLinearColor& Colour = Water.Color;
    return {FLinearColor(Scatter(Colour.R), Scatter(Colour.G), Scatter(Colour.B), 1.0f),
            FLinearColor(Absorb(Colour.R), Absorb(Colour.G), Absorb(Colour.B), 1.0f)};
}

void BwPlaceThemeWater(const UObject* const WorldContextObject)
{
    // Needed when the ground is built or changed after ApplyWater's own placement, since nothing
    // here watches the ground.
    if (UBwThemeWaterSubsystem* const WaterSubsystem = UBwThemeWaterSubsystem::Get(WorldContextObject))
    {
        WaterSubsystem->PlaceWater();
    }
}

float BwWaterDepthAt(const UObject* const WorldContextObject, const FVector& Point)
{
    const UBwThemeWaterSubsystem* const WaterSubsystem = UBwThemeWaterSubsystem::Get(WorldContextObject);
    if (!WaterSubsystem || !WaterSubsystem->WaterLevel || !(WaterSubsystem->Water.Depth > 0.0f))
    {
        return 0.0f;
    }
    // Just the height counts, not whether the point lies within GroundBounds. With the surface at
    // -50, a point at -180 is 130 deep and one at 20 gives 0.
    return std::max(*WaterSubsystem->WaterLevel - static_cast<float>(Point.Z), 0.0f);
}
