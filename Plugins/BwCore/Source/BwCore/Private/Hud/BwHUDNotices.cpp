// The short-lived notices near the end of the frame: the controller's message line above the tower bar, the
// toasts, the players coming and going, the lives lost close together, the caster's line and the banner.

#include "Hud/BwHUD.h"

#include "Players/BwKeyBindings.h"

#include "Engine/Canvas.h"
#include "Hud/BwHudColours.h"
#include "Hud/BwHudTypes.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwDisplayScaling.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>

namespace BwHUDNoticesPrivate
{
// How long the message line, the caster's line, the life-loss count and a player notice stay.
constexpr double MessageSeconds = 3.0;
// Longer than the hold in NoteCasterLine, so a newer line can take over while this one still
// shows.
constexpr double CasterLineShowSeconds = 6.0;
// The same span as LifeLossRunSeconds, within which NoteLifeLost adds up: the caption goes just
// when the next loss would start a new count. Change the two together.
constexpr double LifeLossShowSeconds = 1.6;
constexpr double PlayerToastSeconds = 6.0;

const FLinearColor Warning(1.0f, 0.55f, 0.35f, 1.0f);
// The edges flash for the first part of the caption's time.
constexpr double LifeLossEdgeSeconds = 0.6;

// The colour faded by a share of its own alpha.
FLinearColor Faded(FLinearColor Color, const float Alpha)
{
    // Multiplies where WithAlpha sets: a colour of alpha 0.5 faded by 0.5 ends at 0.25.
    Color.A *= Alpha;
    return Color;
}
} // namespace BwHUDNoticesPrivate

void ABwHUD::DrawMessageLine(const ABwPlayerController& Controller)
{
    using namespace BwHUDNoticesPrivate;
    // The line stays for 3 s of play: wall-clock seconds that stand still while the game is paused, whatever the
    // game speed.
    if (!Controller.Message.Equals(SeenMessage, ESearchCase::CaseSensitive) ||
        Controller.MessageTime != SeenMessageTime)
    {
        // A new time counts as a new message even when the words are the same, so a repeated
        // message gets its full 3 s again.
        SeenMessage = Controller.Message;
        SeenMessageTime = Controller.MessageTime;
        MessageShownAt = Clock.PlaySeconds;
    }
    if (Controller.Message.IsEmpty() || Clock.PlaySeconds - MessageShownAt > MessageSeconds)
    {
        return;
    }
    const float S = UIScale;
    const FString& Text = Controller.Message;
    const float Width = MeasureLabel(Text, 1.2f, 1) + 30.0f * S;
    const float Height = LineHeight(1.2f) + 20.0f * S;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    // The box's lower edge: 50 S below the top of the bottom reserve, or 116 S above the screen's
    // end when there is no game state to measure the reserve from.
    const float Bottom =
        GameState ? Canvas->ClipY - GetBottomReserve(GameState) + 50.0f * S : Canvas->ClipY - 116.0f * S;
    const float X = (Canvas->ClipX - Width) / 2.0f;
    const float Y = Bottom - Height;
    DrawPanel(X, Y, Width, Height, GetPanelColor(), FLinearColor(1.0f, 0.55f, 0.35f, 0.6f));
    DrawLabel(Text, X + 15.0f * S, Y + 10.0f * S, Warning, 1.2f, 1, false);
}

void ABwHUD::AddToast(const FBwToast& Toast)
{
    Toasts.push_back(Toast);
    // Appended first and then trimmed from the front, so the newest MaxToasts stay.
    if (static_cast<int32>(Toasts.size()) > MaxToasts)
    {
        Toasts.erase(Toasts.begin(), Toasts.end() - MaxToasts);
    }
}

void ABwHUD::ShowAchievementToast(const FString& Name, const FString& Description, const int32 Points)
{
    AddToast({FString::Printf("Achievement: %s  (+%d skill point%s)", *Name, Points, Points == 1 ? "" : "s"),
              GetClock().WallSeconds + 6.0, Name, Description});
    PlayInterfaceSound(FName("Interface.Approval"));
}

