/*
 * Each test puts menu switches on the command line, clears the process-wide BwMenuSwitchesRead
 * flag, lets the controller read them and checks what it then holds, logs or asks to open. The
 * order matters: the fixture's set-up marks the switches as read, so the flag has to be cleared
 * before Start() or ReadMenuSwitches(), or the command line would be ignored. Delayed actions are
 * reached by ticking the test world in frames of 1/50 s, so a wait of 4 s takes 200 frames and no
 * real time. Addresses the controller would travel to land in the fixture's Opened list.
 */
#include "BwMenuTest.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Menu/SBwMainMenu.h"
#include "Misc/CommandLine.h"
#include "Rules/BwGameRules.h"
#include "TimerManager.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using BwMenuTest::FMenuTest;

// The host-choice switches of one automated run and what the controller holds after them.
struct FSwitchCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // characters GoogleTest accepts there.
    const char* Name;
    // Appended to the command line as written; one case may hold several switches separated by
    // blanks.
    const char* Switches;
    std::function<void(const ABwMenuPlayerController&)> Expect;
};

// The remembered choices are empty in these cases, so a switch that isn't taken leaves the
// defaults: the map Valley, an endless game and Medium with skill level 25. That is why
// SkillLevelNeedsTheRules expects 25 and not 40: without MenuRules on the controller the level
// isn't applied.
const FSwitchCase SwitchCases[] = {
    {"Map", "-BwMenuMap=Spiral", [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.MapKey, FName("Spiral")); }},
    {"UnknownMapIsTheFirst", "-BwMenuMap=Nowhere",
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.MapKey, FName("Valley")); }},
    {"SandboxInAnyCase", "-BwMenuMode=sandbox", [](const ABwMenuPlayerController& M) { EXPECT_TRUE(M.bSandbox); }},
    {"AnyOtherModeIsAQuickGame", "-BwMenuMode=Quick",
     [](const ABwMenuPlayerController& M)
     {
         // Endless is on by default, so finding it off shows that the switch was applied.
         EXPECT_FALSE(M.bEndless);
         EXPECT_FALSE(M.bSandbox);
     }},
    {"Endless", "-BwMenuMode=Endless", [](const ABwMenuPlayerController& M) { EXPECT_TRUE(M.bEndless); }},
    {"SplitInAnyCase", "-BwMenuGold=split", [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.GoldMode, 2); }},
    {"SharedIncome", "-BwMenuGold=SharedIncome", [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.GoldMode, 1); }},
    {"Shared", "-BwMenuGold=Shared", [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.GoldMode, 0); }},
    {"APreset", "-BwMenuDifficulty=Hard",
     [](const ABwMenuPlayerController& M)
     {
         EXPECT_EQ(M.DifficultyName, "Hard");
         EXPECT_EQ(M.SkillLevel, 100);
     }},
    {"ThemeTwistWaitsForItsTheme", "-BwMenuDifficulty=ThemeTwist",
     [](const ABwMenuPlayerController& M)
     {
         // The choice is only noted as pending, and until it is resolved the difficulty keeps its
         // default name.
         EXPECT_TRUE(M.bThemeTwistPending);
         EXPECT_EQ(M.DifficultyName, "Medium");
     }},
    {"SkillLevelNeedsTheRules", "-BwMenuSkillLevel=40",
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.SkillLevel, 25); }},
    {"Internet", "-BwMenuHost -BwMenuInternet", [](const ABwMenuPlayerController& M) { EXPECT_TRUE(M.bInternet); }},
    {"MutatorsToAskAbout", "-BwMenuMutatorWarning=Fatigue,nonsense",
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.ChosenMutators, TArray<FName>{FName("Fatigue")}); }},
};

class BwMenuSwitchChoices : public FMenuTest, public testing::WithParamInterface<FSwitchCase>
{
};

// The switches hold for their run only: neither the settings nor the file keep a host choice.
TEST_P(BwMenuSwitchChoices, SetTheChoicesForThisRunOnly)
{
    // Appended, so what the command line already held stays; TearDown puts the saved line back.
    FCommandLine::Set(FCommandLine::Get() + " " + GetParam().Switches);
    BwMenuSwitchesRead = false;
    Start();
    GetParam().Expect(Menu());
    // The fixture emptied the section before the test, so an empty answer means that the switch
    // wrote nothing under the key.
    for (const char* const Key : {"Map", "Endless", "Sandbox", "GoldMode", "Difficulty", "DifficultyValues",
                                  "SkillLevel", "Internet", "Mutators"})
    {
        EXPECT_EQ(Remembered(Key), "") << Key;
    }
    // Flushed before the file is read, so a choice waiting in memory would show up in the text
    // below.
    GConfig->Flush(false, GGameUserSettingsIni);
    FString File;
    FFileHelper::LoadFileToString(File, *GConfig->GetUserFilename(GGameUserSettingsIni));
    // The whole text is searched, so the key would be found under whichever section it was
    // written.
    EXPECT_FALSE(File.Contains("Map=")) << *File;
    EXPECT_FALSE(File.Contains("GoldMode=")) << *File;
}

