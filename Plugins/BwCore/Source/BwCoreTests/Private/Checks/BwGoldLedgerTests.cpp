/*
 * Checks how gold is booked and moved: a ledger files amounts under their sources and works the
 * starting purse back out of them, transfers keep the total unchanged, and gifts are refused under
 * the listed conditions. The helpers share no state, since each builds its own ledger or purses.
 * RunTest calls both and then runs a table of gift requests itself.
 */
#include "AutomationTest.h"
#include "Match/BwGoldRules.h"
#include "Math/RandomStream.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"

#include <algorithm>
#include <numeric>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwGoldLedgerTest, "Brambleward.Gold.Ledger",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwGoldLedgerTestsPrivate
{
void CheckBooking(FAutomationTestBase& Test)
{
    using enum EBwGoldSource;
    FBwGoldLedger Ledger;
    // Kills comes twice to show that amounts add up. The zero and the negative Income must both
    // leave that source at 0.
    const std::pair<EBwGoldSource, int64> Bookings[] = {{Kills, 40},     {Kills, 25},   {Leech, 7},  {WaveBonus, 50},
                                                        {Spending, 120}, {Refunds, 60}, {Income, 0}, {Income, -5}};
    for (const auto& [Source, Amount] : Bookings)
    {
        Ledger.Add(Source, Amount);
    }
    Test.TestEqual("kills", Ledger.GetAmount(Kills), int64{65});
    Test.TestEqual("leech", Ledger.GetAmount(Leech), int64{7});
    Test.TestEqual("income (nothing, and nothing taken away)", Ledger.GetAmount(Income), int64{0});
    Test.TestEqual("wave bonuses", Ledger.GetAmount(WaveBonus), int64{50});
    Test.TestEqual("refunds", Ledger.GetAmount(Refunds), int64{60});
    Test.TestEqual("spent", Ledger.Spent, int64{120});
    // 65 + 7 + 50 + 60 = 182: refunds count as taken in, and spending doesn't lower the figure.
    Test.TestEqual("taken in", Ledger.GetTotalEarned(), int64{182});
    // The start is worked backwards from the gold now held: 362 - 182 taken in + 120 spent = 300.
    Test.TestEqual("started with", Ledger.GetStartingGold(362), int64{300});
    Ledger.Add(GiftsGiven, 100);
    Ledger.Add(GiftsReceived, 30);
    Test.TestEqual("gifts given", Ledger.GetAmount(GiftsGiven), int64{100});
    Test.TestEqual("gifts given aren't spending", Ledger.Spent, int64{120});
    Test.TestEqual("gifts received are taken in", Ledger.GetTotalEarned(), int64{212});
    // Gifts given are added back just as spending is, though Spent leaves them out: 292 - 212 +
    // 120 + 100 = 300.
    Test.TestEqual("started with, gifts and all", Ledger.GetStartingGold(292), int64{300});
}

// A thousand random gifts between four purses, one next to the 32-bit limit, some asking for nothing or less.
void CheckGifts(FAutomationTestBase& Test)
{
    int64 Purses[] = {500, 0, 2147483637, 1234};
    const FRandomStream Stream(9261);
    bool bNeverMore = true;
    bool bNeverBelow = true;
    for (int32 Gift = 0; Gift < 1000; ++Gift)
    {
        const int32 Giver = static_cast<int32>(Stream.GetFraction() * 4.0f);
        // An offset of 1 to 3, modulo 4, never lands back on the giver: giver 3 with offset 2
        // gives taker 1.
        const int32 Taker = (Giver + 1 + static_cast<int32>(Stream.GetFraction() * 3.0f)) % 4;
        // Whole amounts from -50 to 2000.
        const int64 Asked = static_cast<int64>(Stream.GetFraction() * 2051.0f) - 50;
        const int64 Had = Purses[Giver];
        const int64 Moved = BwTransferGold(Purses[Giver], Purses[Taker], Asked);
        bNeverMore = bNeverMore && Moved <= std::max<int64>(Asked, 0) && Moved <= Had;
        bNeverBelow = bNeverBelow && Purses[Giver] >= 0 && Purses[Taker] >= 0;
    }
    // The expected sum is that of the four opening purses and is past the 32-bit limit. The int64
    // start value matters because it sets the type accumulate adds in.
    Test.TestEqual("a thousand gifts: not a coin made or lost",
                   std::accumulate(std::begin(Purses), std::end(Purses), int64{0}), int64{2147485371});
    Test.TestTrue("a thousand gifts: never more than asked or than the giver had", bNeverMore);
    Test.TestTrue("a thousand gifts: no purse below nothing", bNeverBelow);
}
} // namespace BwGoldLedgerTestsPrivate

bool FBwGoldLedgerTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwGoldLedgerTestsPrivate;
    CheckBooking(*this);
    CheckGifts(*this);
    struct FRefusalCase
    {
        const char* What;
        bool bOwnPurses;
        bool bSandbox;
        bool bToSelf;
        int64 Amount;
        bool bRefused;
    };
    // Each refused row breaks one condition that the accepted last row meets. That row gives away
    // exactly the 500 held, so the limit is inclusive. An empty text from BwCheckGoldGift means
    // the gift is allowed.
    const FRefusalCase Refusals[] = {
        {"refused with shared gold", false, false, false, 50, true},
        {"refused in sandbox", true, true, false, 50, true},
        {"refused to oneself", true, false, true, 50, true},
        {"refused: nothing", true, false, false, 0, true},
        {"refused: more than there is", true, false, false, 600, true},
        {"a gift from one's own purse to a teammate's", true, false, false, 500, false},
    };
    for (const FRefusalCase& Case : Refusals)
    {
        const FString Refusal = BwCheckGoldGift(Case.bOwnPurses, Case.bSandbox, Case.bToSelf, Case.Amount, 500);
        TestEqual(Case.What, !Refusal.IsEmpty(), Case.bRefused);
    }
    return true;
}
