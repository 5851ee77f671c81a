// Merges that wait on other players: the asking player's panels with each owner's answer, a timer and Cancel, the
// pulsing rings of every pending merge, the outcome of the player's last merge, and the owner's approvals window.

#include "Hud/BwHUD.h"

#include "AI/BwAIRules.h"
#include "Engine/Canvas.h"
#include "Hud/BwHudColours.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwInterfaceColours.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwHUDMergingPrivate
{
// Draws both sides of a merge that needs approval. DrawPendingMerges rings the towers of the
// pending merges, stacks a panel for those the local player asked for, and puts the last outcome
// under them. DrawMergeApprovals shows the front entry of ApprovalAsks, works the merge out again
// to list what it adds and loses, and rebuilds ApprovalLossReasons in step with the click areas
// that index it. It also leaves its lower edge in MergeApprovalsBottom, which DrawMergeAsks reads
// to place and word its list, so it has to run before that.
const FLinearColor ApprovedGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor WarningOrange(1.0f, 0.55f, 0.35f, 1.0f);
const FLinearColor TimerTrack(1.0f, 1.0f, 1.0f, 0.12f);
// Counts lines before wrapping, so a column with long texts can still be taller than six rows.
constexpr int32 MaxColumnLines = 6;

// A tower of a pending merge that counts: live, with its spec.
ABwTowerBase* Present(ABwTowerBase* Tower)
{
    // A tower that exists but has no traits is treated like a missing one, so callers need to test
    // just one pointer.
    return Tower && !Tower->Spec.Traits.empty() ? Tower : nullptr;
}

// The colour travels with each wrapped piece, so a long answer keeps its colour on its second row.
struct FColouredLine
{
    FString Text;
    FLinearColor Colour;
};
} // namespace BwHUDMergingPrivate

// The default case words any answer other than the two named ones as still waiting.
FString BwApproverLine(const FString& Name, const EBwApproval Answer)
{
    switch (Answer)
    {
    case EBwApproval::Approved:
        return FString::Printf("%s: approved", *Name);
    case EBwApproval::Declined:
        return FString::Printf("%s: declined (their towers stay out)", *Name);
    default:
        return FString::Printf("%s: waiting...", *Name);
    }
}

// Half the bar is 10 s; 30 s would give 1.5 and is held at 1, and a time that has run out gives 0
// instead of a negative width.
float BwMergeTimerShare(const float SecondsLeft)
{
    // A full bar means 20 s or more.
    return std::clamp(0.05f * SecondsLeft, 0.0f, 1.0f);
}

