// Photo mode: the interface hidden to look at the scene, and shots saved as two pictures, the bare scene and then
// the same view with the share card. A shot's stages wait on the engine's screenshot request, at most 3 s each.

#include "BwLog.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "Files/Paths.h"
#include "GameFramework/PlayerState.h"
#include "Hud/BwHUD.h"
#include "Hud/BwShareCard.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwDailyRuns.h"
#include "Misc/CommandLine.h"
#include "Platform/PlatformApplicationMisc.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwNumberSwitch.h"
#include "Players/BwPlayerController.h"
#include "Players/BwTextRules.h"
#include "Rules/BwMapList.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <limits>

namespace BwHUDPhotoModePrivate
{
// A stage whose screenshot is still pending after this long is given up.
constexpr double ShotTimeoutSeconds = 3.0;
// The status line after a shot, and the hint after photo mode starts.
constexpr double StatusSeconds = 5.0;
constexpr double HintSeconds = 4.0;

// A card line's look: size, face (1 bold) and the space after it in units of the interface scale.
struct FCardStyle
{
    float Size = 1.0f;
    int32 Face = 1;
    float SpaceAfter = 0.0f;
};

// Both passes of DrawShareCard look their sizes up here, so what is measured and what is drawn
// can't drift apart.
FCardStyle CardStyle(const EBwShareCardStyle Style)
{
    switch (Style)
    {
    case EBwShareCardStyle::Title:
        return {0.9f, 1, 4.0f};
    case EBwShareCardStyle::Details:
        return {1.0f, 0, 0.0f};
    case EBwShareCardStyle::Wave:
        return {2.2f, 1, 0.0f};
    case EBwShareCardStyle::Score:
        return {1.0f, 0, 0.0f};
    case EBwShareCardStyle::RunCode:
        return {1.0f, 1, 0.0f};
    }
    // Reached only by a value outside the cases above; the struct's defaults then give a plain
    // bold line of size 1.
    return {};
}

// True on a listen server for the host's own controller and in a standalone game. A remote
// player's controller on the server fails the local test, and a client fails the net mode test.
bool IsHost(const ABwPlayerController& Controller)
{
    const UWorld* const World = Controller.GetWorld();
    return Controller.IsLocalController() && World && World->GetNetMode() != NM_Client;
}

// Empty entries and bots are left out, so one person playing with AI partners counts as 1.
int32 CountHumans(const ABwGameState& GameState)
{
    return static_cast<int32>(std::count_if(GameState.PlayerArray.begin(), GameState.PlayerArray.end(),
                                            [](const TObjectPtr<APlayerState>& Player)
                                            { return Player && !Player->IsABot(); }));
}
} // namespace BwHUDPhotoModePrivate