void ABwHUD::ShowComboDiscovered(const FString& Name, const bool bSignatureTower, const int32 Discovered,
                                 const int32 Possible)
{
    // Title and body are left empty, so DrawToasts gives this toast no tooltip and hovering
    // doesn't prolong it.
    AddToast({FString::Printf("New %s: %s  -  discovered %d of %d  (Combos: %s)",
                              bSignatureTower ? "signature tower" : "combo", *Name, Discovered, Possible,
                              *BwKeyNameFor(FName("Combos"))),
              GetClock().WallSeconds + 6.0, FString(), FString()});
    PlayInterfaceSound(FName("Interface.Approval"));
}

void ABwHUD::DrawToasts()
{
    const double Now = Clock.WallSeconds;
    // Expired toasts go before the layout, so those below them move up in the same frame.
    std::erase_if(Toasts, [Now](const FBwToast& Toast) { return Toast.ExpiresAt <= Now; });
    const float S = UIScale;
    const float W = Canvas->ClipX;
    float Top = 0.22f * Canvas->ClipY;
    for (FBwToast& Toast : Toasts)
    {
        float Size = 1.3f;
        // 24 S of margin and 20 S of padding on each side of the text.
        const float Room = W - 48.0f * S - 40.0f * S;
        const float Wide = MeasureLabel(Toast.Text, 1.3f, 0);
        if (Wide > Room && Wide > 0.0f)
        {
            // Shrinks in proportion: with 1832 of room and a width of 2290 the factor is 0.8. The
            // proportion is taken on the size with the text scale applied, which is then removed
            // again because Size is kept without it. Room is held at zero or more, so a tiny
            // screen can't give a negative size.
            Size = std::min(
                1.3f, BwRemoveTextScale(BwApplyTextScale(1.3f, TextScale) * std::max(Room, 0.0f) / Wide, TextScale));
        }
        const float Width = MeasureLabel(Toast.Text, Size, 0) + 40.0f * S;
        const float Height = std::max(40.0f * S, LineHeight(Size) + 12.0f * S);
        const float X = (W - Width) / 2.0f;
        DrawPanel(X, Top, Width, Height, GetPanelColor(), AccentColor);
        DrawLabel(Toast.Text, X + 20.0f * S, Top + 6.0f * S, AccentColor, Size, 0, true);
        if (!Toast.TooltipBody.IsEmpty() && IsMouseOver(X, Top, Width, Height))
        {
            SetTooltipColored(Toast.TooltipTitle, Toast.TooltipBody, AccentColor);
            // Under the pointer a toast has at least 2 s left, counted anew each frame, so it can
            // be read to its end. One with 5 s left keeps its 5 s.
            Toast.ExpiresAt = std::max(Toast.ExpiresAt, Now + 2.0);
        }
        Top += Height + 8.0f * S;
    }
}