// Y runs down the screen through the whole method: each of the player's panels moves it on by its
// height and a gap, and the outcome takes the place where the last panel left off. Rings come
// before the requester check in the loop, so other players' merges pulse here too.
void ABwHUD::DrawPendingMerges(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDMergingPrivate;
    const float S = UIScale;
    const double T = Clock.RealSeconds;
    const bool bCalm = BwCalmFlashes();
    // With calm flashes the wave stays at 0 and the rings hold their middle values, alpha 0.65 and
    // margin 32.5. Otherwise alpha swings between 0.4 and 0.9 and the margin between 25 and 40,
    // about once a second.
    const float Wave = bCalm ? 0.0f : static_cast<float>(std::sin(6.0 * T));
    const float RingAlpha = 0.65f + 0.25f * Wave;
    const float Margin = 32.5f + 7.5f * Wave;
    const float PanelW = 520.0f * S;
    const float X = (Canvas->ClipX - PanelW) / 2.0f;
    const float Wrap = PanelW - 28.0f * S;
    const float A = ScaleWithText(24.0f, 1.0f);
    const APlayerState* const Me = Controller.PlayerState.Get();
    float Y = 120.0f * S;
    TArray<FColouredLine> Pieces;
    for (const FBwPendingMergeView& Merge : GameState.PendingMerges)
    {
        ABwTowerBase* const First = Present(Merge.First.Get());
        TArray<ABwTowerBase*> Partners;
        for (const TObjectPtr<ABwTowerBase>& Partner : Merge.Partners)
        {
            if (ABwTowerBase* const Tower = Present(Partner.Get()))
            {
                Partners.push_back(Tower);
            }
        }
        if (First)
        {
            DrawWorldRing(First->GetActorLocation(), First->Spec.FootprintRadius + Margin,
                          WithAlpha(AccentColor, RingAlpha), 1.0f);
        }
        for (const ABwTowerBase* const Partner : Partners)
        {
            DrawWorldRing(Partner->GetActorLocation(), Partner->Spec.FootprintRadius + Margin,
                          WithAlpha(AccentColor, RingAlpha), 1.0f);
        }
        // The panel is for the asking player alone. Testing Me for null first matters: a merge
        // without a requester would otherwise match a controller without a player state. If the
        // first tower is gone, the partners keep their rings but no panel is drawn.
        if (!First || !Me || Merge.Requester.Get() != Me)
        {
            continue;
        }
        // The array is shared by the loop's passes to save allocations, so the previous merge's
        // lines must go first.
        Pieces.clear();
        const auto Add = [&](const FString& Line, const FLinearColor& Colour)
        {
            // Wrapping happens before the panel is drawn because its height is counted from the
            // finished pieces.
            for (const FString& Piece : WrapText(Line, Wrap, 1.0f))
            {
                Pieces.push_back({Piece, Colour});
            }
        };
        for (const FBwMergeApprover& Approver : Merge.Approvers)
        {
            const ABwPlayerState* const Player = Approver.Player.Get();
            const FString Name = Player ? Player->GetPlayerName() : FString("Someone");
            Add(BwApproverLine(Name, Approver.Answer), Approver.Answer == EBwApproval::Approved   ? ApprovedGreen
                                                       : Approver.Answer == EBwApproval::Declined ? WarningOrange
                                                                                                  : TextColor);
        }
        if (!Partners.empty())
        {
            // The merge is worked out for its name alone, from the towers still present, so the
            // name can change when a partner disappears.
            const FString Made =
                BwMergeTowerList(First, Partners, GameState.Rules.Get(), BwGetPlayerState(&Controller), nullptr)
                    .Spec.DisplayName.ToString();
            if (!Made.IsEmpty())
            {
                Add(FString::Printf("It would make %s.", *Made), MutedTextColor);
            }
        }
        const float N = static_cast<float>(Pieces.size());
        // One row more than the pieces, for the heading, then padding and the timer row. At scale
        // 1 with A at 24, three pieces give 4 * 24 + 28 + 42 = 166.
        const float H = (N + 1.0f) * A + 28.0f * S + 42.0f * S;
        FLinearColor Fill = Palette.Panel;
        Fill.A = std::max(Fill.A, 0.92f);
        DrawPanel(X, Y, PanelW, H, Fill, Palette.PanelEdge);
        // The panel and its Cancel button carry the same action and merge id, so with several
        // panels stacked the id tells which merge is meant.
        AddClickArea(X, Y, PanelW, H, EBwHudAction::CancelMerge, Merge.Id, false);
        DrawLabel("Waiting for approval", X + 14.0f * S, Y + 14.0f * S, AccentColor, 1.1f, 0, true);
        for (size_t Index = 0; Index < Pieces.size(); ++Index)
        {
            DrawLabel(Pieces[Index].Text, X + 14.0f * S, Y + 14.0f * S + static_cast<float>(Index + 1) * A,
                      Pieces[Index].Colour, 1.0f, 0, true);
        }
        const float Left = Controller.GetMergeSecondsLeft(Merge);
        const float TimerY = Y + 14.0f * S + (N + 1.0f) * A;
        // Leaves room for the 100 unit button and a 10 unit gap: at scale 1 the track is 520 - 28
        // - 110 = 382 wide.
        const float TrackW = PanelW - 28.0f * S - 110.0f * S;
        FillRect(X + 14.0f * S, TimerY + 8.0f * S, TrackW, 6.0f * S, TimerTrack);
        FillRect(X + 14.0f * S, TimerY + 8.0f * S, BwMergeTimerShare(Left) * TrackW, 6.0f * S, AccentColor);
        // Rounded up, so the last fraction of a second still reads 1 s and not 0.
        DrawButton(FString::Printf("Cancel (%.0f s)", static_cast<double>(std::ceil(Left))),
                   X + PanelW - 14.0f * S - 100.0f * S, TimerY, 100.0f * S, 30.0f * S, EBwHudAction::CancelMerge,
                   Merge.Id, true, false, WarningOrange);
        Y += H + 8.0f * S;
    }

    // The outcome of the player's last merge, fading over its last second.
    const double Age = T - Controller.LastMergeOutcomeTime;
    // This return ends the method for most frames, so anything that must be drawn regardless has
    // to come before it.
    if (Controller.LastMergeOutcome.IsEmpty() || Age >= 4.0)
    {
        return;
    }
    // Full strength until the third second, then a straight fade: an age of 2.5 s gives 1.5, held
    // at 1, and 3.6 s gives 0.4.
    const float Alpha = std::clamp(static_cast<float>(4.0 - Age), 0.0f, 1.0f);
    const TArray<FString> Lines = WrapText(Controller.LastMergeOutcome, Wrap, 1.0f);
    const float H = static_cast<float>(Lines.size()) * A + 28.0f * S;
    FLinearColor Fill = Palette.Panel;
    Fill.A = Alpha * std::max(Fill.A, 0.92f);
    DrawPanel(X, Y, PanelW, H, Fill, WithAlpha(Controller.bLastMergeMerged ? ApprovedGreen : WarningOrange, Alpha));
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        DrawLabel(Lines[Index], X + 14.0f * S, Y + 14.0f * S + static_cast<float>(Index) * A,
                  WithAlpha(TextColor, Alpha), 1.0f, 0, true);
    }
}

