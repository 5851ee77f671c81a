#include "MenuScreens/SBwReportsPanel.h"

#include "Application/SlateApplication.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/CommandLine.h"
#include "Reports/BwHealthCurve.h"
#include "Reports/BwReportsHealthTab.h"
#include "Rules/BwGameRules.h"
#include "TestFolder.h"
#include "Text/CString.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwReportsCalculation.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerTrial.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace SBwReportsPanelTestPrivate
{
FString ResultsFile()
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), "Curves/results.json");
}

// The reports screen over the shipped rules, opened as the title screen opens it, on a 1280 x 720 viewport.
class SBwReportsPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        SetViewportSize(1280, 720);
        SavedCommandLine = FCommandLine::Get();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
        // The game's reports module installs it at start-up; the test program starts no modules.
        BwReportsHealthCurveWriter() = [](const UBwGameRules* const InRules, const FBwCurveTable& Curves)
        { return BwWriteHealthCurveFile(InRules, Curves, FString()); };
        BwReportsHealthTabMaker() = &BwMakeReportsHealthTab;
        IFileManager::Get().Delete(ResultsFile());
        // The signature webs are played out by the tower trials the game installs at start-up.
        BwInstallTowerTrial();
    }
    void TearDown() override
    {
        BwSetTowerTrialRunner(nullptr);
        SBwReportsPanel::Close(Host);
        BwReportsHealthCurveWriter() = nullptr;
        BwReportsHealthTabMaker() = nullptr;
        IFileManager::Get().Delete(ResultsFile());
        FCommandLine::Set(SavedCommandLine);
        FUITest::TearDown();
    }
    SBwReportsPanel& Open(const FString& Switches = FString())
    {
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        if (!Host)
        {
            Host = MakeShared<FBwReportsHost>();
        }
        SBwReportsPanel::Show(Host, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get());
        Paint();
        return Panel();
    }
    SBwReportsPanel& Panel() const { return static_cast<SBwReportsPanel&>(*Host->Widget); }
    // Frames until the calculation is done; the number of frames it took.
    int32 PaintUntilWorkedOut()
    {
        int32 Frames = 0;
        while (!Panel().GetCalculation()->IsDone() && Frames < 20000)
        {
            Paint();
            ++Frames;
        }
        Paint();
        Paint();
        return Frames;
    }
    // The text painted inside the focused widget, or empty.
    FString FocusedText()
    {
        const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetKeyboardFocusedWidget();
        if (!Focused)
        {
            return FString();
        }
        const FGeometry& Geometry = Focused->GetCachedGeometry();
        const FVector2D Low = Geometry.GetAbsolutePosition();
        const FVector2D High = Low + Geometry.GetAbsoluteSize();
        for (const FSlateDrawElement& Element : Elements.GetElements())
        {
            const FVector2D Centre = Element.Position + Element.Size * 0.5;
            if (Element.Type == ESlateDrawElementType::Text && Centre.X >= Low.X && Centre.X <= High.X &&
                Centre.Y >= Low.Y && Centre.Y <= High.Y)
            {
                return FString(Elements.GetText(Element));
            }
        }
        return FString();
    }
    // The texts of the widgets Tab reaches from the screen, once round.
    TArray<FString> TabWalk()
    {
        FSlateApplication::Get().SetKeyboardFocus(Host->Widget, EFocusCause::SetDirectly);
        TArray<FString> Reached;
        TSharedPtr<SWidget> First;
        for (int32 Step = 0; Step < 200; ++Step)
        {
            TapKey(EKeys::Tab);
            Paint();
            const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetKeyboardFocusedWidget();
            if (!Focused || Focused == First)
            {
                break;
            }
            First = First ? First : Focused;
            Reached.push_back(FocusedText());
        }
        return Reached;
    }
    // Tabs on until the focused widget shows the text; false when it comes round without.
    bool TabTo(const FString& Text)
    {
        for (int32 Step = 0; Step < 200; ++Step)
        {
            TapKey(EKeys::Tab);
            Paint();
            if (FocusedText() == Text)
            {
                return true;
            }
        }
        return false;
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }
    // The painted texts run together, so a wrapped line reads whole.
    FString AllText() const { return FString::Join(PaintedTexts(), " "); }
    bool ClickText(const std::string_view Text)
    {
        const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
        if (!Element)
        {
            return false;
        }
        Click(Element->Position + Element->Size * 0.5);
        Paint();
        Paint();
        return true;
    }

    FString SavedCommandLine;
    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwReportsHost> Host;
};

