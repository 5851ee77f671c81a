#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Math/LinearColor.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Rules/BwGameRules.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

#include <set>

class FBwReportsCalculation;
class SBwReportsPanel;
class FJsonObject;
class SScrollBox;
class SVerticalBox;

class UGameViewportClient;
struct FBwChartData;
struct FBwChartLine;
struct FBwCurveRow;
struct FBwCurveTable;
struct FBwLagReport;

DECLARE_DELEGATE_OneParam(FBwOnReportsCalculation, TSharedPtr<FBwReportsCalculation>);
DECLARE_DELEGATE_OneParam(FBwOnReportsChoice, int32);

// What the reports screen keeps while it is closed: the calculation it worked on (finished or not) for the rules
// it belongs to, so opening the screen again with the same rules goes on from where it stopped.
struct FBwReportsHost : FBwViewportWidget
{
    TSharedPtr<FBwReportsCalculation> Calculation;
    TWeakObjectPtr<UBwGameRules> CalculationRules;
};

// The writer of the health curve file, installed at start-up by the reports that work it out: the path written,
// empty when it could not be written. Null leaves that file out of "Save file".
using FBwHealthCurveWriter = FString (*)(const UBwGameRules* Rules, const FBwCurveTable& Curves);
FBwHealthCurveWriter& BwReportsHealthCurveWriter();

// The health curve tab's builder, installed at start-up by the reports that work the health curve out; null
// leaves the tab with the skill tree's lift alone.
using FBwHealthTabMaker = TSharedRef<SWidget> (*)(SBwReportsPanel& Panel);
FBwHealthTabMaker& BwReportsHealthTabMaker();

// Why a measured results file can't be used (a field of the wrong type), or empty when it can. Fields that are
// missing are fine: a partial file shows what it has.
FString BwCurveResultsProblem(const FJsonObject& Root);

// The standard's one-enemy damage a second at 10,000 gold against an armour: straight between the armour columns
// around it, the end columns' beyond them.
float BwStandardAtArmour(const FBwCurveTable& Table, float Armour);

// The share of a signature's bar a rating fills: an eighth or less the least (0.01), 1 a third, 64 or more all.
float BwSignatureBarShare(float Ratio);

// A curve column's name in the towers tab's heading: "Armour 0" .. "Armour 30" for the armour columns 0 to 4,
// "Wave 30 mix" for the late mix (5), "Armour 0" for any other.
FString BwCurveColumnLabel(int32 Column);

// The order of the signatures' ranking: true when the first tower's curve value for the panel's choices (its
// curve column and measure, on the table of damage over time Table) is the greater.
bool BwCompareTowerValues(const FBwCurveTable& Data, int32 Table, const SBwReportsPanel& Panel, const FBwCurveRow& A,
                          const FBwCurveRow& B);

// Case-insensitive names, for the hidden chart lines.
struct FBwIgnoreCaseLess
{
    bool operator()(const FString& A, const FString& B) const;
};

