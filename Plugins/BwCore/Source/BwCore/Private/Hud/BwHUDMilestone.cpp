// A beaten milestone wave: confetti falling in the players' colours and a banner that grows in, for six seconds.
// The pieces come from a stream seeded by the wave, so every machine throws the same confetti.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Math/RandomStream.h"
#include "Players/BwGameState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>

namespace BwHUDMilestonePrivate
{
// StartCelebration rolls the confetti once, and DrawMilestone works out where every piece is from
// the time since the start, so no piece is changed between frames and a slow frame only skips
// ahead. CelebrationSeed is at once the seed, the number in the banner's caption and the running
// flag: 0 means nothing to draw. When the time is up, DrawMilestone itself sets it back to 0 and
// empties the array.
constexpr double Seconds = 6.0;
constexpr double GrowSeconds = 0.35;
} // namespace BwHUDMilestonePrivate

void ABwHUD::StartCelebration(const int32 Seed)
{
    CelebrationSeed = Seed;
    CelebrationStart = GetClock().WallSeconds;
    Confetti.clear();
    Confetti.reserve(MaxConfetti);
    const FRandomStream Stream(Seed);
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = GameState ? GameState->Rules.Get() : nullptr;
    for (int32 Index = 0; Index < MaxConfetti; ++Index)
    {
        FBwConfettiPiece Piece;
        // The order of these draws is part of the result: adding, removing or swapping one shifts
        // the stream and changes the confetti for a given seed.
        Piece.X = Stream.GetFraction();
        Piece.Delay = 1.6f * Stream.GetFraction();
        Piece.FallRate = 0.28f + 0.22f * Stream.GetFraction();
        Piece.Sway = 2.0f * Stream.GetFraction() - 1.0f;
        Piece.Spin = 2.0f + 5.0f * Stream.GetFraction();
        Piece.Size = 12.0f + 10.0f * Stream.GetFraction();
        // Gives 0 to 4: the first four pick a player colour, and 4 the accent colour, which also
        // stands in when there are no rules.
        const int32 Pick = static_cast<int32>(std::floor(5.0f * Stream.GetFraction()));
        Piece.Colour = Pick < 4 && Rules ? BwPlayerColour(Rules->PlayerColors, Pick) : AccentColor;
        Confetti.push_back(Piece);
    }
}

void ABwHUD::DrawMilestone()
{
    using namespace BwHUDMilestonePrivate;
    if (!Canvas)
    {
        return;
    }
    const double Age = Clock.WallSeconds - CelebrationStart;
    if (CelebrationSeed == 0 || Age >= Seconds)
    {
        CelebrationSeed = 0;
        Confetti.clear();
        return;
    }
    const float S = UIScale;
    const float W = Canvas->ClipX;
    const float H = Canvas->ClipY;
    // Stays at 1 until the last second, then falls: at 5.4 s it is 0.6.
    const float Fade = static_cast<float>(std::min(std::max(Seconds - Age, 0.0), 1.0));
    const bool bCalm = BwCalmFlashes();
    for (const FBwConfettiPiece& Piece : Confetti)
    {
        const double Own = Age - Piece.Delay;
        if (Own < 0.0)
        {
            continue;
        }
        // A piece starts 5% of the height above the top edge. The slowest, at 0.28 heights a
        // second, needs 3.75 s to reach the bottom, so even with the longest delay of 1.6 s it is
        // through before the six seconds end.
        const float Y = static_cast<float>((Own * Piece.FallRate - 0.05) * H);
        if (Y > H)
        {
            continue;
        }
        const float Z = Piece.Size * S;
        // The paper turns as it falls, never quite edge on.
        const float Width = bCalm ? Z : std::max(static_cast<float>(std::abs(std::cos(Own * Piece.Spin))), 0.15f) * Z;
        // Taking off half the current width keeps the piece centred while it narrows and widens.
        // Piece.X also shifts the phase, so neighbours don't sway in step.
        const float Left = static_cast<float>(std::sin(10.0 * Piece.X + 2.5 * Own)) * Piece.Sway * 40.0f * S +
                           Piece.X * W - Width / 2.0f;
        FLinearColor Colour = Piece.Colour;
        Colour.A = Fade;
        FillRect(Left, Y, Width, 0.6f * Z, Colour);
    }
    const FString Text = BwGetCaption("Milestone", {CelebrationSeed}, this);
    const float Grow = static_cast<float>(std::min(Age / GrowSeconds, 1.0));
    // The text grows from 2.0 to 3.2 in the first 0.35 s while the box goes from 43.75 to 70 units
    // high; the box is placed by its centre, so it spreads evenly.
    const float Size = 2.0f + 1.2f * Grow;
    const float TextWidth = MeasureLabel(Text, Size, 1);
    const float BoxW = TextWidth + 60.0f * S;
    const float BoxH = (43.75f + 26.25f * Grow) * S;
    const float X = (W - BoxW) / 2.0f;
    const float Y = 0.3f * H - BoxH / 2.0f;
    FLinearColor Accent = AccentColor;
    Accent.A = Fade;
    DrawPanel(X, Y, BoxW, BoxH, FLinearColor(0.0f, 0.0f, 0.0f, 0.7f * Fade), Accent);
    DrawLabel(Text, X + 30.0f * S, Y + (5.0f + 3.0f * Grow) * S, Accent, Size, 1, true);
}