TEST_F(SBwReportsPanelTest, TheCalculationTakesEightMillisecondsAFrameWhileTheScreenKeepsDrawing)
{
    SBwReportsPanel& Screen = Open();
    const TSharedPtr<FBwReportsCalculation> Calculation = Screen.GetCalculation();
    ASSERT_TRUE(Calculation);
    EXPECT_EQ(Host->Calculation, Calculation) << "the host keeps the calculation for the next opening";
    // One frame painted: one slice, at least a step, about the budget.
    EXPECT_FALSE(Calculation->IsDone());
    EXPECT_GT(Calculation->Curves.StepsDone, 0);
    EXPECT_LT(Calculation->TotalSeconds, 0.25);
    EXPECT_TRUE(Painted("Reports"));
    const FString Progress = Screen.GetProgressText().ToString();
    EXPECT_TRUE(Progress.StartsWith("Working it out: ")) << *Progress;
    // Each frame's slice spends its budget and ends within a step of it; only the last may be short.
    TArray<double> Slices;
    double Before = Calculation->TotalSeconds;
    while (!Calculation->IsDone() && Slices.size() < 20000)
    {
        Paint();
        Slices.push_back(Calculation->TotalSeconds - Before);
        Before = Calculation->TotalSeconds;
    }
    ASSERT_GT(Slices.size(), 2u);
    Slices.pop_back();
    for (size_t Index = 0; Index < Slices.size(); ++Index)
    {
        EXPECT_GE(Slices[Index], SBwReportsPanel::FrameBudgetSeconds) << Index;
        // The slices are timed on the wall clock: a busy machine may stop the thread in the middle of one, so
        // no one slice may take a good part of the whole, and the usual one ends within a step of its budget.
        EXPECT_LT(Slices[Index], 1.0) << Index;
    }
    std::nth_element(Slices.begin(), Slices.begin() + Slices.size() / 2, Slices.end());
    EXPECT_LT(Slices[Slices.size() / 2], SBwReportsPanel::FrameBudgetSeconds + 0.1) << "the median slice";
    Paint();
    EXPECT_TRUE(Calculation->GetData().bComplete);
    EXPECT_TRUE(Screen.GetProgressText().ToString().StartsWith("Worked out in "))
        << *Screen.GetProgressText().ToString();
    EXPECT_TRUE(Screen.GetProgressText().ToString().EndsWith("Webs played: 335 of 335."));

    // Closed and opened again with the same rules: the same calculation, shown at once.
    SBwReportsPanel::Close(Host);
    SBwReportsPanel& Again = Open();
    EXPECT_EQ(Again.GetCalculation(), Calculation);
    EXPECT_EQ(Again.GetTab(), SBwReportsPanel::TabTowers);
}

TEST_F(SBwReportsPanelTest, TheTabSwitchChoosesTheFirstTab)
{
    const struct
    {
        const char* Switches;
        uint8 Tab;
        int32 SigView;
    } Cases[] = {
        {"", SBwReportsPanel::TabTowers, 0},
        {"-BwReportsTab=lag", SBwReportsPanel::TabLag, 0},
        {"-BwReportsTab=Merges", SBwReportsPanel::TabMerges, 0},
        {"-BwReportsTab=HEALTH", SBwReportsPanel::TabHealth, 0},
        {"-BwReportsTab=Lives", SBwReportsPanel::TabLives, 0},
        {"-BwReportsTab=Notes", SBwReportsPanel::TabNotes, 0},
        {"-BwReportsTab=Towers", SBwReportsPanel::TabTowers, 0},
        {"-BwReportsTab=Nowhere", SBwReportsPanel::TabTowers, 0},
        // The view switch counts only beside the tab switch.
        {"-BwReportsCurves", SBwReportsPanel::TabTowers, 0},
        {"-BwReportsTab=Signatures -BwReportsCurves", SBwReportsPanel::TabSignatures, 1},
    };
    for (const auto& Case : Cases)
    {
        SBwReportsPanel& Screen = Open(Case.Switches);
        EXPECT_EQ(Screen.GetTab(), Case.Tab) << Case.Switches;
        EXPECT_EQ(Screen.SigView, Case.SigView) << Case.Switches;
        SBwReportsPanel::Close(Host);
    }
    Open("-BwReportsTab=Signatures -BwReportsCurves");
    EXPECT_TRUE(Painted("Lines"));
    EXPECT_TRUE(Painted("Ranked at level"));
}

