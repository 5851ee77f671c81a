#pragma once

#include "Containers/Containers.h"
#include "Math/Box2D.h"
#include "Math/Vector2D.h"
#include "Styling/SlateFontInfo.h"
#include "Text/String.h"
#include "Types/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
struct FBwViewportWidget;

// The search box over the top line of the HUD's tower card: the card narrows to the lines that hold what is typed.
// The HUD places it every frame in canvas pixels; it turns them into layout units. While it has the keys, no key
// reaches the game; Enter keeps the search and gives the keys back, a first Escape empties it and a second gives
// the keys back, X empties it and gives them back. A box not placed for 1.5 s (its card is gone) ends its search.
// Texts "BwCardSearch".
class SBwCardSearch : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwCardSearch)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
    FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

    FString GetText() const;
    void ClearText();
    // Ends a search: inactive, the keys given back, the text emptied; nothing for an inactive empty box.
    void Reset();
    void SetPlacement(const FBox2D& InCardRect, const FVector2D& InCanvasSize, bool bInActive);
    // Gives the keys back to the game viewport when the box has them.
    void ReleaseFocus();
    // Canvas pixels to layout units.
    float GetScale() const;
    bool HasSearchFocus() const;
    bool IsActive() const { return bActive; }
    const TSharedPtr<SEditableTextBox>& GetSearchBox() const { return SearchBox; }

    FMargin GetFieldPadding() const;
    EVisibility GetFieldVisibility() const;
    FOptionalSize GetFieldWidth() const;
    FOptionalSize GetFieldHeight() const;
    FSlateFontInfo GetFieldFont() const;
    EVisibility GetClearVisibility() const;
    FReply OnClearClicked();
    void OnSearchCommitted(const FText& Text, ETextCommit::Type CommitType);

    // A box not placed for this long has lost its card.
    static constexpr double StaleSeconds = 1.5;
    // Above the HUD's canvas, below the menu screens.
    static constexpr int32 ZOrder = 40;

private:
    TSharedPtr<SEditableTextBox> SearchBox;
    FBox2D CardRect = FBox2D(FVector2D(0.0, 0.0), FVector2D(0.0, 0.0));
    FVector2D CanvasSize = FVector2D(0.0, 0.0);
    bool bActive = false;
    double LastShowTime = 0.0;
};

// The holder's side, as the HUD calls it through its hooks (installed by BwInstallCardSearchHooks).
FString BwGetCardSearchText(const TSharedPtr<FBwViewportWidget>& Holder);
void BwClearCardSearch(const TSharedPtr<FBwViewportWidget>& Holder);
bool BwCardSearchHasFocus(const TSharedPtr<FBwViewportWidget>& Holder);
void BwReleaseCardSearchFocus(const TSharedPtr<FBwViewportWidget>& Holder);
// Installs, once per process, the HUD's card search hooks.
void BwInstallCardSearchHooks();
