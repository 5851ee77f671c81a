// The sound focus window: under the speaker button of the tower window (or the card), two volume tracks with mute
// buttons, for the tower itself and for every tower of its kind, and the loudness that results. The volumes are
// the controller's tower volumes for the match.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwPlayerController.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwHUDSoundFocusPrivate
{
const FLinearColor MutedColour(1.0f, 0.55f, 0.35f, 1.0f);

// Rounds to the nearest whole percent: 0.349 shows as 35%, where a plain cast would give 34%.
FString PercentText(const float Volume)
{
    return FString::Printf("%d%%", static_cast<int32>(std::floor(Volume * 100.0f + 0.5f)));
}
} // namespace BwHUDSoundFocusPrivate

float BwSteppedVolume(const float MouseX, const float Left, const float Length)
{
    const float Value = std::clamp((MouseX - Left) / Length, 0.0f, 1.0f);
    return static_cast<float>(std::floor(Value * 20.0f + 0.5f)) * 0.05f;
}

FString BwSoundFocusResultText(const float Factor)
{
    if (Factor < 0.001f)
    {
        return "Not heard. Of the two, the quieter counts.";
    }
    return FString::Printf("Heard at %d%%. Of the two, the quieter counts.",
                           static_cast<int32>(std::floor(Factor * 100.0f + 0.5f)));
}

// A tower without a spec counts as no tower, so callers need one null check. The open flag isn't
// asked: CloseSoundFocus leaves the tower set.
ABwTowerBase* ABwHUD::GetSoundFocusTower() const
{
    ABwTowerBase* const Tower = SoundFocusTower.Get();
    return Tower && Tower->HasSpec() ? Tower : nullptr;
}

bool ABwHUD::IsSoundFocusOn(const ABwTowerBase* const Tower) const
{
    return bSoundFocusOpen && Tower && SoundFocusTower.Get() == Tower;
}

void ABwHUD::DrawSpeakerButton(ABwPlayerController& Controller, ABwTowerBase& Tower, const float X, const float Y,
                               const float Size, const int32 Arg, const float IconSize, const float Inset)
{
    const bool bOn = IsSoundFocusOn(&Tower);
    DrawButton(FString(), X, Y, Size, Size, EBwHudAction::SoundFocus, Arg, true, bOn);
    // The icon shows the loudness that results from both volumes, not the tower's own setting
    // alone.
    DrawSpeakerIcon(X + Inset, Y + Inset, IconSize, bOn ? Palette.AccentText : TextColor,
                    BwTowerSoundFactor(Controller.TowerVolumes, Tower));
    // Has to run before DrawSoundFocus in a frame: the window hangs on this box and closes when no
    // button has raised the flag.
    if (bOn)
    {
        bSoundButtonShown = true;
        SoundButtonBox = FBox2D(FVector2D(X, Y), FVector2D(X + Size, Y + Size));
    }
}

// A second click on the same tower closes the window; a click on another tower moves it there
// without closing. A null tower or one without a spec changes nothing.
void ABwHUD::ToggleSoundFocus(ABwTowerBase* const Tower)
{
    if (IsSoundFocusOn(Tower))
    {
        CloseSoundFocus();
        return;
    }
    if (Tower && Tower->HasSpec())
    {
        SoundFocusTower = Tower;
        bSoundFocusOpen = true;
    }
}

void ABwHUD::CloseSoundFocus()
{
    bSoundFocusOpen = false;
    // -1 means that no track is being dragged, so a drag can't outlive the window.
    SoundSliderDrag = -1;
}

void ABwHUD::SetSoundFocusVolume(ABwPlayerController& Controller, const int32 Track, const float Volume)
{
    ABwTowerBase* const Tower = GetSoundFocusTower();
    if (!Tower)
    {
        return;
    }
    if (Track == 1)
    {
        Controller.TowerVolumes.SetKindVolume(*Tower, Volume);
    }
    else
    {
        Controller.TowerVolumes.SetTowerVolume(*Tower, Volume);
    }
}

void ABwHUD::DragVolumeTo(ABwPlayerController& Controller, const int32 Track, const float MouseX)
{
    // The track is checked before it indexes the slider arrays, and the width before
    // BwSteppedVolume divides by it. Both arrays hold what DrawSoundFocus last laid out.
    if ((Track != 0 && Track != 1) || SoundSliderWidth[Track] <= 0.0f || !GetSoundFocusTower())
    {
        return;
    }
    SetSoundFocusVolume(Controller, Track, BwSteppedVolume(MouseX, SoundSliderLeft[Track], SoundSliderWidth[Track]));
}

void ABwHUD::ToggleMute(ABwPlayerController& Controller, const int32 Track)
{
    ABwTowerBase* const Tower = GetSoundFocusTower();
    if (!Tower)
    {
        return;
    }
    const float Now = Track == 1 ? BwTowerKindVolume(Controller.TowerVolumes, *Tower)
                                 : BwTowerVolumeSetting(Controller.TowerVolumes, *Tower);
    // The former volume isn't kept: a track at 40% goes to 0, and the next click brings it to
    // 100%.
    SetSoundFocusVolume(Controller, Track, Now >= 0.001f ? 0.0f : 1.0f);
}