// Every option and legend chip is a button Tab reaches and Enter presses; the choice keeps the focus, so the next
// Tab goes on from it.
TEST_F(SBwReportsPanelTest, EveryOptionAndLegendChipIsReachedWithTabAndPressedWithEnter)
{
    const struct
    {
        const char* Switches;
        std::vector<const char*> Labels;
    } Cases[] = {
        {"", {"Towers",       "Merges",    "Signatures", "Health curve", "Lives and damage", "Lag",
              "How it works", "One enemy", "A bunch",    "A crowd",      "Before ramp",      "Armour 0",
              "Armour 6",     "Armour 12", "Armour 20",  "Armour 30",    "Late mix",         "Whole",
              "Half",         "Detonated", "Level",      "Gold",         "Damage",           "Per 1,000 gold",
              "x standard",   "x Blaze",   "Marksman",   "Boomerang",    "Rebuild",          "Save file",
              "Done"}},
        {"-BwReportsTab=Merges", {"3", "6", "10", "15", "x the two apart", "x Blaze, all lifted", "Gain from lifting"}},
        {"-BwReportsTab=Signatures", {"Bars at a level", "Curves over gold", "25"}},
        {"-BwReportsTab=Health", {"Easy", "Hard", "4,000", "16", "x0.4", "+5%", "Wave 150", "The coach's ladder"}},
        {"-BwReportsTab=Lives", {"Who takes the lives", "Who does the damage"}},
        {"-BwReportsTab=Lag",
         {"By tower type", "Each tower", "Each AI", "Enemy types", "Milliseconds a frame", "Share of the frame",
          "Cascade webs", "Logarithmic", "Straight"}},
    };
    for (const auto& Case : Cases)
    {
        Open(Case.Switches);
        PaintUntilWorkedOut();
        const TArray<FString> Reached = TabWalk();
        for (const char* const Label : Case.Labels)
        {
            EXPECT_NE(std::find(Reached.begin(), Reached.end(), FString(Label)), Reached.end())
                << Label << " on " << Case.Switches;
        }
        SBwReportsPanel::Close(Host);
    }

    SBwReportsPanel& Screen = Open();
    PaintUntilWorkedOut();
    ASSERT_TRUE(TabTo("Gold"));
    TapKey(EKeys::Enter);
    Paint();
    Paint();
    EXPECT_EQ(Screen.Across, 1);
    EXPECT_EQ(FocusedText(), "Gold") << "the choice keeps the focus";
    TapKey(EKeys::Tab);
    Paint();
    EXPECT_EQ(FocusedText(), "Damage");
    ASSERT_TRUE(TabTo("Marksman"));
    TapKey(EKeys::Enter);
    Paint();
    Paint();
    EXPECT_TRUE(Screen.IsHidden("Marksman"));
    EXPECT_EQ(FocusedText(), "Marksman");
    ASSERT_TRUE(TabTo("Merges"));
    TapKey(EKeys::Enter);
    Paint();
    Paint();
    EXPECT_EQ(Screen.GetTab(), SBwReportsPanel::TabMerges);
    // Escape closes it.
    TapKey(EKeys::Escape);
    EXPECT_FALSE(Host->IsOpen());
}

TEST_F(SBwReportsPanelTest, TheNotesNameTheStandardKindsAndTheLateMix)
{
    Open("-BwReportsTab=Notes");
    PaintUntilWorkedOut();
    const FString Text = AllText();
    EXPECT_TRUE(Text.Contains("The standard is the geometric mean of the damage kinds (Marksman, Mortar, Tempest, "
                              "Blaze, Poison, Railgun, Summoner, Gourmand, Boomerang) with the same gold in each."))
        << *Text;
    EXPECT_TRUE(Text.Contains("the enemies of wave 30, each at its own armour"));
    EXPECT_TRUE(
        Text.Contains(FString::Printf("%d kinds in it.", static_cast<int32>(Panel().GetReportData().Mix.size()))));
    EXPECT_GT(Panel().GetReportData().Mix.size(), 0u);
}

TEST_F(SBwReportsPanelTest, RebuildKeepsTheChoicesAndOtherRulesStartAfresh)
{
    SBwReportsPanel& Screen = Open("-BwReportsTab=Merges");
    PaintUntilWorkedOut();
    const TSharedPtr<FBwReportsCalculation> First = Screen.GetCalculation();
    ASSERT_TRUE(ClickText("Save file"));
    ASSERT_TRUE(ClickText("x the two apart"));
    ASSERT_FALSE(Screen.GetStatusText().IsEmpty());
    Screen.OnFoldClicked("Marksman");
    ASSERT_TRUE(ClickText("Rebuild"));
    EXPECT_NE(Screen.GetCalculation(), First);
    EXPECT_EQ(Host->Calculation, Screen.GetCalculation()) << "the host keeps the new one";
    EXPECT_EQ(Screen.GetTab(), SBwReportsPanel::TabMerges);
    EXPECT_EQ(Screen.MergeShow, 1);
    EXPECT_TRUE(Screen.IsHidden("Marksman"));
    EXPECT_TRUE(Screen.GetStatusText().IsEmpty());
    // The new calculation's progress, not the saved files' line: still working, or already done within the two
    // frames the click painted, as a second calculation of the same rules can be on a quick machine.
    const FString Progress = Screen.GetProgressText().ToString();
    EXPECT_TRUE(Progress.StartsWith("Working it out: ") || Progress.StartsWith("Worked out in ")) << *Progress;

    // Another rules asset: the kept calculation is dropped, and a new screen starts from the defaults.
    const TSharedPtr<FBwReportsCalculation> Rebuilt = Screen.GetCalculation();
    SBwReportsPanel::Close(Host);
    const TStrongObjectPtr<UBwGameRules> Other(NewObject<UBwGameRules>());
    SBwReportsPanel::Show(Host, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Other.Get());
    Paint();
    EXPECT_NE(Panel().GetCalculation(), Rebuilt);
    EXPECT_EQ(Host->Calculation, Panel().GetCalculation());
    EXPECT_EQ(Panel().GetTab(), SBwReportsPanel::TabMerges) << "the switch still names the tab";
    EXPECT_EQ(Panel().MergeShow, 0);
    EXPECT_FALSE(Panel().IsHidden("Marksman"));
}

