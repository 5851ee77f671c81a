/*
 * Checks how an offset on the quick-chat wheel becomes a phrase, and how a phrase becomes a name,
 * a label and a chat line. The loop feeds each phrase's own direction back into
 * BwQuickChatChoiceFromDirection, so the two functions must agree on where a slice lies. The fixed
 * inputs after it settle what such a round trip can't, such as which phrase is at the top.
 */
#include "AutomationTest.h"
#include "Math/Vector2D.h"
#include "Players/BwQuickChat.h"
#include "Text/String.h"

#include <cmath>
#include <set>
#include <string>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwQuickChatWheelTest, "Brambleward.QuickChat.Wheel",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwQuickChatTestsPrivate
{
constexpr double WheelRadius = 135.0;
constexpr float DeadZone = 36.0f;

// Rotation keeps the length, so the dead zone plays no part in the result. Up is negative Y here,
// so positive degrees turn clockwise on screen.
FVector2D Turned(const FVector2D& Direction, const double Degrees)
{
    const double Angle = Degrees * 3.14159265358979323846 / 180.0;
    return FVector2D(Direction.X * std::cos(Angle) - Direction.Y * std::sin(Angle),
                     Direction.X * std::sin(Angle) + Direction.Y * std::cos(Angle));
}
} // namespace BwQuickChatTestsPrivate

bool FBwQuickChatWheelTest::RunTest(const FString& Parameters)
{
    using namespace BwQuickChatTestsPrivate;
    static_cast<void>(Parameters);
    std::set<std::string> Labels;
    // The value for no phrase comes right after the last real one, so it also bounds the loop.
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        const FString Word = BwQuickChatPhraseName(Phrase);
        const FVector2D Direction = BwQuickChatDirection(Phrase);
        TestEqual(FString::Printf("Pointing at %s picks it", *Word),
                  BwQuickChatChoiceFromDirection(Direction * WheelRadius, DeadZone), Phrase);
        // Five equal slices are 72 degrees wide and reach 36 to either side; 34 stays two short of
        // the edge.
        for (const double Degrees : {-34.0, 34.0})
        {
            TestEqual(FString::Printf("%s's slice reaches %.0f degrees either way", *Word, 34.0),
                      BwQuickChatChoiceFromDirection(Turned(Direction, Degrees) * WheelRadius, DeadZone), Phrase);
        }
        TestEqual(FString::Printf("Just inside the middle, %s's way picks nothing", *Word),
                  BwQuickChatChoiceFromDirection(Direction * 35.0, DeadZone), BwNoQuickChatPhrase);
        TestEqual(FString::Printf("%s's name reads back", *Word), BwQuickChatPhraseFromName(Word), Phrase);
        Labels.insert(std::string(*BwQuickChatText(Phrase)));
    }
    TestEqual("The first phrase is straight up", BwQuickChatChoiceFromDirection(FVector2D(0.0, -135.0), DeadZone),
              uint8{0});
    TestEqual("The middle picks nothing", BwQuickChatChoiceFromDirection(FVector2D(0.0, 0.0), DeadZone),
              BwNoQuickChatPhrase);
    TestEqual("Every phrase has a label of its own", static_cast<int32>(Labels.size()), 5);
    TestEqual("A name that isn't a phrase is none", BwQuickChatPhraseFromName("Hello"), BwNoQuickChatPhrase);
    TestEqual("Danger on an enemy names it", BwQuickChatLine(1, "Berserker"), FString("Danger: Berserker!"));
    TestEqual("Merge this? on a tower names it", BwQuickChatLine(2, "Marksman"), FString("Merge this Marksman?"));
    TestEqual("Build here on a tower is still Build here", BwQuickChatLine(0, "Marksman"), FString("Build here"));
    TestEqual("A phrase on nothing is its label", BwQuickChatLine(2, FString()), BwQuickChatText(2));
    return true;
}
