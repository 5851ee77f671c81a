// The quick-chat wheel: a disc on the spot the player talks about, the five phrases around it, and a line out to
// the phrase the pointer aims at. It takes no clicks: the controller reads the aim through the wheel's scale.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwPlayerController.h"
#include "Players/BwQuickChat.h"

#include <algorithm>
#include <cmath>

void ABwHUD::DrawQuickChatWheel(ABwPlayerController& Controller)
{
    if (!Controller.bQuickChatOpen || !Canvas)
    {
        return;
    }
    const float S = UIScale;
    // Radii grow with the text so that larger labels keep clear of each other; the boxes' padding doesn't.
    const float F = std::max(TextScale, 1.0f) * S;
    QuickChatScale = F;
    const FVector2D Centre = Controller.QuickChatCentre;
    const float CX = static_cast<float>(Centre.X);
    const float CY = static_cast<float>(Centre.Y);
    const uint8 Aimed = Controller.GetQuickChatChoice();
    const float Edge = std::max(std::round(2.0f * S), 1.0f);
    FLinearColor DiscFill = GetPanelColor();
    DiscFill.A = 0.5f;
    DrawBox(CX - 36.0f * F, CY - 36.0f * F, 72.0f * F, 72.0f * F, 36.0f * F, DiscFill,
            FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.65f), Edge, Edge, Edge);
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        const FString Text = BwQuickChatText(Phrase);
        const float W = MeasureLabel(Text, 1.25f, 1);
        const float H = LineHeight(1.25f);
        const FVector2D Direction = BwQuickChatDirection(Phrase);
        const float LX = CX + 135.0f * F * static_cast<float>(Direction.X);
        const float LY = CY + 135.0f * F * static_cast<float>(Direction.Y);
        const bool bAimed = Phrase == Aimed;
        if (bAimed)
        {
            Canvas->K2_DrawLine(FVector2D(CX + 36.0f * F * Direction.X, CY + 36.0f * F * Direction.Y),
                                FVector2D(LX, LY), 3.0f * S, AccentColor);
        }
        const float BoxW = W + 24.0f * S;
        const float BoxH = H + 14.0f * S;
        const float BX = LX - BoxW / 2.0f;
        const float BY = LY - BoxH / 2.0f;
        if (bAimed)
        {
            DrawPanel(BX, BY, BoxW, BoxH, FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.92f),
                      FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
        }
        else
        {
            DrawPanel(BX, BY, BoxW, BoxH, GetPanelColor(),
                      FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.7f));
        }
        DrawLabel(Text, BX + 12.0f * S, BY + 7.0f * S, bAimed ? Palette.AccentText : TextColor, 1.25f, 1, false);
    }
}
