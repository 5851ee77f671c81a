#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Math/Box2D.h"
#include "MenuScreens/BwComboDock.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Styling/ButtonStyle.h"
#include "Styling/SlateBrush.h"
#include "Text/Text.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SCompoundWidget.h"

#include <array>
#include <map>

class ITableRow;
class SEditableTextBox;
class SBwCombosHintBox;
class SBwLockerPanel;
class STableViewBase;
class SVerticalBox;
class UBwGameRules;
class UBwThemeDataAsset;
class UGameViewportClient;
class UObject;
class UTexture2D;
struct FBwNamingRules;
template <class ItemType>
class SListView;

// The combos screen: every combo of one, two or three kinds of tower the rules allow, made or not (as the
// profile records), with its recipe picture, name and cost; a search of the made ones, filters by tower, by
// signature towers and by made combos, favourites first, the level 1 card in the card column, and the locker
// opened inside it. Over a match a click on a made combo hands it to the player for placing, and the screen docks
// beside the HUD's open windows. Done, Escape and the "Combos" key close it; nothing behind it takes a click or the
// wheel. Texts "BwCombos".
class SBwCombosPanel : public SCompoundWidget
{
public:
    // One list entry: the combo's parts (rules tower indices; a combo of one kind lists it twice), its key, the spec
    // it makes at level 1 and what the profile says of it. Only bFavourite changes once built.
    struct FRow
    {
        TArray<int32> Towers;
        FString Key;
        FBwTowerSpec Spec;
        bool bMade = false;
        bool bSignature = false;
        bool bFavourite = false;
        FString TowerNames;
        int64 Cost = 0;
    };
    using FRowPtr = TSharedPtr<FRow>;
    DECLARE_DELEGATE_OneParam(FOnPlaceCombo, const FRowPtr&);

    BW_BEGIN_ARGS(SBwCombosPanel)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(UBwThemeDataAsset*, Theme, nullptr)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(bool, bInGame, false)
    BW_ARGUMENT(bool, bEndless, true)
    BW_ARGUMENT(const FBwNamingRules*, NamingRules, nullptr)
    BW_ARGUMENT(TWeakObjectPtr<UObject>, WorldContext)
    BW_EVENT(FOnPlaceCombo, OnPlaceCombo)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_ARGUMENT(TFunction<TArray<FBox2D>()>, GetHudWindows)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    // ---- The list (SBwCombosPanelList.cpp)
    // Refills ShownRows from the filters and the search, favourites first, and refreshes the list.
    void RebuildFilteredList();
    // Flips a made combo's favourite in the profile, saved at once; nothing for a combo not made.
    void ToggleFavourite(const FRowPtr& Row);
    // Sets a combo's favourite by key; whether it now is as wanted (false for an unknown or unmade combo).
    bool SetFavourite(const FString& Key, bool bWanted);
    // Marks up to Count made combos favourites, from the end of AllRows.
    void FavouriteLastMade(int32 Count);
    void OpenCardByKey(const FString& Key);
    // The themed name of the role tower of that look; empty when none has it.
    FString GetRoleTowerName(EBwTowerRole Look) const;
    // The hover hint under the hinted widget, owned by the id.
    void ShowHoverHint(const FText& Text, const FGeometry& Geometry, int32 Id);
    // Hides the hint when the id still owns it.
    void HideHoverHint(int32 Id);
    void ShowFirstBadgeHint();
    // Gives the box the hint while the mouse is on it, under a new id.
    void AttachHint(SBwCombosHintBox& Box, const FString& Hint);

    // ---- Rows and the card (SBwCombosPanelCard.cpp)
    TSharedRef<ITableRow> OnGenerateComboRow(FRowPtr Row, const TSharedRef<STableViewBase>& OwnerTable);
    // Rebuilds the card column for the row (none: the prompt).
    void OpenCard(const FRowPtr& Row);
    // A click on a combo: over a match a made one that may be placed goes to OnPlaceCombo, any other opens its card.
    void OnCardClicked(const FRowPtr& Row);

    // ---- Pictures (SBwCombosPanelPictures.cpp)
    TSharedRef<SWidget> MakeRecipePicture(const FRow& Row, float Size, bool bRememberFirst);
    TSharedRef<SWidget> MakeNotMadeBadge(float Size);
    TSharedRef<SWidget> MakeResultPicture(const FRow& Row, float Size);
    TSharedRef<SWidget> MakeTowerBadge(EBwTowerRole Look, const FString& Name, float Size);
    TSharedRef<SWidget> MakeNamedTowerBadge(EBwTowerRole Look, const FString& Name, float Size);
    // The star (true) or the heart, made once per panel.
    TSharedPtr<FSlateBrush> GetShapeBrush(bool bStar);
    // The theme's icon of the look; empty (and remembered so) when it has none.
    TSharedPtr<FSlateBrush> GetTowerIconBrush(EBwTowerRole Role);

    // ---- The locker and the dock (SBwCombosPanel.cpp)
    void OpenLocker();
    void CloseLocker();
    FBwComboDockLayout GetDockLayout() const;

