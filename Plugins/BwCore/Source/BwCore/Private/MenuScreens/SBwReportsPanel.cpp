/*
 * Runs the reports panel: a tab bar and option rows on top, the chosen tab's content below, and a
 * calculation that Tick moves on a little each frame. The host keeps the calculation between
 * openings, so a reopened panel carries on with it as long as the rules are the same. Clicks
 * change a choice and raise a request flag, and the next Tick does the rebuilding, so no button is
 * destroyed inside its own click. RebuildList remakes options and content, RebuildContent the
 * content alone. As the widgets are replaced, keyboard focus is carried over by a text key.
 */
#include "MenuScreens/SBwReportsPanel.h"

#include "Application/SlateApplication.h"
#include "BwLog.h"
#include "Diagnostics/BwLagReport.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwScreenBackdrop.h"
#include "MenuScreens/SBwCurveChart.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Rules/BwGameRules.h"
#include "Styling/CoreStyle.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwCurvesFile.h"
#include "TowerNumbers/BwReportsCalculation.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "BwReports"

namespace BwReportsPanelPrivate
{
// The switch values of the tabs after the first, in the tabs' order.
constexpr const char* TabSwitches[] = {"Merges", "Signatures", "Health", "Lives", "Lag", "Notes"};
// While it works, the content is refreshed at most this often, and only when the progress moved.
constexpr float ProgressSeconds = 0.5f;
// The Armour choice is an index into these. AddTabRows puts "Late mix" after them, so index 5 is
// the mix and not an armour value.
constexpr float ArmourColumns[] = {0.0f, 6.0f, 12.0f, 20.0f, 30.0f};

// The position in this list becomes Tab when a button is pressed, so the order must match the tab
// constants. TabSwitches follows the same order but starts at the second entry.
TArray<FText> TabLabels()
{
    return {LOCTEXT("TabTowers", "Towers"),          LOCTEXT("TabMerges", "Merges"),
            LOCTEXT("TabSignatures", "Signatures"),  LOCTEXT("TabHealth", "Health curve"),
            LOCTEXT("TabLives", "Lives and damage"), LOCTEXT("TabLag", "Lag"),
            LOCTEXT("TabNotes", "How it works")};
}

// For text that is shown as it stands in every language, such as scenario labels and names read
// from data.
TArray<FText> Plain(const TArray<FString>& Strings)
{
    TArray<FText> Texts;
    for (const FString& Each : Strings)
    {
        Texts.push_back(FText::AsCultureInvariant(Each));
    }
    return Texts;
}

// Whole thousands up to a million, then millions, with %g dropping trailing zeros: 250000 gives
// "250k" and 1500000 gives "1.5M".
FString GoldStepText(const double Gold)
{
    return Gold < 1e6 ? FString::Printf("%gk", Gold / 1000.0) : FString::Printf("%gM", Gold / 1e6);
}
} // namespace BwReportsPanelPrivate

// Names that differ only in case count as equal, so a set or map ordered by this keeps one entry
// for "Beacon" and "beacon".
bool FBwIgnoreCaseLess::operator()(const FString& A, const FString& B) const
{
    return A.Compare(B, ESearchCase::IgnoreCase) < 0;
}

// Returns the slot itself, so other code can assign a writer to it. It starts null, which is why
// SaveFiles tests it before calling. Being local to the function, the slot exists from the first
// call, whichever source file makes it.
FBwHealthCurveWriter& BwReportsHealthCurveWriter()
{
    static FBwHealthCurveWriter Writer = nullptr;
    return Writer;
}

// The same kind of slot for the maker of the health tab, also null until something assigns it.
FBwHealthTabMaker& BwReportsHealthTabMaker()
{
    static FBwHealthTabMaker Maker = nullptr;
    return Maker;
}

void SBwReportsPanel::Show(const TSharedPtr<FBwReportsHost>& Host, UGameViewportClient* const Viewport,
                           const FLinearColor& Accent, UBwGameRules* const InRules)
{
    if (!Host || Host->IsOpen() || !Viewport)
    {
        return;
    }
    // Results belong to the rules they were worked out from, so other rules drop them. A stale
    // pointer reads as null and would match a null InRules, hence the separate test.
    if (Host->CalculationRules.Get(true) != InRules || Host->CalculationRules.IsStale())
    {
        Host->Calculation.reset();
        Host->CalculationRules = InRules;
    }
    // The lambda lives in the panel, and a weak pointer there means an open panel doesn't keep its
    // host alive.
    const TWeakPtr<FBwReportsHost> WeakHost = Host;
    Host->Open(Viewport, SNew(SBwReportsPanel)
                             .AccentColour(Accent)
                             .Rules(InRules)
                             .Calculation(Host->Calculation)
                             .OnCalculationRebuilt_Lambda(
                                 [WeakHost](TSharedPtr<FBwReportsCalculation> Kept)
                                 {
                                     if (const TSharedPtr<FBwReportsHost> Pinned = WeakHost.lock())
                                     {
                                         // After Rebuild the host holds the new calculation, so
                                         // the next opening continues that one and not the one it
                                         // passed in here.
                                         Pinned->Calculation = std::move(Kept);
                                     }
                                 })
                             .OnDone(FBwViewportWidget::MakeCloseAction(Host)));
}

