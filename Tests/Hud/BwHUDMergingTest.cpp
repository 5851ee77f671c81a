/*
 * These tests follow tower merging from the player's side: setting a merge up, previewing it,
 * sending it, and answering another player's request. The controller holds the set-up (source,
 * partners, preview), the HUD draws it and turns clicks into actions, and the game mode's merges
 * decide and write to the log. Tests spawn towers, tick the match so that the beam and the asks
 * reach their readers, then draw a frame before looking for texts or click areas. The match's
 * frames don't tick the controller's player input here, so tests call UpdateMergeState or
 * PlayerTick themselves. Several tests need no towers and check the texts and sums alone.
 */
#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"
#include "Hud/BwNumberTexts.h"
#include "Input/PlayerInput.h"
#include "LogCapture.h"
#include "Match/BwGameMode.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwGameState.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace BwHUDMergingTest
{
// The player at this machine (Ana) and a joiner (Bo) on L_Meadow, with two Beacons whose beam runs along the x axis
// from 0 to 1000: towers near the axis stand in it.
class HudMergingTest : public FBwHudTwoPlayerMatch
{
protected:
    // The Beacons have no owner, so they belong to neither player. The tick comes after both are
    // spawned, so the match has run a frame with the pair before a test adds its fighters. BeaconA
    // is kept because destroying it breaks the beam.
    void SetUp() override
    {
        FBwHudTwoPlayerMatch::SetUp();
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        BeaconA = Spawn(Beacon, nullptr, 0.0);
        Spawn(Beacon, nullptr, 1000.0);
        Match->TickFrames(1);
    }
    // Spawns through the game mode directly rather than through a player's build request, so a
    // test can place towers for either player or for none.
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, ABwPlayerState* Owner, const double X, const double Y = 0.0)
    {
        return Match->GameMode->SpawnTower(Spec, nullptr, FVector(X, Y, 0.0), Owner, 1, -1, -1, false);
    }
    // The default Y of 0 stands the tower on the beam's axis; tests pass a large Y to put it
    // outside. Different traits keep two fighters from sharing a primary trait.
    ABwTowerBase* Fighter(ABwPlayerState* Owner, const double X, const char* Name,
                          const EBwTrait Trait = EBwTrait::Splash, const double Y = 0.0)
    {
        return Spawn(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, Name), Owner, X, Y);
    }
    // The centre of the click area of that action, which must be registered this frame.
    FVector2D CentreOf(const EBwHudAction Action, const int32 Arg = 0) const
    {
        const FBwClickArea* const Found = FindArea(Action, Arg);
        // A function that returns a value can't use ASSERT, so a missing area is recorded as a
        // failure and the point returned lies off the screen, where the click that follows finds
        // no button.
        EXPECT_NE(Found, nullptr);
        return Found ? Found->Box.GetCenter() : FVector2D(-1.0, -1.0);
    }

    // Ana's Ember set up to merge, with her Frost queued as its partner.
    std::pair<ABwTowerBase*, ABwTowerBase*> EmberWithFrostQueued()
    {
        ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
        ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
        Match->TickFrames(1);
        Controller->BeginMerge(Leader);
        // Adding is a toggle: a test that adds the same Frost again takes it out of the queue.
        Controller->AddMergePartner(Feeder);
        return {Leader, Feeder};
    }

    ABwTowerBase* BeaconA = nullptr;
};

TEST_F(HudMergingTest, TheMergeTextsCountPartsSaleValueAnswersAndTheTimer)
{
    // Up to three partners are named. From the fourth on the text gives their count, which leaves
    // out the leader: Ember and four others read "Ember + 4 towers".
    EXPECT_EQ(BwMergePartsText("Ember", {"Frost", "Spark", "Glow"}), "Ember + Frost + Spark + Glow");
    EXPECT_EQ(BwMergePartsText("Ember", {"Frost", "Spark", "Glow", "Mist"}), "Ember + 4 towers");
    // The towers' spent gold is summed and then refunded at the rate: (100 + 250) * 0.7 = 245.
    EXPECT_EQ(BwMergeSaleValue({100, 250}, 0.7f), 245);
    EXPECT_EQ(BwMergeSaleValue({std::numeric_limits<int64>::max(), 10}, 1.0f), std::numeric_limits<int64>::max())
        << "the gold saturates rather than overflows";
    EXPECT_EQ(BwApproverLine("Bo", EBwApproval::Approved), "Bo: approved");
    EXPECT_EQ(BwApproverLine("Bo", EBwApproval::Declined), "Bo: declined (their towers stay out)");
    EXPECT_EQ(BwApproverLine("Someone", EBwApproval::Waiting), "Someone: waiting...");
    // The share is of 20 seconds: 7.3 / 20 = 0.365. Longer and negative times clamp to 1 and 0.
    EXPECT_FLOAT_EQ(BwMergeTimerShare(7.3f), 0.365f);
    EXPECT_FLOAT_EQ(BwMergeTimerShare(25.0f), 1.0f);
    EXPECT_FLOAT_EQ(BwMergeTimerShare(-1.0f), 0.0f);
    // This footer counts the source along with its 3 partners, so it says 4, while the Shift
    // footer below counts just the 2 queued ones.
    EXPECT_EQ(BwMergeFooterText(true, true, 3),
              "Merge 4 now  |  click a tower to add or remove  |  Esc or right-click cancels");
    EXPECT_EQ(BwMergeFooterText(false, true, 2),
              "Release Shift (or Merge all) to merge all 2  |  Shift-click a queued tower to remove it");
    EXPECT_EQ(BwMergeFooterText(false, false, 1),
              "Click to merge  |  Shift-click queues more  |  Esc or right-click cancels");
}

