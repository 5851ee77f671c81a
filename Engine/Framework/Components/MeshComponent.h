#pragma once

#include "Components/PrimitiveComponent.h"
#include "Containers/Containers.h"
#include "UObject/ObjectPtr.h"

#include "MeshComponent.generated.h"

class UMaterialInterface;

// A primitive drawn from a mesh with one material per slot: the slot's override when it has one, else what the
// mesh itself gives (subclasses say).
UCLASS(Abstract)
class UMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()
public:
    // Slots beyond this are refused, so that a stray index can't grow the overrides without end.
    static constexpr int32 MaxMaterialSlots = 256;

    // The overrides' count; subclasses count their mesh's slots.
    int32 GetNumMaterials() const override;
    // The slot's override; null when it has none.
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    // Overrides the slot (null takes the override away). Refused, with a warning, outside 0 to MaxMaterialSlots.
    void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
    // Every slot shows its mesh's own material again.
    void EmptyOverrideMaterials();

    // One per slot, null where the slot keeps its own.
    UPROPERTY() TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;
};
