/*
 * Checks who may act on a tower or use a power, and what a refused player is told. Bo acts on a
 * tower that Ann built while the tests change the gold mode, whether Ann is still there, who
 * merged into the tower and whether Bo is only watching. The table of rules is read both through
 * the whole check and directly, and the last test follows a sale from the player's own check to
 * the host.
 */
#include "Players/BwPermissions.h"

#include "../Match/BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"

namespace BwPermissionsTest
{
using BwEconomyTest::EconomyWorld;

// Ann built the tower; Bo acts on it.
class PermissionsTest : public EconomyWorld
{
protected:
    // The base's set-up must run first, since logging in and spawning need its world. The keys are
    // set by hand so that the tests can name the same players by key, as when Ann has left.
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Ann = LogInPlayer("Ann", false);
        Bo = LogInPlayer("Bo");
        Ann->PlayerKey = "ann-key";
        Bo->PlayerKey = "bo-key";
        Tower = SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Ann, FVector::ZeroVector);
    }

    // Asks for Bo, never for the builder, so Allowed here means that a teammate may do it.
    FBwPermission Check(const EBwTowerAction Action) const
    {
        return BwPermissions::CheckTowerAction(Action, Tower, Bo);
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    ABwTowerBase* Tower = nullptr;
};

struct FKindCase
{
    EBwTowerAction Action;
    // Owner here with shared gold, here with own purses, left with shared gold, left with own purses.
    EBwPermissionKind Kinds[4];
};
} // namespace BwPermissionsTest

using BwPermissionsTest::FKindCase;
using BwPermissionsTest::PermissionsTest;

TEST_F(PermissionsTest, TheKindOfEachActionFollowsTheOwnerAndTheGoldMode)
{
    using EKind = EBwPermissionKind;
    // Shared gold opens Upgrade to a teammate but leaves the other actions with the builder, or in
    // need of approval for Merge. Once the builder has left, shared gold frees all but ChooseWay,
    // and own purses refuse every action in the table.
    const FKindCase Cases[] = {
        {EBwTowerAction::Upgrade, {EKind::Allowed, EKind::BuilderOnly, EKind::Allowed, EKind::Refused}},
        {EBwTowerAction::ChooseWay, {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Refused, EKind::Refused}},
        {EBwTowerAction::SetTargeting, {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused}},
        {EBwTowerAction::Sell, {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused}},
        {EBwTowerAction::Merge, {EKind::NeedsApproval, EKind::NeedsApproval, EKind::Allowed, EKind::Refused}},
        {EBwTowerAction::Move, {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused}},
        {EBwTowerAction::Extract, {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused}},
    };
    for (const FKindCase& Case : Cases)
    {
        // The row before ended with Ann marked as gone, so she has to be made the owner again
        // before the first two columns are checked.
        Tower->SetOwningPlayer(Ann);
        SetGoldMode(EBwGoldMode::Shared);
        EXPECT_EQ(Check(Case.Action).Kind, Case.Kinds[0]) << BwPermissions::GetVerb(Case.Action);
        SetGoldMode(EBwGoldMode::Split);
        EXPECT_EQ(Check(Case.Action).Kind, Case.Kinds[1]) << BwPermissions::GetVerb(Case.Action);
        Tower->SetLeftBuilder("Ann", "ann-key");
        SetGoldMode(EBwGoldMode::Shared);
        EXPECT_EQ(Check(Case.Action).Kind, Case.Kinds[2]) << BwPermissions::GetVerb(Case.Action);
        // SharedIncome stands for own purses here, as Split did above: both modes must read the
        // own-purses columns.
        SetGoldMode(EBwGoldMode::SharedIncome);
        EXPECT_EQ(Check(Case.Action).Kind, Case.Kinds[3]) << BwPermissions::GetVerb(Case.Action);
        for (int32 Column = 0; Column < 4; ++Column)
        {
            // The column number holds both flags: odd means own purses, 2 and up means that the
            // builder left. Column 2, for one, is shared gold with the builder gone. The direct
            // lookup must agree with the full check above.
            EXPECT_EQ(BwPermissions::LookUpRule(static_cast<uint8>(Case.Action), Column % 2 == 1, Column >= 2),
                      static_cast<uint8>(Case.Kinds[Column]))
                << BwPermissions::GetVerb(Case.Action) << ", column " << Column;
        }
    }
}

// The table has rows 0 to 6, so 7 is the first number past its end, and 255 is the largest a uint8
// can hold.
TEST(BwPermissions, AnActionNumberOutsideTheTableIsAFaultThatReadsTheFirstRow)
{
    const FLogCapture Log;
    for (const bool bOwnPurses : {false, true})
    {
        for (const bool bGone : {false, true})
        {
            EXPECT_EQ(BwPermissions::LookUpRule(7, bOwnPurses, bGone), BwPermissions::LookUpRule(0, bOwnPurses, bGone));
            EXPECT_EQ(BwPermissions::LookUpRule(255, bOwnPurses, bGone),
                      BwPermissions::LookUpRule(0, bOwnPurses, bGone));
        }
    }
    // Eight lookups above were out of range, two numbers in four situations, yet only the first is
    // logged.
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "Ensure condition failed"), 1) << "said once, and play goes on";
}