// Returns true when the normal interface may be drawn this frame, false when it must stay hidden.
// A running shot hides it even outside photo mode.
bool ABwHUD::DrawPhotoMode(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDPhotoModePrivate;
    const double Now = Clock.RealSeconds;
    // PhotoAfterTime is negative until the command line has been read, 0 when no timed shot is
    // due, and otherwise the real time at which to take one. With a switch value of 5 read at 2 s,
    // the shot starts at 7 s.
    if (PhotoAfterTime < 0.0)
    {
        double After = 0.0;
        const bool bGiven = BwReadNumberSwitch(FCommandLine::Get(), "BwPhotoAfter=", After);
        PhotoAfterTime = bGiven ? std::max(After, 0.0) + Now : 0.0;
        // Asked for at real time 0: 0 would read as no shot.
        PhotoAfterTime = bGiven && PhotoAfterTime <= 0.0 ? std::numeric_limits<double>::min() : PhotoAfterTime;
    }
    if (PhotoAfterTime > 0.0 && Now >= PhotoAfterTime)
    {
        // Cleared before the shot starts, so the timed shot fires once and the command line isn't
        // read again.
        PhotoAfterTime = 0.0;
        UE_LOG(LogBwCore, Log, "Photo: taking the pictures (-BwPhotoAfter).");
        StartShot(Now);
    }
    if (BwWasActionPressed(Controller, FName("PhotoMode")))
    {
        SetPhotoModePause(GameState, Controller, !bPhotoMode);
    }
    if (bPhotoMode && Controller.bOptionsOpen)
    {
        // Escape leaves photo mode instead of opening the options.
        Controller.bOptionsOpen = false;
        bPhotoMode = false;
        // Only a pause that photo mode set and that still holds is lifted. A toggle after the game
        // had already been resumed would pause it again.
        if (bPhotoPaused && GameState.bGamePaused)
        {
            Controller.TogglePause();
        }
        bPhotoPaused = false;
    }
    if (BwWasActionPressed(Controller, FName("PhotoShot")))
    {
        StartShot(Now);
    }
    // While the shot still needs frames nothing else may be drawn, or it would end up in the
    // pictures. On the frame the shot finishes, control goes on below and the interface or the
    // status line returns at once.
    if (ShotStage != 0 && !ContinueShot(GameState, Now))
    {
        return false;
    }
    if (!bPhotoMode)
    {
        return true;
    }
    // The status of a finished shot takes the place of the starting hint, so the two never
    // overlap.
    if (Now < PhotoStatusUntil)
    {
        DrawTopHint(PhotoStatus);
    }
    else if (Now - PhotoStartTime < HintSeconds)
    {
        DrawTopHint(
            FString::Printf("Photo mode%s: move the camera as usual. %s saves a picture, %s brings the HUD back.",
                            bPhotoPaused ? ", the game is paused" : "", *BwKeyNameFor(FName("PhotoShot")),
                            *BwKeyNameFor(FName("PhotoMode"))));
    }
    return false;
}

// Only sets up the state; ContinueShot makes the actual request, later in the same DrawPhotoMode
// call.
void ABwHUD::StartShot(const double Now)
{
    // A second shot while one is under way is ignored.
    if (ShotStage != 0)
    {
        return;
    }
    ShotStage = 1;
    bShotRequested = false;
    ShotStartTime = Now;
    // Taken once per shot, so both pictures carry the same time in their names even if the second
    // is saved some seconds later.
    ShotStamp = FDateTime::Now();
}

// Runs one step of the shot per frame and returns true only on the frame it ends. Stage 1 is the
// bare scene, stage 2 the one with the card. In each stage the first call makes the request and
// later calls wait until it is no longer pending.
bool ABwHUD::ContinueShot(const ABwGameState& GameState, const double Now)
{
    using namespace BwHUDPhotoModePrivate;
    const FString File = FPaths::Combine(FPaths::ScreenShotDir(), BwScreenshotFileName(ShotStamp, ShotStage == 2));
    const bool bPending = FScreenshotRequest::IsScreenshotRequested();
    bool bDone = bShotRequested && !bPending;
    if (bShotRequested && bPending && Now - ShotStartTime >= ShotTimeoutSeconds)
    {
        UE_LOG(LogBwCore, Warning, "Photo: %s didn't come back in %.0f seconds; carrying on without it.", *File,
               ShotTimeoutSeconds);
        bDone = true;
    }
    if (!bDone)
    {
        // The card is drawn again on every waiting frame, because the capture can happen on any of
        // them.
        if (ShotStage == 2)
        {
            DrawShareCard(GameState);
        }
        if (!bShotRequested)
        {
            FScreenshotRequest::RequestScreenshot(File, false, false);
            bShotRequested = true;
        }
        return false;
    }
    // The timer starts anew for the second picture. If neither request comes back, a shot begun at
    // 10 s gives up the first at about 13 s and the second at about 16 s.
    if (ShotStage == 1)
    {
        // The card is taken on the next frames, of the same view.
        ShotStartTime = Now;
        ShotStage = 2;
        bShotRequested = false;
        return false;
    }
    // Back to 0 so that StartShot accepts the next shot.
    ShotStage = 0;
    // Without a run code the clipboard is left as it was.
    const bool bCopied = !GameState.RunCode.IsEmpty();
    if (bCopied)
    {
        FPlatformApplicationMisc::ClipboardCopy(GameState.RunCode);
    }
    PhotoStatus = FString::Printf("Saved a picture and its share card to %s%s",
                                  *FPaths::ConvertRelativePathToFull(FPaths::ScreenShotDir()),
                                  bCopied ? " (run code copied)" : "");
    // The status line is drawn only in photo mode and runs on real time. Outside it, or if the
    // player left it during the shot, a toast tells the same, and its end is given in wall time.
    if (bPhotoMode)
    {
        PhotoStatusUntil = Now + StatusSeconds;
    }
    else
    {
        AddToast({PhotoStatus, Clock.WallSeconds + StatusSeconds, FString(), FString()});
    }
    // File was built while the stage was 2 and so names the card; the bare picture's name has to
    // be built again for the log.
    const FString Picture = FPaths::Combine(FPaths::ScreenShotDir(), BwScreenshotFileName(ShotStamp, false));
    UE_LOG(LogBwCore, Log, "Photo: saved %s and %s.", *Picture, *File);
    return true;
}

