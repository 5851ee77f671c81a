/*
 * Checks how a player controller picks, groups, merges, upgrades and sells towers, by calling its
 * handlers on a running match and reading back its state and the message it shows. The tests spawn
 * towers at screen positions, write controller fields such as the selected tower or the last cycle
 * time by hand, make the call and compare. Frames are ticked after spawning and after calls whose
 * effect, or lack of one, must show on the towers themselves. SelectedTower and MultiSelection are
 * shared by nearly all the cases: a list's first tower is also the selected one. Towers that may
 * be sold or merged are watched through weak pointers.
 */
#include "BwControllerOnScreenTest.h"
#include "HAL/PlatformTime.h"
#include "Theme/BwThemedNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwPlayerControllerSelectionTest
{
using ControllerOnScreenTest = FBwControllerOnScreenTest;

// The clicks form one sequence, not separate cases: each one starts from the tower and the memory
// the click before it left, so their order matters.
TEST_F(ControllerOnScreenTest, RepeatClicksOnStackedTowersWalkThroughThemByTheTimeBetween)
{
    const FVector Spot = GroundAt(FVector2D(640.0, 400.0));
    TArray<ABwTowerBase*> Stack;
    // Each tower is only 8 units further along X and Y than the last, so the boxes overlap and the
    // middle one's centre lies inside all three.
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Stack.push_back(Spawn(Kind(0), Spot + FVector(8.0 * Index, 8.0 * Index, 0.0), Me()));
        ASSERT_NE(Stack.back(), nullptr);
    }
    Match->TickFrames(1);
    PointAt(CentreOnScreen(*Stack[1]));
    FVector2D Mouse;
    ASSERT_TRUE(Controller->GetMousePosition(Mouse));
    // Expected towers are looked up in this list, best first, and not in Stack, because spawn
    // order says nothing about which one the cursor prefers.
    const TArray<ABwTowerBase*> Under = Controller->TowersUnderCursor(Mouse, nullptr);
    ASSERT_EQ(Under.size(), 3u) << "the three boxes all hold the cursor";

    // Each click as long after the one before; the place (from 1) of the tower it takes among those under the cursor.
    struct FClick
    {
        const char* What;
        // Decides the outcome: after 0.2 the tower is kept, after 1.0 the walk moves on, and after
        // 3.0 or more it starts again at the best.
        double SecondsAfter;
        int32 Place;
    };
    const FClick Clicks[] = {
        {"the first click takes the best", 10.0, 1},
        {"a second a while later the next", 1.0, 2},
        {"and the next", 1.0, 3},
        {"after the last comes the first", 1.0, 1},
        {"a double click keeps the tower", 0.2, 1},
        {"a while later the next again", 1.0, 2},
        {"after a long pause the best again", 3.0, 1},
    };
    for (const FClick& Click : Clicks)
    {
        // Backdating the last cycle stands in for waiting, so the test takes no real time. It has
        // to be written before every call, since the gap is measured against the current clock.
        Controller->LastCycleTime = FPlatformTime::Seconds() - Click.SecondsAfter;
        int32 Count = 0;
        int32 Index = 0;
        ABwTowerBase* const Chosen = Controller->CycleTowersUnderCursor(Under.front(), Count, Index);
        // The caller stores the choice, as the walk goes on only while the selection is still the
        // tower it last gave. LastCycledTower isn't written here; the call keeps that itself.
        Controller->SelectedTower = Chosen;
        EXPECT_EQ(Count, 3) << Click.What;
        EXPECT_EQ(Index, Click.Place) << Click.What;
        // Places count from 1 and the array from 0. The fourth click shows the wrap: place 3 is
        // followed by place 1, which is Under[0].
        EXPECT_EQ(Chosen, Under[static_cast<size_t>(Click.Place - 1)]) << Click.What;
    }

    // A click elsewhere, or with a multi-selection, starts at the best; the message names the place.
    Controller->MultiSelection = {Stack[0], Stack[2]};
    int32 Count = 0;
    int32 Index = 0;
    EXPECT_EQ(Controller->CycleTowersUnderCursor(Under.front(), Count, Index), Under.front());
    EXPECT_EQ(Index, 1);
    Controller->MultiSelection.clear();
    // These fields recreate the state one second after the best tower was taken, so the whole
    // click path should move on to place 2, as the table's second row does.
    Controller->SelectedTower = Under.front();
    Controller->LastCycledTower = Under.front();
    Controller->LastCycleTime = FPlatformTime::Seconds() - 1.0;
    Controller->LastClickTime = -1.0;
    Controller->HoveredTower = Under.front();
    Controller->HandleWorldClick();
    EXPECT_EQ(Controller->SelectedTower.Get(), Under[1]);
    EXPECT_EQ(Controller->Message,
              Under[1]->Spec.DisplayName.ToString() + ": 2 of 3 towers here. Click again for the next.");

    // A tower alone under the cursor is taken as it is, with nothing to walk through.
    Controller->LastCycledTower.Reset();
    // The best tower handed in comes back unchanged, here null, and the count and place are still
    // 1, not 0.
    EXPECT_EQ(Controller->CycleTowersUnderCursor(nullptr, Count, Index), nullptr);
    EXPECT_EQ(Count, 1);
    EXPECT_EQ(Index, 1);
}