void SBwReportsPanel::Close(const TSharedPtr<FBwReportsHost>& Host)
{
    FBwViewportWidget::RemoveAndFocusGame(Host);
}

SBwReportsPanel::~SBwReportsPanel() = default;

void SBwReportsPanel::Construct(const FArguments& InArgs)
{
    using namespace BwReportsPanelPrivate;
    OnDone = InArgs._OnDone;
    OnCalculationRebuilt = InArgs._OnCalculationRebuilt;
    AccentColour = InArgs._AccentColour;
    Rules = InArgs._Rules;
    Calculation = InArgs._Calculation;
    // A calculation handed in is continued, finished or not. Otherwise Rebuild makes one, which
    // needs Rules and OnCalculationRebuilt set above; OptionBox is still null at this point, so it
    // leaves the list to the RebuildList call at the end.
    if (!Calculation)
    {
        Rebuild();
    }
    FString TabValue;
    // Opens straight on a tab: BwReportsTab=Health matches index 2 of TabSwitches and gives tab 3,
    // since the first tab has no entry there. Case doesn't matter, and an unknown name lands on
    // Towers. Without the switch Tab and SigView keep their values.
    if (FParse::Value(*FCommandLine::Get(), "BwReportsTab=", TabValue))
    {
        Tab = TabTowers;
        for (int32 Index = 0; Index < static_cast<int32>(std::size(TabSwitches)); ++Index)
        {
            if (TabValue.Equals(TabSwitches[Index], ESearchCase::IgnoreCase))
            {
                Tab = static_cast<uint8>(Index + 1);
                break;
            }
        }
        // Read only together with the tab switch; it picks the curves over the bars on the
        // signatures tab.
        SigView = FParse::Param(*FCommandLine::Get(), "BwReportsCurves") ? 1 : 0;
    }
    // A copy in a member, since the border below keeps a pointer to it. It takes the shared
    // panel's colour with alpha forced to 1, so nothing behind shows through the tables and
    // charts.
    PanelBrush = FBwMenuStyle::GetSolidPanelBrush();
    PanelBrush.TintColor =
        FSlateColor(FLinearColor(PanelBrush.TintColor.GetSpecifiedColor().R, PanelBrush.TintColor.GetSpecifiedColor().G,
                                 PanelBrush.TintColor.GetSpecifiedColor().B, 1.0f));
    const auto Button = [](const FText& Label, const int32 Size, FSimpleDelegate Action)
    { return BwMakeMenuButton(Label, Size, std::move(Action), nullptr, static_cast<float>(Size)); };
    ChildSlot[BwMakeScreenBackdrop(SNew(SBox).WidthOverride(1320.0f).MaxDesiredHeight(
        940.0f)[SNew(SBorder)
                    .BorderImage(&PanelBrush)
                    .Padding(FMargin(32.0f, 24.0f, 32.0f, 24.0f))
                        [SNew(SVerticalBox) +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 2)[SNew(STextBlock)
                                             .Text(LOCTEXT("Title", "Reports"))
                                             .Font(FBwMenuStyle::FontAttribute(30.0f, true))
                                             .ColorAndOpacity(AccentColour)] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 0, 0, 8)[SNew(STextBlock)
                                             .Text(LOCTEXT("Sub", "Every tower, merge and signature, "
                                                                  "worked out from the rules as they "
                                                                  "stand."))
                                             .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                             .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
                         SVerticalBox::Slot().AutoHeight()[SAssignNew(OptionBox, SVerticalBox)] +
                         SVerticalBox::Slot().FillHeight(1.0f).Padding(0, 10, 0,
                                                                       0)[SAssignNew(ContentBox, SVerticalBox)] +
                         SVerticalBox::Slot().AutoHeight().Padding(
                             0, 14, 0,
                             0)[SNew(SHorizontalBox) +
                                SHorizontalBox::Slot().AutoWidth().Padding(
                                    0, 0, 10, 0)[Button(LOCTEXT("Rebuild", "Rebuild"), 16,
                                                        FSimpleDelegate::CreateSP(this, &SBwReportsPanel::Rebuild))] +
                                SHorizontalBox::Slot().AutoWidth().Padding(
                                    0, 0, 14, 0)[Button(LOCTEXT("Export", "Save file"), 16,
                                                        FSimpleDelegate::CreateSP(this, &SBwReportsPanel::SaveFiles))] +
                                SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
                                    VAlign_Center)[SNew(STextBlock)
                                                       .Text_Lambda([this] { return GetProgressText(); })
                                                       .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                       .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
                                SHorizontalBox::Slot().AutoWidth()[Button(LOCTEXT("Done", "Done"), 18,
                                                                          FSimpleDelegate::CreateLambda(
                                                                              [this]
                                                                              {
                                                                                  // OnDone closes the panel and may destroy it, and
                                                                                  // the member with it, so a copy is what runs.
                                                                                  const FSimpleDelegate Done = OnDone;
                                                                                  Done.ExecuteIfBound();
                                                                              }))]]]])];
    // Has to follow the tree above, which creates OptionBox and ContentBox; without them this call
    // would return at once.
    RebuildList();
}