// The reports screen: every tower, merge and signature worked out from the menu's rules a slice of each frame
// (8 ms), shown in seven tabs of charts and lists, with the balance log's lag and the coach's measured results.
// Every choice lives in the panel and starts afresh each opening; Escape and Done close it. Texts "BwReports".
class SBwReportsPanel : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwReportsPanel)
    BW_ARGUMENT(FLinearColor, AccentColour, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(UBwGameRules*, Rules, nullptr)
    BW_ARGUMENT(TSharedPtr<FBwReportsCalculation>, Calculation)
    BW_EVENT(FSimpleDelegate, OnDone)
    BW_EVENT(FBwOnReportsCalculation, OnCalculationRebuilt)
    BW_END_ARGS()

    // The tabs, in the tab bar's order.
    enum ETab : uint8
    {
        TabTowers = 0,
        TabMerges = 1,
        TabSignatures = 2,
        TabHealth = 3,
        TabLives = 4,
        TabLag = 5,
        TabNotes = 6,
    };
    // The calculation's budget of a frame.
    static constexpr double FrameBudgetSeconds = 0.008;

    // Opens the screen in the host on the viewport, unless it shows one already or there is no viewport.
    static void Show(const TSharedPtr<FBwReportsHost>& Host, UGameViewportClient* Viewport, const FLinearColor& Accent,
                     UBwGameRules* Rules);
    static void Close(const TSharedPtr<FBwReportsHost>& Host);

    ~SBwReportsPanel() override;
    void Construct(const FArguments& InArgs);

    // A new calculation from the rules; the tab, choices and hidden names stay.
    void Rebuild();
    const FBwCurveTable& GetReportData() const;
    const TSharedPtr<FBwReportsCalculation>& GetCalculation() const { return Calculation; }

    // The tab bar and the current tab's option rows, then the content.
    void RebuildList();
    void RebuildContent();
    TSharedRef<SVerticalBox> MakeTabBar();
    TSharedRef<SWidget> MakeOptionRow(const FText& Label, const TArray<FText>& Values, int32 Selected,
                                      TFunction<void(int32)> Select);
    static void AddText(SVerticalBox& Box, const FString& Text, const FSlateColor& Colour, int32 Size, float Below);
    TSharedRef<SWidget> MakeFoldButton(const FString& Name, const FLinearColor& Colour);
    // A row of the options column, 4 units above the next.
    static void AddOptionRow(SVerticalBox& Options, const TSharedRef<SWidget>& Row);
    // A section's fold button in the tab's column, 3 units above the next.
    void AddFoldRow(SVerticalBox& Column, const FString& Key, const FLinearColor& Colour);
    FReply OnFoldClicked(const FString& Name);
    bool IsHidden(const FString& Name) const { return HiddenNames.contains(Name); }
    // A bar of Amount out of Full (at least a 2-unit stub, at most the whole 420).
    static void AddBarRow(SVerticalBox& Box, const FSlateColor& LabelColour, const FString& Label, float Amount,
                          float Full, const FString& Value, const FLinearColor& BarColour);
    // Its legend chip in Legend, and, unless its name is hidden, the line in Lines.
    void AddChartLine(SVerticalBox& Legend, TArray<FBwChartLine>& Lines, const FString& Name,
                      const FLinearColor& Colour, const TArray<FVector2D>& Points, bool bThick, bool bDashed);
    FText GetProgressText() const;
    // "Save file": the curves and, once worked out, the health curve.
    void SaveFiles();
    static TArray<FText> NumbersToTexts(const TArray<int32>& Numbers);
    static TArray<FText> FactorsToTexts(const TArray<float>& Values, bool bFactors);
    static TArray<TSharedPtr<FJsonObject>> ReadJsonObjects(const FJsonObject* Object, const FString& Field);

    void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    bool SupportsKeyboardFocus() const override { return true; }

    uint8 GetTab() const { return Tab; }
    const FLinearColor& GetAccentColour() const { return AccentColour; }
    const UBwGameRules* GetRules() const { return Rules.Get(); }
    // A tab's chart filling the width, its text column in a scroll box of that width beside it.
    TSharedRef<SWidget> MakeChartBeside(FBwChartData&& Chart, const TSharedRef<SVerticalBox>& Column, float Width);
    // The scroll box a tab's text sits in, remembered so a refresh keeps the reader's place.
    TSharedRef<SScrollBox> MakeScrollBox(const TSharedRef<SWidget>& Content);
    const FString& GetStatusText() const { return StatusText; }
    // The lives tab's file and why it could not be used (empty when it was, or when there was none).
    const FString& GetResultsProblem() const { return ResultsProblem; }

    // Reads the measured results: the saved folder's "Curves/results.json", else the project's
    // "Data/Reports/results.json"; a file that can't be used is reported in the tab and the next one tried.
    void LoadCurveResults();

    // The choices (indices into their rows' values).
    int32 Hits = 0;
    int32 Armour = 5;
    int32 Dot = 0;
    int32 Across = 0;
    int32 ShowChoice = 0;
    int32 GapGold = 6;
    int32 PairLevel = 2;
    int32 MergeShow = 0;
    int32 SigView = 0;
    int32 SigGroup = 0;
    int32 SigLevel = 2;
    int32 HDifficulty = 1;
    int32 HPoints = 2;
    int32 HTowers = 1;
    int32 HPlayers = 2;
    int32 HStart = 4;
    int32 HGrowth = 0;
    int32 HCalibration = 1;
    int32 LivesPage = 0;
    int32 ResultsArm = 0;
    int32 LagLines = 0;
    int32 LagHowMany = 0;
    int32 LagShow = 0;
    int32 LagCost = 0;
    int32 LagScale = 0;

private:
    TSharedRef<SWidget> MakeTowersTab();
    TSharedRef<SWidget> MakeMergesTab();
    TSharedRef<SWidget> MakeSignaturesContent();
    TSharedRef<SWidget> MakeSignaturesTab();
    TSharedRef<SWidget> MakeSignatureCurves();
    TSharedRef<SWidget> MakeHealthTab();
    TSharedRef<SWidget> MakeLivesTab();
    TSharedRef<SWidget> MakeLagTab();
    TSharedRef<SWidget> MakeNotesTab();
    void AddTabRows(SVerticalBox& Bar);
    FString TowerKindDisplayName(const FString& Kind) const;
    // A control about to be built again: the one made under this key takes the keyboard focus back, so a player
    // without a mouse keeps their place when a choice rebuilds the screen.
    void KeepFocus(const FString& Key);
    void NoteFocusTarget(const FString& Key, const TSharedRef<SWidget>& Widget);
    void RestoreFocus();
    void LoadLagReport();
    // The endless waves' kinds by the damage a second it takes to stop one, highest first.
    void AddStopRows(SVerticalBox& Column) const;

    FSimpleDelegate OnDone;
    FBwOnReportsCalculation OnCalculationRebuilt;
    FLinearColor AccentColour;
    TWeakObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwReportsCalculation> Calculation;
    FString StatusText;
    float ProgressTimer = 0.0f;
    int64 ProgressSignature = -1;
    FSlateBrush PanelBrush;
    bool bShownFinal = false;
    bool bRebuildRequested = false;
    bool bRefreshRequested = false;
    uint8 Tab = TabTowers;
    std::set<FString, FBwIgnoreCaseLess> HiddenNames;
    TSharedPtr<SVerticalBox> OptionBox;
    TSharedPtr<SVerticalBox> ContentBox;
    TSharedPtr<SScrollBox> ScrollBox;
    float ScrollOffset = 0.0f;

    FString FocusKey;
    TWeakPtr<SWidget> FocusTarget;

    TSharedPtr<FJsonObject> Results;
    FString ResultsPath;
    FString ResultsProblem;
    bool bResultsLoaded = false;
    TSharedPtr<FBwLagReport> LagReport;
    bool bLagLoaded = false;
};