// The merge preview names a result's crit and nova fusions in one line each, the name of a text being what follows
// the first " + " of its title.
TEST_F(HudMergingTest, AVariantSummaryIsOneLineOfTheVariantsNames)
{
    // Draws once before the card is built, since the expected gap is measured in the HUD's
    // UIScale.
    Frame();
    const FLinearColor Colour(0.9f, 0.2f, 0.3f, 1.0f);
    const struct
    {
        const char* What;
        TArray<FString> Texts;
        // Null stands for no line at all, which is what an empty list of texts must give, rather
        // than a heading with nothing after it. A title without " + ", such as "Lucky strike", is
        // kept whole.
        const char* Expected;
    } Cases[] = {
        {"a title with a part before its name", {"Crit + Splash: hits burst"}, "Crit fusions: Splash"},
        {"a text without \": \" is all title", {"Crit + Chain", "Lucky strike"}, "Crit fusions: Chain, Lucky strike"},
        {"only the first \" + \" splits", {"Crit + Slow + Burn: cold fire"}, "Crit fusions: Slow + Burn"},
        {"no texts", {}, nullptr},
    };
    for (const auto& Case : Cases)
    {
        TArray<FBwCardLine> Lines;
        // The builder adds to Lines, so the result is read from there and not from anything drawn.
        FBwCardBuilder Card{*Hud, Lines, false};
        Hud->AddVariantSummary(Card, "Crit fusions", Case.Texts, Colour);
        if (!Case.Expected)
        {
            EXPECT_TRUE(Lines.empty()) << Case.What;
            continue;
        }
        ASSERT_EQ(Lines.size(), 1u) << Case.What;
        EXPECT_EQ(Lines[0].Text, Case.Expected) << Case.What;
        EXPECT_EQ(Lines[0].Colour, Colour) << Case.What;
        EXPECT_FLOAT_EQ(Lines[0].Scale, 1.0f) << Case.What;
        EXPECT_FLOAT_EQ(Lines[0].GapAbove, 4.0f * Hud->UIScale) << Case.What;
        EXPECT_EQ(Lines[0].PartId, -1) << "a plain line, not a part to fold: " << Case.What;
    }
}

TEST_F(HudMergingTest, HoveringAPartnerPreviewsTheMergeAndTheSourceItselfIsRefused)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    Controller->BeginMerge(Leader);
    ASSERT_EQ(Controller->MergeSourceTower.Get(), Leader);
    EXPECT_EQ(Controller->SelectedTower.Get(), Leader) << "the source is selected too";

    Controller->HoveredTower = Feeder;
    // Hovering changes nothing by itself: the preview, the partners shown and the refusal are
    // worked out in UpdateMergeState.
    Controller->UpdateMergeState();
    ASSERT_TRUE(Controller->MergePreviewSpec.has_value());
    // Two towers that were never merged make a tower of generation 1.
    EXPECT_EQ(Controller->MergePreviewSpec->Generation, 1);
    ASSERT_EQ(Controller->MergePartnersShown.size(), 1u);
    const uint32 Hash = Controller->MergePreviewHash;
    Controller->UpdateMergeState();
    EXPECT_EQ(Controller->MergePreviewHash, Hash) << "the same towers keep the preview";

    Controller->HoveredTower = Leader;
    // The refused hover must also clear the Frost preview left from before, or the player would
    // see a result that can't be had.
    Controller->UpdateMergeState();
    EXPECT_EQ(Controller->MergeRefusal, "A tower can't merge with itself.");
    EXPECT_FALSE(Controller->MergePreviewSpec.has_value());
    EXPECT_TRUE(Controller->MergePartnersShown.empty());
}