// Starts over from the current rules. When those are gone it returns early and the old results
// stay on show.
void SBwReportsPanel::Rebuild()
{
    const UBwGameRules* const Current = Rules.Get();
    if (!Current)
    {
        return;
    }
    Calculation = MakeShared<FBwReportsCalculation>(Current);
    StatusText.Empty();
    // Left true, this would make Tick skip the log line and the last refresh when the new
    // calculation ends. The progress figure goes back too, so the next one is compared with -1 and
    // not with the old calculation's last.
    bShownFinal = false;
    ProgressSignature = -1;
    bResultsLoaded = false;
    bLagLoaded = false;
    // The host is told before any widget is remade, so it already has the new calculation should
    // the panel close.
    OnCalculationRebuilt.ExecuteIfBound(Calculation);
    // Null while Construct is still running, which builds the list itself later.
    if (OptionBox)
    {
        RebuildList();
    }
}

// Needs a calculation. RebuildContent makes no tab without one, so code that builds a tab can call
// this; other callers must test Calculation first.
const FBwCurveTable& SBwReportsPanel::GetReportData() const
{
    check(Calculation);
    return Calculation->GetData();
}

void SBwReportsPanel::RebuildList()
{
    if (!OptionBox)
    {
        return;
    }
    OptionBox->ClearChildren();
    // The options are made before the content. On the Lives and Lag tabs this step calls
    // LoadCurveResults or LoadLagReport, so the loading is over when the tab itself is built.
    OptionBox->AddSlot().AutoHeight()[MakeTabBar()];
    RebuildContent();
}

void SBwReportsPanel::RebuildContent()
{
    if (!ContentBox)
    {
        return;
    }
    // The old box's offset is saved before its widgets go. Clearing the pointer shows afterwards
    // whether the new content made a scroll box: a tab without one leaves it null, and the saved
    // offset waits for the next tab that has one.
    if (ScrollBox)
    {
        ScrollOffset = ScrollBox->GetScrollOffset();
        ScrollBox.reset();
    }
    ContentBox->ClearChildren();
    // There is no calculation when the rules were gone at the first build; the content then stays
    // empty.
    if (!Calculation)
    {
        return;
    }
    TSharedRef<SWidget> Content = SNullWidget::Get();
    switch (Tab)
    {
    case TabTowers:
        Content = MakeTowersTab();
        break;
    case TabMerges:
        Content = MakeMergesTab();
        break;
    case TabSignatures:
        Content = MakeSignaturesContent();
        break;
    case TabHealth:
        Content = MakeHealthTab();
        break;
    case TabLives:
        Content = MakeLivesTab();
        break;
    case TabLag:
        Content = MakeLagTab();
        break;
    // Takes the notes tab and any value outside the named ones, so Tab can't lead to an empty
    // panel.
    default:
        Content = MakeNotesTab();
        break;
    }
    ContentBox->AddSlot().FillHeight(1.0f)[Content];
    if (ScrollBox)
    {
        // Puts the reader back where they were, which matters because the content is remade while
        // the calculation runs.
        ScrollBox->SetScrollOffset(ScrollOffset);
    }
}

// Remembers the box as the one whose offset RebuildContent saves and restores. Only one is
// remembered, so in a tab that calls this twice the later box wins.
TSharedRef<SScrollBox> SBwReportsPanel::MakeScrollBox(const TSharedRef<SWidget>& Content)
{
    TSharedRef<SScrollBox> Made = SNew(SScrollBox) + SScrollBox::Slot()[Content];
    ScrollBox = Made;
    return Made;
}

// The chart takes the width that is left over, while the column keeps Width and scrolls on its
// own. Chart is moved from, so the caller's data must not be used afterwards.
TSharedRef<SWidget> SBwReportsPanel::MakeChartBeside(FBwChartData&& Chart, const TSharedRef<SVerticalBox>& Column,
                                                     const float Width)
{
    const TSharedRef<SBwCurveChart> ChartWidget = SNew(SBwCurveChart);
    ChartWidget->SetData(std::move(Chart));
    return SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f)[ChartWidget] +
           SHorizontalBox::Slot().AutoWidth().Padding(14, 0, 0,
                                                      0)[SNew(SBox).WidthOverride(Width)[MakeScrollBox(Column)]];
}

TSharedRef<SWidget> SBwReportsPanel::MakeSignaturesContent()
{
    return SigView == 1 ? MakeSignatureCurves() : MakeSignaturesTab();
}