// The default choices calibrate Medium at 25 points on its wave 100: the wave it gives out at is past the first ten
// and no boss wave.
TEST_F(SBwReportsPanelTest, TheHealthCurveGivesOutPastTheCalibratedWave)
{
    SBwReportsPanel& Screen = Open("-BwReportsTab=Health");
    EXPECT_TRUE(AllText().Contains("The standard and the skill points are still being worked out."));
    PaintUntilWorkedOut();
    const FString Text = AllText();
    EXPECT_TRUE(Text.Contains("Calibrated so Medium at 25 points, 4 towers and 3 players gives out at wave 100."))
        << *Text;
    EXPECT_TRUE(Text.Contains("Medium, 25 points, 4 towers, 3 players. Switches: health x1 at wave 1, +0% a wave."));
    EXPECT_FALSE(Text.Contains("with the switches"));
    const int32 At = Text.Find("1x: rules' ");
    ASSERT_GE(At, 0);
    const int32 Wave = FCString::Atoi(*Text.Mid(At + 11, 4));
    EXPECT_GT(Wave, 10);
    EXPECT_NE(Wave % 10, 0);
    EXPECT_TRUE(Text.Contains("The opening: damage a second")) << *Text;
    EXPECT_TRUE(Text.Contains("Wave 3: needs ")) << *Text;
    // A switch adds its own waves.
    Screen.HGrowth = 4;
    Screen.RebuildList();
    Paint();
    Paint();
    EXPECT_TRUE(AllText().Contains(", with the switches "));
}

TEST_F(SBwReportsPanelTest, ALegendChipHidesItsLineAndShowsItAgain)
{
    SBwReportsPanel& Screen = Open();
    PaintUntilWorkedOut();
    ASSERT_TRUE(ClickText("Marksman"));
    EXPECT_TRUE(Screen.IsHidden("marksman"));
    // The chip stays, to show the line again.
    ASSERT_TRUE(ClickText("Marksman"));
    EXPECT_FALSE(Screen.IsHidden("Marksman"));
}

TEST_F(SBwReportsPanelTest, SaveFileWritesBothFilesAsJson)
{
    SBwReportsPanel& Screen = Open();
    PaintUntilWorkedOut();
    const FString Curves = FPaths::ConvertRelativePathToFull(
        FPaths::Combine(FPaths::ProjectSavedDir(), "Curves", "tower_curves_game.json"));
    IFileManager::Get().Delete(Curves);
    ASSERT_TRUE(ClickText("Save file"));
    const FString Status = Screen.GetStatusText();
    EXPECT_TRUE(Status.StartsWith("Saved ")) << *Status;
    EXPECT_TRUE(Status.Contains(" and ")) << *Status;
    EXPECT_TRUE(Status.Contains("tower_curves_game.json")) << *Status;
    EXPECT_TRUE(Status.Contains("health_curve_game.json")) << *Status;
    EXPECT_TRUE(Painted(std::string_view(*Status, Status.Len())));
    for (const char* const Name : {"tower_curves_game.json", "health_curve_game.json"})
    {
        const FString Path = FPaths::Combine(FPaths::ProjectSavedDir(), "Curves", Name);
        FString Text;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Path)) << Name;
        TSharedPtr<FJsonObject> Root;
        EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) && Root) << Name;
    }
    // Each file is written beside itself and renamed into place: nothing else is left in the folder.
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(FPaths::ProjectSavedDir(), "Curves", "*"), true, false);
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(FString::Join(Names, ","), FString("health_curve_game.json,tower_curves_game.json"));
}

