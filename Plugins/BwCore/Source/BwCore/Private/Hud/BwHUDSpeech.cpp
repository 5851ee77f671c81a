// What is said in the match: a bubble over the map for each recent line, the last few lines at the bottom left
// (or the chat window in their place), and the prompt through which the player answers an ask. A line's age is
// real time: a person reads it, so neither a pause nor the game's speed holds or hurries it.
#include "Hud/BwHUD.h"

#include "AI/BwAIRules.h"
#include "Engine/Canvas.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Hud/BwAskRecord.h"
#include "Hud/BwHudColours.h"
#include "Hud/BwSpeechTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDSpeechPrivate
{
// Draws the talk of a match and carries an ask from a line on screen to the player's answer.
// DrawSpeechBubbles empties the ask records, draws the bubbles, then the recent lines or the
// conversation; an answerable bubble or line keeps a record and a click area holding that record's
// index. OpenAskRecord copies the record at an index into OpenAsk and sets a closing time,
// DrawAskPrompt shows it until then, and AnswerOpenAsk clears it and passes the choice to the
// controller. CanAnswerAsk is asked again at each drawing, so an ask that has lapsed stops being
// offered.
const FName AskKey("Ask");
const FLinearColor Bright(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor YesGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor NotNowOrange(1.0f, 0.55f, 0.35f, 1.0f);
constexpr float AsideSeconds = 3.0f;
constexpr float BubbleSeconds = 5.0f;
// Longer than a bubble's time, so a line can still be read in the list after its bubble has gone.
constexpr float ListedSeconds = 14.0f;
constexpr int32 MaxListed = 4;
// Counted from the moment the prompt is opened, not from when the line was said.
constexpr double PromptSeconds = 20.0;

// Takes the seconds a line has left and gives its opacity: full until the last second, then
// falling evenly to 0. A bubble of 5 s that is 4.25 s old has 0.75 left and is drawn at 0.75.
float Fade(const double Value)
{
    return static_cast<float>(std::clamp(Value, 0.0, 1.0));
}

} // namespace BwHUDSpeechPrivate

// Tells whether this screen's player may answer the ask at this moment. It works from live state
// and not from the line alone, so the same line can be answerable in one frame and plain in the
// next. An ask of 0 is no ask, and someone watching or not the one asked gets false.
bool ABwHUD::CanAnswerAsk(ABwGameState* const GameState, const uint8 Ask, const int32 PlanId,
                          APlayerState* const AskedOf, ABwTowerBase* const Into, ABwTowerBase* const From) const
{
    const APlayerController* const Owner = GetOwningPlayerController();
    if (Ask == 0 || !GameState || !Owner || !AskedOf || Owner->PlayerState.Get() != AskedOf || GameState->bWatching)
    {
        return false;
    }
    if (Ask == BwAskPlan)
    {
        // The id must match too: a line about an earlier plan must not answer the one that now
        // stands.
        return GameState->TeamProject.Anchor && GameState->TeamProject.Id == PlanId;
    }
    // From here on only a merge can pass. Both towers must still exist and have a spec, which lets
    // DrawAskPrompt use them without checking for null again.
    if (Ask != BwAskMerge || !Into || !From || Into->IsActorBeingDestroyed() || From->IsActorBeingDestroyed() ||
        !Into->HasSpec() || !From->HasSpec())
    {
        return false;
    }
    // Owning either of the two towers is enough, so the player may be the one who gives a tower or
    // the one who keeps the result.
    return Into->GetOwningPlayer() == AskedOf || From->GetOwningPlayer() == AskedOf;
}

// Tells whether an open prompt still waits for an answer. It uses the same time limit and
// CanAnswerAsk test as DrawAskPrompt but changes nothing; a lapsed ask is cleared only when the
// prompt is next drawn.
bool ABwHUD::HasLivePrompt(ABwGameState* const GameState) const
{
    if (!OpenAsk || !GetOwningPlayerController() || GetClock().RealSeconds > AskCloseAt ||
        !CanAnswerAsk(GameState, OpenAsk->Ask, OpenAsk->PlanId, GetOwningPlayerController()->PlayerState.Get(),
                      OpenAsk->Into.Get(), OpenAsk->From.Get()))
    {
        return false;
    }
    // Once the player has agreed to the plan the prompt only offers to withdraw: nothing waits on them.
    return OpenAsk->Ask != BwAskPlan || !GameState->TeamProject.bPersonAgreed;
}

// Fills the next record of a pool that is reused from frame to frame and returns its index, which
// the click area carries. An index is used because the pool may grow and move, which would leave a
// pointer dangling.
int32 ABwHUD::KeepAskRecord(const uint8 Ask, const int32 PlanId, const TWeakObjectPtr<APlayerState>& Speaker,
                            const TWeakObjectPtr<ABwTowerBase>& Into, const TWeakObjectPtr<ABwTowerBase>& From,
                            const FString& Name, const FString& Line)
{
    if (NumAskRecords >= static_cast<int32>(AskRecords.size()))
    {
        // Grows by one and is not shrunk here, so once the pool has reached its largest size,
        // keeping records needs no more room.
        AskRecords.resize(static_cast<size_t>(NumAskRecords) + 1);
    }
    FBwAskRecord& Record = AskRecords[static_cast<size_t>(NumAskRecords)];
    const std::string_view Label = Record.Label;
    const std::string_view Said = Line;
    // Compares the kept label with "Name: Line" piece by piece, so that an unchanged label isn't
    // built again. For "Ann" and "Hi" the length must be 3 + 2 + 2 = 7, with "Ann" in front, ": "
    // at 3 and "Hi" at the end; the length test comes first and keeps the substr within range.
    if (Label.size() != static_cast<size_t>(Name.Len()) + 2 + Said.size() || !Label.starts_with(Name) ||
        Label.substr(static_cast<size_t>(Name.Len()), 2) != ": " || !Label.ends_with(Said))
    {
        Record.Label.Reset();
        Record.Label += Name;
        Record.Label += ": ";
        Record.Label += Line;
    }
    Record.Ask = Ask;
    Record.PlanId = PlanId;
    Record.Speaker = Speaker;
    Record.Into = Into;
    Record.From = From;
    return NumAskRecords++;
}

// Draws the bubbles oldest entry first, so later ones lie on top, then hands over to the
// conversation or the recent lines. It must run before anything else keeps ask records in the
// frame, since it restarts their count.
void ABwHUD::DrawSpeechBubbles(ABwGameState* const GameState)
{
    using namespace BwHUDSpeechPrivate;
    // Done before the early return, so that when nothing is drawn no index from an earlier frame
    // passes the check in OpenAskRecord.
    NumAskRecords = 0;
    if (!Canvas || !GameState)
    {
        return;
    }
    const float S = UIScale;
    const double Now = Clock.RealSeconds;
    const UBwGameRules* const Rules = GameState->Rules;
    for (const FBwSpeechBubble& Bubble : GameState->SpeechBubbles)
    {
        const float A = Fade((Bubble.bAside ? AsideSeconds : BubbleSeconds) - (Now - Bubble.Time));
        FVector2D Point;
        // A bubble is skipped when it isn't tied to a tower, has faded out or its place can't be
        // projected. Its line may still appear in the list below, which doesn't look at the place.
        if (!Bubble.bOverTower || A <= 0.0f || !ProjectAbove(Bubble.Where, Bubble.bAside ? 300.0 : 420.0, Point))
        {
            continue;
        }
        const bool bAnswerable =
            !Bubble.bAside && CanAnswerAsk(GameState, Bubble.Ask, Bubble.PlanId, Bubble.AskedOf.Get(),
                                           Bubble.Into.Get(), Bubble.From.Get());
        // Kept strings are reused for the wording, so they must be reset for each bubble;
        // DrawRecentLines writes to the same one afterwards.
        FString& Text = SpeechLineScratch;
        Text.Reset();
        Text += Bubble.Line;
        if (bAnswerable)
        {
            Text += BwAskSuffix(Bubble.Ask == BwAskPlan && GameState->TeamProject.bPersonAgreed);
        }
        const float Size = FitTextSize(Text, Bubble.bAside ? 0.6538462f : 0.7692308f, Canvas->ClipX - 12.0f * S);
        const float W = MeasureLabel(Text, Size, 0) + 12.0f * S;
        const float H = LineHeight(Size) + 12.0f * S;
        // The right edge is limited first and the left edge last, so a bubble wider than the
        // canvas starts at 0 and loses its end, not its beginning.
        const float X = std::max(0.0f, std::min(static_cast<float>(Point.X) - W / 2.0f, Canvas->ClipX - W));
        const float Y = std::max(0.0f, static_cast<float>(Point.Y) - H);
        // Lessons take the plain text colour, since they aren't shown as any player's words. The
        // same holds when there are no rules to take player colours from.
        const FLinearColor Colour =
            Rules && !Bubble.bLesson ? BwPlayerColour(Rules->PlayerColors, Bubble.ColourSlot) : TextColor;
        DrawPanel(X, Y, W, H, WithAlpha(GetPanelColor(), A * (Bubble.bAside ? 0.595f : 0.85f)),
                  WithAlpha(Colour, A * (Bubble.bAside ? 0.56f : 0.8f)));
        DrawLabel(Text, X + 6.0f * S, Y + 6.0f * S, WithAlpha(Bright, Bubble.bAside ? A * 0.85f : A), Size, 0, false);
        if (bAnswerable)
        {
            // The record gets the bare line without the answer suffix, because the prompt shows
            // the line as it was said. A bubble that is also in the list keeps a second record
            // there.
            const int32 Record = KeepAskRecord(Bubble.Ask, Bubble.PlanId, Bubble.Speaker, Bubble.Into, Bubble.From,
                                               Bubble.SpeakerName, Bubble.Line);
            AddClickArea(X, Y, W, H, EBwHudAction::OpenPrompt, Record, true);
        }
    }
    if (bConversationOpen)
    {
        DrawConversation(GameState);
        return;
    }
    DrawRecentLines(*GameState);
}

// Lists up to MaxListed lines, asides left out. The newest line that isn't a lesson stays listed
// whatever its age, so the last thing said can still be read; the others go after ListedSeconds.
void ABwHUD::DrawRecentLines(ABwGameState& GameState)
{
    using namespace BwHUDSpeechPrivate;
    const TArray<FBwSpeechBubble>& Bubbles = GameState.SpeechBubbles;
    const int32 Count = static_cast<int32>(Bubbles.size());
    int32 Newest = -1;
    // Newest stays -1 when there are only asides and lessons; the choice below then treats all
    // lessons alike.
    for (int32 Index = Count - 1; Index >= 0 && Newest < 0; --Index)
    {
        if (!Bubbles[Index].bAside && !Bubbles[Index].bLesson)
        {
            Newest = Index;
        }
    }
    const double Now = Clock.RealSeconds;
    // Newest first as found; drawn oldest at the top.
    int32 Listed[MaxListed];
    int32 NumListed = 0;
    for (int32 Index = Count - 1; Index >= 0 && NumListed < MaxListed; --Index)
    {
        const FBwSpeechBubble& Bubble = Bubbles[Index];
        if (Bubble.bAside)
        {
            continue;
        }
        const bool bYoung = Now - Bubble.Time < ListedSeconds;
        // Lessons newer than Newest may fill only three of the four places, which keeps one for
        // Newest. With Newest at 4 and young lessons at 5 to 8, the walk takes 8, 7 and 6, refuses
        // 5 and then takes 4.
        if (Index == Newest || (bYoung && (Index < Newest || Newest < 0 || NumListed < MaxListed - 1)))
        {
            Listed[NumListed++] = Index;
        }
    }
    if (NumListed == 0)
    {
        return;
    }
    const float S = UIScale;
    const UBwGameRules* const Rules = GameState.Rules;
    const float Step = LineHeight(1.15f) + 14.0f * S;
    // The height of all rows is taken off, so the list grows upwards and its newest row stays in
    // the same place however many lines there are.
    float Y = Canvas->ClipY - GetBottomReserve(&GameState) + 24.0f * S + 32.5f * S * BwApplyTextScale(0.8f, TextScale) -
              8.0f * S - NumListed * Step;
    // In a watched game the predictions stand over the banner: the lines go above them.
    if (PredictionTop > 0.0f)
    {
        // Puts the bottom of the last row 8 units above the predictions: with three lines that row
        // starts two steps below Y and is one line height plus 10 high. The smaller Y wins, so
        // this can only raise the list.
        Y = std::min(Y, PredictionTop - 8.0f * S - (NumListed - 1) * Step - LineHeight(1.15f) - 10.0f * S);
    }
    for (int32 Slot = NumListed - 1; Slot >= 0; --Slot, Y += Step)
    {
        const FBwSpeechBubble& Bubble = Bubbles[Listed[Slot]];
        // At 13.5 s a line is at 0.5, but the newest line is held at 0.8 or more, also long after
        // its time is up.
        float Strength = Fade(ListedSeconds - (Now - Bubble.Time));
        if (Listed[Slot] == Newest)
        {
            Strength = std::max(Strength, 0.8f);
        }
        const bool bAnswerable = CanAnswerAsk(&GameState, Bubble.Ask, Bubble.PlanId, Bubble.AskedOf.Get(),
                                              Bubble.Into.Get(), Bubble.From.Get());
        FString& Name = SpeechNameScratch;
        Name.Reset();
        Name += Bubble.SpeakerName;
        Name += ": ";
        FString& Said = SpeechLineScratch;
        Said.Reset();
        Said += Bubble.Line;
        if (bAnswerable)
        {
            Said += BwAskSuffix(Bubble.Ask == BwAskPlan && GameState.TeamProject.bPersonAgreed);
        }
        FString& Whole = SpeechWholeScratch;
        Whole.Reset();
        Whole += Name;
        Whole += Said;
        // Name and words are measured together to get one size for both, though they are drawn as
        // two labels in different colours. The 58 units are the margin of 24 on each side and the
        // padding of 5 on each side.
        const float Size = FitTextSize(Whole, 1.15f, Canvas->ClipX - 58.0f * S);
        const float NameWidth = MeasureLabel(Name, Size, 0);
        const float W = NameWidth + MeasureLabel(Said, Size, 0) + 10.0f * S;
        const float H = LineHeight(Size) + 10.0f * S;
        const float X = 24.0f * S;
        const FLinearColor Colour =
            Rules && !Bubble.bLesson ? BwPlayerColour(Rules->PlayerColors, Bubble.ColourSlot) : TextColor;
        DrawPanel(X, Y, W, H, WithAlpha(GetPanelColor(), 0.75f * Strength),
                  WithAlpha(Colour, (bAnswerable ? 0.9f : 0.5f) * Strength));
        DrawLabel(Name, X + 5.0f * S, Y + 5.0f * S, WithAlpha(Colour, Strength), Size, 0, true);
        DrawLabel(Said, X + 5.0f * S + NameWidth, Y + 5.0f * S, WithAlpha(Bright, Strength), Size, 0, false);
        if (bAnswerable)
        {
            const int32 Record = KeepAskRecord(Bubble.Ask, Bubble.PlanId, Bubble.Speaker, Bubble.Into, Bubble.From,
                                               Bubble.SpeakerName, Bubble.Line);
            AddClickArea(X, Y, W, H, EBwHudAction::OpenPrompt, Record, true);
        }
        else
        {
            AddClickArea(X, Y, W, H, EBwHudAction::ToggleConversation, 0, true);
        }
    }
}

// Opens the prompt for a record kept in the latest drawing; an index outside that count is
// ignored. Opening another ask replaces the open one and starts its time afresh.
void ABwHUD::OpenAskRecord(const int32 Index)
{
    if (Index < 0 || Index >= NumAskRecords)
    {
        return;
    }
    // Copied, because the pool's entries are overwritten at the next drawing while the prompt
    // stays open.
    OpenAsk = AskRecords[Index];
    AskCloseAt = GetClock().RealSeconds + BwHUDSpeechPrivate::PromptSeconds;
}

void ABwHUD::ToggleConversation()
{
    // Flipped first, since the scroll offset below is chosen from the new state.
    bConversationOpen = !bConversationOpen;
    // Opened at its newest line.
    ScrollOffsets[FName("Conversation")] = bConversationOpen ? 1000000.0f : 0.0f;
}

// Sends the answer and closes the prompt. Without an open ask it does nothing, so a second press
// after the first has no effect.
void ABwHUD::AnswerOpenAsk(const EBwHudAction Action, ABwPlayerController& Controller)
{
    if (!OpenAsk)
    {
        return;
    }
    // Copied before the reset, which destroys the original, and closed before the controller is
    // called, so the prompt is already gone while the answer is carried out.
    const FBwAskRecord Ask = *OpenAsk;
    OpenAsk.reset();
    if (Ask.Ask == BwAskPlan)
    {
        if (Action == EBwHudAction::WithdrawPrompt)
        {
            Controller.WithdrawPlan(Ask.PlanId);
        }
        else
        {
            // Any action but withdraw or accept counts as a no, and for a plan that no is sent on.
            Controller.AnswerPlan(Ask.PlanId, Action == EBwHudAction::AcceptPrompt);
        }
    }
    else if (Action == EBwHudAction::AcceptPrompt)
    {
        // A declined merge sends nothing and just closes the prompt. The speaker may be null here,
        // as when the asker isn't a player who is still there.
        Controller.AcceptMergeAsk(Ask.Speaker.Get(), Ask.Into.Get(), Ask.From.Get());
    }
}

// Draws the open ask as a window, or clears it once its time is up or it can no longer be
// answered. The wording is kept in AskPromptTexts and made again only when something in its key
// changes.
void ABwHUD::DrawAskPrompt(ABwGameState* const GameState)
{
    using namespace BwHUDSpeechPrivate;
    if (!OpenAsk || !Canvas)
    {
        return;
    }
    const APlayerController* const Owner = GetOwningPlayerController();
    const double Now = Clock.RealSeconds;
    if (Now > AskCloseAt || !Owner ||
        !CanAnswerAsk(GameState, OpenAsk->Ask, OpenAsk->PlanId, Owner->PlayerState.Get(), OpenAsk->Into.Get(),
                      OpenAsk->From.Get()))
    {
        OpenAsk.reset();
        return;
    }
    const FBwAskRecord& Ask = *OpenAsk;
    const APlayerState* const Speaker = Ask.Speaker.Get();
    static const FString TheAI("The AI");
    const FString& Asker = Speaker ? Speaker->GetPlayerName() : TheAI;
    // Whole seconds, so the countdown makes the texts change once a second and not at each frame.
    const int32 Seconds = BwAskSecondsLeft(AskCloseAt, Now);
    const bool bPlan = Ask.Ask == BwAskPlan;
    ABwTowerBase* const Into = bPlan ? nullptr : Ask.Into.Get();
    ABwTowerBase* const From = bPlan ? nullptr : Ask.From.Get();
    const bool bAgreed = bPlan && GameState->TeamProject.bPersonAgreed;
    const bool bOwnsInto = Into && Into->GetOwningPlayer() == Owner->PlayerState.Get();
    // Holds the numbers and pointers the wording depends on. -1 stands for no tower, which differs
    // from a tower with nothing spent on it.
    const FAskPromptKey Key{Ask.Ask,
                            Ask.PlanId,
                            Speaker,
                            Into,
                            From,
                            Seconds,
                            bAgreed,
                            bOwnsInto,
                            Into ? Into->TotalSpent : -1,
                            From ? From->TotalSpent : -1,
                            Into ? Into->Tier : 0,
                            From ? From->Tier : 0,
                            Into ? Into->Branch : 0,
                            From ? From->Branch : 0};
    static const FString NoMerge;
    const FString& Merged = bPlan ? GameState->TeamProject.Merged : NoMerge;
    FAskPromptTexts& Texts = AskPromptTexts;
    // The two names are compared apart from the key: the same speaker may have a new name, and the
    // plan's result may change under the same id. Case counts, since the texts show it.
    if (Texts.Key != Key || !Texts.Asker.Equals(Asker, ESearchCase::CaseSensitive) ||
        !Texts.Merged.Equals(Merged, ESearchCase::CaseSensitive))
    {
        Texts.Key = Key;
        Texts.Asker = Asker;
        Texts.Merged = Merged;
        if (bPlan)
        {
            const FString WithArticle = BwWithArticle(Merged);
            if (bAgreed)
            {
                Texts.Title = FString::Printf("You agreed to %s's plan for %s.", *Asker, *WithArticle);
                Texts.Body = "You agreed, so the plan runs twice as long. Withdraw agreement takes it back.";
                Texts.First = "Agreed";
                Texts.Second = FString::Printf("Withdraw agreement (%d s)", Seconds);
            }
            else
            {
                Texts.Title = FString::Printf("Join %s's plan for %s?", *Asker, *WithArticle);
                Texts.Body = "Yes merges now and gives the plan twice as long. Not now leaves it for later.";
                Texts.First = "Yes, I'm in";
                Texts.Second = FString::Printf("Not now (%d s)", Seconds);
            }
        }
        else
        {
            // Not a plan, so CanAnswerAsk has let it through as a merge with both towers present.
            // The merge is worked out here only to name the tower that would come of it.
            const FBwLevelledTower Result =
                BwMergeTowerList(Into, TArray<ABwTowerBase*>{From}, GameState->Rules, Into->GetOwningPlayer(), nullptr);
            Texts.Title = FString::Printf("Merge with %s?", *Asker);
            Texts.Body = BwMergeOfferBody(Asker, bOwnsInto, BwGetTowerDisplayName(From->Spec, this),
                                          BwGetTowerDisplayName(Into->Spec, this),
                                          BwWithArticle(BwGetTowerDisplayName(Result.Spec, this)));
            Texts.First = "Yes, merge";
            Texts.Second = FString::Printf("Not now (%d s)", Seconds);
        }
    }
    const FString& Title = Texts.Title;
    const FString& Body = Texts.Body;
    const FString& First = Texts.First;
    const FString& Second = Texts.Second;
    // After agreeing, the first button is only a disabled sign of it and the second takes the
    // agreement back; before that, the second one declines.
    const EBwHudAction SecondAction = bAgreed ? EBwHudAction::WithdrawPrompt : EBwHudAction::DeclinePrompt;
    const bool bFirstEnabled = !bAgreed;
    const float S = UIScale;
    const float W = std::min(ScaleWithText(560.0f, 1.0f), Canvas->ClipX - 48.0f * S);
    const float Inner = W - 32.0f * S;
    const TArray<FString>& TitleLines = WrapTextKept(Title, Inner, 1.2f);
    const TArray<FString>& LabelLines = WrapTextKept(Ask.Label, Inner, 1.0f);
    const TArray<FString>& BodyLines = WrapTextKept(Body, Inner, 0.9f);
    // The wrapped lines are needed first, as they set the height. The 98 units are 16 above, two
    // gaps of 10, a gap of 10 over the buttons, 36 for the buttons and 16 below.
    const float H = TitleLines.size() * LineHeight(1.2f) + LabelLines.size() * LineHeight(1.0f) +
                    BodyLines.size() * LineHeight(0.9f) + 98.0f * S;
    float X = (Canvas->ClipX - W) / 2.0f;
    float Y = 200.0f * S;
    // Called before anything is drawn, because the panel, the click area, the texts and the
    // buttons are all laid out from X and Y.
    PlaceWindow(AskKey, X, Y, W, H);
    DrawPanel(X, Y, W, H);
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    const float Left = X + 16.0f * S;
    float Row = Y + 16.0f * S;
    for (const FString& Line : TitleLines)
    {
        DrawLabel(Line, Left, Row, TextColor, 1.2f, 1, true);
        Row += LineHeight(1.2f);
    }
    Row += 10.0f * S;
    for (const FString& Line : LabelLines)
    {
        DrawLabel(Line, Left, Row, Bright, 1.0f, 0, true);
        Row += LineHeight(1.0f);
    }
    Row += 10.0f * S;
    for (const FString& Line : BodyLines)
    {
        DrawLabel(Line, Left, Row, MutedTextColor, 0.9f, 0, true);
        Row += LineHeight(0.9f);
    }
    const float ButtonW = (Inner - 12.0f * S) / 2.0f;
    const float ButtonY = Y + H - 16.0f * S - 36.0f * S;
    DrawButton(First, Left, ButtonY, ButtonW, 36.0f * S, EBwHudAction::AcceptPrompt, 0, bFirstEnabled, true, YesGreen);
    DrawButton(Second, Left + ButtonW + 12.0f * S, ButtonY, ButtonW, 36.0f * S, SecondAction, 0, true, false,
               NotNowOrange);
}