TSharedRef<SVerticalBox> SBwReportsPanel::MakeTabBar()
{
    using namespace BwReportsPanelPrivate;
    const TSharedRef<SVerticalBox> Bar = SNew(SVerticalBox);
    // The handler only stores the new tab; the button made by MakeOptionRow asks for the rebuild
    // that shows it.
    AddOptionRow(*Bar, MakeOptionRow(LOCTEXT("Report", "Report"), TabLabels(), Tab,
                                     [this](const int32 Chosen) { Tab = static_cast<uint8>(Chosen); }));
    AddTabRows(*Bar);
    return Bar;
}

void SBwReportsPanel::AddTabRows(SVerticalBox& Bar)
{
    using namespace BwReportsPanelPrivate;
    // The button handlers outlive this call and write through Choice, so only members of the panel
    // may be passed for it; a local would dangle. Bar is used during the call alone. What is
    // stored is the index of the value, not the value.
    const auto Add = [this, &Bar](const FText& Label, const TArray<FText>& Values, int32& Choice)
    { AddOptionRow(Bar, MakeOptionRow(Label, Values, Choice, [&Choice](const int32 Chosen) { Choice = Chosen; })); };
    // Empty without a calculation or while the table names no benchmark; the choices that compare
    // with it are then left out.
    const FString Benchmark = Calculation ? Calculation->GetData().Benchmark : FString();
    // Relies on Towers, Merges and Signatures being the first three tabs; these rows are theirs
    // together, so a choice made on one holds on the others.
    if (Tab <= TabSignatures)
    {
        Add(LOCTEXT("Hits", "Against"),
            Plain({BwCurveScenarioLabel(0), BwCurveScenarioLabel(1), BwCurveScenarioLabel(2), BwCurveScenarioLabel(3)}),
            Hits);
        TArray<FString> Armours;
        for (const float Column : ArmourColumns)
        {
            Armours.push_back(FString::Printf("Armour %g", Column));
        }
        Armours.push_back("Late mix");
        Add(LOCTEXT("Armour", "Armour"), Plain(Armours), Armour);
        Add(LOCTEXT("Dot", "Burn, poison, bleed"),
            {LOCTEXT("DotCard", "Whole"), LOCTEXT("DotHalf", "Half"), LOCTEXT("DotDetonated", "Detonated")}, Dot);
    }
    if (Tab == TabTowers)
    {
        Add(LOCTEXT("Across", "Across"), {LOCTEXT("ByLevel", "Level"), LOCTEXT("ByGold", "Gold")}, Across);
        TArray<FText> Shows = {LOCTEXT("ShowDamage", "Damage"), LOCTEXT("ShowPerGold", "Per 1,000 gold"),
                               LOCTEXT("ShowStandard", "x standard")};
        // Comes last, so the three choices before it keep their index whether or not there is a
        // benchmark.
        if (!Benchmark.IsEmpty())
        {
            Shows.push_back(FText::Format(LOCTEXT("ShowBenchmark", "x {0}"), FText::FromString(Benchmark)));
        }
        Add(LOCTEXT("Show", "Show"), Shows, ShowChoice);
        // Both tests are needed: ShowChoice can still be 3 from earlier when a rebuilt table has
        // no benchmark name.
        if (ShowChoice == 3 && !Benchmark.IsEmpty())
        {
            TArray<FString> Golds;
            for (const double Gold : BwReportScoreSteps())
            {
                Golds.push_back(GoldStepText(Gold));
            }
            Add(LOCTEXT("GapGold", "Gap listed at gold"), Plain(Golds), GapGold);
        }
    }
    else if (Tab == TabMerges)
    {
        // PairLevel 2 means level 10, the third number here. Changing the list changes what a
        // stored index stands for.
        Add(LOCTEXT("PairLevel", "Both at level"), NumbersToTexts({3, 6, 10, 15}), PairLevel);
        TArray<FText> Shows = {LOCTEXT("OverStandard", "x standard"), LOCTEXT("OverApart", "x the two apart")};
        // Without a benchmark there are two choices; with one, indices 2 to 4 are added after
        // them.
        if (!Benchmark.IsEmpty())
        {
            const FText Name = FText::FromString(Benchmark);
            Shows.push_back(FText::Format(LOCTEXT("MergeOverBenchmark", "x {0}"), Name));
            Shows.push_back(FText::Format(LOCTEXT("MergeLiftedOverBenchmark", "x {0}, all lifted"), Name));
            Shows.push_back(LOCTEXT("MergeLiftGain", "Gain from lifting"));
        }
        Add(LOCTEXT("MergeShow", "Show"), Shows, MergeShow);
    }
    else if (Tab == TabSignatures)
    {
        Add(LOCTEXT("SigView", "View"),
            {LOCTEXT("SigBars", "Bars at a level"), LOCTEXT("SigCurves", "Curves over gold")}, SigView);
        if (SigView == 1)
        {
            Add(LOCTEXT("SigGroup", "Lines"),
                {LOCTEXT("SigTop", "Highest"), LOCTEXT("SigBottom", "Lowest"), LOCTEXT("SigAll", "All")}, SigGroup);
        }
        // One SigLevel serves both views under two labels, so switching between bars and curves
        // keeps the level.
        Add(SigView == 1 ? LOCTEXT("SigRankLevel", "Ranked at level") : LOCTEXT("SigLevel", "Parts at level"),
            NumbersToTexts({3, 6, 10, 15, 25}), SigLevel);
    }
    else if (Tab == TabHealth)
    {
        Add(LOCTEXT("HDifficulty", "Difficulty"), Plain({"Easy", "Medium", "Hard"}), HDifficulty);
        Add(LOCTEXT("HPoints", "Skill points"), NumbersToTexts({0, 10, 25, 50, 100, 250, 500, 1000, 4000}), HPoints);
        Add(LOCTEXT("HTowers", "Towers"), NumbersToTexts({1, 4, 16}), HTowers);
        Add(LOCTEXT("HPlayers", "Players"), NumbersToTexts({1, 2, 3, 4}), HPlayers);
        // The flag picks the wording: true writes 0.4 as "x0.4", false in the next row writes 0.01
        // as "+1%".
        Add(LOCTEXT("HStart", "Start health"), FactorsToTexts({0.4f, 0.5f, 0.6f, 0.75f, 1.0f}, true), HStart);
        Add(LOCTEXT("HGrowth", "Extra growth"), FactorsToTexts({0.0f, 0.01f, 0.02f, 0.03f, 0.05f}, false), HGrowth);
        Add(LOCTEXT("HCalibration", "Medium, 25 points gives out at"),
            {LOCTEXT("HCal50", "Wave 50"), LOCTEXT("HCal100", "Wave 100"), LOCTEXT("HCal150", "Wave 150"),
             LOCTEXT("HCalLadder", "The coach's ladder")},
            HCalibration);
    }
    else if (Tab == TabLives)
    {
        // Comes first because the Games row below is read out of Results.
        LoadCurveResults();
        Add(LOCTEXT("LPage", "Page"),
            {LOCTEXT("LLives", "Who takes the lives"), LOCTEXT("LDamage", "Who does the damage")}, LivesPage);
        TArray<FString> Arms;
        for (const TSharedPtr<FJsonObject>& Arm : ReadJsonObjects(Results.get(), "arms"))
        {
            FString Name;
            if (Arm->TryGetStringField("name", Name))
            {
                Arms.push_back(Name);
            }
        }
        // With a single set of games there is nothing to choose, so the row is left out.
        if (Arms.size() > 1)
        {
            Add(LOCTEXT("LArm", "Games"), Plain(Arms), ResultsArm);
        }
    }
    else if (Tab == TabLag)
    {
        LoadLagReport();
        // Written out instead of using Add, because changing the lines must also set LagCost back
        // to All. The cost rows below differ: index 2 is Summons for towers but "Synced to the
        // game" for enemy types, so an old index would pick an unrelated cost.
        AddOptionRow(Bar, MakeOptionRow(LOCTEXT("LagLines", "Lines"),
                                        {LOCTEXT("LagByKind", "By tower type"), LOCTEXT("LagByTower", "Each tower"),
                                         LOCTEXT("LagByAI", "Each AI"), LOCTEXT("LagByEnemy", "Enemy types")},
                                        LagLines,
                                        [this](const int32 Chosen)
                                        {
                                            LagLines = Chosen;
                                            LagCost = 0;
                                        }));
        if (LagLines == 1)
        {
            Add(LOCTEXT("LagHowMany", "Costliest"), {LOCTEXT("LagSix", "6"), LOCTEXT("LagTwelve", "12")}, LagHowMany);
        }
        Add(LOCTEXT("LagShow", "Show"),
            {LOCTEXT("LagMs", "Milliseconds a frame"), LOCTEXT("LagShare", "Share of the frame")}, LagShow);
        if (LagLines == 3)
        {
            Add(LOCTEXT("LagCostEnemy", "Cost"),
                {LOCTEXT("LagAllEnemy", "All"), LOCTEXT("LagEnemyStep", "Simulation step"),
                 LOCTEXT("LagEnemySync", "Synced to the game"), LOCTEXT("LagEnemyMotion", "Body animation")},
                LagCost);
        }
        else if (LagLines != 2)
        {
            Add(LOCTEXT("LagCost", "Cost"),
                {LOCTEXT("LagAll", "All"), LOCTEXT("LagStep", "Attack steps"), LOCTEXT("LagSummons", "Summons"),
                 LOCTEXT("LagWebs", "Cascade webs")},
                LagCost);
        }
        Add(LOCTEXT("LagScale", "Scale"), {LOCTEXT("LagLog", "Logarithmic"), LOCTEXT("LagStraight", "Straight")},
            LagScale);
    }
}