void ABwHUD::DrawBanner()
{
    using namespace BwHUDNoticesPrivate;
    // A start below zero stands for no banner, which is why it is tested apart from the age.
    const double Age = Clock.WallSeconds - BannerStart;
    // A milestone's celebration hides the banner without ending it.
    if (BannerStart < 0.0 || Age >= BannerSeconds || CelebrationSeed > 0)
    {
        return;
    }
    const float S = UIScale;
    // Reaches 1 after 0.2 s. Meanwhile the title grows from 85% to its full size: 2.21 to 2.6 for
    // a wave's start.
    const float Growth = std::clamp(static_cast<float>(5.0 * Age), 0.0f, 1.0f);
    const float Size = (0.85f + 0.15f * Growth) * BannerTitleSize;
    // The fade out takes the last half second and the growth doubles as the fade in. A cleared
    // wave's banner of 1.4 s is whole from 0.2 s to 0.9 s.
    const float Alpha = std::clamp(static_cast<float>(2.0 * (BannerSeconds - Age)), 0.0f, 1.0f) * Growth;
    // Measured at this frame's size, so the box grows along with the title and stays centred.
    const float TitleWidth = MeasureLabel(BannerTitle, Size, 1);
    const bool bSubtitle = !BannerSubtitle.IsEmpty();
    const float SubtitleWidth = bSubtitle ? MeasureLabel(BannerSubtitle, 1.1f, 0) : 0.0f;
    const float SubtitleHeight = bSubtitle ? LineHeight(1.1f) : 0.0f;
    const float Width = std::max(TitleWidth, SubtitleWidth) + 48.0f * S;
    const float Height = LineHeight(Size) + SubtitleHeight + 24.0f * S;
    const float Left = (Canvas->ClipX - Width) / 2.0f;
    const float Top = 0.3f * Canvas->ClipY - Height / 2.0f;
    // The fade sets the alpha outright, whatever alpha the theme gave its colours.
    DrawPanel(Left, Top, Width, Height, FLinearColor(0.0f, 0.0f, 0.0f, 0.6f * Alpha), WithAlpha(AccentColor, Alpha));
    DrawLabel(BannerTitle, (Canvas->ClipX - TitleWidth) / 2.0f, Top + 12.0f * S, WithAlpha(AccentColor, Alpha), Size, 1,
              true);
    if (bSubtitle)
    {
        DrawLabel(BannerSubtitle, (Canvas->ClipX - SubtitleWidth) / 2.0f, Top + 12.0f * S + LineHeight(Size),
                  WithAlpha(TextColor, Alpha), 1.1f, 0, true);
    }
}

void ABwHUD::DrawMomentsFeed(const double Now)
{
    DrawPlayerNotices(Now);
    DrawCasterLine(Now);
}

void ABwHUD::DrawCasterLine(const double Now)
{
    using namespace BwHUDNoticesPrivate;
    if (CasterLine.IsEmpty() || Now - CasterLineTime >= CasterLineShowSeconds)
    {
        return;
    }
    DrawLabel(CasterLine, (Canvas->ClipX - MeasureLabel(CasterLine, 1.1f, 0)) / 2.0f, Canvas->ClipY * 0.72f, TextColor,
              1.1f, 0, true);
}

void ABwHUD::DrawLifeLostFlash(const double Now)
{
    using namespace BwHUDNoticesPrivate;
    const double Age = Now - LifeLostFlashTime;
    if (LifeLossCount <= 0 || Age < 0.0 || Age >= LifeLossShowSeconds)
    {
        return;
    }
    const float S = UIScale;
    // The screen's edges in three fading frames for the first moment, unless the player asks for calm flashes.
    if (Age < LifeLossEdgeSeconds && !BwCalmFlashes())
    {
        // Each frame lies one band further in and is fainter: insets of 0, 14 and 28 S with alphas
        // of 0.45, 0.30 and 0.15, all falling to nothing over 0.6 s. At 0.3 s they are at half.
        const float Band = 14.0f * S;
        for (int32 Frame = 0; Frame < 3; ++Frame)
        {
            const float Inset = Frame * Band;
            const FLinearColor Colour =
                Faded(BwLossRed, (0.45f - 0.15f * Frame) * static_cast<float>(1.0 - Age / LifeLossEdgeSeconds));
            const float Across = Canvas->ClipX - 2.0f * Inset;
            // The side bars leave out the top and bottom bands. If they overlapped, the
            // translucent corners would be painted twice and look stronger.
            const float Down = Canvas->ClipY - 2.0f * Inset - 2.0f * Band;
            FillRect(Inset, Inset, Across, Band, Colour);
            FillRect(Inset, Canvas->ClipY - Inset - Band, Across, Band, Colour);
            FillRect(Inset, Inset + Band, Band, Down, Colour);
            FillRect(Canvas->ClipX - Inset - Band, Inset + Band, Band, Down, Colour);
        }
    }
    // The caption stays whole for 1.1 s, then fades out by the 1.6 s.
    const float Alpha = static_cast<float>(std::clamp((LifeLossShowSeconds - Age) * 2.0, 0.0, 1.0));
    const FString Text = BwGetCaption("LifeLost", {LifeLossCount}, this);
    // Just below the lives cell when its box is known, else at a fixed place near the top left
    // corner.
    const float X = LivesCellBox.bIsValid ? static_cast<float>(LivesCellBox.Min.X) : 24.0f * S;
    const float Y = LivesCellBox.bIsValid ? static_cast<float>(LivesCellBox.Max.Y) + 6.0f * S : 64.0f * S;
    DrawLabel(Text, X, Y, Faded(BwLossRed, Alpha), 1.3f, 1, true);
}

