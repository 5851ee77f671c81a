#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwTowerLooksSubsystem.generated.h"

class AActor;
class UInstancedStaticMeshComponent;

// Dresses the world's towers with the hats their owners chose, drawn as instances of the engine's basic shapes
// (one shared instanced component per shape and colour), and keeps each tower's cosmetic look in step with its
// owner's choice. Refreshes four times a second of real time wherever the match is drawn; never on a dedicated
// server. Game thread only.
UCLASS()
class UBwTowerLooks : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's world; null without one.
    static UBwTowerLooks* Get(const UObject* WorldContextObject);

    void Tick(float DeltaSeconds) override;
    TStatId GetStatId() const override;
    // Real time runs while the game is paused, and so do the looks.
    bool IsTickableWhenPaused() const override { return true; }
    void Deinitialize() override;

    // One pass: re-dresses towers whose owner changed look, then rebuilds every hat instance when any tower's
    // hat, party look, place or size changed since the last pass.
    void Update();
    // The layer of a shape (0 cone, 1 sphere, 2 cylinder, any other a cone) in a colour, made on first use;
    // null without a world or when the holder can't be made.
    UInstancedStaticMeshComponent* GetLayer(uint8 Shape, const FLinearColor& Colour);
    // Every instance the layers draw.
    int32 CountHatInstances() const;

    // Owns the layer components; made on first use.
    UPROPERTY() TObjectPtr<AActor> Holder;
    // By "<shape> <RRGGBBAA>" (8-bit sRGB, upper-case hex).
    UPROPERTY() TMap<FString, TObjectPtr<UInstancedStaticMeshComponent>> Layers;
    // Each tower's look at the last rebuild, by the tower's object index.
    UPROPERTY() TMap<int32, FString> LookSignatures;
    // Real time of the next refresh.
    double NextRefresh = 0.0;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // Hat ids already reported as unknown, so a joiner's bad id is logged once (and the list stays small).
    BW_NOT_REFLECTED TSet<FString> UnknownHats;
};

// The layer of the world's tower looks for a shape and colour, made on first use; null without the subsystem.
UInstancedStaticMeshComponent* BwMakeShapeMeshes(UBwTowerLooks* Looks, uint8 Shape, const FLinearColor& Colour);
// A layer's key: the shape's number and the colour as eight upper-case hex digits of 8-bit sRGB, RGBA.
FString BwTowerLookLayerKey(uint8 Shape, const FLinearColor& Colour);