// The steps share one tower and one state, each starting from what the last one left, so their
// order matters.
TEST_F(PermissionsTest, MessagesAndExemptions)
{
    SetGoldMode(EBwGoldMode::Split);
    EXPECT_EQ(Check(EBwTowerAction::Upgrade).Message, "Ember was built by Ann: only they can upgrade it.");
    EXPECT_TRUE(Check(EBwTowerAction::Merge).Message.IsEmpty());
    // A merge that needs approval counts as a refusal although its message is empty: an empty
    // message doesn't mean that the action is allowed.
    EXPECT_TRUE(Check(EBwTowerAction::Merge).IsRefusal());
    // Whoever merged into a tower may raise it and choose its way, by player or by key.
    Tower->SetMergedBy({"BO-KEY"}, {});
    // The key was stored as bo-key, so keys must match whatever their case. Selling stays refused:
    // merging in doesn't make Bo the builder.
    EXPECT_FALSE(Check(EBwTowerAction::ChooseWay).IsRefusal());
    EXPECT_TRUE(Check(EBwTowerAction::Sell).IsRefusal());
    Tower->SetMergedBy({}, {});
    Tower->SetLeftBuilder("Ann", "ann-key");
    EXPECT_EQ(Check(EBwTowerAction::Sell).Message, "Ann left the game: their Ember waits for them.");
    // A tower without a builder, or no player at all: anything goes.
    Tower->SetLeftBuilder(FString(), FString());
    EXPECT_FALSE(Check(EBwTowerAction::ChooseWay).IsRefusal());
    EXPECT_FALSE(BwPermissions::CheckTowerAction(EBwTowerAction::Sell, Tower, nullptr).IsRefusal());
    // A person watching the AI play may do nothing; a bot may.
    State->bWatching = true;
    // The tower has no builder at this point, which alone would allow anything, so watching must
    // be checked before ownership.
    EXPECT_EQ(Check(EBwTowerAction::Upgrade).Message, "You're watching the AI play: they build, you watch.");
    EXPECT_EQ(BwPermissions::CheckPower(EBwPower::Surge, Bo).Message,
              "You're watching the AI play: only they surge the Beacons.");
    // Cleared first, or the refusal for watching could stand in for the one for spectators.
    State->bWatching = false;
    Bo->SetIsSpectator(true);
    EXPECT_EQ(BwPermissions::CheckPower(EBwPower::MarkEnemies, Bo).Message, "Only players can mark enemies.");
    EXPECT_FALSE(BwPermissions::CheckPower(EBwPower::Extract, nullptr).IsRefusal());
}

// The log tells the two outcomes apart: a refusal at home shows a message and leaves no line about
// a request, while a sale that is sent leaves the host's line.
TEST_F(PermissionsTest, ASaleIsSentOnlyWhenThePlayerMaySellAndOtherwiseExplainedAtHome)
{
    ABwPlayerController* const BoController = Cast<ABwPlayerController>(Bo->GetOwningController());
    ASSERT_NE(BoController, nullptr);
    const FLogCapture Log;
    const struct
    {
        EBwGoldMode Gold;
        bool bAnnLeft;
        const char* Shown;
    } Refused[] = {
        {EBwGoldMode::Split, false, "Ember was built by Ann: only they can sell it."},
        {EBwGoldMode::Shared, false, "Ember was built by Ann: only they can sell it."},
        {EBwGoldMode::SharedIncome, true, "Ann left the game: their Ember waits for them."},
    };
    // The row where Ann leaves must come last, since nothing brings her back: the rest of the test
    // relies on her being gone.
    for (const auto& Case : Refused)
    {
        SetGoldMode(Case.Gold);
        if (Case.bAnnLeft)
        {
            Tower->SetLeftBuilder("Ann", "ann-key");
        }
        BoController->SelectedTower = Tower;
        BwPermissions::CheckSell(BoController, Tower);
        EXPECT_EQ(BoController->Message, Case.Shown);
        EXPECT_FALSE(Tower->IsActorBeingDestroyed()) << Case.Shown;
        EXPECT_EQ(BoController->SelectedTower.Get(), Tower) << "a refused sale keeps the card open";
    }
    // Watching the AI play, a person is told so rather than who built the tower.
    State->bWatching = true;
    // Gold is still SharedIncome and Ann is gone, so without the watching rule the message would
    // be that her Ember waits for her.
    BwPermissions::CheckSell(BoController, Tower);
    EXPECT_EQ(BoController->Message, "You're watching the AI play: they build, you watch.");
    EXPECT_FALSE(Tower->IsActorBeingDestroyed());
    State->bWatching = false;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Bo's sell request"), 0) << "nothing was sent";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Message: Ann left the game: their Ember waits for them."), 1);

    // With one purse, what a player who left built is anyone's to sell: the sale goes to the host.
    SetGoldMode(EBwGoldMode::Shared);
    BwPermissions::CheckSell(BoController, Tower);
    EXPECT_TRUE(Tower->IsActorBeingDestroyed());
    EXPECT_FALSE(BoController->SelectedTower.IsValid()) << "the tower sold is no longer the selected one";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo sold Ember"), 1);
    // No tower is for the host to refuse.
    BwPermissions::CheckSell(BoController, nullptr);
    // With no tower the check at home lets the request through, so the count of refused requests
    // goes from 0 to 1.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Bo's sell request"), 1);
}