// Three towers count on screen: Clicked, Beside and Nobodys. The whole map adds Behind and makes
// four. LeftBehind and OtherKind stay out of both, one for its owner and the other for its kind.
TEST_F(ControllerOnScreenTest, ADoubleClickSelectsTheKindOnScreenOrOnTheMapButNeverALeftPlayersTowers)
{
    const FBwTowerSpec& Spec = Kind(0);
    ABwTowerBase* const Clicked = Spawn(Spec, GroundAt(FVector2D(600.0, 400.0)), Me());
    ABwTowerBase* const Beside = Spawn(Spec, GroundAt(FVector2D(700.0, 420.0)), Me());
    ABwTowerBase* const Nobodys = Spawn(Spec, GroundAt(FVector2D(660.0, 380.0)), nullptr);
    ABwTowerBase* const LeftBehind = Spawn(Spec, GroundAt(FVector2D(560.0, 440.0)), nullptr);
    ABwTowerBase* const OtherKind = Spawn(Kind(1), GroundAt(FVector2D(620.0, 450.0)), Me());
    ASSERT_TRUE(Clicked && Beside && Nobodys && LeftBehind && OtherKind);
    // Like Nobodys it has no owning player state; only this name sets it apart, and it is enough
    // to keep the tower out of the selection.
    LeftBehind->OwnerName = "Bo";
    // Behind the camera: on the map, not on the screen.
    FVector Origin;
    FVector Direction;
    ASSERT_TRUE(Controller->DeprojectScreenPositionToWorld(640.0f, 360.0f, Origin, Direction));
    // Goes 3000 units back along the view direction on X and Y from the point where the ray
    // starts, with the height fixed at 0 instead of following the ray.
    ABwTowerBase* const Behind =
        Spawn(Spec, FVector(Origin.X - Direction.X * 3000.0, Origin.Y - Direction.Y * 3000.0, 0.0), Me());
    ASSERT_NE(Behind, nullptr);
    Match->TickFrames(1);

    const FString Name = Spec.DisplayName.ToString();
    struct FCase
    {
        bool bWholeMap;
        int32 Count;
        FString Message;
    };
    for (const FCase& Case :
         {FCase{false, 3, "Selected 3 " + Name + " on screen."}, FCase{true, 4, "Selected 4 " + Name + " on the map."}})
    {
        // The second round starts with the first one's three towers still selected and expects 4,
        // so the new selection must replace the old one or at least not count it twice.
        Controller->SelectSameKind(Beside, Case.bWholeMap);
        ASSERT_EQ(static_cast<int32>(Controller->MultiSelection.size()), Case.Count);
        // Beside was spawned after Clicked, so its place at the front can't come from spawn order.
        EXPECT_EQ(Controller->MultiSelection.front().Get(), Beside) << "the clicked tower leads";
        EXPECT_EQ(Controller->SelectedTower.Get(), Beside);
        EXPECT_EQ(Controller->Message, Case.Message);
        const TArray<ABwTowerBase*> Selected = Controller->GetSelectedTowers();
        EXPECT_EQ(std::count(Selected.begin(), Selected.end(), Nobodys), 1) << "a tower of nobody's is anyone's";
        EXPECT_EQ(std::count(Selected.begin(), Selected.end(), LeftBehind), 0) << "it waits for Bo";
        EXPECT_EQ(std::count(Selected.begin(), Selected.end(), OtherKind), 0);
        EXPECT_EQ(std::count(Selected.begin(), Selected.end(), Behind), Case.bWholeMap ? 1 : 0);
    }
}

