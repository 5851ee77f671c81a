/*
 * Draws a local player's overlay on a canvas that is lent for the length of a frame. PostRender is
 * the gate: it calls DrawHUD, whose overrides draw through the helpers below, and these pack loose
 * floats into the vectors the canvas takes. The canvas pointer is shared state and null between
 * frames, so each helper tests it for itself. The owning controller, cached at initialisation,
 * leads to the player's pawn.
 */
#include "GameFramework/HUD.h"

#include "Engine/Canvas.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD()
{
    SetActorHiddenInGame(true);
}

void AHUD::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Read once: a later change of owner isn't followed. With no player controller as owner this
    // stays null and PostRender draws nothing.
    PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::PostRender()
{
    if (bShowHUD && Canvas && PlayerOwner)
    {
        // Overrides may use Canvas and PlayerOwner without testing them, as both were checked
        // here.
        DrawHUD();
    }
}

void AHUD::DrawHUD() {}

APlayerController* AHUD::GetOwningPlayerController() const
{
    return PlayerOwner.Get();
}

APawn* AHUD::GetOwningPawn() const
{
    return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}

void AHUD::DrawRect(const FLinearColor RectColor, const float ScreenX, const float ScreenY, const float ScreenW,
                    const float ScreenH)
{
    if (Canvas)
    {
        Canvas->K2_DrawBox(FVector2D(ScreenX, ScreenY), FVector2D(ScreenW, ScreenH), RectColor);
    }
}

void AHUD::DrawLine(const float StartScreenX, const float StartScreenY, const float EndScreenX, const float EndScreenY,
                    const FLinearColor LineColor, const float LineThickness)
{
    if (Canvas)
    {
        Canvas->K2_DrawLine(FVector2D(StartScreenX, StartScreenY), FVector2D(EndScreenX, EndScreenY), LineThickness,
                            LineColor);
    }
}

void AHUD::DrawText(const FString& Text, const FLinearColor TextColor, const float ScreenX, const float ScreenY,
                    const UFont* Font, const float Scale, const bool bScalePosition)
{
    if (!Canvas)
    {
        return;
    }
    // At (100, 50) with Scale 2 the text starts at (200, 100) when bScalePosition is set, else at
    // (100, 50). Its size doubles either way.
    const float PositionScale = bScalePosition ? Scale : 1.0f;
    // The draw colour belongs to the canvas and outlives this call, so it is put back for whatever
    // draws next.
    const FLinearColor OldColor = Canvas->DrawColor;
    Canvas->SetDrawColor(TextColor);
    Canvas->DrawText(Font, Text, ScreenX * PositionScale, ScreenY * PositionScale, Scale, Scale);
    Canvas->SetDrawColor(OldColor);
}

void AHUD::DrawTexture(UTexture* Texture, const float ScreenX, const float ScreenY, const float ScreenW,
                       const float ScreenH, const float TextureU, const float TextureV, const float TextureUWidth,
                       const float TextureVHeight, const FLinearColor TintColor, const EBlendMode BlendMode,
                       const float Scale, const bool bScalePosition, const float Rotation, const FVector2D RotPivot)
{
    if (!Canvas)
    {
        return;
    }
    const float PositionScale = bScalePosition ? Scale : 1.0f;
    // The size is scaled whatever bScalePosition says: 64 by 32 at Scale 0.5 covers 32 by 16. The
    // texture coordinates are shares, so Scale leaves them alone.
    Canvas->K2_DrawTexture(Texture, FVector2D(ScreenX * PositionScale, ScreenY * PositionScale),
                           FVector2D(ScreenW * Scale, ScreenH * Scale), FVector2D(TextureU, TextureV),
                           FVector2D(TextureUWidth, TextureVHeight), TintColor, BlendMode, Rotation, RotPivot);
}

void AHUD::GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, const UFont* Font,
                       const float Scale) const
{
    // Cleared first, so a call between frames doesn't leave the caller's old values in place.
    OutWidth = 0.0f;
    OutHeight = 0.0f;
    if (Canvas)
    {
        Canvas->TextSize(Font, Text, OutWidth, OutHeight, Scale, Scale);
    }
}

FVector AHUD::Project(const FVector& Location) const
{
    return Canvas ? Canvas->Project(Location) : FVector::ZeroVector;
}
