/*
 * Runs the search line on the card: reads the query, filters the card's built lines by it, lays
 * the text box over the drawn card and empties it when the search isn't shown. The text box is
 * reached through hooks that may be unset, so each is tested before its call. ShowCardSearch
 * relies on the CardX and CardY that DrawCardPanel stores, so it belongs after the card is drawn.
 */
#include "Hud/BwCardLine.h"
#include "Hud/BwCardSearch.h"
#include "Hud/BwCardSearchHooks.h"
#include "Hud/BwHUD.h"
#include "Players/BwPlayerController.h"

#include <algorithm>

namespace BwHUDCardSearchPrivate
{
// The card's inner edge, and the search line's height and narrowest width, in interface units.
constexpr float CardPadding = 18.0f;
constexpr float SearchTop = 8.0f;
constexpr float SearchHeight = 30.0f;
constexpr float SearchNarrowest = 60.0f;
} // namespace BwHUDCardSearchPrivate

FString ABwHUD::GetCardSearchQuery() const
{
    // Bounded here too: the query is shown back on the card when nothing matches.
    const FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    return Hooks.GetText ? BwBoundSearchQuery(Hooks.GetText(CardSearchBox)).TrimStartAndEnd() : FString();
}

void ABwHUD::ApplyCardSearch(FBwCardBuilder& Card, const FString& Query)
{
    // A query without words leaves the lines untouched. If the filter reports no match, a message
    // takes the place of a blank card.
    if (!BwSplitSearchWords(Query).empty() && !BwFilterCardLines(Card.Lines, Query))
    {
        Card.Paragraph(FString::Printf("Nothing on this card has \"%s\".", *Query), 1.0f, MutedTextColor,
                       8.0f * UIScale);
    }
    // A changed query scrolls back to the top, as the old offset belonged to other lines. Going
    // from "Fire" to "fire" keeps the place.
    if (!Query.Equals(CardSearchText, ESearchCase::IgnoreCase))
    {
        RemoveScrollOffset(FName("Card"));
        CardSearchText = Query;
    }
}

void ABwHUD::ShowCardSearch(ABwPlayerController& Controller, const float Right)
{
    using namespace BwHUDCardSearchPrivate;
    const FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    if (!Hooks.Show || !Canvas)
    {
        return;
    }
    const float S = UIScale;
    const double Left = static_cast<double>(CardX) + CardPadding * S;
    const double Top = static_cast<double>(CardY) + SearchTop * S;
    // A Right too close to Left, or even left of it, still gives a box of the narrowest width.
    const double Width = std::max(static_cast<double>(Right) - Left, static_cast<double>(SearchNarrowest * S));
    Hooks.Show(CardSearchBox, Controller.GetViewportClient(),
               FBox2D(FVector2D(Left, Top), FVector2D(Left + Width, Top + SearchHeight * S)),
               FVector2D(Canvas->ClipX, Canvas->ClipY), !Controller.IsInMode());
    bCardSearchShown = true;
}

void ABwHUD::EndCardSearchFrame()
{
    const FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    if (!bCardSearchShown && CardSearchBox)
    {
        if (Hooks.Clear)
        {
            Hooks.Clear(CardSearchBox);
        }
        CardSearchText.Empty();
    }
}