TEST_F(ControllerOnScreenTest, AKindAddedToAMergeTakesTheOnesNotInYetAndSaysWhenAllAre)
{
    const FBwTowerSpec& Spec = Kind(0);
    ABwTowerBase* const Source = Spawn(Spec, GroundAt(FVector2D(560.0, 400.0)), Me());
    ABwTowerBase* const Near = Spawn(Spec, GroundAt(FVector2D(640.0, 400.0)), Me());
    ABwTowerBase* const Farther = Spawn(Spec, GroundAt(FVector2D(760.0, 400.0)), Me());
    ASSERT_TRUE(Source && Near && Farther);
    Controller->MergeSourceTower = Source;
    // The merge messages carry the name this function gives for the controller, while the
    // selection messages above are compared with the spec's own DisplayName.
    const FString Name = BwGetTowerDisplayName(Spec, Controller);

    Controller->AddSameKindToMerge(Near, false);
    ASSERT_EQ(Controller->MergePartners.size(), 2u) << "every one but the source";
    // Near is the clicked tower itself, at distance zero, so it leads; Farther follows.
    EXPECT_EQ(Controller->MergePartners[0].Get(), Near) << "nearest the clicked tower first";
    EXPECT_EQ(Controller->MergePartners[1].Get(), Farther);
    EXPECT_TRUE(Controller->bMergeList) << "plain clicks now take partners in and out";
    EXPECT_EQ(Controller->Message,
              "Added 2 " + Name + " on screen to the merge (2 in all): Merge now, or click one to remove it.");
    // Relies on the list the first call filled. The wider search finds the same two partners, so
    // nothing is added twice and only the message changes.
    Controller->AddSameKindToMerge(Farther, true);
    EXPECT_EQ(Controller->MergePartners.size(), 2u);
    EXPECT_EQ(Controller->Message, "Every " + Name + " on the map is already in the merge.");
}

// The rule behind these steps: a single selected tower is held in SelectedTower with an empty
// list, and the list is used from two towers up, with its first also in SelectedTower.
TEST_F(ControllerOnScreenTest, AShiftClickTakesATowerInOrOutOfTheSelection)
{
    ABwTowerBase* const First = Spawn(Kind(0), GroundAt(FVector2D(600.0, 400.0)), Me());
    ABwTowerBase* const Second = Spawn(Kind(0), GroundAt(FVector2D(700.0, 400.0)), Me());
    ASSERT_TRUE(First && Second);

    Controller->SelectedTower = First;
    Controller->ToggleInSelection(First);
    EXPECT_FALSE(Controller->SelectedTower.IsValid()) << "a second Shift-click on the selected tower deselects it";
    EXPECT_TRUE(Controller->MultiSelection.empty());

    Controller->SelectedTower = First;
    Controller->ToggleInSelection(Second);
    ASSERT_EQ(Controller->MultiSelection.size(), 2u) << "another tower makes a list of both";
    EXPECT_EQ(Controller->MultiSelection[0].Get(), First);
    EXPECT_EQ(Controller->MultiSelection[1].Get(), Second);
    EXPECT_EQ(Controller->SelectedTower.Get(), First);

    // Removing the leader of a list of two does two things: Second moves up to be the selected
    // tower, and the list, down to one, is emptied.
    Controller->ToggleInSelection(First);
    EXPECT_EQ(Controller->SelectedTower.Get(), Second) << "the list's first is the selected tower";
    EXPECT_TRUE(Controller->MultiSelection.empty()) << "one tower is no multi-selection";
}