// A queued partner's ring is 2 units wide at the interface scale, once scaled, like the line to it.
TEST_F(HudMergingTest, AQueuedPartnersRingIsDrawnTwoUnitsWide)
{
    const ABwTowerBase* const Feeder = EmberWithFrostQueued().second;
    ASSERT_EQ(Controller->MergePartners.size(), 1u);
    // The view is centred on the partner so that its ring falls on the screen, where its segments
    // get recorded.
    FrameLookingAt(Feeder->GetActorLocation());
    const float S = Hud->UIScale;
    ASSERT_NE(S, 1.0f) << "at scale 1 a width scaled twice looks right";
    int32 Segments = 0;
    for (const FCanvasDrawItem& Item : Items())
    {
        // The line to the partner may be counted as well; it has the same width. Item.Value is the
        // line's thickness, which would be 2 * S * S if the scale were applied twice.
        if (Item.Kind == ECanvasDrawKind::Line && Item.Color == Hud->AccentColor)
        {
            ++Segments;
            EXPECT_FLOAT_EQ(Item.Value, 2.0f * S);
        }
    }
    EXPECT_GE(Segments, 12) << "most of the 24-sided ring is in view";
}

TEST_F(HudMergingTest, PartnersClickInAndOutAndASourceOutOfItsBeamEndsTheSetUp)
{
    const auto [Leader, Feeder] = EmberWithFrostQueued();
    EXPECT_EQ(Controller->MergePartners.size(), 1u);
    // Frost is already queued, so this second call removes it. The source is refused just below,
    // and a message tells the player why.
    Controller->AddMergePartner(Feeder);
    EXPECT_TRUE(Controller->MergePartners.empty()) << "a second click takes the partner back";
    Controller->AddMergePartner(Leader);
    EXPECT_TRUE(Controller->MergePartners.empty());
    EXPECT_EQ(Controller->Message, "A tower can't merge with itself.");

    // One Beacon alone has no partner for a beam, so the source no longer stands in one.
    BeaconA->Destroy();
    Match->TickFrames(2);
    // The test world's controllers have no local player to tick them; the game runs this every frame.
    Controller->UpdateMergeState();
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid());
    EXPECT_EQ(Controller->Message, "Ember is no longer in a Beacon beam.");
}

TEST_F(HudMergingTest, ABatchWhosePartnersAreAllGoneEnds)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    Controller->BeginMerge(Leader);
    // The partner is put straight into the list and the batch flag set by hand, which gives a
    // batch without going through a selection. Ember stays in its beam, so the missing partner is
    // what ends the set-up.
    Controller->MergePartners.emplace_back(Feeder);
    Controller->bMergeList = true;
    Feeder->Destroy();
    Match->TickFrames(2);
    Controller->UpdateMergeState();
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid());
    EXPECT_EQ(Controller->Message, "The towers to merge are gone.");
}

// Letting go of Shift sends the partners queued with Shift-clicks on the next frame; a batch from a selection or a
// box waits for its own key.
TEST_F(HudMergingTest, LettingGoOfShiftSendsQueuedPartnersButNotABatch)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    // The recording match's controller has no local player, so no keys of its own until given some.
    if (!Controller->PlayerInput)
    {
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
    }
    // Without a local player the match's frames skip the player tick: it runs here, a frame each.
    const auto PressAndLetGoOfShift = [this]
    {
        Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, IE_Pressed));
        Controller->PlayerTick(1.0f / 60.0f);
        Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, IE_Released));
        Controller->PlayerTick(1.0f / 60.0f);
    };
    // The batch runs first because it leaves the towers standing. The Shift-click pass sends the
    // merge, after which the fighters can't be counted on.
    for (const bool bBatch : {true, false})
    {
        SCOPED_TRACE(bBatch ? "batch" : "Shift-clicks");
        Controller->BeginMerge(Leader);
        Controller->AddMergePartner(Feeder);
        Controller->bMergeList = bBatch;
        PressAndLetGoOfShift();
        // The source stays set while the batch waits and is cleared once the queued partners have
        // been sent.
        EXPECT_EQ(Controller->MergeSourceTower.IsValid(), bBatch);
    }
}

