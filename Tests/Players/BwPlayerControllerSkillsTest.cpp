// The skills and combos keys over the match: each closes its open screen whatever mode is on, and opens it only
// when no mode is; a watched game opens no skills screen; the match's phase picks the view or the editing screen.
#include "../Match/BwHudTestMatch.h"
#include "Players/BwMatchScreens.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerSkillsTest
{
class ScreenKeysTest : public FBwHudTestMatch
{
protected:
    void SetUp() override
    {
        FBwHudTestMatch::SetUp();
        // The hooks are one shared object, so a copy is taken before any of them is overwritten.
        Kept = BwMatchScreenHooks();
        FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
        Hooks.ShowSkills = [this](ABwPlayerController&, const bool bSeatView, ABwPlayerState* const Seat)
        {
            Heard.push_back(FString::Printf("skills %s %s", bSeatView ? "view" : "edit", Seat ? "seat" : "own"));
            bSkillsOpen = true;
        };
        Hooks.CloseSkills = [this](ABwPlayerController&)
        {
            // Tells the caller whether a screen was open before this call. Nothing goes into
            // Heard, so an empty Heard after a close means no screen was opened in its place.
            const bool bWas = bSkillsOpen;
            bSkillsOpen = false;
            return bWas;
        };
        Hooks.IsCombosOpen = [this](const ABwPlayerController&) { return bCombosOpen; };
        Hooks.OpenCombos = [this](ABwPlayerController&)
        {
            Heard.push_back("combos open");
            bCombosOpen = true;
        };
        Hooks.CloseCombos = [this](ABwPlayerController&)
        {
            Heard.push_back("combos close");
            bCombosOpen = false;
        };
    }
    void TearDown() override
    {
        // The installed lambdas capture this fixture, so they must be gone before it is destroyed,
        // or a later test would call into a dead object.
        BwMatchScreenHooks() = Kept;
        FBwHudTestMatch::TearDown();
    }

    FBwMatchScreenHooks Kept;
    TArray<FString> Heard;
    bool bSkillsOpen = false;
    bool bCombosOpen = false;
};
} // namespace BwPlayerControllerSkillsTest

using BwPlayerControllerSkillsTest::ScreenKeysTest;

TEST_F(ScreenKeysTest, TheSkillsKeyOpensAViewWhileTheMatchRunsAndEditingOnceItEnded)
{
    const struct
    {
        EBwMatchPhase Phase;
        bool bWatching;
        bool bMode;
        const char* Heard;
    } Cases[] = {
        {EBwMatchPhase::Building, false, false, "skills view own"},
        {EBwMatchPhase::WaveInProgress, false, false, "skills view own"},
        {EBwMatchPhase::Won, false, false, "skills edit own"},
        {EBwMatchPhase::Lost, false, false, "skills edit own"},
        {EBwMatchPhase::Building, true, false, ""},
        {EBwMatchPhase::Building, false, true, ""},
    };
    for (const auto& Case : Cases)
    {
        Heard.clear();
        // A case that opened the screen left this true, and the next key press would then close it
        // instead of opening one.
        bSkillsOpen = false;
        Match->State()->SetPhaseAndWave(Case.Phase, 1);
        Match->State()->bWatching = Case.bWatching;
        Controller->bSellConfirmOpen = Case.bMode;
        Controller->ToggleSkills();
        // A refused key leaves Heard empty, which is read as the empty string the last two cases
        // expect. Heard[0] is touched only when an entry exists.
        EXPECT_EQ(Heard.empty() ? FString() : Heard[0], FString(Case.Heard))
            << static_cast<int32>(Case.Phase) << Case.bWatching << Case.bMode;
    }
    // Open, the key closes it, even with a mode on.
    bSkillsOpen = true;
    Heard.clear();
    // The last case left bSellConfirmOpen true, so this press closes the screen while a mode is
    // on.
    Controller->ToggleSkills();
    EXPECT_FALSE(bSkillsOpen);
    EXPECT_TRUE(Heard.empty()) << "closing opened nothing";
    Controller->bSellConfirmOpen = false;
    Match->State()->bWatching = false;
}

TEST_F(ScreenKeysTest, TheCombosKeyClosesWhateverModeIsOnAndOpensOnlyWithoutOne)
{
    const struct
    {
        bool bOpen;
        bool bMode;
        const char* Heard;
    } Cases[] = {
        {false, false, "combos open"},
        {false, true, ""},
        {true, false, "combos close"},
        {true, true, "combos close"},
    };
    for (const auto& Case : Cases)
    {
        Heard.clear();
        // Both flags are set afresh for each case, so the order of the cases doesn't matter. With
        // open and mode both true the close still comes through, while closed with a mode gives
        // nothing.
        bCombosOpen = Case.bOpen;
        Controller->bQuitConfirmOpen = Case.bMode;
        Controller->ToggleCombos();
        EXPECT_EQ(Heard.empty() ? FString() : Heard[0], FString(Case.Heard)) << Case.bOpen << Case.bMode;
    }
    Controller->bQuitConfirmOpen = false;
}
