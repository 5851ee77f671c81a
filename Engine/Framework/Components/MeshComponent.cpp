/*
 * Keeps material overrides in a list by slot, which grows only when a slot beyond its end is set.
 * Setting a different material or emptying the list counts up the render serial, so the renderer
 * takes the materials again.
 */
#include "Components/MeshComponent.h"

#include "Components/ComponentLogs.h"
#include "Materials/MaterialInterface.h"

int32 UMeshComponent::GetNumMaterials() const
{
    return static_cast<int32>(OverrideMaterials.size());
}

UMaterialInterface* UMeshComponent::GetMaterial(const int32 ElementIndex) const
{
    if (ElementIndex < 0 || ElementIndex >= static_cast<int32>(OverrideMaterials.size()))
    {
        return nullptr;
    }
    return OverrideMaterials[static_cast<size_t>(ElementIndex)].Get();
}

void UMeshComponent::SetMaterial(const int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex < 0 || ElementIndex >= MaxMaterialSlots)
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetMaterial: %s has no material slot %d", *GetFullName(), ElementIndex);
        return;
    }
    const size_t Slot = static_cast<size_t>(ElementIndex);
    if (Slot < OverrideMaterials.size() && OverrideMaterials[Slot].Get() == Material)
    {
        return;
    }
    if (Slot >= OverrideMaterials.size())
    {
        // Slots skipped on the way stay null, so setting slot 2 on an empty list gives three
        // entries, the first two without an override.
        OverrideMaterials.resize(Slot + 1);
    }
    OverrideMaterials[Slot] = Material;
    MarkRenderStateDirty();
}

void UMeshComponent::EmptyOverrideMaterials()
{
    if (!OverrideMaterials.empty())
    {
        OverrideMaterials.clear();
        MarkRenderStateDirty();
    }
}