// Right click and Escape end a merge being set up before anything else they would put down: the tower in hand
// (right click's next step) and the card (Escape's) wait for the next press. The options menu takes both first.
TEST_F(HudMergingTest, RightClickAndEscapeCancelAMergeBeingSetUpFirst)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Other = Fighter(Ana, 700.0, "Glow", EBwTrait::Burn);
    Match->TickFrames(1);
    const struct
    {
        const char* What;
        // A pointer to the handler lets both presses run through the same steps, three times for
        // each case.
        void (ABwPlayerController::*Press)();
        // What the second press puts down: the tower in hand, or else the card.
        bool bSecondDropsHand;
    } Cases[] = {
        {"right click", &ABwPlayerController::OnSecondaryClickStarted, true},
        {"Escape", &ABwPlayerController::OnEscape, false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Controller->BeginMerge(Leader);
        Controller->AddMergePartner(Feeder);
        Controller->HoveredTower = Other;
        Controller->UpdateMergeState();
        ASSERT_TRUE(Controller->MergePreviewSpec.has_value());
        // The two shown are the queued Frost and the hovered Glow: a tower under the pointer
        // counts in the preview without being queued.
        ASSERT_EQ(Controller->MergePartnersShown.size(), 2u);
        Controller->HoveredTower.Reset();
        // The hand and the card are both filled before the first press, so that a press doing more
        // than its own step shows up in the checks.
        Controller->BuildTowerIndex = 0;
        Controller->CardTower = Feeder;

        Controller->bOptionsOpen = true;
        (Controller->*Case.Press)();
        EXPECT_EQ(Controller->MergeSourceTower.Get(), Leader) << "the options menu comes first";
        Controller->bOptionsOpen = false;

        (Controller->*Case.Press)();
        EXPECT_FALSE(Controller->MergeSourceTower.IsValid());
        EXPECT_TRUE(Controller->MergePartners.empty());
        EXPECT_TRUE(Controller->MergePartnersShown.empty());
        EXPECT_FALSE(Controller->MergePreviewSpec.has_value());
        // A hash of 0 goes with having no preview, so the next set-up can't mistake an old result
        // for its own.
        EXPECT_EQ(Controller->MergePreviewHash, 0u);
        EXPECT_FALSE(Controller->bMergeList);
        EXPECT_EQ(Controller->BuildTowerIndex, 0) << "the hand waits for the next press";
        EXPECT_EQ(Controller->CardTower.Get(), Feeder) << "the card waits for the next press";

        (Controller->*Case.Press)();
        // An index of -1 is an empty hand. Right click empties the hand and leaves the card;
        // Escape closes the card and leaves the hand at 0.
        EXPECT_EQ(Controller->BuildTowerIndex, Case.bSecondDropsHand ? -1 : 0);
        EXPECT_EQ(Controller->CardTower.IsValid(), Case.bSecondDropsHand);
        // Both are put back so that the second case starts without the first one's hand or card.
        Controller->CancelBuild();
        Controller->ResetPickState();
    }
}

// The Merge key pressed again ends the set-up, and a set-up begun afterwards starts with no partners.
TEST_F(HudMergingTest, TheMergeKeyAgainCancelsTheSetUp)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    // The key works from the selection, so the leader is selected first. The third press below can
    // begin again because cancelling leaves that selection alone.
    Controller->SelectedTower = Leader;
    Controller->OnMergePressed();
    ASSERT_EQ(Controller->MergeSourceTower.Get(), Leader);
    Controller->AddMergePartner(Feeder);
    Controller->OnMergePressed();
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid());
    EXPECT_TRUE(Controller->MergePartners.empty());
    Controller->OnMergePressed();
    EXPECT_EQ(Controller->MergeSourceTower.Get(), Leader) << "the selected tower stays selected";
    EXPECT_TRUE(Controller->MergePartners.empty());
}

TEST_F(HudMergingTest, MergingASelectionCountsTheLeaderAndNamesWhatIsLeftOut)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    TArray<ABwTowerBase*> Towers{Leader};
    for (const double X : {450.0, 600.0, 750.0})
    {
        // The three Frosts stand 400 units off the beam's axis while Ember stands on it, and Ember
        // is the one expected to lead.
        Towers.push_back(Fighter(Ana, X, "Frost", EBwTrait::Slow, 400.0));
    }
    Towers.push_back(Fighter(Bo, 900.0, "Spark", EBwTrait::Chain, 400.0));
    Match->TickFrames(1);
    Controller->SelectTowers(Towers, false);
    Controller->MergeSelection();
    ASSERT_EQ(Controller->MergeSourceTower.Get(), Leader);
    EXPECT_TRUE(Controller->bMergeList);
    EXPECT_EQ(Controller->MergePartners.size(), 3u) << "Bo's tower needs his approval: a selection leaves it out";
    // The message counts the leader: Ember and three Frosts make 4, though MergePartners holds 3.
    EXPECT_TRUE(Controller->Message.StartsWith("Merging 4: left out, ")) << *Controller->Message;

    // The capture starts after the first press, so the merge line it counts can come only from the
    // second one.
    const FLogCapture Log;
    Controller->MergeSelection();
    Match->TickFrames(1);
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid()) << "the second press sends it";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ana merged Ember, Frost, Frost, Frost into"), 1);
}

// The graph key flips the merge preview the player is setting up, from anywhere on the screen; not while a modal
// window is open, and not when no window can flip.
TEST_F(HudMergingTest, TheGraphKeyFlipsTheMergePreviewUnlessAModalWindowIsOpen)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    // Asked before any frame has drawn a window, so there is nothing to flip and the call says so.
    EXPECT_FALSE(Hud->FlipGraphAtPointer(FVector2D(5.0, 5.0))) << "nothing drawn yet that flips";
    Controller->BeginMerge(Leader);
    Controller->HoveredTower = Feeder;
    Controller->UpdateMergeState();
    Controller->ForcedCursorScreenPoint = FVector2D(400.0, 300.0);
    // The frame draws the preview, which makes it a window the key can flip. It starts in its
    // graph view.
    Frame();
    ASSERT_TRUE(Hud->IsGraphView(FName("MergePreview")));
    // Over no window, and with no pointer at all.
    EXPECT_TRUE(Hud->FlipGraphAtPointer(FVector2D(640.0, 700.0)));
    EXPECT_FALSE(Hud->IsGraphView(FName("MergePreview")));
    EXPECT_TRUE(Hud->FlipGraphAtPointer({}));
    EXPECT_TRUE(Hud->IsGraphView(FName("MergePreview")));
    Controller->bOptionsOpen = true;
    // The return value alone wouldn't show that the view stayed put, so the view is checked as
    // well.
    EXPECT_FALSE(Hud->FlipGraphAtPointer({}));
    EXPECT_TRUE(Hud->IsGraphView(FName("MergePreview")));
    Controller->bOptionsOpen = false;
}

