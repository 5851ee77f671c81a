/*
 * Checks which requests for one sound are let through, by voice caps and by a share, and how loud
 * each focus plays. Time is passed in as plain numbers, so nothing waits on a clock or needs real
 * playback. What was heard before lives in an FBwSoundFocus gate; each helper makes its own, so
 * one check's asks don't count against another's, although they use the same sound. Within a gate
 * the asks must go forward in time, as each answer depends on those before it.
 */
#include "AutomationTest.h"
#include "Sound/SoundWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundFocus.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/BwShareOf.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSoundFocusTest, "Brambleward.Audio.SelectedTowerHeard",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSoundFocusTestsPrivate
{
// The voice caps on one gate, asks 0.06 s apart: the other towers' four, the selected tower's up to eight.
void CheckVoices(FAutomationTestBase& Test, const USoundWave* const Sound)
{
    using enum EBwSoundFocus;
    FBwSoundFocus Gate;
    // The share is fixed at 1, so a refusal below comes from the caps or the gap and not from
    // thinning.
    const auto Ask = [&Gate, Sound](const double Now, const EBwSoundFocus Focus)
    { return UBwAudioSubsystem::FocusSounds(Gate, Sound, Now, Focus, 1.0f); };
    int32 OthersHeard = 0;
    for (const double Now : {100.0, 100.06, 100.12, 100.18})
    {
        OthersHeard += Ask(Now, Other) ? 1 : 0;
    }
    Test.TestEqual("the other towers play up to MaxVoices of one sound", OthersHeard, 4);
    Test.TestFalse("and not one more while those play", Ask(100.24, Other));
    int32 SelectedHeard = 0;
    bool bTwiceWithinGap = false;
    for (int32 Step = 0; Step < 8; ++Step)
    {
        // Steps run from 100.24 to 100.66. Four voices of the other towers already count towards
        // the eight, so steps 0 to 3 are heard and steps 4 to 7 are refused.
        const double Now = 100.24 + 0.06 * Step;
        SelectedHeard += Ask(Now, Selected) ? 1 : 0;
        // Asks again 0.02 s later, inside the gap. Ask stands left of || so that it runs on every
        // step, even once the flag is true.
        bTwiceWithinGap = Ask(Now + 0.02, Selected) || bTwiceWithinGap;
    }
    Test.TestEqual("the selected tower's still play past them, up to FocusedMaxVoices in all", SelectedHeard, 4);
    Test.TestFalse("never twice within MinGap of its own last", bTwiceWithinGap);
    Test.TestFalse("nor past FocusedMaxVoices", Ask(100.72, Selected));
    Test.TestFalse("and the others' are still held", Ask(100.72, None));
    // This is 1.5 s after the last ask and 1.8 s after the last one heard, at 100.42, so the
    // earlier voices no longer count.
    Test.TestTrue("a second and more later the others' play again", Ask(102.22, None));
    Test.TestTrue("and the selected tower's", Ask(102.28, Selected));
}

// The asks a share lets through, 2 s apart so that no voice cap plays a part.
TArray<int32> HeardAtShare(const USoundWave* const Sound, const double Start, const int32 Count, const float Share)
{
    // A new gate for each call, so the counting starts afresh and the first ask is index 0.
    FBwSoundFocus Gate;
    TArray<int32> Heard;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (UBwAudioSubsystem::FocusSounds(Gate, Sound, Start + 2.0 * Index, EBwSoundFocus::None, Share))
        {
            Heard.push_back(Index);
        }
    }
    return Heard;
}
} // namespace BwSoundFocusTestsPrivate

bool FBwSoundFocusTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSoundFocusTestsPrivate;
    using enum EBwSoundFocus;
    TestTrue("the selected tower's sounds play louder than as made, the other towers' quieter",
             BwSoundFocusVolume(Selected) > 1.0f && BwSoundFocusVolume(None) == 1.0f &&
                 BwSoundFocusVolume(Other) < 1.0f);
    USoundWave* const Sound = NewObject<USoundWave>(GetTransientPackage());
    CheckVoices(*this, Sound);

    struct FShareCase
    {
        const char* What;
        float Cap;
        float Value;
        float Share;
    };
    // The share is cap / value, held at 1 when the value doesn't exceed the cap: 2 / 10 gives 0.2.
    // A cap of 0 means no limit, not silence.
    const FShareCase Shares[] = {
        {"no cap: every sound", 0.0f, 10.0f, 1.0f},
        {"at or under the cap: every sound", 2.0f, 2.0f, 1.0f},
        {"2x cap at 10x: one in five", 2.0f, 10.0f, 0.2f},
        {"0.1x cap at 1x: one in ten", 0.1f, 1.0f, 0.1f},
    };
    for (const FShareCase& Case : Shares)
    {
        // A small tolerance, because the quotient of two floats need not equal the written decimal
        // exactly.
        TestEqual(Case.What, BwShareOf(Case.Cap, Case.Value), Case.Share, 0.0001f);
    }
    // A share of 0.2 over 20 asks lets 4 through. The exact indexes are compared, so they must be
    // evenly spaced and not just right in number.
    TestTrue("every 5th shot plays, the first among them",
             HeardAtShare(Sound, 1000.0, 20, BwShareOf(2.0f, 10.0f)) == TArray<int32>{0, 5, 10, 15});
    // 3 / 4 gives a share of 0.75, and 40 asks at that share give 30. Only the count is checked
    // here, not which asks are dropped.
    TestEqual("3x cap at 4x: three in four",
              static_cast<int32>(HeardAtShare(Sound, 2000.0, 40, BwShareOf(3.0f, 4.0f)).size()), 30);
    return true;
}