TSharedRef<SWidget> SBwReportsPanel::MakeOptionRow(const FText& Label, const TArray<FText>& Values,
                                                   const int32 Selected, TFunction<void(int32)> Select)
{
    const TSharedRef<SWrapBox> Row = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(6.0, 4.0));
    Row->AddSlot()
        .VAlign(VAlign_Center)
        .Padding(0, 0, 6,
                 0)[SNew(SBox).MinDesiredWidth(96.0f)[SNew(STextBlock)
                                                          .Text(Label)
                                                          .Font(FBwMenuStyle::FontAttribute(12.0f, true))
                                                          .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]];
    // One shared copy of Select serves all buttons of the row and lives as long as the last of
    // them.
    const TSharedRef<TFunction<void(int32)>> Shared = MakeShared<TFunction<void(int32)>>(std::move(Select));
    for (int32 Index = 0; Index < static_cast<int32>(Values.size()); ++Index)
    {
        // The highlight is settled here, when the row is built, so a new choice shows only after a
        // rebuild.
        const FButtonStyle* const Style =
            Index == Selected ? &FBwMenuStyle::GetSelectedButtonStyle() : &FBwMenuStyle::GetButtonStyle();
        // Label and position, such as "Armour#2", name the same button before and after a rebuild.
        // Two rows with the same label on one tab would share keys, and focus could land in the
        // wrong row.
        const FString Key = Label.ToString() + "#" + FString::FromInt(Index);
        const TSharedRef<SWidget> Button = BwMakeMenuButton(Values[Index], 13,
                                                            FSimpleDelegate::CreateLambda(
                                                                [this, Shared, Index, Key]
                                                                {
                                                                    (*Shared)(Index);
                                                                    // Stored before the request so that the coming
                                                                    // rebuild can spot this button's replacement and
                                                                    // give it the focus.
                                                                    KeepFocus(Key);
                                                                    // Only a request: rebuilding here would destroy the
                                                                    // button whose click is still running. The whole
                                                                    // list is remade, as a choice can add or remove
                                                                    // rows.
                                                                    bRebuildRequested = true;
                                                                }),
                                                            Style, 11.0f);
        // Does something only in a rebuild that follows a click on the button with this key.
        NoteFocusTarget(Key, Button);
        Row->AddSlot()[Button];
    }
    return Row;
}