INSTANTIATE_TEST_SUITE_P(Switches, BwMenuSwitchChoices, testing::ValuesIn(SwitchCases),
                         [](const testing::TestParamInfo<FSwitchCase>& Info) { return std::string(Info.param.Name); });

using BwMenuSwitches = FMenuTest;

TEST_F(BwMenuSwitches, ASkillLevelIsClampedAndNamed)
{
    // The flag is still set from the fixture's set-up, so this start reads no switches; the loop
    // below does the reading.
    Start(false);
    // A skill level is taken only once the controller has its rules, unlike in the table above,
    // where the same 40 is ignored.
    Menu().MenuRules = NewObject<UBwGameRules>();
    const struct
    {
        const char* Switch;
        int32 Level;
        // The name follows from the clamped level: -5 becomes 0, which is Easy, and 25 is Medium's
        // own level. 40 matches no preset and 25000 is cut to 10000, so both are Custom.
        const char* Name;
    } Cases[] = {
        {"-BwMenuSkillLevel=-5", 0, "Easy"},
        {"-BwMenuSkillLevel=25", 25, "Medium"},
        {"-BwMenuSkillLevel=40", 40, "Custom"},
        {"-BwMenuSkillLevel=25000", 10000, "Custom"},
    };
    for (const auto& Case : Cases)
    {
        FCommandLine::Set(Case.Switch);
        // Reading sets the flag again, so without this the second case would still see the first
        // one's level.
        BwMenuSwitchesRead = false;
        Menu().ReadMenuSwitches();
        EXPECT_EQ(Menu().SkillLevel, Case.Level) << Case.Switch;
        EXPECT_EQ(Menu().DifficultyName, Case.Name) << Case.Switch;
        EXPECT_EQ(Remembered("SkillLevel"), "") << Case.Switch;
    }
}

TEST_F(BwMenuSwitches, AnUnknownDifficultyIsReported)
{
    FCommandLine::Set("-BwMenuDifficulty=Nope");
    BwMenuSwitchesRead = false;
    // Capturing begins before Start(), because the warning is logged while the menu starts.
    FLogCapture Log;
    Start(false);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "MenuTest: no difficulty called 'Nope'."), 1);
    EXPECT_EQ(Menu().DifficultyName, "Medium");
}

// Of the delayed switches only the last one armed runs: hosting replaces the mutator question, and a join given
// with a host is never armed.
TEST_F(BwMenuSwitches, TheLastDelayedActionWins)
{
    FCommandLine::Set("-BwMenuMutatorWarning=Fatigue -BwMenuHost -BwMenuJoin=10.0.0.9");
    BwMenuSwitchesRead = false;
    FLogCapture Log;
    Start();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MenuTest: hosting in 4 s."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MenuTest: joining"), 0);
    // 150 frames are 3 s: past the 2 s at which the mutator question would have come, and short of
    // the 4 s for hosting.
    World->TickFrames(150, 1.0f / 50.0f);
    EXPECT_FALSE(Menu().MutatorWarning);
    EXPECT_TRUE(Opened.empty());
    // 60 frames more make 4.2 s in all, just past the hosting delay.
    World->TickFrames(60, 1.0f / 50.0f);
    ASSERT_EQ(Opened.size(), 1u);
    // Hosting from the switches asks nothing, even with mutators.
    EXPECT_EQ(Opened[0].Address, "/Game/Maps/L_Meadow?listen?bIsLanMatch?Mutators=Fatigue?Mode=Endless");
}

