// The chat window: everything said in the match, each line under its speaker's colour, scrolling once it fills
// 0.45 of the screen; an ask the local player can still answer opens the ask prompt. A line is wrapped when it
// first shows, and again only when its suffix or the window's width changes.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwAskRecord.h"
#include "Hud/BwSpeechTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDConversationPrivate
{
const FName ConversationKey("Conversation");
// What a line adds after its text: nothing, the answer suffix, the withdraw suffix.
constexpr uint8 NoSuffix = 0;
constexpr uint8 AnswerSuffix = 1;
constexpr uint8 WithdrawSuffix = 2;
} // namespace BwHUDConversationPrivate

// Works in two passes over the log. The first brings ConversationWraps and ConversationHeights
// into step with the lines that are not hidden, the second draws from them. Both must skip hidden
// lines alike, or a wrap would be drawn with another line's colour and click area.
void ABwHUD::DrawConversation(ABwGameState* const GameState)
{
    using namespace BwHUDConversationPrivate;
    if (!Canvas || !GameState)
    {
        return;
    }
    const float S = UIScale;
    const TArray<FBwChatLine>& Log = GameState->ChatLog;
    const float W = std::min(ScaleWithText(680.0f, 1.0f), 0.6f * Canvas->ClipX);
    const float Wt = W - 24.0f * S - 10.0f * S;
    const float Ht = ScaleWithText(25.454544f, 1.1f);

    // The wraps kept follow the log: the lines that left it go, a new or changed line is wrapped.
    ConversationHeights.clear();
    size_t Cursor = 0;
    for (const FBwChatLine& Line : Log)
    {
        if (Line.bHidden)
        {
            continue;
        }
        // Asked again on each draw, since an ask can stop being answerable while its line stays in
        // the log; the changed suffix then forces a new wrap.
        const bool bClickable =
            CanAnswerAsk(GameState, Line.Kind, Line.AskId, Line.Addressee.Get(), Line.TowerA.Get(), Line.TowerB.Get());
        const uint8 Suffix = !bClickable                                                      ? NoSuffix
                             : Line.Kind == BwAskPlan && GameState->TeamProject.bPersonAgreed ? WithdrawSuffix
                                                                                              : AnswerSuffix;
        while (Cursor < ConversationWraps.size() && ConversationWraps[Cursor].Serial < Line.Serial)
        {
            ConversationWraps.erase(ConversationWraps.begin() + Cursor);
        }
        // A line whose serial falls between two kept wraps, such as one that is no longer hidden,
        // is inserted in its place and the later wraps stay valid.
        if (Cursor == ConversationWraps.size() || ConversationWraps[Cursor].Serial != Line.Serial)
        {
            ConversationWraps.insert(ConversationWraps.begin() + Cursor, FBwWrappedChatLine());
        }
        // The reference holds until the next insert or erase, so it must not be used beyond this
        // turn of the loop.
        FBwWrappedChatLine& Wrap = ConversationWraps[Cursor++];
        if (Wrap.Serial != Line.Serial || Wrap.Suffix != Suffix || Wrap.Width != Wt)
        {
            Wrap.Serial = Line.Serial;
            Wrap.Suffix = Suffix;
            Wrap.Width = Wt;
            const FString Text = Line.Speaker + ": " + Line.Text +
                                 (Suffix == NoSuffix ? FString() : BwAskSuffix(Suffix == WithdrawSuffix));
            Wrap.Lines = WrapText(Text, Wt, 1.0f);
        }
        // The 4 * S gap here must match the one added to Row when drawing, or the scroll area and
        // the drawn lines drift apart.
        ConversationHeights.push_back(static_cast<float>(Wrap.Lines.size()) * LineHeight(1.0f) + 4.0f * S);
    }
    // Drops the wraps left after the last shown line, and all of them when no line is shown. From
    // here on wraps and heights have the same count and order.
    ConversationWraps.resize(Cursor);

    float Sum = 0.0f;
    for (const float Height : ConversationHeights)
    {
        Sum += Height;
    }
    // At least one line of height is kept for the text shown when nothing has been said.
    const float H = std::min(24.0f * S + Ht + std::max(LineHeight(1.0f), Sum), 0.45f * Canvas->ClipY);
    float X = 24.0f * S;
    float Y = Canvas->ClipY - GetBottomReserve(GameState) - 8.0f * S - H;
    // X and Y hold the default place, at the left above the bottom reserve, up to this call; the
    // panel, the labels and the click areas are all laid out from them afterwards.
    PlaceWindow(ConversationKey, X, Y, W, H);
    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    DrawLabel("AI chat", X + 12.0f * S, Y + 12.0f * S, AccentColor, 1.1f, 1, false);
    DrawButton("X", X + W - 12.0f * S - 24.0f * S, Y + 12.0f * S, 24.0f * S, 24.0f * S,
               EBwHudAction::ToggleConversation, 0, true, false);
    if (ConversationWraps.empty())
    {
        DrawLabel("Nothing said yet.", X + 12.0f * S, Y + 12.0f * S + Ht, MutedTextColor, 1.0f, 0, true);
        return;
    }
    const float Top = Y + 12.0f * S + Ht;
    // The cap on H can leave less room than the title needs, so the height is kept from going
    // negative.
    const float ViewH = std::max(Y + H - 12.0f * S - Top, 0.0f);
    int32 Visible = 0;
    const int32 Total = static_cast<int32>(ConversationWraps.size());
    const int32 First = UpdateScrollArea(ConversationKey, ConversationHeights, X, Top, W, ViewH, Visible, 1.0f);
    DrawScrollBar(X, Top, W, ViewH, First, Visible, Total);
    const UBwGameRules* const Rules = GameState->Rules;
    // The shown lines in order, to find each drawn wrap's log line again.
    int32 Shown = -1;
    float Row = Top;
    for (const FBwChatLine& Line : Log)
    {
        // The order of the test matters: a hidden line ends it before Shown is raised, so Shown
        // stays an index into ConversationWraps. With First at 2, the lines numbered 0 and 1 are
        // passed over and drawing starts at wrap 2.
        if (Line.bHidden || ++Shown < First)
        {
            continue;
        }
        if (Shown >= First + Visible)
        {
            break;
        }
        const FBwWrappedChatLine& Wrap = ConversationWraps[Shown];
        const bool bClickable = Wrap.Suffix != NoSuffix;
        const FLinearColor Speaker =
            Rules && !Line.bNoColour ? BwPlayerColour(Rules->PlayerColors, Line.ColourIndex) : AccentColor;
        float LineY = Row;
        for (size_t Part = 0; Part < Wrap.Lines.size(); ++Part, LineY += LineHeight(1.0f))
        {
            DrawLabel(Wrap.Lines[Part], X + 12.0f * S, LineY, Part == 0 ? Speaker : TextColor, 1.0f,
                      Part == 0 && bClickable ? 1 : 0, false);
        }
        if (bClickable)
        {
            const int32 Record = KeepAskRecord(Line.Kind, Line.AskId, Line.SpeakerState, Line.TowerA, Line.TowerB,
                                               Line.Speaker, Line.Text);
            // LineY has moved past the last wrapped part by now, so the area covers the whole line
            // however many parts it has, without the gap below it. Record ties the click to this
            // ask.
            AddClickArea(X + 12.0f * S, Row, Wt, LineY - Row, EBwHudAction::OpenPrompt, Record, true);
        }
        Row = LineY + 4.0f * S;
    }
}
