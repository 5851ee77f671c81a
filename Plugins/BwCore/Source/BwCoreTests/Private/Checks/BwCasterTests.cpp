/*
 * Asks for the caster's line at a range of moments and checks that the called ones give a filled
 * sentence and the others an empty string. Six kinds are tried in three variants each, 18 lines in
 * all; merges are checked apart because a flag on the moment decides whether they are called.
 */
#include "AutomationTest.h"
#include "Hud/BwMatchTexts.h"
#include "Players/BwMoment.h"

// The watched game's caster speaks whole sentences at the moments it calls and stays quiet at the rest.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwCasterTest, "Brambleward.Watch.Caster",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwCasterTest::RunTest(const FString& /*Parameters*/)
{
    const EBwMoment Called[] = {EBwMoment::BossDown, EBwMoment::SignatureMade, EBwMoment::LowLives,
                                EBwMoment::LastLife, EBwMoment::Milestone,     EBwMoment::GameOver};
    for (const EBwMoment Kind : Called)
    {
        FBwMoment Moment(Kind, 30);
        // Set for every kind, so that a line that names it has a word to fill in.
        Moment.What = "Warlord";
        for (int32 Variant = 0; Variant < 3; ++Variant)
        {
            const FString Line = BwCasterLine(Moment, 4, Variant);
            // A "{" still in the text means a blank was left unfilled.
            TestTrue(FString::Printf("%s is called: \"%s\"", *BwMomentName(Kind), *Line),
                     !Line.IsEmpty() && !Line.Contains("{"));
        }
    }
    FBwMoment Mega(EBwMoment::MergeMade, 12);
    Mega.What = "Mega Marksman";
    Mega.bBoss = true;
    const FString MegaLine = BwCasterLine(Mega, 20, 0);
    TestTrue("a mega merge is called, its words filled",
             MegaLine.Contains(Mega.What, ESearchCase::IgnoreCase) && !MegaLine.Contains("{"));
    // The moment is otherwise unchanged, so bBoss alone turns the line off.
    Mega.bBoss = false;
    TestTrue("an ordinary merge isn't", BwCasterLine(Mega, 20, 0).IsEmpty());
    TestTrue("a wave's start isn't", BwCasterLine(FBwMoment(EBwMoment::WaveStart, 5), 20, 0).IsEmpty());
    TestTrue("a wave cleared isn't", BwCasterLine(FBwMoment(EBwMoment::WaveCleared, 5), 20, 0).IsEmpty());
    const FString Record = BwCasterRecordLine(42, 41, 0);
    TestTrue(FString::Printf("the record names both waves: \"%s\"", *Record),
             Record.Contains("42") && Record.Contains("41"));
    return !HasAnyErrors();
}
