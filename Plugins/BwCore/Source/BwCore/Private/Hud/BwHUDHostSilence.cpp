// The host-silence notice: on a joiner whose host has said nothing for a few seconds, how long, what to do, and a
// "Leave game" button.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwHostSilenceTexts.h"
#include "Players/BwHostLink.h"

#include <algorithm>

namespace BwHUDHostSilencePrivate
{
const FLinearColor WarningOrange(1.0f, 0.55f, 0.35f, 1.0f);
} // namespace BwHUDHostSilencePrivate

void ABwHUD::DrawHostSilenceNotice()
{
    using namespace BwHUDHostSilencePrivate;
    // -1 on the host, and once the link closes to follow the host to a new map.
    const double Seconds = BwSecondsSinceHostHeard(GetWorld());
    if (!Canvas || !BwIsHostQuiet(Seconds))
    {
        return;
    }
    const float S = UIScale;
    const float Room = Canvas->ClipX - 88.0f * S;
    const FString Title = BwHostSilenceText(Seconds);
    const FString Body = BwHostQuietText();
    const float TitleSize = FitTextSize(Title, 1.3f, Room, true);
    const float BodySize = FitTextSize(Body, 1.0f, Room);
    const float W =
        40.0f * S + std::max({MeasureLabel(Title, TitleSize, 1), MeasureLabel(Body, BodySize, 0), 180.0f * S});
    const float H = LineHeight(BodySize) + LineHeight(TitleSize) + 44.0f * S + 36.0f * S;
    const float X = (Canvas->ClipX - W) / 2.0f;
    const float Y = 0.22f * Canvas->ClipY;
    DrawPanel(X, Y, W, H, FLinearColor(0.0f, 0.0f, 0.0f, 0.8f), WarningOrange);
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    DrawLabel(Title, X + 20.0f * S, Y + 8.0f * S, WarningOrange, TitleSize, 1, true);
    DrawLabel(Body, X + 20.0f * S, Y + 8.0f * S + LineHeight(TitleSize), TextColor, BodySize, 0, true);
    DrawButton("Leave game", (Canvas->ClipX - 180.0f * S) / 2.0f, Y + H - 10.0f * S - 44.0f * S, 180.0f * S, 44.0f * S,
               EBwHudAction::LeaveGame, 0, true, false);
}
