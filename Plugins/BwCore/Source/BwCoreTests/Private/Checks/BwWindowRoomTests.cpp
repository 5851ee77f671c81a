/*
 * Feeds hand-picked measurements to BwLayoutWindowRoom and BwRoomForWindow and checks the sizes
 * that come back. Each case starts from one short-screen window and changes a field or two, so a
 * failure points at the field that moved. The cases run from a cramped column, through one with
 * room to spare, to a slightly short one, then cover an opened effect, a missing graph and the
 * graph's width. Limits such as 92.99 and 0.649 sit a hair under the real ones to leave room for
 * float rounding.
 */
#include "AutomationTest.h"
#include "Hud/BwWindowLayout.h"

#include <cmath>

// The tower window's column gives up height in a fixed order on a short screen, and its graph's width follows the
// room's height.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwWindowRoomTest, "Brambleward.HUD.WindowRoom",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwWindowRoomTestsPrivate
{
// A tower window on a short screen: the base every case changes a field or two of.
FBwWindowRoomIn Base()
{
    // The parts ask for 190 + 48 + 390 + 372 = 1000 in a room of 530, so something has to shrink.
    FBwWindowRoomIn In;
    In.Room = 530.0f;
    In.Fixed = 48.0f;
    In.Buttons = 190.0f;
    In.Graph = 390.0f;
    In.List = 372.0f;
    In.Opened = 31.0f;
    In.LineHeight = 31.0f;
    return In;
}

FBwWindowRoomIn WithRoom(const float Room, const float Opened = 31.0f)
{
    FBwWindowRoomIn In = Base();
    In.Room = Room;
    In.Opened = Opened;
    return In;
}
} // namespace BwWindowRoomTestsPrivate

bool FBwWindowRoomTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwWindowRoomTestsPrivate;
    const FBwWindowRoomIn P = Base();
    const FBwWindowRoomOut Short = BwLayoutWindowRoom(P);
    // The floor is three lines of 31, which makes 93.
    TestTrue("a short window: the effects list shows at least its floor lines", Short.ListHeight >= 92.99f);
    TestTrue("a short window: the graph is not shrunk to the old half", Short.GraphScale >= 0.649f);
    TestTrue("a short window: the buttons keep their text room", Short.ButtonScale >= 0.799f);
    // Buttons and graph count at their scaled height and the fixed part in full. With each part at
    // its lowest allowed size the sum is 152 + 48 + 253.5 + 93 = 546.5, so a room of 530 has to
    // report an overflow of about 16.5.
    const float Drawn = Short.ButtonScale * P.Buttons + P.Fixed + Short.GraphScale * P.Graph + Short.ListHeight;
    TestTrue("a short window: what is drawn fits the room, or the overflow says by how much",
             std::abs(Drawn - (Short.Overflow + P.Room)) <= 0.01f);

    const FBwWindowRoomOut Spare = BwLayoutWindowRoom(WithRoom(1400.0f));
    TestEqual("room to spare: the graph is whole", Spare.GraphScale, 1.0f);
    TestEqual("room to spare: the buttons are whole", Spare.ButtonScale, 1.0f);
    TestEqual("room to spare: every effect line shows", Spare.ListHeight, P.List);
    TestEqual("room to spare: nothing overflows", Spare.Overflow, 0.0f);

    // The room leaves 135 for the list beside a whole graph, 20 less than five lines of 31. The
    // list is to get its 155 and the graph to pay the 20, which puts its scale near 370 / 390 =
    // 0.95.
    const FBwWindowRoomOut Little = BwLayoutWindowRoom(WithRoom(P.Buttons + P.Fixed + P.Graph + 135.0f));
    TestTrue("a little short: the graph gives some", Little.GraphScale >= 0.85f && Little.GraphScale < 1.0f);
    TestEqual("a little short: the buttons are whole", Little.ButtonScale, 1.0f);
    TestEqual("a little short: the effects keep their comfortable lines", Little.ListHeight, 5.0f * P.LineHeight);

    constexpr float Opened = 248.0f;
    TestEqual("an opened effect with room: every line shows", BwLayoutWindowRoom(WithRoom(1400.0f, Opened)).ListHeight,
              P.List);
    // The room is 190 + 48 + 390 + 248 = 876, exactly enough for the opened effect with nothing
    // else shrunk.
    TestTrue("an opened effect, just room for it: the list holds it whole",
             BwLayoutWindowRoom(WithRoom(P.Buttons + P.Fixed + P.Graph + Opened, Opened)).ListHeight >= Opened - 0.01f);
    const FBwWindowRoomOut Cramped = BwLayoutWindowRoom(WithRoom(P.Room, Opened));
    TestTrue("an opened effect, short of room: the list gives up to its floor", Cramped.ListHeight < Opened);
    TestTrue("an opened effect, short of room: but not below the floor", Cramped.ListHeight >= 92.99f);
    TestTrue("an opened effect, short of room: the graph keeps its minimum", Cramped.GraphScale >= 0.649f);

    // The list wants two lines, 62, which is under the three-line floor. It must be shown at its
    // own height and not padded up to the floor, even in a room this small.
    FBwWindowRoomIn NoGraph = WithRoom(150.0f);
    NoGraph.Graph = 0.0f;
    NoGraph.List = 62.0f;
    const FBwWindowRoomOut Bare = BwLayoutWindowRoom(NoGraph);
    TestEqual("no graph: its scale stays 1", Bare.GraphScale, 1.0f);
    TestEqual("a short list: all of it shows", Bare.ListHeight, NoGraph.List);

    struct FWidthCase
    {
        const char* Message;
        float Wanted;
        float Total;
        float Expected;
    };
    constexpr float Used = 40.0f;
    constexpr float Usual = 300.0f;
    // The height left is Total less Used: 380 - 40 gives 340, while 250 - 40 gives 210 and is
    // raised to the usual 300. The wanted width caps the result even when it is under the usual
    // width, as the 280 case shows.
    const FWidthCase Widths[] = {
        {"tall room: the graph takes the whole width", 396.0f, 900.0f, 396.0f},
        {"middling room: as wide as the height leaves", 396.0f, 380.0f, 340.0f},
        {"short room: never under the usual width", 396.0f, 250.0f, Usual},
        {"a narrow drop-down: never wider than it is", 280.0f, 900.0f, 280.0f},
    };
    for (const FWidthCase& Case : Widths)
    {
        TestEqual(Case.Message, BwRoomForWindow(Case.Wanted, Case.Total, Used, Usual), Case.Expected);
    }
    // The checks above don't stop the run, so one pass reports each case that fails.
    return !HasAnyErrors();
}
