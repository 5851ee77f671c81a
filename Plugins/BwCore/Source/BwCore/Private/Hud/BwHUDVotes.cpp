// The votes every player answers: pausing, resuming or changing the speed at the top right, and the pact offered
// before a wave at the top centre. Both read the host's countdown as it replicates it: the host decides when a vote
// ends, and a figure below 0 reads as 0.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwVote.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwPacts.h"

#include <algorithm>

namespace BwHUDVotesPrivate
{
const FLinearColor YesGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor NoOrange(1.0f, 0.55f, 0.35f, 1.0f);

// Raises the alpha to at least 0.92 and leaves a more solid panel as it is: 0.6 becomes 0.92 and
// 0.97 stays. The votes are drawn over the running view, and their text has to stay readable on
// it.
FLinearColor PanelFill(const FLinearColor& Panel)
{
    return FLinearColor(Panel.R, Panel.G, Panel.B, std::max(Panel.A, 0.92f));
}
} // namespace BwHUDVotesPrivate

// Looks only at answers given, so a player who has not answered is in neither the yes nor the no
// count, and the two need not add up to the number of players.
int32 BwCountVoteAnswers(const FBwVote& Vote, const bool bYes)
{
    return static_cast<int32>(std::count_if(Vote.Answers.begin(), Vote.Answers.end(),
                                            [bYes](const FBwVoteAnswer& Answer) { return Answer.bYes == bYes; }));
}

// The result runs parallel to Names. Names {A, B} with candidates {B, B, C} give {0, 2}: a name
// nobody chose keeps its 0, and C, which is not among the names, is counted nowhere.
TArray<int32> BwCountMatches(const TArray<FName>& Names, const TArray<FName>& Candidates)
{
    TArray<int32> Counts;
    for (const FName& Name : Names)
    {
        Counts.push_back(static_cast<int32>(std::count(Candidates.begin(), Candidates.end(), Name)));
    }
    return Counts;
}

// Follows the order of PactOffer, which lets DrawPactVote read a card's count by the card's index.
TArray<int32> BwCountVotesPerOffer(const ABwGameState& GameState)
{
    TArray<FName> Cast;
    Cast.reserve(GameState.PactVotes.size());
    for (const FBwPactVote& Entry : GameState.PactVotes)
    {
        Cast.push_back(Entry.Pact);
    }
    return BwCountMatches(GameState.PactOffer, Cast);
}

FString BwGameVoteText(const FBwVote& Vote, const FString& Who)
{
    // Pausing and resuming name the game; a speed names itself ("for 1.5x speed").
    const FString What = BwDescribeVote(Vote) + (Vote.Kind == EBwVoteKind::Speed ? "" : " the game");
    return FString::Printf("%s asked %s.", *Who, *What);
}

// The text is wrapped before anything is drawn, because the panel's height depends on the number
// of lines and the panel has to lie under them. A player who has answered gets a line with the
// answer in place of the buttons.
void ABwHUD::DrawGameVote(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDVotesPrivate;
    const FBwVote& Vote = GameState.Vote;
    if (Vote.Kind == EBwVoteKind::None)
    {
        return;
    }
    const float S = UIScale;
    const float C = ScaleWithText(25.0f, 1.0f);
    const float W = 400.0f * S;
    // Leaves a margin of 14 scaled units on either side of the text.
    const float T = W - 28.0f * S;
    const APlayerState* const Me = Controller.PlayerState.Get();
    const APlayerState* const Asker = Vote.Asker.Get();
    // An asker that does not resolve reads as "A player"; testing Asker first keeps two null
    // pointers from matching as "You".
    const FString Who = Asker && Asker == Me ? FString("You") : Asker ? Asker->GetPlayerName() : FString("A player");
    // The test of Me matters when there is no player state yet: a null Me would otherwise match an
    // answer whose own player resolves to null.
    const auto Mine = std::find_if(Vote.Answers.begin(), Vote.Answers.end(),
                                   [Me](const FBwVoteAnswer& Answer) { return Me && Answer.Player.Get() == Me; });
    const bool bAnswered = Mine != Vote.Answers.end();
    // Kept apart from Lines because its size later tells which lines take the accent colour,
    // however many lines the sentence wraps to.
    const TArray<FString> Head = WrapText(BwGameVoteText(Vote, Who), T, 1.0f);
    TArray<FString> Lines = Head;
    for (const FString& Line :
         WrapText(FString::Printf("%d yes of the %d it needs, %d no: %d s left.", BwCountVoteAnswers(Vote, true),
                                  Vote.Needed, BwCountVoteAnswers(Vote, false), std::max(Vote.SecondsLeft, 0)),
                  T, 1.0f))
    {
        Lines.push_back(Line);
    }
    // The asker gets no such line, since the heading already says "You asked". The check of
    // bAnswered comes first because Mine may be read only when an answer was found.
    if (bAnswered && Asker != Me)
    {
        for (const FString& Line : WrapText(FString::Printf("You said %s.", Mine->bYes ? "yes" : "no"), T, 1.0f))
        {
            Lines.push_back(Line);
        }
    }
    // The 44 is the gap of 10 above the buttons plus their height of 34. It has to agree with
    // ButtonY and the button height below, or the bottom margin of 14 is lost.
    const float Extra = bAnswered ? 0.0f : 44.0f * S;
    const float H = static_cast<float>(Lines.size()) * C + 28.0f * S + Extra;
    const float X = Canvas->ClipX - 24.0f * S - W;
    const float Y = RightColumnY + 8.0f * S;
    DrawPanel(X, Y, W, H, PanelFill(Palette.Panel), AccentColor);
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        DrawLabel(Lines[Index], X + 14.0f * S, Y + 14.0f * S + static_cast<float>(Index) * C,
                  Index < Head.size() ? AccentColor : TextColor, 1.0f, 0, true);
    }
    if (bAnswered)
    {
        return;
    }
    // Half the panel's 400, less the side margin of 14 and half of the gap of 12, which is 180.
    // Across the panel that makes 14 + 180 + 12 + 180 + 14 = 400, so a new panel width needs a
    // change here too.
    const float B = 200.0f * S - 14.0f * S - 6.0f * S;
    const float ButtonY = Y + 14.0f * S + static_cast<float>(Lines.size()) * C + 10.0f * S;
    DrawButton("Yes", X + 14.0f * S, ButtonY, B, 34.0f * S, EBwHudAction::VoteYes, 0, true, false, YesGreen);
    DrawButton("No", X + 14.0f * S + B + 12.0f * S, ButtonY, B, 34.0f * S, EBwHudAction::VoteNo, 0, true, false,
               NoOrange);
}

