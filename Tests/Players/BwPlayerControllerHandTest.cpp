// The player's hand on their own machine: picking a tower or a combination, its level and way with their
// refusals, the save-for key, and the frame's placement verdict and ghost at a ground point given in place of the
// pointer.
#include "../Match/BwHudTestMatch.h"

#include "Players/BwKeyBindings.h"
#include "Players/BwTakeOutOption.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/BwBuildGhost.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerHandTest
{
// The shipped rules' towers by their place in the list.
constexpr int32 Marksman = 0;
constexpr int32 Mortar = 1;
constexpr int32 Frost = 2;

// Specs and prices are read from the match's own rules instead of being written out as numbers, so
// the tests keep holding when a tower's cost or size changes.
class PlayerControllerHandTest : public FBwHudTestMatch
{
protected:
    const UBwGameRules& Rules() const { return *Match->State()->Rules; }
    const FBwTowerSpec& SpecOf(const int32 Kind) const { return Rules().Towers[Kind]->Spec; }

    // A ground point where the kind may stand (the ground free, away from the path and the towers).
    FVector FreeSpot(const int32 Kind) const
    {
        const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
        // Walks a grid of 20 by 20 points, 200 units apart, from -2000 to 1800 both ways. The
        // remainder gives the column and the whole division the row: step 21 is X -1800, Y -1800.
        for (int32 Step = 0; Step < 400; ++Step)
        {
            const FVector Spot(-2000.0 + (Step % 20) * 200.0, -2000.0 + (Step / 20) * 200.0, 0.0);
            const FBwPlacementCheck Check = Placement->CheckPlacement(&Rules(), SpecOf(Kind), Spot, nullptr);
            // An Ok verdict alone isn't enough: the tower must also reach the path from there, so
            // the two are asked together.
            if (Check.Result == EBwPlacement::Ok && Check.bReachesPath)
            {
                return Check.Location;
            }
        }
        // Marks the test as failed but lets it run on, because a fatal assertion can't be used in
        // a function that returns a value. The caller then gets the zero vector.
        ADD_FAILURE() << "no free spot";
        return FVector::ZeroVector;
    }

    // The price of the kind at that level and way, as the hand pays it.
    int64 PriceAt(const int32 Kind, const int32 Level, const int32 Way) const
    {
        // The spec is first taken at the level and way, then asked for the whole cost up to that
        // level, not just the last step. A way of -1 stands for none chosen.
        return SpecOf(Kind).AtTier(Level, Way).GetCostToTier(Level, &Rules());
    }

    // The hand is these four fields together: -1 for no tower, level 1, -1 for no way and no
    // combination parts. Leaving one behind would carry it into the next pick.
    void EmptyHand()
    {
        Controller->BuildTowerIndex = -1;
        Controller->BuildLevel = 1;
        Controller->BuildBranch = -1;
        Controller->BuildComboParts.clear();
    }
};

TEST_F(PlayerControllerHandTest, PickingTheTowerInHandPutsItAwayAndAnotherStartsAtLevelOneWithNoWay)
{
    ABwGameState* const State = Match->State();
    // Both picking modes are switched on beforehand, so the pick has something to clear; a click
    // can then mean just one thing.
    Controller->bFocusMarkMode = true;
    Controller->bExtractPickMode = true;
    Controller->PickTowerToBuild(Marksman);
    EXPECT_EQ(Controller->BuildTowerIndex, Marksman);
    EXPECT_FALSE(Controller->bFocusMarkMode);
    EXPECT_FALSE(Controller->bExtractPickMode);
    // A level and a way are left in the hand on purpose. Without them the checks after picking the
    // Mortar would pass even if the pick reset nothing.
    Controller->BuildLevel = 3;
    Controller->BuildBranch = 1;
    Controller->PickTowerToBuild(Marksman);
    EXPECT_EQ(Controller->BuildTowerIndex, -1) << "the same key again empties the hand";
    Controller->PickTowerToBuild(Mortar);
    EXPECT_EQ(Controller->BuildTowerIndex, Mortar);
    EXPECT_EQ(Controller->BuildLevel, 1);
    EXPECT_EQ(Controller->BuildBranch, -1);

    // A combination in hand is dropped even when the single tower is then refused.
    Controller->BuildTowerIndex = Marksman;
    Controller->BuildComboParts = {Marksman, Frost};
    // Changes the definition the match is using, so it is put back below before Frost is picked
    // again for the other cases.
    Match->Rules->Towers[Frost]->bEndlessOnly = true;
    State->bEndless = false;
    Controller->PickTowerToBuild(Frost);
    EXPECT_EQ(Controller->Message, SpecOf(Frost).DisplayName.ToString() + " is only in endless mode.");
    EXPECT_TRUE(Controller->BuildComboParts.empty());
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    // One barred part is enough to refuse the whole combination; the Marksman in it is allowed on
    // its own.
    Controller->PickComboToBuild({Marksman, Frost});
    EXPECT_EQ(Controller->Message, FString("That combo has a tower that's only in endless mode."));
    EXPECT_TRUE(Controller->BuildComboParts.empty());
    Match->Rules->Towers[Frost]->bEndlessOnly = false;

    State->bWatching = true;
    Controller->PickTowerToBuild(Frost);
    EXPECT_EQ(Controller->Message, FString("You're watching: the AI players build."));
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    State->bWatching = false;

    // The combination's price is the sum of its parts' own costs, formatted by the same helper as
    // the message, so digit grouping can't make the two differ.
    const FString Price = BwWholeNumberString(static_cast<double>(SpecOf(Marksman).Cost + SpecOf(Frost).Cost));
    Controller->PickComboToBuild({Marksman, Frost});
    // With a combination in hand the tower index holds its first part, so code that asks just
    // whether the index is -1 still sees a full hand.
    EXPECT_EQ(Controller->BuildTowerIndex, Marksman);
    EXPECT_EQ(Controller->BuildComboParts, (TArray<int32>{Marksman, Frost}));
    EXPECT_EQ(Controller->Message, "Placing " + Controller->BuildComboSpec.DisplayName.ToString() + " (" + Price +
                                       " gold): it goes where a Beacon beam runs.");
}

TEST_F(PlayerControllerHandTest, TheLevelStepsWithItsRefusalsAndTheWayNamesWhereItApplies)
{
    ABwGameState* const State = Match->State();
    const FBwTowerSpec& Spec = SpecOf(Marksman);
    // The steps below rest on these two facts: there are at least two ways to go through, and the
    // way is needed from level 2, the first step up.
    ASSERT_GE(Spec.Branches.size(), 2u);
    ASSERT_EQ(Spec.BranchTier, 2);
    const FString Name = Spec.DisplayName.ToString();
    Controller->PickTowerToBuild(Marksman);
    // A known message is planted so that silence can be checked: if the call says anything, the
    // word is overwritten.
    Controller->ShowMessage("before");
    Controller->ChangeBuildLevel(-1);
    EXPECT_EQ(Controller->BuildLevel, 1);
    EXPECT_EQ(Controller->Message, FString("before")) << "lowering never says anything";

    // Plenty of gold, so that the refusal which follows can come from the missing way and not from
    // the price.
    State->SetGold(1000000);
    Controller->ChangeBuildLevel(1);
    EXPECT_EQ(Controller->BuildLevel, 1);
    EXPECT_EQ(Controller->Message, "Pick a way for " + Name + " first (" + BwKeyNameFor(FName("BuildBranch")) + ").");

    // At level 1 the way doesn't apply yet, so the message speaks of what happens if the tower is
    // placed higher. At level 2, below, the same key says outright which way is being placed.
    Controller->CycleBuildBranch();
    EXPECT_EQ(Controller->BuildBranch, 0);
    EXPECT_EQ(Controller->Message, Name + " goes the " + Spec.Branches[0].Name.ToString() + " way if placed at " +
                                       Spec.LevelLabel(Spec.BranchTier) + " or higher.");
    Controller->ChangeBuildLevel(1);
    EXPECT_EQ(Controller->BuildLevel, 2);
    Controller->CycleBuildBranch();
    EXPECT_EQ(Controller->BuildBranch, 1);
    EXPECT_EQ(Controller->Message, "Placing " + Name + " the " + Spec.Branches[1].Name.ToString() + " way.");
    Controller->CycleBuildBranch();
    EXPECT_EQ(Controller->BuildBranch, 0) << "the ways go round";

    // One gold short of the whole price at level 3 on way 0. The hand stays at level 2, which
    // shows that the purse must cover the full cost to the next level.
    State->SetGold(PriceAt(Marksman, 3, 0) - 1);
    Controller->ChangeBuildLevel(1);
    EXPECT_EQ(Controller->BuildLevel, 2);
    EXPECT_EQ(Controller->Message, FString("Not enough gold for the next level."));

    // Picking the combination brings the level back to 1 and the way to -1. The purse is still
    // short here, yet the refusal names the combination, not the gold.
    Controller->PickComboToBuild({Marksman, Frost});
    Controller->ChangeBuildLevel(1);
    EXPECT_EQ(Controller->BuildLevel, 1);
    EXPECT_EQ(Controller->Message, FString("A combo from the list goes down at level 1."));
    Controller->ShowMessage("before");
    Controller->CycleBuildBranch();
    EXPECT_EQ(Controller->BuildBranch, -1);
    EXPECT_EQ(Controller->Message, FString("before")) << "a combination has no way to choose";
}

TEST_F(PlayerControllerHandTest, AtAGivenGroundPointTheHandIsCheckedShownAndLoweredToWhatThePurseCovers)
{
    ABwGameState* const State = Match->State();
    // The spot is searched for with Frost's spec, the tower that is then put in hand by name, so
    // its verdict there should be Ok.
    const FVector Spot = FreeSpot(Frost);
    Controller->ForcedBuildLocation = Spot;
    Controller->ForcedBuildTowerName = "fROST";
    // Level and way are set before the tower is picked by name, and that pick keeps them;
    // PickTowerToBuild would start again at level 1 with no way.
    Controller->BuildLevel = 4;
    Controller->BuildBranch = 0;
    // The purse holds exactly the price of level 2. From 4 the first frame gives 3, the second 2,
    // and the third stays at 2, since an exact match is enough.
    State->SetGold(PriceAt(Frost, 2, 0));
    for (const int32 Level : {3, 2, 2})
    {
        Controller->UpdateHoverAndPlacement(Match->State());
        EXPECT_EQ(Controller->BuildLevel, Level) << "one level a frame until the purse covers it";
    }
    EXPECT_EQ(Controller->BuildTowerIndex, Frost) << "picked by its name, whatever the letters' case";
    // The name is used up by the first frame that reads it, so later frames don't pick the tower
    // again over what the player does.
    EXPECT_TRUE(Controller->ForcedBuildTowerName.IsEmpty());
    EXPECT_TRUE(Controller->bCursorOnMap);
    ASSERT_TRUE(Controller->PointerSpot.has_value());
    EXPECT_EQ(Controller->PointerSpot->Result, EBwPlacement::Ok);
    ASSERT_TRUE(Controller->CursorGroundPoint.has_value());
    EXPECT_NEAR(Controller->CursorGroundPoint->X, Spot.X, 0.01);
    EXPECT_NEAR(Controller->CursorGroundPoint->Y, Spot.Y, 0.01);
    ASSERT_NE(Controller->Ghost, nullptr);
    EXPECT_FALSE(Controller->Ghost->IsHidden());
    EXPECT_NEAR(Controller->Ghost->GetActorLocation().X, Spot.X, 0.01);

    // A combination outside every Beacon beam may not go down there.
    Controller->PickComboToBuild({Marksman, Frost});
    // The ground is the same free spot as before, so the beam is the one thing that can refuse it.
    // The ghost stays in sight on a refused spot as long as the spot is on the map.
    Controller->UpdateHoverAndPlacement(Match->State());
    ASSERT_TRUE(Controller->PointerSpot.has_value());
    EXPECT_EQ(Controller->PointerSpot->Result, EBwPlacement::NotInBeam);
    EXPECT_TRUE(Controller->bCursorOnMap);
    EXPECT_FALSE(Controller->Ghost->IsHidden());

    // A name no tower has empties the hand, and with nothing to check the ghost goes.
    Controller->ForcedBuildTowerName = "Nobody";
    // The ground point is still given, so the missing verdict comes from the empty hand and not
    // from a missing pointer.
    Controller->UpdateHoverAndPlacement(Match->State());
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    EXPECT_FALSE(Controller->PointerSpot.has_value());
    EXPECT_FALSE(Controller->bCursorOnMap);
    EXPECT_TRUE(Controller->Ghost->IsHidden());
    EXPECT_EQ(Match->Log.Count(ELogVerbosity::Warning, "No tower of the rules is called Nobody"), 1);
}

// A click with a tower in hand on a spot past the ground's edge says so, builds nothing and keeps the hand.
TEST_F(PlayerControllerHandTest, AClickOffTheMapSaysSoAndBuildsNothing)
{
    ABwGameState* const State = Match->State();
    // Ten times the price, so that a lack of gold can't be what stops the build. The purse is then
    // noted to compare after the click.
    State->SetGold(PriceAt(Frost, 1, -1) * 10);
    const int64 Gold = State->GetGoldFor(Controller->PlayerState.Get());
    Controller->PickTowerToBuild(Frost);
    Controller->ForcedBuildLocation = FVector(1.0e6, 1.0e6, 0.0);
    // The frame's update comes before the click, so the verdict for this point is already there
    // when the click is handled.
    Controller->UpdateHoverAndPlacement(Match->State());
    ASSERT_TRUE(Controller->PointerSpot.has_value());
    EXPECT_EQ(Controller->PointerSpot->Result, EBwPlacement::OffMap);
    EXPECT_FALSE(Controller->bCursorOnMap);
    ASSERT_NE(Controller->Ghost, nullptr);
    // Off the map the ghost is hidden, unlike on a spot that is refused for standing outside a
    // beam.
    EXPECT_TRUE(Controller->Ghost->IsHidden());
    Controller->HandleWorldClick();
    EXPECT_EQ(Controller->Message, FString("Can't build there: Off the map."));
    EXPECT_EQ(State->GetGoldFor(Controller->PlayerState.Get()), Gold);
    EXPECT_EQ(Controller->BuildTowerIndex, Frost);
}

TEST_F(PlayerControllerHandTest, WhatIsHoveredDecidesWhetherTheSpotIsChecked)
{
    ABwTowerBase* const Leader = BuildTower(Marksman);
    ABwTowerBase* const Feeder = BuildTower(Marksman);
    ASSERT_NE(Leader, nullptr);
    ASSERT_NE(Feeder, nullptr);
    // Searched for after both towers stand, so that their ground is already taken when the free
    // spot is chosen.
    Controller->ForcedBuildLocation = FreeSpot(Frost);
    Controller->BuildTowerIndex = Frost;
    // A tower left over from an earlier frame is planted as hovered. The update must drop it, or
    // the spot would go unchecked.
    Controller->HoveredTower = Leader;
    Controller->UpdateHoverAndPlacement(Match->State());
    EXPECT_FALSE(Controller->HoveredTower.IsValid()) << "a given ground point hovers no tower";
    EXPECT_TRUE(Controller->PointerSpot.has_value());

    // The scripted merge preview's partner counts as hovered while the merge is set up: no spot is checked.
    Controller->MergeSourceTower = Leader;
    Controller->MergePreviewPartner = Feeder;
    Controller->UpdateHoverAndPlacement(Match->State());
    EXPECT_EQ(Controller->HoveredTower.Get(), Feeder);
    EXPECT_FALSE(Controller->PointerSpot.has_value());
    EXPECT_FALSE(Controller->bCursorOnMap);
    EXPECT_TRUE(Controller->Ghost->IsHidden());
    Controller->MergeSourceTower.Reset();
    Controller->UpdateHoverAndPlacement(Match->State());
    EXPECT_FALSE(Controller->HoveredTower.IsValid()) << "without a merge set up the partner is nobody's pointer";
    EXPECT_TRUE(Controller->PointerSpot.has_value());
    Controller->MergePreviewPartner.Reset();
}

TEST_F(PlayerControllerHandTest, ATakenOutPartMustClearWhatStaysEvenOnFreeGround)
{
    ABwTowerBase* const Tower = BuildTower(Marksman);
    ASSERT_NE(Tower, nullptr);
    // Sets up by hand a tower being taken apart: one Frost goes out to a new spot and one Marksman
    // stays where the tower stands.
    Controller->MovingTower = Tower;
    Controller->bTakingApart = true;
    Controller->TakeApartPlan.Part = SpecOf(Frost);
    Controller->TakeApartPlan.PartCount = 1;
    Controller->TakeApartPlan.Rest = SpecOf(Marksman);
    Controller->TakeApartPlan.RestCount = 1;
    const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    // The distance at which the two footprints just touch. With radii of 50 and 70 it would be
    // 120: the part at 60 overlaps what stays, and at 140 it is clear.
    const double Reach = SpecOf(Frost).FootprintRadius + SpecOf(Marksman).FootprintRadius;
    struct FCase
    {
        double Away;
        EBwPlacement Result;
    };
    const FCase Cases[] = {{Reach * 0.5, EBwPlacement::Overlaps}, {Reach + 20.0, EBwPlacement::Ok}};
    for (const FCase& Case : Cases)
    {
        // A spot in some direction where the ground takes the part, the tower itself left out.
        TOptional<FVector> Spot;
        for (const FVector Direction :
             {FVector(1.0, 0.0, 0.0), FVector(-1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0), FVector(0.0, -1.0, 0.0)})
        {
            const FVector Try = Tower->GetActorLocation() + Direction * Case.Away;
            // Keeps the first direction that works. The placement check leaves the tower itself
            // out, so the ground alone says Ok even at the near distance, and the Overlaps verdict
            // can come just from what stays behind.
            if (!Spot && Placement->CheckPlacement(&Rules(), SpecOf(Frost), Try, Tower).Result == EBwPlacement::Ok)
            {
                Spot = Try;
            }
        }
        ASSERT_TRUE(Spot.has_value()) << Case.Away;
        Controller->ForcedBuildLocation = *Spot;
        Controller->UpdateHoverAndPlacement(Match->State());
        ASSERT_TRUE(Controller->PointerSpot.has_value());
        EXPECT_EQ(Controller->PointerSpot->Result, Case.Result) << Case.Away;
    }
    // Ends the move that was set up by hand, so the controller isn't left holding a tower.
    Controller->CancelMoveState();
}

TEST_F(PlayerControllerHandTest, TheSaveForKeyNeedsTheGroundAndOtherwiseHintsOrSaves)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    // Nothing under the pointer: a tower in hand asks for the ground; an empty hand names the key.
    Controller->BuildTowerIndex = Frost;
    Controller->UpdateHoverAndPlacement(Match->State());
    ASSERT_FALSE(Controller->bCursorOnMap);
    Controller->OnSaveForPressed();
    EXPECT_EQ(Controller->Message, FString("Point at the ground where it should go."));
    EmptyHand();
    Controller->OnSaveForPressed();
    EXPECT_EQ(Controller->Message,
              "Pick a tower on the bar, then " + BwKeyNameFor(FName("SaveFor")) + " saves for it where you point.");

    // A spot taken by a tower is refused with its reason; a free one goes on the list.
    ABwTowerBase* const Tower = BuildTower(Marksman);
    ASSERT_NE(Tower, nullptr);
    Controller->BuildTowerIndex = Frost;
    // The tower's own place is certain to be taken. Which reason is given doesn't matter to the
    // test: it takes the verdict it finds, requires that it isn't Ok and expects the message to
    // carry its text.
    Controller->ForcedBuildLocation = Tower->GetActorLocation();
    Controller->UpdateHoverAndPlacement(Match->State());
    ASSERT_TRUE(Controller->PointerSpot.has_value());
    const EBwPlacement Refused = Controller->PointerSpot->Result;
    ASSERT_NE(Refused, EBwPlacement::Ok);
    Controller->OnSaveForPressed();
    EXPECT_EQ(Controller->Message, "Can't build there: " + BwPlacementText(Refused).ToString() + ".");
    EXPECT_TRUE(Player->GetSavingQueue().empty());
    // The tower in hand is still Frost, so only the spot changes between the refusal and the saved
    // entry.
    Controller->ForcedBuildLocation = FreeSpot(Frost);
    Controller->UpdateHoverAndPlacement(Match->State());
    Controller->OnSaveForPressed();
    ASSERT_EQ(Player->GetSavingQueue().size(), 1u);
    EXPECT_EQ(Player->GetSavingQueue()[0].TowerIndex, Frost);
    EXPECT_NEAR(Player->GetSavingQueue()[0].Location.X, Controller->PointerSpot->Location.X, 1.0);
}