TEST_F(HudMergingTest, ThePointerHintTakesTheVerdictColourAndNumbersPartnersByTheirPlace)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    Controller->BeginMerge(Leader);
    Controller->HoveredTower = Feeder;
    Controller->UpdateMergeState();
    Controller->ForcedCursorScreenPoint = FVector2D(400.0, 300.0);
    Frame();
    EXPECT_TRUE(Drew("Click to merge with Frost  |  Shift-click to queue it")) << *Canvas->Describe();
    EXPECT_TRUE(Drew("What the merge makes"));
    EXPECT_TRUE(Drew("Show details")) << "details start hidden with the change-details setting off";
    EXPECT_FALSE(Drew("Merge preview"));
    ASSERT_TRUE(Hud->IsGraphView(FName("MergePreview")));
    // Off the graph view the preview becomes a section of text lines, and the checks below read
    // those.
    Hud->SetGraphView(FName("MergePreview"), false);
    Frame();
    EXPECT_TRUE(Drew("Hide details"));
    EXPECT_TRUE(Drew("Merge preview"));
    EXPECT_FALSE(DrewStarting("Click to merge | Shift-click").IsEmpty()) << "the footer, wrapped to the card";
    // The section is longer than the card: its lines scroll, so they are read from the section itself.
    const auto InSection = [this](const FString& Prefix)
    {
        return std::any_of(Hud->MergePreviewLines.begin(), Hud->MergePreviewLines.end(),
                           [&Prefix](const FBwCardLine& Line) { return Line.Text.StartsWith(Prefix); });
    };
    // The expected text is built from the towers' own spent gold and the rules' refund rate, so a
    // change of prices or refund doesn't break the test.
    EXPECT_TRUE(InSection("Sells for " +
                          BwCountText(static_cast<double>(BwMergeSaleValue({Leader->TotalSpent, Feeder->TotalSpent},
                                                                           Match->State()->Rules->SellRefund))) +
                          " gold. Merging is free."));
    // The comparison leaves out the aura the source stands in, which both would share.
    EXPECT_TRUE(InSection("Effective DPS 10 -> 22 (+120%) alone")) << "the source against the merged tower";
    EXPECT_TRUE(InSection("Slows by: 30% (new)"));

    Controller->HoveredTower = Leader;
    Controller->UpdateMergeState();
    Frame();
    EXPECT_TRUE(Drew("Can't merge: A tower can't merge with itself."));
    EXPECT_FALSE(Drew("Merge preview")) << "no preview without a tower that may join";
}

TEST_F(HudMergingTest, APendingMergeOfMineShowsItsAnswersTimerAndCancel)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    // The view is written straight into the game state, so the panel can be tested without a real
    // request. The merge's id, 7, is also the argument of its Cancel button.
    FBwPendingMergeView View;
    View.Id = 7;
    View.Requester = Ana;
    View.First = Leader;
    View.Partners = {Feeder};
    // An approver whose player is null is listed as "Someone".
    View.Approvers = {FBwMergeApprover{Bo, EBwApproval::Waiting}, FBwMergeApprover{nullptr, EBwApproval::Approved}};
    View.SecondsLeft = 7.3f;
    Match->State()->PendingMerges = {View};
    Frame();
    EXPECT_TRUE(Drew("Waiting for approval"));
    EXPECT_TRUE(Drew("Bo: waiting..."));
    EXPECT_TRUE(Drew("Someone: approved"));
    EXPECT_FALSE(DrewStarting("It would make ").IsEmpty());
    // The seconds are rounded up, so 7.3 reads 8 and the button doesn't show 0 while time is left.
    EXPECT_TRUE(Drew("Cancel (8 s)"));
    ASSERT_NE(FindArea(EBwHudAction::CancelMerge, 7), nullptr);

    // Another player's pending merge draws no panel.
    Match->State()->PendingMerges[0].Requester = Bo;
    Frame();
    EXPECT_FALSE(Drew("Waiting for approval"));
}