void SBwReportsPanel::AddText(SVerticalBox& Box, const FString& Text, const FSlateColor& Colour, const int32 Size,
                              const float Below)
{
    Box.AddSlot().AutoHeight().Padding(0, 0, 0,
                                       Below)[SNew(STextBlock)
                                                  .Text(FText::FromString(Text))
                                                  .Font(FBwMenuStyle::FontAttribute(static_cast<float>(Size), false))
                                                  .ColorAndOpacity(Colour)
                                                  .AutoWrapText(true)];
}

// Makes the legend chip that folds a line away. A hidden name keeps its chip, with the swatch at a
// quarter of full alpha and muted text, so the same click can bring the line back.
TSharedRef<SWidget> SBwReportsPanel::MakeFoldButton(const FString& Name, const FLinearColor& Colour)
{
    const bool bHidden = IsHidden(Name);
    const FLinearColor Swatch = bHidden ? FLinearColor(Colour.R, Colour.G, Colour.B, 0.25f) : Colour;
    const TSharedRef<SWidget> Chip =
        SNew(SButton)
            .ButtonStyle(&FBwMenuStyle::GetButtonStyle())
            .ContentPadding(FMargin(8.0f, 3.0f))
            .OnClicked_Lambda(
                [this, Name] {
                    return OnFoldClicked(Name);
                })[SNew(SHorizontalBox) +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .VAlign(VAlign_Center)
                       .Padding(0, 0, 8, 0)[SNew(SBox).WidthOverride(16.0f).HeightOverride(
                           5.0f)[SNew(SBorder)
                                     .BorderImage(&FCoreStyle::Get().GetWhiteBrush())
                                     .BorderBackgroundColor(Swatch)]] +
                   SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
                       [SNew(STextBlock)
                            .Text(FText::FromString(Name))
                            .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                            .ColorAndOpacity(bHidden ? FBwMenuStyle::MutedTextColorAttribute()
                                                     : TAttribute<FSlateColor>(FSlateColor(FLinearColor::White)))]];
    // The prefix keeps these keys apart from those of the option rows and must match the one in
    // OnFoldClicked.
    NoteFocusTarget("Fold:" + Name, Chip);
    return Chip;
}

FReply SBwReportsPanel::OnFoldClicked(const FString& Name)
{
    BwPlayInterfaceSound("Interface.Click");
    // A toggle: erase returns 0 when the name wasn't hidden, and only then is it inserted. The set
    // belongs to the panel, so a folded name stays folded across rebuilds and on other tabs that
    // use it.
    if (!HiddenNames.erase(Name))
    {
        HiddenNames.insert(Name);
    }
    KeepFocus("Fold:" + Name);
    // The lighter request: folding changes no option row, so the content alone is remade.
    bRefreshRequested = true;
    return FReply::Handled();
}

