#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Delegates/DelegateHandle.h"
#include "Styling/ButtonStyle.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
class SScrollBox;
class SVerticalBox;
class UBwEpicOnlineSubsystem;
class UBwGameRules;
class UGameViewportClient;
struct FBwBoardView;
struct FBwScoreRecord;
struct FBwViewportWidget;

// The scores screen: what the records on this PC hold (the lifetime score and the skill points it earned, the
// goal ladder, the best games, the crew book, the rivals, the best for each map and mode) under the online
// boards while the online services are on. Built once when opened; only the boards follow the services while it
// is open. It changes no record but the board name. Escape and Done close it; nothing behind it takes a click,
// a key or the wheel. Texts "BwScores".
class SBwScoresPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwScoresPanel)
    BW_ARGUMENT(FLinearColor, Accent, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(UBwEpicOnlineSubsystem*, Online, nullptr)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    ~SBwScoresPanel() override;

    // Opens the screen in the holder on the viewport, unless it shows one already or there is no viewport.
    static void Show(const TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport,
                     const FLinearColor& Accent, UBwGameRules* Rules);
    static void Close(const TSharedPtr<FBwViewportWidget>& Holder);

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    // Row builders of the screen's lists.
    static void AddHeader(SVerticalBox& Box, const FText& Text);
    static void AddTextRow(SVerticalBox& Box, const FString& Text, const FLinearColor& Colour);
    static void AddRow(SVerticalBox& Box, const FLinearColor& Accent, const FString& Rank, const FString& Score,
                       const FString& Label, bool bHighlight);
    // One board's title and rows, or why it has none.
    static void MakeBoardRows(SVerticalBox& Box, const FLinearColor& Accent, const FString& Title,
                              const FBwBoardView& Board, bool bLoading);
    // The online boards again from the services' state.
    void RefreshOnlineStatus();
    void OnSaveNameClicked();
    // "Done": the click, then the close action when one is bound.
    FReply OnCloseClicked();

    const TSharedPtr<SScrollBox>& GetScrollBox() const { return ScrollBox; }
    const TSharedPtr<SEditableTextBox>& GetNameBox() const { return NameBox; }

private:
    void BuildOnlineBox(SVerticalBox& Box);
    void BuildRecords(SVerticalBox& Box, const UBwGameRules* Rules);

    FSimpleDelegate OnClose;
    FButtonStyle ButtonStyle;
    FLinearColor Accent;
    TWeakObjectPtr<UBwEpicOnlineSubsystem> Online;
    FDelegateHandle StatusChangedHandle;
    FDelegateHandle BoardsChangedHandle;
    TSharedPtr<SVerticalBox> BoardsBox;
    TSharedPtr<SScrollBox> ScrollBox;
    TSharedPtr<SEditableTextBox> NameBox;
    // The sections a -BwMenuScores= run scrolls to.
    TSharedPtr<SWidget> CrewBookHeading;
    TSharedPtr<SWidget> RivalsHeading;
};

// A finished game in one line: map, result, difficulty, players, theme and date, joined by "  |  ".
FString BwScoreRecordLine(const FBwScoreRecord& Record);
// The label of a best-for-each-mode key ("Valley (Endless) [Hard]"): the map's name and the mode words, with
// " [Medium]" where the key names no difficulty.
FString BwBestKeyLabel(const FString& Key);
