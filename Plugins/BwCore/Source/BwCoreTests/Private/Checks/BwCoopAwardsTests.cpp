/*
 * Checks the titles handed out at the end of a match and the text rows shown for each player.
 * BwCrewAwards takes the whole crew's figures, since a title depends on how far a player leads the
 * others, and gives titles in the crew's order. The row functions take one player's figures and
 * are compared letter by letter, so a change of wording or spacing has to be made here too.
 */
#include "AutomationTest.h"
#include "Profile/BwMatchAwards.h"

#include <set>
#include <string>

// The end screen's crew titles and each player's rows.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwCoopAwardsTest, "Brambleward.Game.CoopAwards",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwCoopAwardsTestsPrivate
{
// The five counts share a type, so swapping two of them compiles without a word: the order is
// towers, slows, freezes, gold, merges.
FBwCrewStats Player(const char* Name, const double Damage, const int64 Towers, const int64 Slows, const int64 Freezes,
                    const int64 Gold, const int64 Merges)
{
    FBwCrewStats Stats;
    Stats.PlayerName = Name;
    Stats.DamageDealt = Damage;
    Stats.TowersBuilt = Towers;
    Stats.Slows = Slows;
    Stats.Freezes = Freezes;
    Stats.GoldEarned = Gold;
    Stats.MergesApproved = Merges;
    return Stats;
}
} // namespace BwCoopAwardsTestsPrivate

bool FBwCoopAwardsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwCoopAwardsTestsPrivate;
    using T = EBwCrewTitle;
    // Gold is equal, so it decides nothing. Ann leads on damage and Cy on slows and freezes. Bo
    // leads twice: 8 towers to 5, and 2 merges to 1, which is the larger lead in proportion.
    const TArray<FBwCrewStats> Three = {Player("Ann", 5000, 5, 10, 0, 900, 0), Player("Bo", 3000, 8, 0, 0, 900, 2),
                                        Player("Cy", 1000, 3, 200, 30, 900, 1)};
    const TArray<T> First = BwCrewAwards(Three);
    TestEqual("three players: an award each", static_cast<int32>(First.size()), 3);
    // The entries are read by index below, so a wrong count must not get that far.
    if (First.size() == 3)
    {
        TestTrue("the hitter: Wrecking Ball", First[0] == T::WreckingBall);
        TestTrue("the AI that said yes most: Team Player, its clearer lead over towers built",
                 First[1] == T::TeamPlayer);
        TestTrue("the slower: Crowd Control", First[2] == T::CrowdControl);
    }
    // Ann and Bo tie on damage and towers and all three on gold, which leaves Cy's 5 slows as the
    // one clear lead.
    const TArray<FBwCrewStats> Tied = {Player("Ann", 2000, 4, 0, 0, 500, 0), Player("Bo", 2000, 4, 0, 0, 500, 0),
                                       Player("Cy", 100, 1, 5, 0, 500, 0)};
    TestTrue("tied leads: nobody takes them, so the two who tied are Good Company",
             BwCrewAwards(Tied) == TArray<T>{T::GoodCompany, T::GoodCompany, T::CrowdControl});
    struct FFirstCase
    {
        const char* Message;
        TArray<FBwCrewStats> Crew;
        T Expected;
    };
    // 348 gold to 347 is a lead of about 0.3%, too small to count. 400 to 360 is a lead of 40, a
    // tenth of 400, and does.
    const FFirstCase Firsts[] = {
        {"a gold coin of rounding leads nobody",
         {Player("Ann", 0, 0, 0, 0, 348, 0), Player("Bo", 50, 1, 0, 0, 347, 0), Player("Cy", 60, 2, 0, 0, 347, 0)},
         T::GoodCompany},
        {"a lead of a tenth or more is one",
         {Player("Ann", 0, 0, 0, 0, 400, 0), Player("Bo", 0, 0, 0, 0, 360, 0)},
         T::Treasurer},
    };
    for (const FFirstCase& Case : Firsts)
    {
        const TArray<T> Titles = BwCrewAwards(Case.Crew);
        TestTrue(Case.Message, !Titles.empty() && Titles[0] == Case.Expected);
    }
    // A lone player leads in damage, towers, slows and gold at once, so this fixes which title
    // wins.
    TestTrue("alone: damage first",
             BwCrewAwards(TArray<FBwCrewStats>{Player("Ann", 800, 3, 4, 0, 300, 0)}) == TArray<T>{T::WreckingBall});
    // Figures of zero earn no title, even with nobody else to compare with.
    const TArray<T> Idle = BwCrewAwards(TArray<FBwCrewStats>{Player("Ann", 0, 0, 0, 0, 0, 0)});
    TestTrue("nobody did anything: Good Company", !Idle.empty() && Idle[0] == T::GoodCompany);

    std::set<std::string> Names;
    // Counts on the titles running from 0 without gaps and on GoodCompany being the last. A title
    // added before it changes the 6 below; one added after it wouldn't be visited.
    for (uint8 Title = 0; Title <= static_cast<uint8>(T::GoodCompany); ++Title)
    {
        // A set drops repeats, so two titles sharing a name would bring the count below 6.
        Names.insert(std::string(*BwCrewTitleName(static_cast<T>(Title))));
    }
    TestEqual("every award has its own name", static_cast<int32>(Names.size()), 6);
    TestEqual("a player's row", BwCrewStatsLine(Three[0]),
              FString("Ann:  5,000 damage  |  5 towers  |  10 slows, 0 freezes  |  900 gold  |  0 merges approved"));
    // Every count is 1, so each singular word is checked in one row.
    TestEqual("a row says one of a thing as one", BwCrewStatsLine(Player("Di", 12, 1, 1, 1, 1, 1)),
              FString("Di:  12 damage  |  1 tower  |  1 slow, 1 freeze  |  1 gold  |  1 merge approved"));
    // A copy, with just the score and tower fields filled in.
    FBwCrewStats Scored = Three[0];
    Scored.KillScore = 12300;
    Scored.FavouriteTower = "Frost";
    Scored.FavouriteBuilt = 6;
    Scored.StrongestTower = "Ruby Cannon";
    Scored.StrongestDamage = 48210.0f;
    TestEqual(
        "a player's score and towers", BwMatchAwardsLine(Scored),
        FString("Score 12,300  |  Favorite tower: Frost (6 built)  |  Strongest tower: Ruby Cannon (48,210 damage)"));
    // The tower names are left as constructed, and the row must show a dash for each without a
    // count or damage after it.
    TestEqual("a player with no towers has dashes", BwMatchAwardsLine(Player("Ed", 0, 0, 0, 0, 0, 0)),
              FString("Score 0  |  Favorite tower: -  |  Strongest tower: -"));
    return !HasAnyErrors();
}