void ABwHUD::DrawPlayerNotices(const double Now)
{
    using namespace BwHUDNoticesPrivate;
    // NotePlayerNotice stamped Time from wall time, so Now must be wall time as well. Erasing
    // first lets the rest move up at once.
    std::erase_if(PlayerNotices, [Now](const FBwPlayerToast& Toast) { return Now - Toast.Time >= PlayerToastSeconds; });
    const float S = UIScale;
    const float W = Canvas->ClipX;
    // 88 S is 20 S of padding and 24 S of margin on each side, so the widest box still keeps clear
    // of the screen's edges.
    const float Room = W - 88.0f * S;
    float Y = 0.4f * Canvas->ClipY;
    for (const FBwPlayerToast& Toast : PlayerNotices)
    {
        const FLinearColor Colour = Toast.bAccent ? AccentColor : Warning;
        // Whole until its last half second.
        const float Fade = static_cast<float>(std::clamp((PlayerToastSeconds - (Now - Toast.Time)) * 2.0, 0.0, 1.0));
        const bool bBody = !Toast.Body.IsEmpty();
        const float TitleSize = FitTextSize(Toast.Title, 1.3f, Room, true);
        const float BodySize = bBody ? FitTextSize(Toast.Body, 1.0f, Room) : 0.0f;
        const float BoxW = 40.0f * S + std::max(MeasureLabel(Toast.Title, TitleSize, 1),
                                                bBody ? MeasureLabel(Toast.Body, BodySize, 0) : 0.0f);
        const float BoxH = LineHeight(TitleSize) + (bBody ? LineHeight(BodySize) : 0.0f) + 20.0f * S;
        const float X = (W - BoxW) / 2.0f;
        DrawPanel(X, Y, BoxW, BoxH, FLinearColor(0.0f, 0.0f, 0.0f, 0.7f * Fade), WithAlpha(Colour, Fade));
        DrawLabel(Toast.Title, X + 20.0f * S, Y + 8.0f * S, WithAlpha(Colour, Fade), TitleSize, 1, true);
        if (bBody)
        {
            DrawLabel(Toast.Body, X + 20.0f * S, Y + 8.0f * S + LineHeight(TitleSize), WithAlpha(TextColor, Fade),
                      BodySize, 0, true);
        }
        Y += BoxH + 8.0f * S;
    }
}