// Switches photo mode and, where it may, the pause with it. Asking for the state it is already in
// does nothing, so the pause can't be toggled twice.
void ABwHUD::SetPhotoModePause(ABwGameState& GameState, ABwPlayerController& Controller, const bool bOn)
{
    using namespace BwHUDPhotoModePrivate;
    if (bOn == bPhotoMode)
    {
        return;
    }
    bPhotoMode = bOn;
    if (bOn)
    {
        PhotoStartTime = Clock.RealSeconds;
        const bool bPlaying =
            GameState.Phase == EBwMatchPhase::Building || GameState.Phase == EBwMatchPhase::WaveInProgress;
        // Pausing is left to a host with no other human in the match, so that nobody else's game
        // stops. A game that is already paused isn't touched, and bPhotoPaused then stays false,
        // so leaving photo mode keeps the player's own pause.
        if (IsHost(Controller) && CountHumans(GameState) <= 1 && bPlaying && !GameState.bGamePaused)
        {
            bPhotoPaused = true;
            Controller.TogglePause();
            return;
        }
    }
    else if (bPhotoPaused && GameState.bGamePaused)
    {
        Controller.TogglePause();
    }
    // Reached on leaving, and on entering without a pause of our own; only the early return above
    // keeps the flag set.
    bPhotoPaused = false;
}

FBwShareCardInfo ABwHUD::GatherShareCardFacts(const ABwGameState& GameState) const
{
    FBwShareCardInfo Facts;
    Facts.MapName = BwFindMapOrFirst(BwLevelName(GetWorld()))->DisplayName.ToString();
    if (const UBwThemeDataAsset* const Theme = GetActiveTheme())
    {
        Facts.ThemeName = Theme->DisplayName.ToString();
    }
    Facts.bEndless = GameState.bEndless;
    Facts.bEnded = GameState.Phase == EBwMatchPhase::Won || GameState.Phase == EBwMatchPhase::Lost;
    Facts.bWon = GameState.Phase == EBwMatchPhase::Won;
    Facts.Wave = GameState.WaveNumber;
    Facts.NumWaves = GameState.NumWaves;
    Facts.Score = GameState.Score;
    // A DailyDay of -1 marks a run that isn't a daily one. For a daily run the day is shown in
    // place of the difficulty.
    Facts.DifficultyText = GameState.DailyDay == -1
                               ? BwDifficultyLabel(GameState.DifficultyName, GameState.SkillLevel)
                               : FString::Printf("daily run, %s", *BwFormatDailyDay(GameState.DailyDay));
    for (const TObjectPtr<APlayerState>& Player : GameState.PlayerArray)
    {
        if (Player)
        {
            Facts.Players.push_back(Player->IsABot() ? FString::Printf("%s (AI)", *Player->GetPlayerName())
                                                     : Player->GetPlayerName());
        }
    }
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        // Only a tower that killed counts; of equal counts the first in the registry stays.
        if (Tower && Tower->HasSpec() && Tower->Kills > Facts.TopTowerKills)
        {
            Facts.TopTowerKills = Tower->Kills;
            Facts.TopTowerName = Tower->Spec.DisplayName.ToString();
        }
    }
    Facts.RunCode = GameState.RunCode;
    return Facts;
}