TEST_F(SBwReportsPanelTest, ALivesFileOfTheWrongShapeIsToldInTheTab)
{
    IFileManager::Get().MakeDirectory(FPaths::GetPath(ResultsFile()), true);
    const struct
    {
        const char* Json;
        const char* Shown;
    } Cases[] = {
        {R"({"arms":[{"name":"Coach","games":3,"leaks":[{"kind":"Runner","lives":4,"count":5,"lastWave":12}]}]})",
         "Runner"},
        {R"({"arms":[{"name":"Coach","games":"three"}]})", "Arm 1: \"games\" should be a number."},
        {R"({"arms":{"name":"Coach"}})", "\"arms\" should be a list."},
        {R"({"arms":[{"leaks":[{"kind":"Runner","lives":"4"}]}]})",
         "Arm 1: \"leaks\" entry 1 \"lives\" should be a number."},
        {R"({"arms":[{"leaks":[7]}]})", "Arm 1: \"leaks\" entry 1 should be an object."},
        {R"([1, 2])", "Expected an object"},
        {R"({"arms":[)", "line 1"},
    };
    for (const auto& Case : Cases)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Json, ResultsFile()));
        SBwReportsPanel& Screen = Open("-BwReportsTab=Lives");
        PaintUntilWorkedOut();
        const TArray<FString> Texts = PaintedTexts();
        const bool bShown =
            std::any_of(Texts.begin(), Texts.end(), [&Case](const FString& Text) { return Text.Contains(Case.Shown); });
        EXPECT_TRUE(bShown) << Case.Json << " -> " << *Screen.GetResultsProblem();
        // The rules' own ranking stands whatever the file holds.
        EXPECT_TRUE(AllText().Contains("dps to stop, ")) << Case.Json;
        if (FString(Case.Shown) != "Runner")
        {
            EXPECT_TRUE(Painted("No results yet. After a coach run: node Tools/damage_shares.js <the run's logs "
                                "folder> --write Saved/Curves/results.json, then reopen this page."))
                << Case.Json;
        }
        SBwReportsPanel::Close(Host);
    }
}

// A balance log's line of a wave: fourteen tower kinds costing more the later they come, two enemy kinds, an AI
// and eight towers; the Summoner's kind also summons.
FString LagLine(const int32 Wave, const char* const Event = "wave")
{
    static const char* const Roles[] = {"SingleTarget", "Splash",   "Slow",      "Support",  "Chain",
                                        "Burn",         "Economy",  "Poison",    "Summoner", "Railgun",
                                        "Trapper",      "Gourmand", "Detonator", "Boomerang"};
    FString Kinds;
    for (int32 Index = 0; Index < 14; ++Index)
    {
        Kinds += FString::Printf("%s\"%s\":{\"stepMs\":%d,\"summonMs\":%d,\"cascadeMs\":0}", Index ? "," : "",
                                 Roles[Index], (Index + 1) * Wave * 6, Index == 8 ? 30 * Wave : 0);
    }
    FString Towers;
    for (int32 Id = 1; Id <= 8; ++Id)
    {
        Towers += FString::Printf("%s{\"id\":%d,\"kind\":\"%s\",\"name\":\"\",\"stepMs\":%d}", Id > 1 ? "," : "", Id,
                                  Roles[Id], Id * 12 * Wave);
    }
    return FString::Printf(
        "{\"event\":\"%s\",\"wave\":%d,\"perf\":{\"frames\":{\"count\":600,\"avgMs\":16.5},\"self\":{\"estMs\":30},"
        "\"lag\":{\"kinds\":{%s},\"towers\":[%s],\"units\":{\"Grunt\":{\"stepMs\":%d,\"syncMs\":60,\"motionMs\":30},"
        "\"Runner\":{\"stepMs\":20,\"syncMs\":10,\"motionMs\":5}},\"ais\":[{\"number\":1,\"name\":\"Ada\",\"thinkMs\":%"
        "d}]}}}",
        Event, Wave, *Kinds, *Towers, 90 * Wave, 45 * Wave);
}

const char* const LagStart = "{\"event\":\"start\",\"map\":\"L_Meadow\",\"difficulty\":\"Medium\",\"theme\":\"\"}";

// The lag tab over a log of the folder the balance-log switch names.
class SBwReportsLagTest : public SBwReportsPanelTest
{
protected:
    SBwReportsPanel& OpenLag(const FString& Log)
    {
        EXPECT_TRUE(FFileHelper::SaveStringToFile(Log, Folder / "20261227-120000_L_Meadow_Medium_1.jsonl"));
        SBwReportsPanel& Screen = Open("-BwReportsTab=Lag -BwBalanceLogDir=\"" + Folder.Get() + "\"");
        PaintUntilWorkedOut();
        return Screen;
    }
    void Choose(SBwReportsPanel& Screen, const int32 Lines, const int32 Show, const int32 Cost)
    {
        Screen.LagLines = Lines;
        Screen.LagShow = Show;
        Screen.LagCost = Cost;
        Screen.RebuildList();
        Paint();
        Paint();
    }

    FTestFolder Folder{"ReportsLag"};
};