TEST_F(PlayerControllerHandTest, AMoveEmptiesTheHandAndForgetsAnEarlierTakeApart)
{
    ABwTowerBase* const Tower = BuildTower(Marksman);
    ASSERT_NE(Tower, nullptr);
    Controller->PickComboToBuild({Marksman, Frost});
    // Leftovers of an earlier take-apart are planted here. If the move kept them, it would be
    // treated as taking a part out instead of moving the whole tower.
    Controller->bTakingApart = true;
    Controller->TakeApartPart = 2;
    Controller->TakeApartPlan.PartCount = 3;
    Controller->BeginMoveTower(Tower);
    EXPECT_EQ(Controller->MovingTower.Get(), Tower);
    EXPECT_FALSE(Controller->bTakingApart);
    EXPECT_EQ(Controller->TakeApartPart, 0);
    EXPECT_EQ(Controller->TakeApartPlan.PartCount, 0);
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    EXPECT_TRUE(Controller->BuildComboParts.empty());
    // The name and the cost are asked of the tower itself, since the move has its own price, apart
    // from the build price.
    EXPECT_EQ(Controller->Message, "Click where " + BwGetTowerDisplayName(Tower->Spec, Controller) + " should go (" +
                                       BwWholeNumberString(static_cast<double>(Tower->GetMoveCost())) +
                                       " gold)  |  Esc or right-click keeps it here");
}
} // namespace BwPlayerControllerHandTest
