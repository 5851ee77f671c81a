#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Players/BwTowerBookPlayer.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Styling/ButtonStyle.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

#include <span>

class SVerticalBox;
class SWrapBox;
class UBwGameRules;
class UBwThemeDataAsset;
class UGameViewportClient;
class UObject;
struct FBwThemeVoice;
struct FBwTowerSpec;
struct FSlateBrush;

// One row of a seat's skills breakdown: the skills of one tower (no spoke: of every tower), their points and names.
struct FBwSkillsViewRow
{
    FName Spoke;
    FString Label;
    int32 Points = 0;
    FString SkillsText;
};

// The ranks above the first of the towers' tree, grouped by the tower they belong to, most points first.
TArray<FBwSkillsViewRow> BwBuildSkillsViewRows(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks);
// "You: 12 skill points in 2 towers." or "You: no skills."
FText BwSkillsViewBreakdownText(const FText& Name, const TArray<FBwSkillsViewRow>& Rows);
// A tower card's tooltip: its attack at level 1, then a short line per trait.
FString BwTowerCardTooltipText(const FBwTowerSpec& Spec, const UBwGameRules* Rules);

// What the tower book asks of the match it lies over; any may be unbound.
struct FBwTowerBookHooks
{
    // How many of the player's towers of that kind stand or sit in merges, with what to do first; empty when none.
    TFunction<FString(int32 TowerIndex)> GetStandingText;
    // Sends the benched set the player settings now hold to the host.
    TFunction<void()> SendBench;
    // Bound only when the book opens at the start gate: whether these are bound is the book's gate mode.
    TFunction<bool()> IsGateHolding;
    // Who is ready at the gate.
    TFunction<FString()> GetGateLine;
    // "Go", "Ready" or "Not ready".
    TFunction<FString()> GetReadyLabel;
    TFunction<bool()> IsReady;
    // The player may start the match without the others.
    TFunction<bool()> CanStartNow;
    TFunction<void()> ToggleReady;
    TFunction<void()> StartNow;
    // Each fills the list it is given, overwriting what it holds: the book keeps the list from frame to frame, so
    // that asking every frame whether anything changed reuses its entries' room and allocates nothing.
    TFunction<void(TArray<FName>& Into)> GetMutators;
    TFunction<void(TArray<FBwTowerBookPlayer>& Into)> GetSkillSeats;
};

// What a player controller keeps of its tower book, made the first time it opens one and kept: the viewport the
// book went on and the open book (none while closed), as every screen's holder, and whether the open book is the
// start gate's.
struct FBwTowerBookHandle : FBwViewportWidget
{
    bool bGateMode = false;
};

// The mutator texts the book shows, which belong to the title screen's code above this one: installed at start-up,
// empty texts until then.
struct FBwTowerBookMutatorTexts
{
    TFunction<FText(FName Mutator)> Tip;
    TFunction<FText(std::span<const FName> Mutators)> ScoreNote;
};
FBwTowerBookMutatorTexts& BwTowerBookMutatorTexts();