TEST_F(SBwReportsLagTest, ASoundLogDrawsTheCostliestLinesOfEachView)
{
    FString Log = FString(LagStart) + "\n";
    for (int32 Wave = 1; Wave <= 8; ++Wave)
    {
        Log += LagLine(Wave) + "\n";
    }
    Log += LagLine(9, "end") + "\n";
    SBwReportsPanel& Screen = OpenLag(Log);
    // The file's name wraps at the column's edge.
    EXPECT_TRUE(AllText().Contains(".jsonl, Medium on L_Meadow: waves 1 to 9, 5400 frames at 16.5 ms on average."))
        << *AllText();
    EXPECT_TRUE(AllText().Contains("Only the 12 costliest types are drawn."));
    EXPECT_TRUE(AllText().Contains("The last point is the wave the game ended in."));
    EXPECT_TRUE(Painted("Frame (average)"));
    EXPECT_TRUE(Painted("All towers"));
    // The two cheapest kinds are left out; the rules name the kinds by their looks.
    EXPECT_TRUE(Painted("Boomerang"));
    EXPECT_TRUE(Painted("Frost"));
    EXPECT_FALSE(Painted("Marksman"));
    EXPECT_FALSE(Painted("Mortar"));

    Choose(Screen, 1, 0, 0);
    EXPECT_FALSE(AllText().Contains("Only the 12 costliest types are drawn."));
    int32 TowerLines = 0;
    for (const FString& Text : PaintedTexts())
    {
        TowerLines += Text.Contains(" #") && !Text.Contains(":") ? 1 : 0;
    }
    EXPECT_EQ(TowerLines, 6) << "the six costliest towers";

    Choose(Screen, 3, 0, 0);
    EXPECT_TRUE(Painted("Summons"));
    EXPECT_TRUE(Painted("All enemies and summons"));
    Choose(Screen, 3, 0, 2);
    EXPECT_FALSE(Painted("Summons")) << "the summons are no part of what is synced to the game";

    Choose(Screen, 2, 1, 0);
    EXPECT_TRUE(Painted("AI 1 Ada"));
    EXPECT_FALSE(Painted("Frame (average)")) << "a share of the frame has no frame line";
    EXPECT_TRUE(AllText().Contains("Percent of a frame the AI players took on the game thread"));
}

TEST_F(SBwReportsLagTest, ABrokenLogDrawsWhatCanBeReadAndNothingElse)
{
    // Cut by a crash mid-line, a line past a megabyte and lines that aren't JSON around two good waves.
    const FString Long = "{\"event\":\"wave\",\"wave\":3,\"pad\":\"" + FString::ChrN(1100000, 'x') + "\"}";
    const FString Broken = FString(LagStart) + "\n" + LagLine(1) + "\nnot json \"event\":\"wave\"\n" + Long + "\n" +
                           LagLine(2) + "\n" + LagLine(4).Left(200);
    OpenLag(Broken);
    EXPECT_TRUE(AllText().Contains(".jsonl, Medium on L_Meadow: waves 1 to 2, 1200 frames at 16.5 ms on average."))
        << *AllText();
    SBwReportsPanel::Close(Host);

    OpenLag("not a log at all\n" + Long + "\n{\"event\":\"wave\",\"wave\":1,\"perf\":{\"frames\":{\"count\":0}}}");
    EXPECT_TRUE(Painted("No game to read yet."));
}

TEST_F(SBwReportsPanelTest, PicturesOfEveryTab)
{
    const char* const Tabs[] = {"Towers", "Merges", "Signatures", "Health", "Lives", "Lag", "Notes"};
    for (const char* const Tab : Tabs)
    {
        SBwReportsPanel& Screen = Open(FString("-BwReportsTab=") + Tab);
        PaintUntilWorkedOut();
        // The time it took varies from run to run.
        Screen.GetCalculation()->ShownSeconds = 0.0;
        Paint();
        EXPECT_TRUE(BwUITest::MatchesUIGolden(FString("Reports") + Tab, Elements, "Tests/MenuScreens/Fixtures")) << Tab;
        SBwReportsPanel::Close(Host);
    }
    // At the smallest interface size the whole panel shows, smaller.
    FSlateApplication::Get().SetApplicationScale(0.75f);
    Open("-BwReportsTab=Merges");
    PaintUntilWorkedOut();
    Panel().GetCalculation()->ShownSeconds = 0.0;
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("ReportsMergesScale75", Elements, "Tests/MenuScreens/Fixtures"));
    FSlateApplication::Get().SetApplicationScale(1.0f);
}

