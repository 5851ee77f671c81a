#include "AutomationTest.h"
#include "Online/BwLanSubsystem.h"
#include "Text/String.h"

// A LAN announcement's "Watch" line marks a game whose players watch the AI play; only the first such line counts.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwLanWatchTest, "Brambleward.Lan.Watch",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwLanTestsPrivate
{
const char* const Sample = "Brambleward-LAN 1\nPort=7777\nHost=Wren Hollowell\nTheme=Mouth Sounds\nMode=Endless\n"
                           "Wave=12\nPlayers=3\nVersion=test\n";

// Parses the text as if it came from 192.168.1.23; whether it was an announcement.
bool ParseSample(const FString& Text, FBwLanGame& OutGame)
{
    FString Id;
    return UBwLanSubsystem::ParseAnnouncement(reinterpret_cast<const uint8*>(*Text), Text.Len(), "192.168.1.23",
                                              OutGame, Id);
}
} // namespace BwLanTestsPrivate

bool FBwLanWatchTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwLanTestsPrivate;
    FBwLanGame Watched;
    FBwLanGame Ordinary;
    FBwLanGame Twice;
    TestTrue("A watched game's announcement parses", ParseSample(FString(Sample) + "Watch=1\n", Watched));
    TestTrue("An ordinary game's announcement parses", ParseSample(Sample, Ordinary));
    TestTrue("So does one that says it twice", ParseSample(FString(Sample) + "Watch=0\nWatch=1\n", Twice));
    TestTrue("Watch=1 marks a watched game", Watched.bWatch);
    TestEqual("Its other fields are read as before", Watched.Players, 3);
    TestTrue("It is still an endless game", Watched.bEndless);
    TestFalse("Without the line it is an ordinary game", Ordinary.bWatch);
    TestFalse("The first Watch line counts, a repeat is ignored", Twice.bWatch);
    return true;
}