// Walks the offer twice, first to wrap the descriptions and add up the height, then to draw the
// cards. Both walks must use the same sizes, or the cards run out of the panel or leave a gap in
// it.
void ABwHUD::DrawPactVote(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDVotesPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || GameState.PactOffer.empty())
    {
        return;
    }
    const FBwEndlessRules& Endless = Rules->Endless;
    const float S = UIScale;
    const float C = ScaleWithText(25.0f, 1.0f);
    const float W = 480.0f * S;
    const float T = W - 28.0f * S;
    const APlayerState* const Me = Controller.PlayerState.Get();
    const TArray<APlayerState*> Voters = GameState.GetPactVoters();
    // A player who is not among the voters still sees the offer and the counts; the flag only goes
    // to the cards' buttons.
    const bool bMayVote = Me && std::find(Voters.begin(), Voters.end(), Me) != Voters.end();
    const FName MyVote = GameState.FindPactVote(Me);

    const TArray<FString> Head =
        WrapText(FString::Printf("Vote on a pact before wave %d: fewer, stronger enemies from here on. The game waits.",
                                 GameState.WaveNumber),
                 T, 1.0f);
    TArray<FString> Lines = Head;
    const auto Add = [&](const FString& Text)
    {
        for (const FString& Line : WrapText(Text, T, 1.0f))
        {
            Lines.push_back(Line);
        }
    };
    Add(FString::Printf("%d of %d voted. %d s left: most votes wins, a tie the first tied card.",
                        static_cast<int32>(GameState.PactVotes.size()), static_cast<int32>(Voters.size()),
                        std::max(GameState.PactSecondsLeft, 0)));
    if (!GameState.Pacts.empty())
    {
        Add("Pacts so far: " + BwJoinPactNames(Endless, GameState.Pacts));
    }
    const TArray<int32> Counts = BwCountVotesPerOffer(GameState);
    TArray<TArray<FString>> Descriptions;
    // The 36 is the top margin of 14, the gap of 8 before the first card and the bottom margin of
    // 14.
    float H = static_cast<float>(Lines.size()) * C + 36.0f * S;
    for (const FName& Id : GameState.PactOffer)
    {
        const FBwWaveTwist* const Pact = Endless.FindPact(Id);
        // An id the rules do not know gets an empty entry, not a missing one, so Descriptions
        // keeps the same indices as PactOffer.
        Descriptions.push_back(Pact ? WrapText(Pact->Description.ToString(), T, 1.0f) : TArray<FString>());
        // A card is a button of 34, its description and a gap of 8. With two lines of description
        // that is two line heights plus 42 scaled units, the same steps CardY takes below.
        H += static_cast<float>(Descriptions.back().size()) * C + 34.0f * S + 8.0f * S;
    }
    const float X = (Canvas->ClipX - W) / 2.0f;
    // Starts below the forecast, with room for a line at text size 1.3, but never higher than 16%
    // of the screen: on a canvas 1080 high, Y is at least 172.8.
    const float Y = std::max(ForecastBottom + S * (BwApplyTextScale(1.3f, TextScale) * LineUnitHeight + 38.0f),
                             0.16f * Canvas->ClipY);
    DrawPanel(X, Y, W, H, PanelFill(Palette.Panel), AccentColor);
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        DrawLabel(Lines[Index], X + 14.0f * S, Y + 14.0f * S + static_cast<float>(Index) * C,
                  Index < Head.size() ? AccentColor : TextColor, 1.0f, 0, true);
    }
    float CardY = Y + 14.0f * S + static_cast<float>(Lines.size()) * C + 8.0f * S;
    for (size_t Index = 0; Index < GameState.PactOffer.size(); ++Index)
    {
        const FName Id = GameState.PactOffer[Index];
        const FBwWaveTwist* const Pact = Endless.FindPact(Id);
        // The id itself stands in for the name when the rules have no such pact, so the card can
        // still be told from the others.
        const FString Name = Pact ? Pact->DisplayName.ToString() : Id.ToString();
        // The click carries the card's position in PactOffer, not the pact's id, so the order
        // drawn must stay that of the offer. The IsNone test keeps a player without a vote from
        // having a card marked as chosen.
        DrawButton(FString::Printf("%s  (%d %s)", *Name, Counts[Index], Counts[Index] == 1 ? "vote" : "votes"),
                   X + 14.0f * S, CardY, W - 28.0f * S, 34.0f * S, EBwHudAction::PickPact, static_cast<int32>(Index),
                   bMayVote, !MyVote.IsNone() && MyVote == Id);
        CardY += 34.0f * S;
        for (const FString& Line : Descriptions[Index])
        {
            DrawLabel(Line, X + 14.0f * S, CardY, MutedTextColor, 1.0f, 0, true);
            CardY += C;
        }
        CardY += 8.0f * S;
    }
}