void ABwHUD::DrawMergeApprovals(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDMergingPrivate;
    // Reset ahead of the early returns, so 0 means that no window was drawn. DrawMergeAsks takes
    // that, for the oldest ask, as its towers being gone.
    MergeApprovalsBottom = 0.0f;
    if (Controller.ApprovalAsks.empty())
    {
        return;
    }
    const FBwApprovalAsk& Ask = Controller.ApprovalAsks.front();
    ABwTowerBase* const First = Present(Ask.First.Get());
    TArray<ABwTowerBase*> Partners;
    for (const TWeakObjectPtr<ABwTowerBase>& Partner : Ask.Partners)
    {
        if (ABwTowerBase* const Tower = Present(Partner.Get()))
        {
            Partners.push_back(Tower);
        }
    }
    // A merge needs its first tower and at least one partner; with either side missing there is
    // nothing to compare, and the bottom edge stays 0.
    if (!First || Partners.empty())
    {
        return;
    }
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const ABwPlayerState* Asker = nullptr;
    for (const TObjectPtr<APlayerState>& Player : GameState.PlayerArray)
    {
        const ABwPlayerState* const Candidate = Cast<ABwPlayerState>(Player.Get());
        // The ask carries the asker's name and not a player state, so the state is looked up by
        // name, ignoring case. Asker stays null when nobody matches, which is why the bot test
        // below checks it first.
        if (Candidate && Candidate->GetPlayerName().Equals(Ask.Asker, ESearchCase::IgnoreCase))
        {
            Asker = Candidate;
            break;
        }
    }
    const FBwLevelledTower Result = BwMergeTowerList(First, Partners, Rules, Asker, nullptr);
    const ABwPlayerState* const Me = BwGetPlayerState(&Controller);
    // Picks the tower the window speaks about: the first tower if this player owns it, else their
    // first partner in the list. Falling back to First keeps the pointer valid for the dereference
    // below.
    ABwTowerBase* Mine = First;
    if (First->GetOwningPlayer() != Me)
    {
        const auto Found = std::find_if(Partners.begin(), Partners.end(),
                                        [Me](const ABwTowerBase* Tower) { return Tower->GetOwningPlayer() == Me; });
        Mine = Found != Partners.end() ? *Found : First;
    }
    TArray<ABwTowerBase*> Towers{First};
    Towers.insert(Towers.end(), Partners.begin(), Partners.end());
    TArray<FString> Adds;
    TArray<FBwMergeReasonLine> Described;
    BwDescribeMergeForOwner(*Mine, Result, Towers, Asker, Ask.Asker, Rules, Adds, Described);
    // Skills and the change of hands first: they speak to the owner before any figure does. Only an AI teammate
    // takes a reason with a decline.
    const bool bBotAsker = Asker && Asker->IsABot();
    TArray<FBwMergeReasonLine> Losses;
    // Two passes over the same list split it without disturbing the order inside either group: a
    // figure, a skills line, another figure and an owner line come out as skills, owner, figure,
    // figure.
    for (const bool bFirst : {true, false})
    {
        for (const FBwMergeReasonLine& Line : Described)
        {
            const bool bPersonal =
                Line.Reason.Kind == EBwMergeReasonKind::Skills || Line.Reason.Kind == EBwMergeReasonKind::Owner;
            if (bPersonal == bFirst)
            {
                // For an asker who isn't a bot the text stays but the reason is replaced with a
                // default one.
                Losses.push_back({Line.Text, bBotAsker ? Line.Reason : FBwMergeReason()});
            }
        }
    }
    // A picked reason lasts only while it belongs to this ask and still stands among its losses.
    // When the next ask comes up, or the loss no longer applies, the choice is dropped so that
    // Decline can't send a stale reason.
    const bool bChosen = DeclineReasonMergeId == Ask.MergeId && DeclineReason.Kind != EBwMergeReasonKind::None &&
                         std::any_of(Losses.begin(), Losses.end(),
                                     [this](const FBwMergeReasonLine& Line) { return Line.Reason == DeclineReason; });
    if (!bChosen)
    {
        DeclineReason = FBwMergeReason();
        DeclineReasonMergeId = -1;
    }
    // Emptied before the rows are drawn, because the click areas below refer to its entries by
    // index.
    ApprovalLossReasons.clear();

    const float S = UIScale;
    const float W = 640.0f * S;
    const float X = (Canvas->ClipX - W) / 2.0f;
    const float Top = 120.0f * S;
    const float Column = 292.0f * S;
    const int32 Seconds = static_cast<int32>(std::max(0.0, std::ceil(Ask.ExpiresAt - Clock.RealSeconds)));
    const TArray<FString> Title =
        WrapText(FString::Printf("%s: your %s into %s?", *Ask.Asker, *BwGetTowerDisplayName(Mine->Spec, this),
                                 *BwWithArticle(Result.Spec.DisplayName.ToString())),
                 604.0f * S, 1.25f);
    const TArray<FString> Hint =
        bBotAsker ? WrapText(FString::Printf("Click a loss to tell %s why, then Decline: they won't ask again while "
                                             "it holds.",
                                             *Ask.Asker),
                             604.0f * S, 0.9f)
                  : TArray<FString>();
    // Each wrapped piece keeps the index of the line it came from (-1 for "and N more" and "Nothing").
    struct FPiece
    {
        FString Text;
        int32 Line = -1;
    };
    // Caps the source lines first and wraps them after, so eight adds become the first six, in
    // however many rows they need, then "and 2 more".
    const auto ColumnLines = [&](const TArray<FString>& Source)
    {
        TArray<FPiece> Out;
        const int32 Shown = std::min<int32>(static_cast<int32>(Source.size()), MaxColumnLines);
        for (int32 Index = 0; Index < Shown; ++Index)
        {
            for (const FString& Piece : WrapText(Source[Index], Column, 1.15f))
            {
                Out.push_back({Piece, Index});
            }
        }
        if (static_cast<int32>(Source.size()) > MaxColumnLines)
        {
            Out.push_back({FString::Printf("and %d more", static_cast<int32>(Source.size()) - MaxColumnLines), -1});
        }
        // An empty source still yields one row, so the column shows something and Longer is at
        // least 1.
        if (Out.empty())
        {
            Out.push_back({"Nothing", -1});
        }
        return Out;
    };
    TArray<FString> LossTexts;
    for (const FBwMergeReasonLine& Line : Losses)
    {
        LossTexts.push_back(Line.Text);
    }
    const TArray<FPiece> AddLines = ColumnLines(Adds);
    const TArray<FPiece> LossLines = ColumnLines(LossTexts);
    const float Row = LineHeight(1.15f) + 3.0f * S;
    const float Longer = static_cast<float>(std::max(AddLines.size(), LossLines.size()));
    // The extra 8 units are the 4 above and the 4 below the hint that the drawing code adds to Y.
    const float HintHeight = Hint.empty() ? 0.0f : static_cast<float>(Hint.size()) * LineHeight(0.9f) + 8.0f * S;
    // Has to match the steps Y takes below: the 36 is 18 above the title and 18 under the buttons,
    // then come title, headings, rows, hint and button height. A change to one of those gaps needs
    // the same change here, or the buttons leave the panel.
    const float H = 36.0f * S + static_cast<float>(Title.size()) * LineHeight(1.25f) + 12.0f * S +
                    (LineHeight(1.0f) + 6.0f * S) + Longer * Row + HintHeight + 12.0f * S + 38.0f * S;
    // Opaque: it stands over the asking player's own panels, which share its place.
    FLinearColor Fill = Palette.Panel;
    Fill.A = std::max(Fill.A, 0.92f);
    DrawPanel(X, Top, W, H, Fill, Palette.PanelEdge);
    AddClickArea(X, Top, W, H, EBwHudAction::Panel, 0, true);
    MergeApprovalsBottom = Top + H;
    float Y = Top + 18.0f * S;
    for (const FString& Line : Title)
    {
        DrawLabel(Line, X + 18.0f * S, Y, TextColor, 1.25f, 0, true);
        Y += LineHeight(1.25f);
    }
    Y += 12.0f * S;
    // At scale 1 the second column starts 18 + 292 + 20 = 330 units in and ends at 622, which
    // leaves the same 18 unit margin on the right.
    const float Right = X + 18.0f * S + Column + 20.0f * S;
    DrawLabel("ADDS", X + 18.0f * S, Y, ApprovedGreen, 1.0f, 0, true);
    DrawLabel("LOSES", Right, Y, WarningOrange, 1.0f, 0, true);
    Y += LineHeight(1.0f) + 6.0f * S;
    for (size_t Index = 0; Index < AddLines.size(); ++Index)
    {
        DrawLabel(AddLines[Index].Text, X + 18.0f * S, Y + static_cast<float>(Index) * Row,
                  Adds.empty() ? MutedTextColor : ApprovedGreen, 1.15f, 0, true);
    }
    for (size_t Index = 0; Index < LossLines.size(); ++Index)
    {
        const float LineY = Y + static_cast<float>(Index) * Row;
        const int32 Source = LossLines[Index].Line;
        // The index test must come first, as "and N more" and "Nothing" carry -1. LossTexts was
        // copied from Losses in order, so the same index fits both.
        if (Source >= 0 && Losses[Source].Reason.Kind != EBwMergeReasonKind::None)
        {
            const FBwMergeReason& Reason = Losses[Source].Reason;
            // The lower edge is left out of the test, so on the border of two rows just one lights
            // up.
            const bool bHover = MousePosition.X >= Right && MousePosition.X < Right + Column &&
                                MousePosition.Y >= LineY && MousePosition.Y < LineY + Row;
            if (Reason == DeclineReason || bHover)
            {
                // Drawn before the label so the text stays on top; the picked loss gets the
                // stronger tint, and a hovered one the faint one.
                FillRect(Right - 4.0f * S, LineY, Column + 8.0f * S, Row,
                         WithAlpha(WarningOrange, Reason == DeclineReason ? 0.28f : 0.1f));
            }
            // The size before the push is the index the reason is about to get, so the push must
            // follow directly. A loss wrapped over two rows adds its reason twice, and a click on
            // either row picks the same one.
            AddClickArea(Right - 4.0f * S, LineY, Column + 8.0f * S, Row, EBwHudAction::PickDeclineReason,
                         static_cast<int32>(ApprovalLossReasons.size()), true);
            ApprovalLossReasons.push_back(Reason);
        }
        DrawLabel(LossLines[Index].Text, Right, LineY, WarningOrange, 1.15f, 0, true);
    }
    Y += Longer * Row;
    if (!Hint.empty())
    {
        Y += 4.0f * S;
        for (const FString& Line : Hint)
        {
            DrawLabel(Line, X + 18.0f * S, Y, MutedTextColor, 0.9f, 0, true);
            Y += LineHeight(0.9f);
        }
        Y += 4.0f * S;
    }
    Y += 12.0f * S;
    DrawButton("Approve", X + 18.0f * S, Y, 296.0f * S, 38.0f * S, EBwHudAction::ApproveMerge, Ask.MergeId, true, true,
               ApprovedGreen);
    // The id was set to -1 above unless the choice still holds, so comparing it is enough to know
    // that a reason goes with the decline.
    const FString Decline = DeclineReasonMergeId == Ask.MergeId
                                ? FString::Printf("Decline and tell %s (%d s)", *Ask.Asker, Seconds)
                                : FString::Printf("Decline (%d s)", Seconds);
    DrawButton(Decline, X + 18.0f * S + 296.0f * S + 12.0f * S, Y, 296.0f * S, 38.0f * S, EBwHudAction::DeclineMerge,
               Ask.MergeId, true, false, WarningOrange);
}