TEST_F(HudMergingTest, TheOwnerApprovesFromTheWindowAndTheHostMerges)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    // An empty string means the request was accepted. Bo leads with his own tower, but Frost is
    // Ana's, so the merge waits for her and her controller gets an ask.
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(BoController, Leader, Feeder), "");
    ASSERT_EQ(Controller->ApprovalAsks.size(), 1u);
    Frame();
    EXPECT_FALSE(DrewStarting("Bo: your Frost into ").IsEmpty()) << *Canvas->Describe();
    EXPECT_TRUE(Drew("ADDS"));
    EXPECT_TRUE(Drew("LOSES"));
    ASSERT_NE(FindArea(EBwHudAction::DeclineMerge, 1), nullptr);
    const FLogCapture Log;
    // The area's argument is the merge's id, and this match's first merge has id 1.
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::ApproveMerge, 1)));
    Match->TickFrames(1);
    EXPECT_TRUE(Controller->ApprovalAsks.empty());
    // The two lines trace the answer's way: the first tells of the answer being given, the second
    // of the approval being taken.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Answering merge 1: approve."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ana approved the merge."), 1);
    EXPECT_TRUE(Match->GameMode->GetMerges().GetPendingMerges().empty());
}

TEST_F(HudMergingTest, TheOpenMergeAsksAreListedUnderTheApprovalsWindowWithWhereEachStands)
{
    EXPECT_EQ(BwMergeAskLine("Bo", "Frost", EBwMergeAskState::Waiting, 12), "Bo asks for your Frost: waiting (12 s)");
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Other = Fighter(Ana, 700.0, "Spark", EBwTrait::Chain);
    // One merge waits per asker: Cy asks for the second.
    ABwPlayerController* const CyController = Cast<ABwPlayerController>(Match->LogIn("Cy"));
    ASSERT_NE(CyController, nullptr);
    ABwTowerBase* const Second = Fighter(BwGetPlayerState(CyController), 900.0, "Cinder");
    Match->TickFrames(1);
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(BoController, Leader, Feeder), "");
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(CyController, Second, Other), "");
    // Both asks concern Ana's towers. The window takes up the first one, so the list below points
    // up to it and shows the second as waiting.
    ASSERT_EQ(Controller->ApprovalAsks.size(), 2u);
    // The frozen clock stands at real time 0: seconds left are the deadlines rounded up.
    Controller->ApprovalAsks[0].ExpiresAt = 14.2;
    Controller->ApprovalAsks[1].ExpiresAt = 19.0;
    // Finds the list's panel by its top edge: 8 units below the approvals window, or 120 units
    // down the screen when that window isn't drawn. The pointer leads into the HUD's own areas, so
    // look again after each frame.
    const auto ListPanel = [this]() -> const FBwClickArea*
    {
        const float Top =
            Hud->MergeApprovalsBottom > 0.0f ? Hud->MergeApprovalsBottom + 8.0f * Hud->UIScale : 120.0f * Hud->UIScale;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::Panel) && std::abs(Area.Box.Min.Y - Top) < 0.01)
            {
                return &Area;
            }
        }
        return nullptr;
    };
    Frame();
    EXPECT_TRUE(Drew("Merge asks"));
    EXPECT_TRUE(Drew("Bo asks for your Frost: answer it above (15 s)")) << *Canvas->Describe();
    EXPECT_TRUE(Drew("Cy asks for your Spark: waiting (19 s)"));
    EXPECT_GT(Hud->MergeApprovalsBottom, 0.0f);
    EXPECT_NE(ListPanel(), nullptr) << "under the approvals window, taking its clicks out of the world";

    // The oldest ask's towers gone: no approvals window, and the list says why.
    Controller->ApprovalAsks[0].First = nullptr;
    Controller->ApprovalAsks[0].Partners.clear();
    Frame();
    EXPECT_EQ(Hud->MergeApprovalsBottom, 0.0f);
    EXPECT_TRUE(Drew("Bo asks for your tower: its towers are gone (15 s)"));
    EXPECT_NE(ListPanel(), nullptr) << "in the approvals window's place";

    Controller->ApprovalAsks.clear();
    Frame();
    EXPECT_FALSE(Drew("Merge asks")) << "nothing open, nothing listed";
}