TEST_F(ControllerOnScreenTest, APartnerThePairCheckRefusesIsExplainedAndTheMergeStaysSetUp)
{
    // No Beacon stands near: the first tower is in no beam.
    ABwTowerBase* const Source = Spawn(Kind(0), GroundAt(FVector2D(600.0, 400.0)), Me());
    ABwTowerBase* const Partner = Spawn(Kind(0), GroundAt(FVector2D(700.0, 400.0)), Me());
    ASSERT_TRUE(Source && Partner);
    Match->TickFrames(1);
    // A merge would destroy towers, and a raw pointer can't tell that; weak pointers turn invalid.
    const TWeakObjectPtr<ABwTowerBase> SourceAlive = Source;
    const TWeakObjectPtr<ABwTowerBase> PartnerAlive = Partner;
    Controller->MergeSourceTower = Source;
    Controller->SelectedTower = Source;

    struct FCase
    {
        ABwTowerBase* Partner;
        FString Message;
    };
    // In the second case the source is in no beam either, yet the message is about merging with
    // itself, so that check has to win over the beam check.
    for (const FCase& Case : {FCase{Partner, Source->Spec.DisplayName.ToString() + " isn't standing in a Beacon beam."},
                              FCase{Source, "A tower can't merge with itself."}})
    {
        // Emptied so that a call that says nothing can't pass on text left from before.
        Controller->Message.Empty();
        Controller->MergeWithPartner(Source, Case.Partner);
        EXPECT_EQ(Controller->Message, Case.Message);
        EXPECT_EQ(Controller->MergeSourceTower.Get(), Source) << "the player may pick another partner";
        EXPECT_EQ(Controller->SelectedTower.Get(), Source);
    }
    // Gives a merge that had been started by mistake time to show before the towers are checked.
    Match->TickFrames(2);
    EXPECT_TRUE(SourceAlive.IsValid() && PartnerAlive.IsValid()) << "nothing was merged";
}
// Four of the player's towers in a row on screen and one of a teammate's, Bo's.
class SelectionActionsTest : public FBwControllerOnScreenTest
{
protected:
    void SetUp() override
    {
        // Must come first, because the match used on the next line is set up by the base. A failed
        // ASSERT in SetUp makes gtest skip the test body, so the tests can use these pointers
        // unchecked.
        FBwControllerOnScreenTest::SetUp();
        Bo = BwGetPlayerState(Cast<ABwPlayerController>(Match->LogIn("Bo")));
        ASSERT_NE(Bo, nullptr);
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Mine.push_back(Spawn(Kind(0), GroundAt(FVector2D(500.0 + 80.0 * Index, 400.0)), Me()));
            ASSERT_NE(Mine.back(), nullptr);
        }
        Theirs = Spawn(Kind(0), GroundAt(FVector2D(640.0, 480.0)), Bo);
        ASSERT_NE(Theirs, nullptr);
        // Plenty of gold, so that a price is not what stops an upgrade in these tests.
        Match->State()->SetGold(100000);
        Match->TickFrames(1);
    }
    // Towers must not be empty, as its first element is read. A single tower is also put in the
    // list, unlike what a Shift-click leaves.
    void Select(const TArray<ABwTowerBase*>& Towers) const
    {
        Controller->MultiSelection.assign(Towers.begin(), Towers.end());
        Controller->SelectedTower = Towers.front();
    }
    // Counts the towers that still exist; a sold one drops out once its weak pointer turns
    // invalid.
    int32 Standing(const TArray<TWeakObjectPtr<ABwTowerBase>>& Towers) const
    {
        return static_cast<int32>(std::count_if(Towers.begin(), Towers.end(),
                                                [](const TWeakObjectPtr<ABwTowerBase>& T) { return T.IsValid(); }));
    }

    ABwPlayerState* Bo = nullptr;
    // Raw pointers, not to be followed once a tower has been sold.
    TArray<ABwTowerBase*> Mine;
    ABwTowerBase* Theirs = nullptr;
};

TEST_F(SelectionActionsTest, ThreeTowersSellAtOnceFourWaitForTheConfirmationAndATeammatesNever)
{
    // Copied before the sale, while the towers are still valid.
    const TArray<TWeakObjectPtr<ABwTowerBase>> Four(Mine.begin(), Mine.end());
    Select({Mine[0], Mine[1], Mine[2], Mine[3]});
    // With false the call may stop to ask: four towers go into TowersToSell, the confirmation
    // opens and nothing is sold. The call with true is the answer that sells them and clears the
    // selection.
    Controller->SellSelection(false);
    Match->TickFrames(2);
    EXPECT_TRUE(Controller->bSellConfirmOpen);
    EXPECT_EQ(Controller->TowersToSell.size(), 4u);
    EXPECT_EQ(Standing(Four), 4) << "four wait for the confirmation";
    Controller->SellSelection(true);
    Match->TickFrames(2);
    EXPECT_FALSE(Controller->bSellConfirmOpen);
    EXPECT_EQ(Standing(Four), 0);
    EXPECT_TRUE(Controller->MultiSelection.empty());
    EXPECT_FALSE(Controller->SelectedTower.IsValid());

    TArray<ABwTowerBase*> Three;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Three.push_back(Spawn(Kind(0), GroundAt(FVector2D(520.0 + 90.0 * Index, 330.0)), Me()));
    }
    const TArray<TWeakObjectPtr<ABwTowerBase>> Sold(Three.begin(), Three.end());
    Select(Three);
    Controller->SellSelection(false);
    Match->TickFrames(2);
    EXPECT_FALSE(Controller->bSellConfirmOpen);
    EXPECT_EQ(Standing(Sold), 0) << "three go at once";

    const TWeakObjectPtr<ABwTowerBase> Bos = Theirs;
    // One tower is below the number that needs confirming, so what stops this sale is the owner
    // alone.
    Select({Theirs});
    Controller->SellSelection(false);
    Match->TickFrames(2);
    EXPECT_EQ(Controller->Message, "None of these towers are yours to sell.");
    EXPECT_TRUE(Bos.IsValid());
}

