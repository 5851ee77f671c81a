/*
 * Checks how effects are thinned when the game runs fast. BwThrottleAtSpeed decides event by event
 * from a counter the caller keeps, BwEffectsShareAtSpeed gives the share to keep from the speed
 * and the player's settings, and BwStatusVisualLimit turns a share into a number of statuses. The
 * share checks write to the shared settings object, so RunTest keeps the two fields first and puts
 * them back right after.
 */
#include "AutomationTest.h"
#include "CoreTypes.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwStatusFxSizing.h"
#include "Text/String.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwEffectsSpeedTest, "Brambleward.Effects.AtGameSpeed",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwEffectsSpeedTestsPrivate
{
constexpr float Tolerance = 0.0001f;

// "1" for each event let through, "0" for each held back, from a counter started at 1.
FString Throttled(const int32 Events, const float Speed)
{
    // The throttle changes this between calls, which is how one speed gives both 1s and 0s, so it
    // has to live outside the loop.
    float Counter = 1.0f;
    FString Text;
    for (int32 Event = 0; Event < Events; ++Event)
    {
        Text += BwThrottleAtSpeed(Counter, Speed) ? "1" : "0";
    }
    return Text;
}

void CheckThrottle(FAutomationTestBase& Test)
{
    // At 10x the shown events are 0, 10 and 20, so it takes 21 events to see the rhythm hold
    // twice.
    const struct
    {
        const char* Message;
        int32 Events;
        float Speed;
        const char* Expected;
    } Rows[] = {
        {"at 1x every one shows", 6, 1.0f, "111111"},
        {"slower than 1x every one shows", 6, 0.5f, "111111"},
        {"at 2x every other one, the first at once", 6, 2.0f, "101010"},
        {"at 1.5x two in three", 6, 1.5f, "101101"},
        {"at 10x one in ten", 21, 10.0f, "100000000010000000001"},
    };
    for (const auto& Row : Rows)
    {
        Test.TestEqual(Row.Message, Throttled(Row.Events, Row.Speed), FString(Row.Expected));
    }
}

void CheckShares(FAutomationTestBase& Test, FBwPlayerSettings& Settings)
{
    const auto Set = [&Settings](const EBwEffectsDetail Detail, const float Cap)
    {
        Settings.EffectsDetail = Detail;
        Settings.EffectsSpeedCap = Cap;
    };
    Set(EBwEffectsDetail::Full, 1.0f);
    // The share is the cap over the speed, at most 1: 1 / 10 = 0.1 here, and 2 / 10 = 0.2 further
    // down.
    Test.TestEqual("1x cap at 10x keeps a tenth", BwEffectsShareAtSpeed(10.0f), 0.1f, Tolerance);
    Test.TestEqual("nothing thins at 1x", BwEffectsShareAtSpeed(1.0f), 1.0f, Tolerance);
    Set(EBwEffectsDetail::Full, 2.0f);
    Test.TestEqual("2x cap at 10x keeps a fifth", BwEffectsShareAtSpeed(10.0f), 0.2f, Tolerance);
    Test.TestEqual("2x cap at 2x thins nothing", BwEffectsShareAtSpeed(2.0f), 1.0f, Tolerance);
    // One over the share is the speed to throttle at: 1 / 0.2 = 5, so events 0, 5 and 10 show.
    Test.TestEqual("2x cap at 10x: the first at once, then one in five",
                   Throttled(11, 1.0f / BwEffectsShareAtSpeed(10.0f)), FString("10000100001"));
    Set(EBwEffectsDetail::Full, 0.1f);
    Test.TestEqual("0.1x cap at 1x keeps a tenth", BwEffectsShareAtSpeed(1.0f), 0.1f, Tolerance);
    Test.TestEqual("0.1x cap at 10x keeps a hundredth", BwEffectsShareAtSpeed(10.0f), 0.01f, Tolerance);
    Test.TestEqual("0.1x cap at 0.1x thins nothing", BwEffectsShareAtSpeed(0.1f), 1.0f, Tolerance);
    // A cap of 0 means no cap, not a share of 0.
    Set(EBwEffectsDetail::Full, 0.0f);
    Test.TestEqual("the top stop (All) thins nothing", BwEffectsShareAtSpeed(10.0f), 1.0f, Tolerance);
    // The cap stays at 0, which thins nothing under Full, so the 0.1 shows that Reduced doesn't
    // use it.
    Set(EBwEffectsDetail::Reduced, 0.0f);
    Test.TestEqual("Reduced keeps the 1x rate whatever the cap holds", BwEffectsShareAtSpeed(10.0f), 0.1f, Tolerance);
}

void CheckStatusVisuals(FAutomationTestBase& Test)
{
    Test.TestEqual("no limit on statuses at full share", BwStatusVisualLimit(1.0f), std::numeric_limits<int32>::max());
    // These fit 600 times the share: 60 at a tenth, 300 at a half. At 0.01 that would be 6, and
    // the floor of 60 takes over.
    Test.TestEqual("a tenth of the effects: a tenth of the statuses", BwStatusVisualLimit(0.1f), 60);
    Test.TestEqual("half the effects: half the statuses", BwStatusVisualLimit(0.5f), 300);
    Test.TestTrue("the floor holds", BwStatusVisualLimit(0.01f) >= 60);
}
} // namespace BwEffectsSpeedTestsPrivate

bool FBwEffectsSpeedTest::RunTest(const FString& Parameters)
{
    using namespace BwEffectsSpeedTestsPrivate;
    static_cast<void>(Parameters);
    CheckThrottle(*this);
    // In memory only, and put back before the statuses: the settings are never saved here.
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Settings refers to the shared object itself, so copies are needed to bring the old values
    // back.
    const EBwEffectsDetail KeptDetail = Settings.EffectsDetail;
    const float KeptCap = Settings.EffectsSpeedCap;
    CheckShares(*this, Settings);
    Settings.EffectsSpeedCap = KeptCap;
    Settings.EffectsDetail = KeptDetail;
    CheckStatusVisuals(*this);
    return !HasAnyErrors();
}
