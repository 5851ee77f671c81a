#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/LinearColor.h"
#include "Theme/BwThemeSceneSubsystem.h"
#include "Theme/BwThemeWater.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemeWaterSubsystem.generated.h"

class AStaticMeshActor;
class UMaterialInstanceDynamic;
class UObject;
class UBwThemeDataAsset;

// The active theme's water over the world's ground: a sheet laid at the theme's depth above the ground's lowest
// point, once the ground is built. Only the local world changes; every machine shows the theme it has active.
UCLASS()
class UBwThemeWaterSubsystem : public UBwThemeSceneSubsystem
{
    GENERATED_BODY()
public:
    static constexpr const char* PlanePath = "/Engine/BasicShapes/Plane.Plane";
    static constexpr const char* MaterialPath = "/BwCore/Materials/M_Bw_WaterSurface.M_Bw_WaterSurface";

    // The world's water subsystem; null without a world or one.
    static UBwThemeWaterSubsystem* Get(const UObject* WorldContextObject);

    // Takes the theme's water: hides the sheet when it has none, else dresses the sheet's material and lays it
    // over the ground on the next tick.
    void ApplyWater(const FBwThemeWater& InWater);
    // Lays the sheet over the built ground at the water's depth and shows it; hidden while no ground is built.
    void PlaceWater();
    // As PlaceWater, over ground of these bounds (an invalid box is no ground).
    void PlaceWaterOver(const FBox& Ground);

    // The water in force (the theme's as last applied).
    FBwThemeWater Water;
    // The surface's height once placed; unset while no water is shown.
    TOptional<float> WaterLevel;
    // The ground the water covers at the last placement; invalid when none.
    FBox GroundBounds;
    UPROPERTY(Transient) TObjectPtr<AStaticMeshActor> Sheet;
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> Material;

protected:
    void ApplyTheme(const UBwThemeDataAsset& Theme) override;

private:
    // Makes the sheet and its material once; false (with a warning) when the plane or the material is missing.
    bool MakeSheet();
    void SetMaterialParameters() const;
};

// The water material's two colours, worked out from the water's colour and clarity.
struct FBwWaterOptics
{
    FLinearColor Scattering;
    FLinearColor Absorption;
};
FBwWaterOptics BwWaterOptics(const FBwThemeWater& Water);

// Has the world's water subsystem (if any) lay its water over the built ground.
void BwPlaceThemeWater(const UObject* WorldContextObject);