void ABwHUD::DrawTowersLost(const ABwPlayerController& Controller)
{
    const float S = UIScale;
    const float W = Canvas->ClipX;
    const float H = Canvas->ClipY;
    const FLinearColor Red(1.0f, 0.14702727f, 0.19461782f, 1.0f);
    const bool bCalm = BwCalmFlashes();
    float Y = 0.12f * H;
    for (const FBwTowerLostNotice& Notice : Controller.TowersLost)
    {
        const double Age = Clock.WallSeconds - Notice.Time;
        // An old notice is skipped, not removed, since the controller is const here. Y moves on
        // only for drawn notices, so a skipped one leaves no gap.
        if (Age >= 8.0)
        {
            continue;
        }
        // Whole for 7 s, then gone over the last one: at 7.5 s it is 0.5.
        const float Fade = static_cast<float>(std::min(std::max(8.0 - Age, 0.0), 1.0));
        // The ring swings between radius 140 and 200 and between 0.55 and 1.0 of the fade. With
        // calm flashes it stays at 170 and 0.775.
        const float Pulse = bCalm ? 0.0f : static_cast<float>(std::sin(8.0 * Age));
        DrawWorldRing(Notice.Where, 170.0f + 30.0f * Pulse, WithAlpha(Red, (0.775f + 0.225f * Pulse) * Fade), 1.0f);

        // Out of view: a marker at the edge, towards it.
        const FVector Projected = Canvas->Project(Notice.Where);
        // A point behind the camera projects mirrored through the screen's centre. It can even
        // land inside the screen, so it needs the marker whatever its X and Y, with its direction
        // turned round.
        const bool bBehind = Projected.Z <= 0.0;
        if (bBehind || Projected.X < 0.0 || Projected.X > W || Projected.Y < 0.0 || Projected.Y > H)
        {
            double DX = Projected.X - W / 2.0;
            double DY = Projected.Y - H / 2.0;
            if (bBehind)
            {
                DX = -DX;
                DY = -DY;
            }
            // Straight ahead or behind there is no direction to follow, so the marker goes to the
            // middle of the bottom edge.
            if (std::fabs(DX) < 0.0001 && std::fabs(DY) < 0.0001)
            {
                DX = 0.0;
                DY = 1.0;
            }
            // The factor that brings the direction to a frame 36 S inside the screen; the side
            // reached first decides. At 1920 x 1080 with S 1, an offset of (1848, 252) gives
            // min(924 / 1848, 504 / 252) = 0.5, so the marker sits at (1884, 666). The floor of 1
            // keeps a zero offset from dividing by zero.
            const double K = std::min((W / 2.0 - 36.0 * S) / std::max(std::fabs(DX), 1.0),
                                      (H / 2.0 - 36.0 * S) / std::max(std::fabs(DY), 1.0));
            const float CX = static_cast<float>(W / 2.0 + K * DX);
            const float CY = static_cast<float>(H / 2.0 + K * DY);
            DrawPanel(CX - 16.0f * S, CY - 16.0f * S, 32.0f * S, 32.0f * S, FLinearColor(0.0f, 0.0f, 0.0f, 0.6f * Fade),
                      WithAlpha(Red, Fade));
            DrawLabel("!", CX - MeasureLabel("!", 1.2f, 1) / 2.0f, CY - LineHeight(1.2f) / 2.0f, WithAlpha(Red, Fade),
                      1.2f, 1, true);
        }

        // TowerName is used for a single tower; from two on the count stands in its place.
        const FString Title = Notice.Count < 2 ? FString::Printf("Your %s was destroyed", *Notice.TowerName)
                                               : FString::Printf("%d of your towers were destroyed", Notice.Count);
        const float TitleSize = FitTextSize(Title, 1.3f, W - 88.0f * S, true);
        const float BodySize = FitTextSize(Notice.Line, 1.0f, W - 88.0f * S);
        const float BoxW =
            40.0f * S + std::max(MeasureLabel(Title, TitleSize, 1), MeasureLabel(Notice.Line, BodySize, 0));
        const float BoxH = LineHeight(BodySize) + LineHeight(TitleSize) + 20.0f * S;
        const float X = (W - BoxW) / 2.0f;
        DrawPanel(X, Y, BoxW, BoxH, GetPanelColor(), WithAlpha(Red, 0.5f + 0.5f * Fade));
        DrawLabel(Title, X + 20.0f * S, Y + 6.0f * S, WithAlpha(Red, Fade), TitleSize, 1, true);
        DrawLabel(Notice.Line, X + 20.0f * S, Y + 10.0f * S + LineHeight(TitleSize), WithAlpha(TextColor, Fade),
                  BodySize, 0, true);
        Y += BoxH + 8.0f * S;
    }
}