    const TArray<FRowPtr>& GetAllRows() const { return AllRows; }
    const TArray<FRowPtr>& GetShownRows() const { return ShownRows; }
    const TArray<int32>& GetRoleTowers() const { return RoleTowers; }
    int32 GetMadeCount() const { return MadeCount; }
    int32 GetTowerFilter() const { return TowerFilter; }
    bool IsMadeOnly() const { return bMadeOnly; }
    bool IsSignatureOnly() const { return bSignatureOnly; }
    bool IsHintShown() const { return bHintShown; }
    const FText& GetHintText() const { return HintText; }
    bool IsLockerOpen() const { return Locker != nullptr; }
    TArray<UObject*> GetKeptTextures() const;
    const TSharedPtr<SEditableTextBox>& GetSearchBox() const { return SearchBox; }
    // The filter buttons' actions, as their clicks run them.
    void StepTowerFilter();
    void FlipSignatureOnly();
    void FlipMadeOnly();

    // Typed text past this is refused.
    static constexpr int32 MaxSearchLength = 64;
    // A combo of more parts can't be placed: it is made by merging.
    static constexpr int32 MostPlacedParts = 40;

private:
    void BuildRows(const FBwNamingRules* NamingRules);
    FString MakeTowerNames(const TArray<int32>& Towers) const;
    TSharedRef<SWidget> MakeHeader();
    TSharedRef<SWidget> MakeSearchRow();
    TSharedRef<SWidget> MakeLists();
    TSharedRef<SWidget> MakeButtons();
    TSharedRef<SWidget> MakeButton(TAttribute<FText> Label, TAttribute<FSlateColor> Colour, TFunction<void()> Action);
    TSharedRef<SWidget> MakeHintBubble();
    bool CanPlace(const FRow& Row) const;
    void AddCardLine(const FText& Text, TAttribute<FSlateColor> Colour, float Size, bool bBold, float Bottom);
    void RunClose() const;

    FLinearColor AccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    TStrongObjectPtr<UBwThemeDataAsset> Theme;
    TStrongObjectPtr<UBwGameRules> Rules;
    bool bInGame = false;
    bool bEndless = true;
    FOnPlaceCombo OnPlaceCombo;
    FSimpleDelegate OnClose;
    TFunction<TArray<FBox2D>()> GetHudWindows;
    TWeakObjectPtr<UObject> WorldContext;
    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;

    TArray<FRowPtr> AllRows;
    TArray<FRowPtr> ShownRows;
    TSharedPtr<SListView<FRowPtr>> ListView;
    TSharedPtr<SVerticalBox> CardBox;
    TSharedPtr<SEditableTextBox> SearchBox;
    TSharedPtr<SBox> LockerHost;
    TSharedPtr<SBwLockerPanel> Locker;
    int32 MadeCount = 0;
    FString SearchText;
    TArray<int32> RoleTowers;
    int32 TowerFilter = -1;
    bool bSignatureOnly = false;
    bool bMadeOnly = false;

    FText HintText;
    FVector2D HintPosition = FVector2D(0.0, 0.0);
    int32 HintId = 0;
    bool bHintShown = false;
    int32 NextHintId = 0;
    TWeakPtr<SWidget> FirstBadge;
    FString FirstBadgeName;

    std::array<TSharedPtr<FSlateBrush>, 2> ShapeBrushes;
    std::map<EBwTowerRole, TSharedPtr<FSlateBrush>> IconBrushes;
    // Every texture a brush of the panel shows, kept alive while it lives.
    TArray<TStrongObjectPtr<UObject>> KeptTextures;
};

// A box that tells the combos panel when the mouse comes onto it and leaves it, for the hover hints; it is found
// by the mouse (Visible) unless told otherwise.
class SBwCombosHintBox : public SBox
{
public:
    void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;

    TFunction<void(const FGeometry&)> OnEnter;
    TFunction<void()> OnLeave;
};

namespace BwCombosPanelLocal
{
// A 64 x 64 white texture whose alpha is the star's (true) or the heart's coverage, 16 samples a texel.
UTexture2D* MakeShapeTexture(bool bStar);
} // namespace BwCombosPanelLocal

// The combos screen on a game viewport, held by the player controller that opened it.
struct FBwCombosOverlay : FBwViewportWidget
{
    // Opens the screen unless it is open or there is no viewport; the panel gets the keyboard at once.
    static void Open(const TSharedPtr<FBwCombosOverlay>& Holder, UGameViewportClient* InViewport,
                     const FLinearColor& Accent, UBwThemeDataAsset* InTheme, UBwGameRules* InRules, bool bInGame,
                     bool bEndless, const FBwNamingRules* NamingRules, SBwCombosPanel::FOnPlaceCombo PlaceCombo,
                     TFunction<TArray<FBox2D>()> HudWindows);
    // The open panel, or null.
    SBwCombosPanel* GetPanel() const;
};

// The holder of a combos screen, made on first use and kept in the owner's member.
FBwCombosOverlay& BwGetCombosOverlay(TSharedPtr<FBwCombosOverlay>& Member);