TEST_F(HudMergingTest, DecliningFromTheWindowSendsNoReasonAndTheMergeIsOff)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(BoController, Leader, Feeder), "");
    Frame();
    const FLogCapture Log;
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::DeclineMerge, 1)));
    Match->TickFrames(1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Answering merge 1: decline."), 1);
    // The refusal is read on Bo's controller, since he is the one waiting for the answer. Both
    // towers must outlive it.
    EXPECT_EQ(BoController->LastMergeOutcome, "Ana declined: the merge is off.");
    EXPECT_TRUE(IsValid(Leader) && IsValid(Feeder));
}
TEST_F(HudMergingTest, AnOwnerTellsAnAITeammateWhyAndAPlayerIsToldNothing)
{
    ABwTowerBase* const Leader = Fighter(Bo, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(BoController, Leader, Feeder), "");
    Frame();
    EXPECT_FALSE(DrewStarting("Becomes Bo's").IsEmpty()) << "the tower changes hands";
    EXPECT_EQ(FindArea(EBwHudAction::PickDeclineReason, 0), nullptr) << "a player's losses can't be clicked";
    EXPECT_TRUE(DrewStarting("Click a loss to tell").IsEmpty());

    // Only the bot flag changes, and the next frame rebuilds the window with losses that can be
    // clicked.
    Bo->SetIsABot(true);
    Frame();
    EXPECT_FALSE(DrewStarting("Click a loss to tell Bo why, then Decline").IsEmpty());
    EXPECT_FALSE(DrewStarting("Decline (").IsEmpty());
    // The change of hands comes first among the losses.
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::PickDeclineReason, 0)));
    Frame();
    EXPECT_FALSE(DrewStarting("Decline and tell Bo (").IsEmpty());
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::PickDeclineReason, 0)));
    Frame();
    EXPECT_FALSE(DrewStarting("Decline (").IsEmpty()) << "a second click on the chosen loss forgets it";
    // Chosen a third time, because the click before it cleared the choice and the decline below
    // has to carry a reason.
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::PickDeclineReason, 0)));
    Frame();

    const FLogCapture Log;
    EXPECT_TRUE(Hud->HandleClick(CentreOf(EBwHudAction::DeclineMerge, 1)));
    Match->TickFrames(1);
    // The log names the reason by its key, "owner", not by the line the player clicked.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Answering merge 1: decline because of owner."), 1);
    EXPECT_EQ(Hud->DeclineReasonMergeId, -1) << "the answer forgets the choice";
}

TEST_F(HudMergingTest, MergeReasonsListTheLossesWithTheirReasonsAndTheTwoPersonalOnes)
{
    // The two specs differ by one trait each way, so the merge loses Frost nova and gains Crit.
    // Range falls while damage rises.
    FBwTowerSpec Frost = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::FrostNova});
    FBwTowerStats FrostStats;
    FrostStats.Range = 1000.0f;
    FrostStats.Damage = 10.0f;
    FrostStats.FireInterval = 1.0f;
    FrostStats.NovaSeconds = 4.0f;
    FrostStats.NovaFreezeDuration = 1.0f;
    FBwTowerSpec Merged = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    FBwTowerStats MergedStats = FrostStats;
    MergedStats.Range = 800.0f;
    MergedStats.Damage = 40.0f;
    MergedStats.CritInterval = 3.0f;
    MergedStats.CritMultiplier = 2.5f;
    // A reason is matched by its key and by the start of its text; an empty text accepts whatever
    // line has that key.
    const auto Has = [](const TArray<FBwMergeReasonLine>& Lines, const FString& Key, const FString& Text)
    {
        return std::any_of(Lines.begin(), Lines.end(),
                           [&](const FBwMergeReasonLine& Line)
                           { return Line.Reason.ToString() == Key && Line.Text.StartsWith(Text); });
    };
    TArray<FString> Adds;
    TArray<FBwMergeReasonLine> Losses;
    // Range goes from 1000 to 800, which is -20%, and the skill cut of 0.12 reads -12%. The name
    // given becomes the new owner's.
    BwDescribeMergeReasons(Frost, FrostStats, Merged, MergedStats, nullptr, 0.12f, "Quib", Adds, Losses);
    EXPECT_TRUE(Has(Losses, "trait:FrostNova", "- Frost nova"));
    EXPECT_TRUE(Has(Losses, "stat:Range", "Range -20%"));
    EXPECT_TRUE(Has(Losses, "skills", "Weaker skills: -12% damage"));
    EXPECT_TRUE(Has(Losses, "owner", "Becomes Quib's"));
    EXPECT_FALSE(Has(Losses, "trait:Crit", "")) << "what the merge adds is no reason to decline";
    EXPECT_NE(std::find(Adds.begin(), Adds.end(), FString("+ Crit")), Adds.end());
    const size_t WithBoth = Losses.size();

    // The same arrays are passed again, so the call has to replace their contents: if it appended,
    // the count wouldn't come out two lower.
    BwDescribeMergeReasons(Frost, FrostStats, Merged, MergedStats, nullptr, 0.0f, "", Adds, Losses);
    EXPECT_EQ(Losses.size() + 2, WithBoth) << "no skills cut and no new owner: neither line";
    // The tower is compared with itself, so no trait or number differs.
    BwDescribeMergeReasons(Frost, FrostStats, Frost, FrostStats, nullptr, 0.0f, "", Adds, Losses);
    EXPECT_TRUE(Adds.empty() && Losses.empty()) << "a merge that changes nothing loses nothing";
}