void ABwHUD::DrawSoundFocus(ABwPlayerController& Controller)
{
    using namespace BwHUDSoundFocusPrivate;
    ABwTowerBase* const Tower = GetSoundFocusTower();
    if (!bSoundFocusOpen || !bSoundButtonShown || !Tower || !Canvas)
    {
        bSoundFocusOpen = false;
        bSoundButtonShown = false;
        SoundFocusBox = FBox2D();
        SoundSliderDrag = -1;
        return;
    }
    // Lowered on each draw, so the button has to raise it again for the next one.
    bSoundButtonShown = false;
    const float S = UIScale;
    const float W = std::min(ScaleWithText(360.0f, 0.95f), Canvas->ClipX - 16.0f * S);
    const float T = ScaleWithText(30.0f, 1.1f);
    const float R = ScaleWithText(24.0f, 0.9f);
    // The 96 units are 12 above the title, 36 for each of the two slider rows and 12 at the
    // bottom; the three R are the two labels and the result line.
    const float H = T + 3.0f * R + 96.0f * S;
    // Lines up the right edges of window and button, kept 8 units inside the screen. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp doesn't allow.
    const float X = std::clamp(static_cast<float>(SoundButtonBox.Max.X) - W, 8.0f * S,
                               std::max(Canvas->ClipX - W - 8.0f * S, 8.0f * S));
    float Y = static_cast<float>(SoundButtonBox.Max.Y) + 4.0f * S;
    // Without room below the button the window goes above it, and is then held 8 units from the
    // top.
    if (Y + H > Canvas->ClipY - 8.0f * S)
    {
        Y = static_cast<float>(SoundButtonBox.Min.Y) - H - 4.0f * S;
    }
    Y = std::max(Y, 8.0f * S);

    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    SoundFocusBox = FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H));
    const FString Name = BwGetTowerDisplayName(Tower->Spec, this);
    const FString Title = "Sound: " + Name;
    DrawLabel(Title, X + 12.0f * S, Y + 12.0f * S, AccentColor,
              FitTextSize(Title, 1.1f, W - 24.0f * S - 26.0f * S - 6.0f * S, true), 1, false);
    DrawButton("X", X + W - 26.0f * S - 6.0f * S, Y + 6.0f * S, 26.0f * S, 26.0f * S, EBwHudAction::CloseSoundFocus, 0,
               true, false);

    FBwTowerVolumes& Volumes = Controller.TowerVolumes;
    // Index 0 is the tower and 1 its kind, the same numbers the mute and drag clicks pass on as
    // Track.
    const float Values[2] = {BwTowerVolumeSetting(Volumes, *Tower), BwTowerKindVolume(Volumes, *Tower)};
    const FString Labels[2] = {"This tower", FString::Printf("Every %s, and new ones", *Name)};
    const float MutedWidth = MeasureLabel("Muted", 0.9f, 0);
    float RowTop = Y + 12.0f * S + T;
    for (int32 Row = 0; Row < 2; ++Row)
    {
        const float V = Values[Row];
        DrawLabel(Labels[Row], X + 12.0f * S, RowTop, Row == 0 ? TextColor : MutedTextColor,
                  FitTextSize(Labels[Row], 0.9f, W - 24.0f * S), 0, true);
        RowTop += R;
        DrawButton(FString(), X + 12.0f * S, RowTop, 30.0f * S, 30.0f * S, EBwHudAction::MuteVolume, Row, true, false);
        DrawSpeakerIcon(X + 12.0f * S + 5.4f * S, RowTop + 5.4f * S, 19.2f * S, TextColor, V);
        const float Left = X + 12.0f * S + 30.0f * S + 12.0f * S;
        // The value's column is as wide as "Muted" whatever it shows, so the track keeps its
        // length while the number changes.
        const float Length = (X + W - 12.0f * S) - 4.0f * S - MutedWidth - 10.0f * S - Left;
        SoundSliderLeft[Row] = Left;
        SoundSliderWidth[Row] = Length;
        FillRect(Left, RowTop + 15.0f * S - S, Length, 2.0f * S, FLinearColor(1.0f, 1.0f, 1.0f, 0.35f));
        const FLinearColor Dim(AccentColor.R * 0.85f, AccentColor.G * 0.85f, AccentColor.B * 0.85f,
                               AccentColor.A * 0.85f);
        FillRect(Left, RowTop + 15.0f * S - 1.5f * S, V * Length, 3.0f * S, Dim);
        // The handle stays lit during a drag even when the mouse leaves the row.
        const bool bLit =
            IsMouseOver(Left - 10.0f * S, RowTop, Length + 20.0f * S, 30.0f * S) || SoundSliderDrag == Row;
        FillRect(Left + V * Length - 5.0f * S, RowTop + 3.0f * S, 10.0f * S, 24.0f * S, bLit ? AccentColor : Dim);
        // Reaches 10 units past both ends, so 0 and 100% are easy to hit; BwSteppedVolume clamps
        // the overshoot.
        AddClickArea(Left - 10.0f * S, RowTop, Length + 20.0f * S, 30.0f * S, EBwHudAction::DragVolume, Row, true);
        const bool bMuted = V < 0.001f;
        const FString Value = bMuted ? FString("Muted") : PercentText(V);
        DrawLabel(Value, (X + W - 12.0f * S) - 4.0f * S - MutedWidth, RowTop + (30.0f * S - LineHeight(0.9f)) / 2.0f,
                  bMuted ? MutedColour : TextColor, 0.9f, 0, true);
        RowTop += 30.0f * S + 6.0f * S;
    }
    const FString Result = BwSoundFocusResultText(BwTowerSoundFactor(Volumes, *Tower));
    DrawLabel(Result, X + 12.0f * S, RowTop, MutedTextColor, FitTextSize(Result, 0.85f, W - 24.0f * S), 0, true);
}