// Only the first start given is taken.
TEST_F(BwMenuSwitches, TheFirstStartGivenIsTaken)
{
    const struct
    {
        const char* Switches;
        const char* Log;
        // Null when nothing may be opened.
        const char* Opened;
    } Cases[] = {
        {"-BwMenuContinue -BwMenuJoin=10.0.0.9", "MenuTest: continuing the saved game in 4 s.", nullptr},
        {"-BwMenuPuzzle=TwoIntoOne -BwMenuHost", "MenuTest: playing the puzzle TwoIntoOne in 4 s.",
         "/Game/Maps/L_Meadow?Puzzle=TwoIntoOne"},
        {"-BwMenuFirstGame -BwMenuHost", "MenuTest: playing a first game in 4 s (offered: yes).",
         "/Game/Maps/L_Meadow?Difficulty=Easy"},
    };
    for (const auto& Case : Cases)
    {
        FCommandLine::Set(Case.Switches);
        BwMenuSwitchesRead = false;
        // The list belongs to the fixture and would otherwise carry the previous case's address
        // into this one.
        Opened.clear();
        FLogCapture Log;
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        // A fresh world for each case, so no timer armed by the previous case can still fire. The
        // engine's context names the old world until the next statement points it at the new one,
        // so that has to happen before Start().
        World = MakeUnique<FTestWorld>(Params, false);
        GEngine->GetGameWorldContext()->SetCurrentWorld(World->Get());
        Start(false);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, Case.Log), 1) << Case.Switches;
        World->TickFrames(210, 1.0f / 50.0f);
        EXPECT_EQ(Opened.size(), Case.Opened ? 1u : 0u) << Case.Switches;
        // The size was checked without ending the test, so the list may still be empty here and
        // must not be indexed then.
        if (Case.Opened && !Opened.empty())
        {
            EXPECT_EQ(Opened[0].Address, Case.Opened) << Case.Switches;
        }
        // No save to continue: the continue is refused, and no join was ever armed.
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joining"), 0) << Case.Switches;
    }
}

// The delay is bracketed: nothing has opened after 190 frames (3.8 s), and the join has opened
// after 210 (4.2 s).
TEST_F(BwMenuSwitches, AJoinAfterFourSeconds)
{
    FCommandLine::Set("-BwMenuJoin=127.0.0.1:7777");
    BwMenuSwitchesRead = false;
    FLogCapture Log;
    Start();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MenuTest: joining 127.0.0.1:7777 in 4 s."), 1);
    World->TickFrames(190, 1.0f / 50.0f);
    EXPECT_TRUE(Opened.empty());
    World->TickFrames(20, 1.0f / 50.0f);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].Address, "127.0.0.1:7777");
    EXPECT_TRUE(Opened[0].bJoin);
}

// 90 frames are 1.8 s and 110 are 2.2 s, one on each side of the delay. Asking opens no level, and
// the mutator named by the switch isn't remembered.
TEST_F(BwMenuSwitches, TheMutatorQuestionAfterTwoSeconds)
{
    FCommandLine::Set("-BwMenuMutatorWarning=Fatigue");
    BwMenuSwitchesRead = false;
    Start();
    World->TickFrames(90, 1.0f / 50.0f);
    EXPECT_FALSE(Menu().MutatorWarning);
    World->TickFrames(20, 1.0f / 50.0f);
    EXPECT_TRUE(Menu().MutatorWarning);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Remembered("Mutators"), "");
}

TEST_F(BwMenuSwitches, TheHostScreenOpensOnTheNextFrame)
{
    FCommandLine::Set("-BwMenuHostWindow");
    BwMenuSwitchesRead = false;
    Start();
    // Begin play alone doesn't show the panel; the world has to tick first.
    EXPECT_FALSE(Menu().MainMenu->IsHostPanelShown());
    World->TickFrames(2);
    EXPECT_TRUE(Menu().MainMenu->IsHostPanelShown());
}

// A second menu in the same process reads only the screenshot switch again.
TEST_F(BwMenuSwitches, AreReadOncePerProcess)
{
    FCommandLine::Set("-BwMenuMap=Spiral -BwScreenshotAt=3");
    BwMenuSwitchesRead = false;
    Start(false);
    EXPECT_EQ(Menu().MapKey, FName("Spiral"));
    EXPECT_TRUE((*World)->GetTimerManager().IsTimerActive(Menu().ScreenshotTimer));
    // Both results of the first reading are undone by hand while the command line still says
    // Spiral, so whatever comes back below was read a second time.
    Menu().MapKey = FName("Valley");
    (*World)->GetTimerManager().ClearTimer(Menu().ScreenshotTimer);
    // The flag is deliberately left set here, as a second menu of the same process would find it.
    Menu().ReadMenuSwitches();
    EXPECT_EQ(Menu().MapKey, FName("Valley"));
    EXPECT_TRUE((*World)->GetTimerManager().IsTimerActive(Menu().ScreenshotTimer));
}
} // namespace

namespace
{
TEST_F(BwMenuSwitches, APreviewSoundThatIsNoneIsSaid)
{
    FCommandLine::Set(FCommandLine::Get() + " -BwMenuPreviewSound=NoSuchSound");
    BwMenuSwitchesRead = false;
    Start();
    FLogCapture Log;
    // What the preview's own timer runs 3 s later.
    Menu().PlayPreviewSound("NoSuchSound");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "MenuTest: no sound NoSuchSound to play."), 1);
}
} // namespace
