// The crew strip: the caster view of a watched AI game, a strip along the bottom with the crew's names in their
// colours, the wave, lives and score, and over it the caster's latest line, which once a match says the crew has
// passed its best wave on record.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwMatchTexts.h"
#include "Players/BwCrewNames.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwCrewBook.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwNumberText.h"

#include <algorithm>

namespace BwHUDCrewStripPrivate
{
constexpr double CasterBannerSeconds = 6.0;

// The best wave of any crew book page of exactly this crew (names compared without case); 0 without one.
int32 FindCrewBest(const TArray<FString>& Crew)
{
    const auto Before = [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; };
    const auto Same = [](const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); };
    // Sorted copies make the order of names irrelevant, so Ann, Bob matches bob, ann, and the
    // book's pages are left as they were. Sorting and comparing must both ignore case, or equal
    // crews could end up in different orders.
    TArray<FString> Ours = Crew;
    std::stable_sort(Ours.begin(), Ours.end(), Before);
    int32 Best = 0;
    for (const FBwCrewPage& Page : UBwCrewBook::GetPages())
    {
        TArray<FString> Names = Page.Crew;
        std::stable_sort(Names.begin(), Names.end(), Before);
        // The sizes are compared first because this form of std::equal reads as many names from
        // Ours as Names has, which would run past the end of a shorter crew.
        if (Names.size() == Ours.size() && std::equal(Names.begin(), Names.end(), Ours.begin(), Same))
        {
            Best = std::max(Best, Page.Best.Wave);
        }
    }
    return Best;
}
} // namespace BwHUDCrewStripPrivate

void ABwHUD::DrawCrew(ABwGameState& GameState)
{
    using namespace BwHUDCrewStripPrivate;
    if (!Canvas)
    {
        return;
    }
    const double Now = Clock.WallSeconds;
    // The book is searched once and the result kept, even when it is 0, so the pages are not
    // sorted again on each draw. The record to beat therefore stays fixed while CrewBest is set.
    if (!CrewBest)
    {
        CrewBest = FindCrewBest(BwGetAICrewNames(GameState));
    }
    // The wave must be above the old best: with a best of 12 the line comes at wave 13, not at 12.
    // A crew without a record gets no line, and the flag stops it from coming again on later
    // waves.
    if (!bRecordShown && *CrewBest > 0 && *CrewBest < GameState.WaveNumber)
    {
        bRecordShown = true;
        CasterLine = BwCasterRecordLine(GameState.WaveNumber, *CrewBest, CasterLineNumber++);
        CasterLineTime = Now;
    }
    const float S = UIScale;
    // The strip is as tall as the taller of its two stacks, heading over names on the left and
    // wave over figures on the right, plus 14 * S above and below.
    const float Hs = 28.0f * S + std::max(LineHeight(0.9f) + LineHeight(1.25f), LineHeight(1.6f) + LineHeight(0.9f));
    const float X = 24.0f * S;
    const float W = Canvas->ClipX - 48.0f * S;
    const float Top = Canvas->ClipY - 24.0f * S - Hs;
    FLinearColor Fill = GetPanelColor();
    Fill.A = 0.88f;
    DrawPanel(X, Top, W, Hs, Fill, FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.8f));
    DrawLabel("THE CREW", 38.0f * S, Top + 14.0f * S, MutedTextColor, 0.9f, 1, false);
    float NameX = 38.0f * S;
    const float NameY = Top + 14.0f * S + LineHeight(0.9f);
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (!Player || !Player->IsABot())
        {
            continue;
        }
        const FString& Name = Player->GetPlayerName();
        const FLinearColor Colour =
            GameState.Rules ? BwPlayerColour(GameState.Rules->PlayerColors, Player->ColorIndex) : TextColor;
        DrawLabel(Name, NameX, NameY, Colour, 1.25f, 1, false);
        NameX += MeasureLabel(Name, 1.25f, 1) + 24.0f * S;
    }
    const float Right = Canvas->ClipX - 38.0f * S;
    FString& Wave = CrewWaveText;
    BwPrintfInto(Wave, "WAVE %d", GameState.WaveNumber);
    // Right-aligned by taking off the measured width, so the size and style given to MeasureLabel
    // must be the same as those drawn.
    DrawLabel(Wave, Right - MeasureLabel(Wave, 1.6f, 1), Top + 8.4f * S, AccentColor, 1.6f, 1, false);
    FString& Figures = CrewFiguresText;
    BwPrintfInto(Figures, "%d li%s  |  %s points", GameState.Lives, GameState.Lives == 1 ? "fe" : "ves",
                 *BwWholeNumberString(static_cast<double>(GameState.Score)));
    DrawLabel(Figures, Right - MeasureLabel(Figures, 0.9f, 0), Top + 8.4f * S + LineHeight(1.6f), TextColor, 0.9f, 0,
              false);

    const double Age = Now - CasterLineTime;

    if (CasterLine.IsEmpty() || Age >= CasterBannerSeconds)
    {
        return;
    }
    const float Fade = static_cast<float>(std::clamp((CasterBannerSeconds - Age) * 1.6666667, 0.0, 1.0));
    // The box adds 28 * S to the text, so a line that fills this limit leaves 38 * S free on each
    // side, in line with the text in the strip.
    const float Size = FitTextSize(CasterLine, 1.35f, Canvas->ClipX - 104.0f * S, true);
    const float BoxW = MeasureLabel(CasterLine, Size, 1) + 28.0f * S;
    const float BoxH = LineHeight(Size) + 14.0f * S;
    const float BoxX = (Canvas->ClipX - BoxW) / 2.0f;
    const float BoxY = Top - 12.0f * S - BoxH;
    FLinearColor BoxFill = GetPanelColor();
    BoxFill.A = 0.9f * Fade;
    DrawPanel(BoxX, BoxY, BoxW, BoxH, BoxFill, FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, Fade));
    DrawLabel(CasterLine, BoxX + 14.0f * S, BoxY + 7.0f * S, FLinearColor(TextColor.R, TextColor.G, TextColor.B, Fade),
              Size, 1, false);
}