// Draws in two passes: the first measures the lines to size the panel, the second writes them into
// it. Canvas must be set. TextScale is changed for the whole method, so an early return would have
// to restore it too.
void ABwHUD::DrawShareCard(const ABwGameState& GameState)
{
    using namespace BwHUDPhotoModePrivate;
    const float S = UIScale;
    // The card ignores the player's text size.
    const float KeptTextScale = TextScale;
    TextScale = 1.0f;
    const TArray<FBwShareCardLine> Lines = BwShareCardLines(GatherShareCardFacts(GameState));
    float H = 0.0f;
    float Wt = 0.0f;
    for (const FBwShareCardLine& Line : Lines)
    {
        const FCardStyle Style = CardStyle(Line.Style);
        H += LineHeight(Style.Size) + Style.SpaceAfter * S;
        Wt = std::max(Wt, MeasureLabel(Line.Text, Style.Size, Style.Face));
    }
    // The 60 units are 42 left of the text (18 of padding, the 6 wide stripe, 18 of gap) and 18
    // right of it.
    const float PanelW = 60.0f * S + Wt;
    const float PanelH = 36.0f * S + H;
    const float PanelX = 32.0f * S;
    // The panel stands 32 units above the bottom edge. At scale 1 on a canvas 1080 high, lines of
    // 200 in all give a panel of 236 that starts at 812 and ends at 1048.
    const float PanelY = Canvas->ClipY - 32.0f * S - PanelH;
    DrawPanel(PanelX, PanelY, PanelW, PanelH, GetPanelColor());
    DrawBox(PanelX + 18.0f * S, PanelY + 18.0f * S, 6.0f * S, H, 3.0f * S, AccentColor, AccentColor, 0.0f, 0.0f, 0.0f);
    float Y = PanelY + 18.0f * S;
    for (const FBwShareCardLine& Line : Lines)
    {
        const FCardStyle Style = CardStyle(Line.Style);
        const FLinearColor& Colour = Line.Style == EBwShareCardStyle::Title || Line.Style == EBwShareCardStyle::RunCode
                                         ? AccentColor
                                     : Line.Style == EBwShareCardStyle::Details ? MutedTextColor
                                                                                : TextColor;
        // 74 is the panel's left edge at 32 plus the 42 units before the text; it has to change
        // together with PanelX and the stripe.
        DrawLabel(Line.Text, 74.0f * S, Y, Colour, Style.Size, Style.Face, false);
        Y += LineHeight(Style.Size) + Style.SpaceAfter * S;
    }
    TextScale = KeptTextScale;
}

void ABwHUD::DrawTopHint(const FString& Text)
{
    const float S = UIScale;
    // The text is fitted to the canvas less the 12 units of padding on both sides, so that a long
    // hint shrinks instead of running off the screen.
    const float Size = FitTextSize(Text, 1.0f, Canvas->ClipX - 24.0f * S);
    const float W = MeasureLabel(Text, Size, 0) + 24.0f * S;
    const float H = LineHeight(Size) + 24.0f * S;
    const float X = (Canvas->ClipX - W) / 2.0f;
    const float Y = 24.0f * S;
    DrawPanel(X, Y, W, H, GetPanelColor());
    DrawLabel(Text, X + 12.0f * S, Y + 12.0f * S, TextColor, Size, 0, false);
}