// The tower book over a match: a card for every tower the match allows, framed while it is on the player's bar.
// A click puts a tower on the bar or takes it off, keeping 3 to 9 on it; the choice is the player settings'
// benched set, saved at once and sent to the host; a right click shows the tower's numbers. Opened at the start
// gate it is the gate's screen, "Pick your towers", with the ready and start buttons, the gate line, the game's
// mutators and the seats' skills. Done and Escape close it; nothing behind it takes a click, a key or the wheel.
// Texts "BwTowerBook".
class SBwTowerBookPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwTowerBookPanel)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(const FBwThemeVoice*, Voice, nullptr)
    BW_ARGUMENT(UBwThemeDataAsset*, Theme, nullptr)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(TArray<int32>, TowerIndices)
    BW_ARGUMENT(FBwTowerBookHooks, Hooks)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    // Opens the book on the viewport, unless the handle's is open already or there is no viewport; the theme gives
    // the towers' names and lore.
    static void Show(const TSharedPtr<FBwTowerBookHandle>& Handle, UGameViewportClient* Viewport,
                     const FLinearColor& AccentColor, UBwThemeDataAsset* Theme, UBwGameRules* Rules,
                     TArray<int32> TowerIndices, FBwTowerBookHooks Hooks);
    static void Close(const TSharedPtr<FBwTowerBookHandle>& Handle);

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }
    void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;

    bool IsOnBar(int32 TowerIndex) const;
    int32 CountBarTowers() const;
    void ToggleOnBar(int32 TowerIndex);
    void RebuildCards();
    // The tower's numbers in the details column; -1 shows the prompt.
    void ShowTowerCard(int32 TowerIndex);
    // The card of the first listed tower whose display name is that, ignoring case; nothing when none is.
    void ShowTowerCardByName(const FString& Name);
    void RebuildMutators();
    void RebuildMySkills();
    const FText& GetMessage() const { return Message; }
    // Opened at the start gate (the title says so for as long as the book stays open).
    bool IsGateMode() const { return static_cast<bool>(Hooks.IsGateHolding); }
    // The gate holds the match now: its buttons and line show only then, so a book kept open past the start
    // sends no ready or start-now call into a running match.
    bool IsGateHoldingNow() const { return Hooks.IsGateHolding && Hooks.IsGateHolding(); }
    // ---- What the buttons and lines read and do
    // The Start now button shows at the gate while the player may start without the others.
    EVisibility GetInGameVisibility() const;
    // At the gate exactly one of the two ready buttons shows: the one of the player's ready state.
    EVisibility GetReadyButtonVisibility(bool bReadyState) const;
    FText GetReadyButtonText() const;
    // The line under the buttons: who is ready, while the gate holds.
    FText GetGateText() const;
    FReply OnButtonClicked();
    FReply OnStartNowClicked();
    FReply OnCloseClicked();
    // A right click shows the tower's numbers; any other button is left to the card's button.
    FReply OnTowerClicked(const FPointerEvent& Event, int32 TowerIndex);

    // The lines the details column shows now, in order.
    const TArray<FString>& GetCardLines() const { return CardLines; }

    // The bar keeps at least this many towers and at most that many.
    static constexpr int32 FewestOnBar = 3;
    static constexpr int32 MostOnBar = 9;

private:
    TSharedRef<SWidget> MakeCard(int32 TowerIndex);
    TSharedRef<SWidget> MakeReadyButton(bool bReadyState);
    TSharedRef<SWidget> MakeTowerPicture(EBwTowerRole Role, const FString& Name, float Size);
    void AddCardLine(const FText& Text, const FSlateColor& Colour, float Size, bool bBold, float SpaceBelow);
    void AddCardStringLine(const FString& Text, const FSlateColor& Colour);
    FText GetBarCountText() const;
    TArray<FString> SignatureEntries(const FBwTowerSpec& Spec) const;

    FLinearColor AccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    const FBwThemeVoice* Voice = nullptr;
    TStrongObjectPtr<UBwThemeDataAsset> Theme;
    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<int32> TowerIndices;
    FBwTowerBookHooks Hooks;
    FSimpleDelegate OnClose;
    TMap<EBwTowerRole, TSharedPtr<FSlateBrush>> PictureCache;
    TArray<TStrongObjectPtr<UObject>> PictureTextures;
    TSharedPtr<SWrapBox> CardsBox;
    // The cards' buttons by tower index, as last built.
    TMap<int32, TWeakPtr<SWidget>> CardButtons;
    TSharedPtr<SVerticalBox> DetailBox;
    TArray<FString> CardLines;
    TSharedPtr<SVerticalBox> MutatorsBox;
    TArray<FName> ShownMutators;
    // What the hooks say now, compared with what is shown; kept so the comparison reuses their room.
    TArray<FName> FreshMutators;
    TSharedPtr<SVerticalBox> SkillsBox;
    TArray<FBwTowerBookPlayer> ShownSeats;
    TArray<FBwTowerBookPlayer> FreshSeats;
    // The expansion and seat the section was built for; a first build always runs.
    bool bSkillsBuilt = false;
    bool bShownExpanded = false;
    int32 ShownSeat = 0;
    bool bShowMySkills = false;
    int32 SkillsSeat = 0;
    // The count line, remade only when the benched set changes.
    TSet<FName> CountedBench;
    bool bCountKnown = false;
    FText BarCountText;
    void RefreshBarCount();
    FText Message;
    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;
};