// Where a team gives out, by start health and growth: a grid of six by six, the corner, five starts along the top,
// five growths down the side, and the cell of the current switches (x1, +0% by default) in the accent colour.
TEST_F(SBwReportsPanelTest, TheHealthTabsGiveOutGridIsSixBySix)
{
    Open("-BwReportsTab=Health");
    PaintUntilWorkedOut();
    const FSlateDrawElement* const Corner = BwUITest::FindTextElement(Elements, "growth \\ start");
    ASSERT_NE(Corner, nullptr);
    const FVector2D Middle = Corner->Position + Corner->Size * 0.5;
    // The texts whose middle lies on the corner's row (to its right) or column (below it), in order.
    TArray<const FSlateDrawElement*> Top;
    TArray<const FSlateDrawElement*> Side;
    for (const FSlateDrawElement& Element : Elements.GetElements())
    {
        const FVector2D At = Element.Position + Element.Size * 0.5;
        if (Element.Type != ESlateDrawElementType::Text || &Element == Corner)
        {
            continue;
        }
        if (std::abs(At.Y - Middle.Y) < 2.0 && At.X > Middle.X)
        {
            Top.push_back(&Element);
        }
        if (std::abs(Element.Position.X - Corner->Position.X) < 1.0 && At.Y > Middle.Y && At.Y < Middle.Y + 120.0)
        {
            Side.push_back(&Element);
        }
    }
    const auto Texts = [this](const TArray<const FSlateDrawElement*>& Cells)
    {
        TArray<FString> Out;
        for (const FSlateDrawElement* const Cell : Cells)
        {
            Out.push_back(FString(Elements.GetText(*Cell)));
        }
        return Out;
    };
    EXPECT_EQ(Texts(Top), (TArray<FString>{"x0.4", "x0.5", "x0.6", "x0.75", "x1"}));
    ASSERT_EQ(Texts(Side), (TArray<FString>{"+0%", "+1%", "+2%", "+3%", "+5%"}));
    ASSERT_EQ(Top.size(), 5u);
    // The inner cells: every start at every growth holds a wave or "-"; only x1 at +0% is the accent's.
    const FLinearColor Accent(1.0f, 0.8f, 0.3f, 1.0f);
    int32 Cells = 0;
    for (size_t Row = 0; Row < Side.size(); ++Row)
    {
        for (size_t Column = 0; Column < Top.size(); ++Column)
        {
            const double X = Top[Column]->Position.X;
            const double Y = Side[Row]->Position.Y + Side[Row]->Size.Y * 0.5;
            for (const FSlateDrawElement& Element : Elements.GetElements())
            {
                if (Element.Type == ESlateDrawElementType::Text && std::abs(Element.Position.X - X) < 1.0 &&
                    std::abs(Element.Position.Y + Element.Size.Y * 0.5 - Y) < 2.0)
                {
                    const FString Text(Elements.GetText(Element));
                    EXPECT_TRUE(Text == "-" || FCString::Atoi(*Text) > 0) << *Text;
                    EXPECT_EQ(Element.Color.Equals(Accent, 0.01f), Row == 0 && Column == 4) << Row << " " << Column;
                    ++Cells;
                }
            }
        }
    }
    EXPECT_EQ(Cells, 25);

    // Scrolled to it with the wheel over the text column, as a player reads it.
    for (int32 Notch = 0; Notch < 60; ++Notch)
    {
        const FSlateDrawElement* const Now = BwUITest::FindTextElement(Elements, "growth \\ start");
        ASSERT_NE(Now, nullptr);
        if (Now->Position.Y < 420.0)
        {
            break;
        }
        Wheel(FVector2D(900.0, 480.0), -1.0f);
        Paint();
    }
    Panel().GetCalculation()->ShownSeconds = 0.0;
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("ReportsHealthGrid", Elements, "Tests/MenuScreens/Fixtures"));
}

// The signatures rank by their curve value for the panel's column and measure on the chosen table: the standard
// here is 10 a second in every measure, so a figure of 30 reads 3 times and ranks above one of 20.
TEST_F(SBwReportsPanelTest, TowerValuesCompareOnThePanelsColumnMeasureAndTable)
{
    SBwReportsPanel& Reports = Open();
    FBwCurveTable Table;
    FBwStandardPoint Standard;
    Standard.Gold = 1000.0;
    for (int32 Scenario = 0; Scenario < BwCurveScenarioCount; ++Scenario)
    {
        for (int32 Column = 0; Column < BwCurveColumnCount; ++Column)
        {
            Standard.Figures.Values[Scenario][Column] = {10.0f, 10.0f, 10.0f, 10.0f};
        }
    }
    Table.Standard.push_back(Standard);
    FBwCurveRow A;
    FBwCurveRow B;
    A.Gold = B.Gold = 1000;
    // A leads against one enemy at late mix on the card; B against a crowd, at armour 0, and when detonated.
    A.Figures.Values[0][BwCurveMixColumn] = {30.0f, 10.0f, 5.0f, 10.0f};
    B.Figures.Values[0][BwCurveMixColumn] = {20.0f, 10.0f, 15.0f, 10.0f};
    A.Figures.Values[0][0] = {5.0f, 5.0f, 5.0f, 5.0f};
    B.Figures.Values[0][0] = {8.0f, 8.0f, 8.0f, 8.0f};
    A.Figures.Values[2][BwCurveMixColumn] = {1.0f, 1.0f, 1.0f, 1.0f};
    B.Figures.Values[2][BwCurveMixColumn] = {2.0f, 2.0f, 2.0f, 2.0f};
    const struct
    {
        int32 Table;
        int32 Armour;
        int32 Hits;
        bool bAFirst;
        bool bBFirst;
    } Cases[] = {
        {0, BwCurveMixColumn, 0, true, false},  {0, BwCurveMixColumn, 2, false, true},
        {0, BwCurveMixColumn, 1, false, false}, {0, 0, 0, false, true},
        {2, BwCurveMixColumn, 0, false, true},
    };
    for (const auto& Case : Cases)
    {
        Reports.Armour = Case.Armour;
        Reports.Hits = Case.Hits;
        EXPECT_EQ(BwCompareTowerValues(Table, Case.Table, Reports, A, B), Case.bAFirst)
            << Case.Table << " " << Case.Armour << " " << Case.Hits;
        EXPECT_EQ(BwCompareTowerValues(Table, Case.Table, Reports, B, A), Case.bBFirst)
            << Case.Table << " " << Case.Armour << " " << Case.Hits;
    }
}