void SBwReportsPanel::AddBarRow(SVerticalBox& Box, const FSlateColor& LabelColour, const FString& Label,
                                const float Amount, const float Full, const FString& Value,
                                const FLinearColor& BarColour)
{
    // Held between 0 and 1, with a tiny floor under Full so that a zero doesn't divide. Amount 30
    // of 120 gives 0.25 and a bar 105 wide.
    const float Share = std::max(std::min(Amount / std::max(Full, 0.000001f), 1.0f), 0.0f);
    // A NaN amount gets through the min and max above, as every comparison with it is false; the
    // isfinite test turns it into 0. The lower limit of 2 keeps a sliver visible for nothing at
    // all.
    const float Length = std::max(420.0f * (std::isfinite(Share) ? Share : 0.0f), 2.0f);
    Box.AddSlot().AutoHeight().Padding(0, 0, 0, 2)
        [SNew(SHorizontalBox) +
         SHorizontalBox::Slot().AutoWidth().VAlign(
             VAlign_Center)[SNew(SBox).WidthOverride(200.0f)[SNew(STextBlock)
                                                                 .Text(FText::FromString(Label))
                                                                 .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                                 .ColorAndOpacity(LabelColour)]] +
         SHorizontalBox::Slot().AutoWidth().VAlign(
             VAlign_Center)[SNew(SBox).WidthOverride(420.0f).HeightOverride(11.0f).HAlign(
             HAlign_Left)[SNew(SBox).WidthOverride(
             Length)[SNew(SBorder).BorderImage(&FCoreStyle::Get().GetWhiteBrush()).BorderBackgroundColor(BarColour)]]] +
         SHorizontalBox::Slot()
             .AutoWidth()
             .VAlign(VAlign_Center)
             .Padding(10, 0, 0, 0)[SNew(STextBlock)
                                       .Text(FText::FromString(Value))
                                       .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                       .ColorAndOpacity(FBwMenuStyle::Get().MutedText)]];
}

void SBwReportsPanel::AddChartLine(SVerticalBox& Legend, TArray<FBwChartLine>& Lines, const FString& Name,
                                   const FLinearColor& Colour, const TArray<FVector2D>& Points, const bool bThick,
                                   const bool bDashed)
{
    // The legend row is added before the hidden test. After it, a folded line would lose the
    // button that unfolds it.
    AddFoldRow(Legend, Name, Colour);
    if (IsHidden(Name))
    {
        return;
    }
    FBwChartLine Line;
    Line.Name = Name;
    Line.Colour = Colour;
    Line.Points = Points;
    Line.bThick = bThick;
    Line.bDashed = bDashed;
    Lines.push_back(std::move(Line));
}

void SBwReportsPanel::AddOptionRow(SVerticalBox& Options, const TSharedRef<SWidget>& Row)
{
    Options.AddSlot().AutoHeight().Padding(0, 0, 0, 4)[Row];
}

void SBwReportsPanel::AddFoldRow(SVerticalBox& Column, const FString& Key, const FLinearColor& Colour)
{
    Column.AddSlot().AutoHeight().Padding(0, 0, 0, 3)[MakeFoldButton(Key, Colour)];
}

// Asked for again by the text block's lambda, so the line follows the calculation without any
// rebuild. A status left by SaveFiles shows only once the work is done; until then the percentage
// has the line.
FText SBwReportsPanel::GetProgressText() const
{
    if (!Calculation)
    {
        return FText::GetEmpty();
    }
    if (Calculation->IsDone() || Calculation->GetData().bComplete)
    {
        if (!StatusText.IsEmpty())
        {
            return FText::FromString(StatusText);
        }
        const FBwCurveTable& Data = Calculation->GetData();
        return FText::FromString(FString::Printf("Worked out in %.1f s from this menu's rules. Webs played: %d of %d.",
                                                 Calculation->ShownSeconds, Data.WebsPlayed, Data.WebsTotal));
    }
    // Adding a half before floor rounds to the nearest per cent: 0.456 becomes 46.
    const int32 Percent = static_cast<int32>(std::floor(100.0 * BwCurvesProgress(Calculation->Curves) + 0.5));
    return FText::FromString(
        FString::Printf("Working it out: %s (%d%%)", *Calculation->Curves.GetPhaseText(), Percent));
}

void SBwReportsPanel::SaveFiles()
{
    const UBwGameRules* const Current = Rules.Get();
    if (!Current || !Calculation)
    {
        return;
    }
    // There is no wait for the end: a press during the calculation saves the table as far as it
    // has come.
    const FBwCurveTable& Data = Calculation->GetData();
    const FString First = BwSaveTowerCurvesJson(Data);
    FString Second;
    // The second file needs skill rows in the table and a writer in the slot; without either
    // Second stays empty.
    if (!Data.Skills.empty() && BwReportsHealthCurveWriter())
    {
        Second = BwReportsHealthCurveWriter()(Current, Data);
    }
    // An empty name back from the save means it failed. An empty Second is no failure, it is just
    // left out of the message.
    if (First.IsEmpty())
    {
        StatusText = LOCTEXT("SaveFailed", "Could not write the file.").ToString();
    }
    else if (!Second.IsEmpty())
    {
        StatusText = FText::Format(LOCTEXT("SavedBoth", "Saved {0} and {1}"), FText::FromString(First),
                                   FText::FromString(Second))
                         .ToString();
    }
    else
    {
        StatusText = FText::Format(LOCTEXT("SavedOne", "Saved {0}"), FText::FromString(First)).ToString();
    }
    UE_LOG(LogBwCore, Log, "Reports: %s", *StatusText);
}