// What merging the whole selection would take, as the group window's merge row and the Merge key see it.
TEST_F(HudMergingTest, MergingAllTheSelectionPreviewsWhoCanJoinAndWhetherABeamIsNeeded)
{
    ABwTowerBase* const Ember = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Frost = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Glow = Fighter(Ana, 700.0, "Glow", EBwTrait::Chain);
    // The two Far towers stand 3000 units off the axis, out of the beam that the others can use.
    ABwTowerBase* const FarA = Fighter(Ana, 300.0, "Far", EBwTrait::Splash, 3000.0);
    ABwTowerBase* const FarB = Fighter(Ana, 500.0, "Farther", EBwTrait::Slow, 3000.0);
    ABwTowerBase* const Spark = Fighter(Bo, 900.0, "Spark", EBwTrait::Chain);
    Match->TickFrames(1);
    const struct
    {
        const char* What;
        TArray<ABwTowerBase*> Towers;
        bool bCanMerge;
        int32 Partners;
        bool bNeedsBeam;
        const char* Label;
    } Cases[] = {
        {"three of hers in the beam", {Ember, Frost, Glow}, true, 2, false, "Merge all 3: preview"},
        {"two of hers outside every beam", {FarA, FarB}, false, 0, true, "Merge all: needs a beam"},
        {"one of hers and one of Bo's", {Ember, Spark}, false, 0, false, "Merge all: pick two of yours"},
        {"one in the beam leads one outside it", {FarA, Frost}, true, 1, false, "Merge all 2: preview"},
    };
    for (const auto& Case : Cases)
    {
        Controller->SelectTowers(Case.Towers, false);
        const FBwMergeAllPreview Preview = Controller->PreviewMergeAll();
        EXPECT_EQ(Preview.bCanMerge, Case.bCanMerge) << Case.What;
        EXPECT_EQ(Preview.Partners, Case.Partners) << Case.What;
        EXPECT_EQ(Preview.bNeedsBeam, Case.bNeedsBeam) << Case.What;
        // The list holds the leader as well as the partners, hence the extra one, and it is empty
        // when nothing can merge. The button's label counts the same way.
        EXPECT_EQ(Preview.Towers.size(), Case.bCanMerge ? static_cast<size_t>(Case.Partners + 1) : 0u) << Case.What;
        Frame();
        const FBwClickArea* const Button = FindArea(EBwHudAction::MergeSelection);
        // The button is there in each case, even disabled, because its label tells the player what
        // is missing.
        ASSERT_NE(Button, nullptr) << Case.What;
        EXPECT_EQ(Button->Label, Case.Label) << Case.What;
        EXPECT_EQ(Button->bEnabled, Case.bCanMerge) << Case.What;
    }

    // Merged from the preview, the row offers the merge itself beside its cancel.
    Controller->SelectTowers({Ember, Frost, Glow}, false);
    Controller->MergeSelection();
    ASSERT_EQ(Controller->MergeSourceTower.Get(), Ember);
    // Setting up a merge selects its source, so the three are selected again to bring the group's
    // row back.
    Controller->SelectTowers({Ember, Frost, Glow}, false);
    Frame();
    const FBwClickArea* const Now = FindArea(EBwHudAction::MergeSelection);
    ASSERT_NE(Now, nullptr);
    EXPECT_EQ(Now->Label, "Merge 3 now");
    EXPECT_TRUE(Now->bEnabled);
    const FBwClickArea* const Cancel = FindArea(EBwHudAction::DropTowerInHand);
    ASSERT_NE(Cancel, nullptr);
    EXPECT_EQ(Cancel->Label, "Cancel merge");

    // A tower in a pending merge stays out of the preview: Frost alone is left to join Ember.
    Controller->DropTowerInHand();
    FBwPendingMergeView Pending;
    Pending.Id = 7;
    // Glow is the pending merge's leading tower and none of its partners, and that is enough to
    // keep it out.
    Pending.First = Glow;
    Match->State()->SetPendingMerges({Pending});
    Controller->SelectTowers({Ember, Frost, Glow}, false);
    EXPECT_EQ(Controller->PreviewMergeAll().Partners, 1);
}

// The scripted preview (-BwMergePreview) sets up the automatic merge's next pair with the feeder as if hovered, and
// says what they would make.
TEST_F(HudMergingTest, TheScriptedMergePreviewSetsUpThePairAndSaysWhatItWouldMake)
{
    ABwTowerBase* const Leader = Fighter(Ana, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ana, 500.0, "Frost", EBwTrait::Slow);
    Match->TickFrames(1);
    const FLogCapture Log;
    // The set-up must pick the pair by itself: nothing is selected or hovered before this call.
    Controller->RunMergePreviewStep(0.0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MergePreview: Ember + Frost would make "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "(generation 1): "), 1) << "no mega: their primary traits differ";
    EXPECT_EQ(Controller->MergeSourceTower.Get(), Leader);
    EXPECT_EQ(Controller->MergePreviewPartner.Get(), Feeder);
    // MergePreviewPartner takes the pointer's place here, so the usual update shows the feeder
    // although no tower is hovered.
    Controller->UpdateMergeState();
    ASSERT_EQ(Controller->MergePartnersShown.size(), 1u);
    EXPECT_EQ(Controller->MergePartnersShown[0].Get(), Feeder) << "the feeder stands in for the hovered tower";
    EXPECT_TRUE(Controller->MergePreviewSpec.has_value());
    Controller->DropTowerInHand();
    EXPECT_FALSE(Controller->MergePreviewPartner.IsValid());
}
} // namespace BwHUDMergingTest
