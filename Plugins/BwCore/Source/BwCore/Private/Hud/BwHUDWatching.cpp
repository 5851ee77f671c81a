// The watching banner, in place of the tower bar while the AI plays: whom the player watches, the caster overlays'
// toggle and the follow camera's.

#include "GameFramework/PlayerState.h"
#include "Hud/BwHUD.h"
#include "Hud/BwWatchingTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"

#include <algorithm>

// The banner is laid out from its right edge: the follow button, then the caster button, and the
// title gets what is left. With no bots in the player list, BwWatchingTitle is handed an empty
// list.
void ABwHUD::DrawWatching(const ABwGameState& GameState, const ABwPlayerController& Controller)
{
    const float S = UIScale;
    const float ScreenW = Canvas->ClipX;
    TArray<FString> Bots;
    for (const TObjectPtr<APlayerState>& Player : GameState.PlayerArray)
    {
        // Empty entries of the player list are passed over.
        if (Player && Player->IsABot())
        {
            Bots.push_back(Player->GetPlayerName());
        }
    }
    const FString Title = BwWatchingTitle(Bots);
    const FString Follow = BwFollowLabel(Controller.bFollowing, Controller.FollowName);
    const FString Caster = "Caster";
    const float Hb = LargeRowHeight();
    const float ButtonH = Hb - 16.0f * S;
    // The follow button keeps its width while its label changes.
    const float Fw = std::min(
        std::max(MeasureLabel("Following the front of the wave", 1.1f, 0), MeasureLabel(Follow, 1.1f, 0)) + 24.0f * S,
        (ScreenW - 48.0f * S) / 2.0f);
    const float Cw = MeasureLabel(Caster, 1.1f, 0) + 24.0f * S;
    // The caster label's width and 24 of the 84 units make up Cw, so this is title, both buttons
    // and 60 units: 12 at each end and an 18 gap before each button.
    const float Wb = std::min(MeasureLabel(Title, 1.2f, 1) + 36.0f * S + Fw + MeasureLabel(Caster, 1.1f, 0) + 48.0f * S,
                              ScreenW - 48.0f * S);
    const float X = (ScreenW - Wb) / 2.0f;
    const float Y = Canvas->ClipY - 24.0f * S - Hb;
    DrawPanel(X, Y, Wb, Hb);
    AddClickArea(X, Y, Wb, Hb, EBwHudAction::Panel, 0, true);
    const float FollowX = X + Wb - 12.0f * S - Fw;
    DrawButton(Follow, FollowX, Y + 8.0f * S, Fw, ButtonH, EBwHudAction::ToggleFollowAction, 0, true,
               Controller.bFollowing);
    DrawButton(Caster, FollowX - 18.0f * S - Cw, Y + 8.0f * S, Cw, ButtonH, EBwHudAction::ToggleCasterView, 0, true,
               bCasterView);
    // Takes off the same 60 units and both buttons, so the title shrinks only when the banner was
    // capped at the screen's width.
    const float Size = FitTextSize(Title, 1.2f, Wb - 60.0f * S - Fw - Cw, true);
    DrawLabel(Title, X + 12.0f * S, Y + (Hb - LineHeight(Size)) / 2.0f, TextColor, Size, 1, false);
}