TEST_F(SelectionActionsTest, AnUpgradeAsksForTheWayAtTheBranchPointAndQuickClicksAreGathered)
{
    ABwTowerBase* const Tower = Mine[0];
    ASSERT_EQ(Tower->Tier, 1);
    // Cleared so that the tower found selected afterwards must have been put there by the upgrade
    // call.
    Controller->SelectedTower.Reset();
    // A way of -1 means none was chosen. At the branch point that brings up the question in place
    // of a request, while the later call with way 0 goes through.
    Controller->UpgradeTower(Tower, -1, false);
    Match->TickFrames(1);
    EXPECT_EQ(Controller->Message, "Marksman chooses its way at II: pick Deadeye or Sniper on its card.");
    EXPECT_EQ(Controller->SelectedTower.Get(), Tower) << "its card opens";
    EXPECT_EQ(Tower->Tier, 1) << "nothing was sent";
    Controller->UpgradeTower(Tower, 0, false);
    Match->TickFrames(1);
    EXPECT_EQ(Tower->Tier, 2) << "with a way the upgrade goes out";

    // Ten clicks at once on another tower's way: one request now, nine for the flush to send as one.
    ABwTowerBase* const Quick = Mine[1];
    Controller->UpgradeTower(Quick, 0, false);
    Match->TickFrames(1);
    ASSERT_EQ(Quick->Tier, 2);
    // Drops whatever the upgrade just made left in the queue, so the first of the ten clicks goes
    // out at once and isn't gathered with the rest.
    Controller->UpgradeQueue.clear();
    for (int32 Click = 0; Click < 10; ++Click)
    {
        Controller->UpgradeTower(Quick, 0, false);
    }
    // The first click alone takes tier 2 to 3, without a frame in between. The other nine stay
    // pending, and the flush brings the tower to 3 + 9 = 12.
    EXPECT_EQ(Quick->Tier, 3);
    const auto Entry = std::find_if(Controller->UpgradeQueue.begin(), Controller->UpgradeQueue.end(),
                                    [Quick](const FBwQueuedUpgrade& Queued) { return Queued.Tower.Get() == Quick; });
    ASSERT_NE(Entry, Controller->UpgradeQueue.end());
    EXPECT_EQ(Entry->Way, 0);
    EXPECT_EQ(Entry->Pending, 9);
    // The time is passed in, so a moment one second ahead ends the gathering without a wait.
    Controller->FlushQueuedUpgrades(FPlatformTime::Seconds() + 1.0);
    Match->TickFrames(1);
    EXPECT_EQ(Quick->Tier, 12) << "the nine gathered clicks went out together";
}

// The fixture's gold would cover the upgrades, so it is the savings goal that holds them back. The
// frame is ticked so that a request sent anyway would show in the tiers.
TEST_F(SelectionActionsTest, UpgradingASelectionWhileSavingSendsNothing)
{
    Select({Mine[0], Mine[1]});
    QueueSavings(*Me(), {0});
    Controller->UpgradeSelection(false, 0);
    Match->TickFrames(1);
    EXPECT_EQ(Mine[0]->Tier, 1);
    EXPECT_EQ(Mine[1]->Tier, 1);
    EXPECT_FALSE(Controller->Message.IsEmpty()) << "the savings goal says why";
}

TEST_F(SelectionActionsTest, EscapeDuringAMoveOrATakeApartKeepsTheTowerAndSaysHow)
{
    for (const auto& [bTakingApart, Text] : {std::pair<bool, FString>{false, "Marksman stays where it is."},
                                             std::pair<bool, FString>{true, "Marksman stays as it is."}})
    {
        // Both modes keep their tower in MovingTower, and bTakingApart alone decides which message
        // Escape gives. Escape clears the two together, so they are set again for each case.
        Controller->MovingTower = Mine[0];
        Controller->bTakingApart = bTakingApart;
        Controller->OnEscape();
        EXPECT_EQ(Controller->Message, Text);
        EXPECT_FALSE(Controller->MovingTower.IsValid());
        EXPECT_FALSE(Controller->bTakingApart);
    }
}
} // namespace BwPlayerControllerSelectionTest
