// A small "New combo" banner over each of the player's towers that could make a combo the player has never made.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwDisplayScaling.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

void ABwHUD::DrawNewComboBanners(const ABwGameState& GameState, ABwPlayerController& Controller)
{
    if (GameState.bWatching || GameState.Phase == EBwMatchPhase::Won || GameState.Phase == EBwMatchPhase::Lost)
    {
        return;
    }
    const FString Text = "New combo";
    const float S = UIScale;
    const float F = BwApplyTextScale(0.8f, TextScale);
    FLinearColor Fill = Palette.Panel;
    Fill.A = std::max(Fill.A, 0.92f);
    // Every banner says the same: measured once for all of them.
    const float W = MeasureLabel(Text, 0.8f, 1) + 10.0f * S;
    const float H = F * LineUnitHeight * S + 5.0f * S;
    for (const TWeakObjectPtr<ABwTowerBase>& Entry : Controller.GetNewComboTowers())
    {
        const ABwTowerBase* const Tower = Entry.Get();
        FVector2D Point;
        if (!Tower || !ProjectAbove(Tower->GetActorLocation(), 330.0, Point))
        {
            continue;
        }
        const float Left = static_cast<float>(Point.X) - W / 2.0f;
        const float Top = static_cast<float>(Point.Y) - H - 34.0f * S;
        DrawPanel(Left, Top, W, H, Fill, AccentColor);
        DrawLabel(Text, Left + 5.0f * S, Top + 2.5f * S, AccentColor, 0.8f, 1, false);
    }
}
