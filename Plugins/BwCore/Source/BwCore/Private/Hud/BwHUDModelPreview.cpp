// The cards' turning 3D picture: one preview actor for the HUD, made on first use, shown by the enemy and summon
// cards at their top and stopped by the frame when no card used it.

#include "Hud/BwHUD.h"

#include "Engine/World.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Textures/TextureRenderTarget2D.h"
#include "Theme/BwModelPreview.h"

ABwModelPreview* ABwHUD::FindOrMakeModelPreview()
{
    if (!ModelPreview)
    {
        if (UWorld* const World = GetWorld())
        {
            ModelPreview = World->SpawnActor<ABwModelPreview>();
        }
    }
    return ModelPreview.Get();
}

void ABwHUD::DrawModelPreview(UStaticMesh* const Mesh, UMaterialInterface* const Material, const FRotator& Rotation,
                              const float X, const float Y, const float Size)
{
    ABwModelPreview* const Preview = Mesh ? FindOrMakeModelPreview() : nullptr;
    if (!Preview || !Preview->Picture)
    {
        return;
    }
    Preview->ShowModel(Mesh, Material, Rotation);
    DrawTexture(Preview->Picture, X, Y, Size, Size, 0.0f, 0.0f, 1.0f, 1.0f);
    bModelPreviewShown = true;
}

void ABwHUD::EndModelPreviewFrame()
{
    // A frame without a card stops the picture, which then costs nothing.
    if (!bModelPreviewShown && ModelPreview && ModelPreview->IsShowing())
    {
        ModelPreview->Hide();
    }
}