TEST(BwCurveColumnLabel, ArmourColumnsTheLateMixAndArmourZeroBeyond)
{
    const struct
    {
        int32 Column;
        const char* Label;
    } Cases[] = {{0, "Armour 0"},  {1, "Armour 6"},    {2, "Armour 12"}, {3, "Armour 20"},
                 {4, "Armour 30"}, {5, "Wave 30 mix"}, {6, "Armour 0"},  {-1, "Armour 0"}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwCurveColumnLabel(Case.Column), FString(Case.Label)) << Case.Column;
    }
}

TEST(BwStandardAtArmour, StraightBetweenTheArmourColumnsAndHeldBeyondThem)
{
    FBwCurveTable Table;
    FBwStandardPoint Point;
    Point.Gold = 10000.0;
    const float Columns[] = {100.0f, 80.0f, 60.0f, 40.0f, 20.0f};
    for (int32 Column = 0; Column < 5; ++Column)
    {
        Point.Figures.Values[0][Column].Single = Columns[Column];
    }
    Table.Standard.push_back(Point);
    const struct
    {
        float Armour;
        float Dps;
    } Cases[] = {{-5.0f, 100.0f}, {0.0f, 100.0f}, {3.0f, 90.0f}, {6.0f, 80.0f},
                 {16.0f, 50.0f},  {30.0f, 20.0f}, {45.0f, 20.0f}};
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwStandardAtArmour(Table, Case.Armour), Case.Dps, 1e-4f) << Case.Armour;
    }
}

TEST(BwSignatureBarShare, AThirdAtOneOnALogScaleFromAnEighthToSixtyFour)
{
    const struct
    {
        float Ratio;
        float Share;
    } Cases[] = {{1.0f, 1.0f / 3.0f}, {8.0f, 2.0f / 3.0f}, {64.0f, 1.0f},  {1000.0f, 1.0f},
                 {0.125f, 0.01f},     {0.0f, 0.01f},       {-3.0f, 0.01f}, {0.5f, 2.0f / 9.0f}};
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwSignatureBarShare(Case.Ratio), Case.Share, 1e-5f) << Case.Ratio;
    }
}

TEST(BwCurveResultsProblem, MissingFieldsAreFineWrongTypesAreNamed)
{
    const struct
    {
        const char* Json;
        const char* Problem;
    } Cases[] = {
        {R"({})", ""},
        {R"({"arms":[]})", ""},
        {R"({"arms":[{}]})", ""},
        {R"({"arms":[{"name":"A","games":2,"damageByBase":[{"kind":"Blaze","share":0.5}],)"
         R"("topTower":[{"band":"1-10","meanShare":0.3,"over50":0.1,"over80":0}],)"
         R"("livesLost":[{"band":"1-10","lives":2,"games":1}]}]})",
         ""},
        {R"({"arms":[{"name":7}]})", "Arm 1: \"name\" should be a text."},
        {R"({"arms":[{}, {"damageByKind":[{"share":"half"}]}]})",
         "Arm 2: \"damageByKind\" entry 1 \"share\" should be a number."},
        {R"({"arms":[{"topTower":{"band":"x"}}]})", "Arm 1: \"topTower\" should be a list."},
        {R"({"arms":[{"livesLost":[{"band":3}]}]})", "Arm 1: \"livesLost\" entry 1 \"band\" should be a text."},
        {R"({"arms":[null]})", "Arm 1: it should be an object."},
    };
    for (const auto& Case : Cases)
    {
        TSharedPtr<FJsonObject> Root;
        ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Case.Json), Root) && Root) << Case.Json;
        EXPECT_EQ(BwCurveResultsProblem(*Root), FString(Case.Problem)) << Case.Json;
    }
}
} // namespace SBwReportsPanelTestPrivate
