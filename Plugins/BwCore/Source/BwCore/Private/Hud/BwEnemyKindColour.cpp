/*
 * Picks the interface colour for an enemy kind by trying the theme's own UI colour, then its
 * material, and falling back to grey at each step that finds nothing.
 */
#include "Hud/BwEnemyKindColour.h"

#include "Materials/MaterialInterface.h"
#include "Rules/BwEnemyDefinition.h"
#include "Text/Name.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/Casts.h"

FLinearColor BwEnemyKindColour(const UBwThemeDataAsset* const Theme, const UBwEnemyDefinition& Definition)
{
    const FLinearColor Grey(0.5f, 0.5f, 0.5f, 1.0f);
    if (!Theme)
    {
        return Grey;
    }
    const auto Found = Theme->EnemyVisuals.find(Definition.VisualId);
    if (Found == Theme->EnemyVisuals.end())
    {
        return Grey;
    }
    const FBwEnemyVisuals& Visuals = Found->second;
    if (Visuals.UIColor.A > 0.0f)
    {
        return Visuals.UIColor;
    }
    // Starts as grey, so that is what comes back when there is no loaded material to ask.
    FLinearColor Colour = Grey;
    if (const UMaterialInterface* const Material = Cast<UMaterialInterface>(Visuals.Material.Get()))
    {
        // Static, so the name is built only once.
        static const FName ColorParameter("Color");
        Material->GetVectorParameterValue(ColorParameter, Colour);
    }
    return Colour;
}