TArray<FText> SBwReportsPanel::NumbersToTexts(const TArray<int32>& Numbers)
{
    TArray<FText> Texts;
    for (const int32 Number : Numbers)
    {
        // Follows the player's culture, so 1000 reads "1,000" in English.
        Texts.push_back(FText::AsNumber(Number));
    }
    return Texts;
}

TArray<FText> SBwReportsPanel::FactorsToTexts(const TArray<float>& Values, const bool bFactors)
{
    TArray<FText> Texts;
    for (const float Value : Values)
    {
        // True writes 0.75 as "x0.75"; false treats the value as a share and writes 0.02 as "+2%".
        Texts.push_back(FText::AsCultureInvariant(bFactors ? FString::Printf("x%g", Value)
                                                           : FString::Printf("+%g%%", Value * 100.0f)));
    }
    return Texts;
}

// A null object, a missing field or a field that isn't an array gives an empty list, so callers
// can loop without tests. Entries that aren't objects are skipped, so a position in the result can
// differ from the one in the file.
TArray<TSharedPtr<FJsonObject>> SBwReportsPanel::ReadJsonObjects(const FJsonObject* const Object, const FString& Field)
{
    TArray<TSharedPtr<FJsonObject>> Objects;
    const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
    if (!Object || !Object->TryGetArrayField(Field, Values) || !Values)
    {
        return Objects;
    }
    for (const TSharedPtr<FJsonValue>& Value : *Values)
    {
        const TSharedPtr<FJsonObject>* Each = nullptr;
        if (Value && Value->TryGetObject(Each) && Each && *Each)
        {
            Objects.push_back(*Each);
        }
    }
    return Objects;
}

void SBwReportsPanel::Tick(const FGeometry&, double, const float InDeltaTime)
{
    if (bRebuildRequested)
    {
        // Cleared before the work, so a request raised while rebuilding stands for the next frame.
        // RebuildList remakes the content as well, which settles a waiting refresh too.
        bRebuildRequested = false;
        bRefreshRequested = false;
        RebuildList();
        // Must follow the rebuild, during which NoteFocusTarget catches the new widget.
        RestoreFocus();
    }
    else if (bRefreshRequested)
    {
        bRefreshRequested = false;
        RebuildContent();
        RestoreFocus();
    }
    if (!Calculation)
    {
        return;
    }
    if (!Calculation->IsDone())
    {
        // Works for about a set slice of each frame, so the menu goes on answering while the
        // numbers are worked out.
        Calculation->Advance(FrameBudgetSeconds);
        ProgressTimer += InDeltaTime;
        if (ProgressTimer > BwReportsPanelPrivate::ProgressSeconds)
        {
            ProgressTimer = 0.0f;
            const int64 Signature = Calculation->GetProgressFigure();
            if (Signature != ProgressSignature)
            {
                ProgressSignature = Signature;
                RebuildContent();
            }
        }
    }
    // Asked again, not as an else: Advance may have finished just now, and the final content then
    // shows in this same frame. It also covers a panel that was opened with a finished
    // calculation.
    if (Calculation->IsDone() && !bShownFinal)
    {
        bShownFinal = true;
        UE_LOG(LogBwCore, Log, "Reports: worked out in %.1f s (%d rows, webs played %d of %d).",
               Calculation->ShownSeconds, static_cast<int32>(Calculation->GetData().Rows.size()),
               Calculation->GetData().WebsPlayed, Calculation->GetData().WebsTotal);
        RebuildContent();
    }
}

void SBwReportsPanel::KeepFocus(const FString& Key)
{
    FocusKey = Key;
    // An older target belongs to widgets about to be replaced; only one noted from here on counts.
    FocusTarget.reset();
}

void SBwReportsPanel::NoteFocusTarget(const FString& Key, const TSharedRef<SWidget>& Widget)
{
    // FocusKey is empty unless a click asked to keep focus, so in other rebuilds nothing is noted.
    if (!FocusKey.IsEmpty() && Key == FocusKey)
    {
        FocusTarget = Widget;
    }
}

void SBwReportsPanel::RestoreFocus()
{
    // Taken out before both fields are cleared, so a later rebuild without a click can't pull the
    // focus back here. If the button has no successor, as when its row has gone, the target is
    // null and the focus is left alone.
    const TSharedPtr<SWidget> Target = FocusTarget.lock();
    FocusKey.Empty();
    FocusTarget.reset();
    if (Target && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Target, EFocusCause::Navigation);
    }
}

FReply SBwReportsPanel::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // Escape takes the same way out as the Done button; other keys go on to the base class.
    if (BwCloseOnEscape(InKeyEvent, OnDone))
    {
        return FReply::Handled();
    }
    return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
