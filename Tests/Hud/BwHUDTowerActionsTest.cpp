#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Input/PlayerInput.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwHUDTowerActionsTest
{
// Ana at this machine and Bo, a joiner, each with towers of test specs spawned where the test says.
class HudTowerActionsTest : public FBwHudTwoPlayerMatch
{
protected:
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, ABwPlayerState* const Owner, const double X = 0.0)
    {
        ABwTowerBase* const Tower =
            Match->GameMode->SpawnTower(Spec, nullptr, FVector(X, 0.0, 0.0), Owner, 1, -1, -1, false);
        Match->TickFrames(1);
        return Tower;
    }
    ABwTowerBase* Fighter(ABwPlayerState* const Owner, const double X = 0.0)
    {
        return Spawn(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Sling"), Owner, X);
    }
    // The tower alone selected and its window drawn.
    void Open(ABwTowerBase* const Tower)
    {
        Controller->SelectTowers({Tower}, false);
        Frame();
        Frame();
    }
    void HoldShift(const bool bHeld)
    {
        // The recording match's controller has no local player, so no keys of its own until given some.
        if (!Controller->PlayerInput)
        {
            Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
        }
        Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, bHeld ? IE_Pressed : IE_Released));
    }
    // A click at the centre of this frame's area of that action, then the next frame.
    void Click(const EBwHudAction Action, const int32 Arg = 0)
    {
        const FBwClickArea* const Found = FindArea(Action, Arg);
        ASSERT_NE(Found, nullptr) << static_cast<int32>(Action);
        EXPECT_TRUE(Hud->HandleClick(Found->Box.GetCenter()));
        Frame();
    }
    static double Width(const FBwClickArea* const Area) { return Area ? Area->Box.Max.X - Area->Box.Min.X : -1.0; }
};

TEST_F(HudTowerActionsTest, TheFirstRowAimsShowsAndGivesByWhoOwnsTheTower)
{
    // A tower that neither fires nor eats has a disabled "No aim" in place of its target button.
    Open(Spawn(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Summon}, "Caller"), Ana));
    const float S = Hud->UIScale;
    const FBwClickArea* const NoAim = FindArea(EBwHudAction::SetTargeting);
    ASSERT_NE(NoAim, nullptr);
    EXPECT_FALSE(NoAim->bEnabled);
    EXPECT_TRUE(Drew("No aim"));
    EXPECT_EQ(FindArea(EBwHudAction::TargetingList), nullptr);

    // An eater aims: its mode on a drop-down button, whose label the click trail names.
    Open(Spawn(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}, "Maw"), Ana, 300.0));
    const FBwClickArea* const Target = FindArea(EBwHudAction::TargetingList);
    ASSERT_NE(Target, nullptr);
    EXPECT_TRUE(Target->bEnabled);
    EXPECT_EQ(Target->Label, "Target: First");

    // Ana's own tower with Bo in the game: "Give" beside a narrower "View: %s", both as wide, 6 s apart.
    const double Inner = Width(Target) / 0.37;
    const FBwClickArea* const View = FindArea(EBwHudAction::ChoicePopupOne);
    const FBwClickArea* const Give = FindArea(EBwHudAction::ChoicePopupTwo);
    ASSERT_NE(View, nullptr);
    ASSERT_NE(Give, nullptr);
    EXPECT_NEAR(Width(View), (Inner - 0.37 * Inner - 12.0 * S) / 2.0, 0.01);
    EXPECT_NEAR(Width(Give), Width(View), 0.01);
    EXPECT_NEAR(Give->Box.Min.X - View->Box.Max.X, 6.0 * S, 0.01);
    EXPECT_EQ(Give->Label, "Give");

    // Bo's tower: nothing to give, the view spans the part; the aim is Bo's to set.
    Open(Fighter(Bo, 600.0));
    ASSERT_NE(FindArea(EBwHudAction::TargetingList), nullptr);
    EXPECT_FALSE(FindArea(EBwHudAction::TargetingList)->bEnabled);
    EXPECT_EQ(FindArea(EBwHudAction::ChoicePopupTwo), nullptr);
    EXPECT_NEAR(Width(FindArea(EBwHudAction::ChoicePopupOne)), Inner - 0.37 * Inner - 6.0 * S, 0.01);
}

TEST_F(HudTowerActionsTest, TheUpgradeButtonReadsTheGoldTheModifierAndTheSavings)
{
    ABwGameState* const State = Match->State();
    const UBwGameRules* const Rules = State->Rules.Get();
    ABwTowerBase* const Tower = Spawn(BwMakePricedTestTowerSpec({100, 200, 400, 800, 1600, 3200}), Ana);
    ASSERT_NE(Tower, nullptr);
    ASSERT_NE(Rules, nullptr);
    const auto Cost = [&](const int32 Tier) { return Tower->Spec.GetLevelCost(Tier, Rules); };
    struct FCase
    {
        const char* What;
        int32 Tier;
        int64 Gold;
        bool bShift;
        int32 Queued;
        std::function<FString()> Label;
        bool bEnabled;
    };
    const FCase Cases[] = {
        {"gold for the next level", 1, 100000, false, 0, [&] { return "To II: " + BwCountText(Cost(1)); }, true},
        {"the modifier with gold for two levels", 1, Cost(1) + Cost(2), true, 0,
         [&] { return "Max +2 to III: " + BwCountText(Cost(1) + Cost(2)); }, true},
        {"too little gold saves", 1, 0, false, 0, [&] { return "Save for II: " + BwCountText(Cost(1)); }, true},
        {"two levels already saved for at level 3", 3, 0, false, 2,
         [&] { return "Save for Lv 6: " + BwCountText(Cost(5)); }, true},
    };
    for (const FCase& Case : Cases)
    {
        Tower->Tier = Case.Tier;
        State->SetGold(Case.Gold);
        TArray<FBwSavingFor> Goals;
        for (int32 Index = 0; Index < Case.Queued; ++Index)
        {
            FBwSavingFor Goal;
            Goal.Id = Index + 1;
            Goal.bLevelUp = true;
            Goal.Tower = Tower;
            Goals.push_back(Goal);
        }
        Ana->SavingQueue.SetItems(Goals);
        HoldShift(Case.bShift);
        Open(Tower);
        const FBwClickArea* const Upgrade = FindArea(EBwHudAction::UpgradeSelected);
        ASSERT_NE(Upgrade, nullptr) << Case.What;
        EXPECT_TRUE(Drew(Case.Label())) << Case.What << ": " << *DrewStarting("To ") << *DrewStarting("Max")
                                        << *DrewStarting("Save");
        EXPECT_EQ(Upgrade->bEnabled, Case.bEnabled) << Case.What;
        HoldShift(false);
    }
}

TEST_F(HudTowerActionsTest, AtItsBranchPointATowerOffersItsWaysEachSavedForWhenShort)
{
    FBwTowerSpec Spec = BwMakePricedTestTowerSpec({100, 200, 400}, 2, 2);
    Spec.Branches[0].Name = FText::FromString("Fire");
    Spec.Branches[1].Name = FText::FromString("Ice");
    ABwTowerBase* const Tower = Spawn(Spec, Ana);
    ASSERT_TRUE(Tower->IsChoosingBranch());
    ABwGameState* const State = Match->State();

    State->SetGold(100000);
    Open(Tower);
    EXPECT_EQ(FindArea(EBwHudAction::UpgradeSelected), nullptr) << "one button per way instead";
    for (int32 Way = 0; Way < 2; ++Way)
    {
        const FBwClickArea* const Button = FindArea(EBwHudAction::PickTowerWay, Way);
        ASSERT_NE(Button, nullptr) << Way;
        EXPECT_TRUE(Button->bEnabled) << Way;
        EXPECT_TRUE(Drew(Spec.Branches[Way].Name.ToString() + ": " + BwCountText(Tower->GetNextLevelCost(Way))));
    }

    State->SetGold(0);
    Frame();
    EXPECT_TRUE(Drew("Save Fire: " + BwCountText(Tower->GetNextLevelCost(0))));
    EXPECT_TRUE(FindArea(EBwHudAction::PickTowerWay, 1)->bEnabled) << "a way saved for stays enabled";
}

TEST_F(HudTowerActionsTest, SellMergeAndMoveTellWhoseTowerItIsAndWhatIsUnderWay)
{
    ABwGameState* const State = Match->State();
    State->SetGold(100000);
    ABwTowerBase* const Mine = Fighter(Ana);
    Open(Mine);
    EXPECT_TRUE(Drew("Sell +" + BwCountText(static_cast<double>(Mine->GetSellValue()))));
    EXPECT_TRUE(FindArea(EBwHudAction::SellSelected)->bEnabled);
    EXPECT_TRUE(Drew("Merge: needs a beam")) << "no Beacon stands near it";
    EXPECT_FALSE(FindArea(EBwHudAction::MergeButton)->bEnabled);

    // The merge pick with two partners: 2, or 3 when the pick came from the merge-all preview.
    Controller->MergeSourceTower = Mine;
    Controller->MergePartners = {Fighter(Ana, 300.0), Fighter(Ana, 600.0)};
    Open(Mine);
    EXPECT_TRUE(Drew("Merge all 2 now"));
    Controller->bMergeList = true;
    Frame();
    EXPECT_TRUE(Drew("Merge all 3 now"));
    Controller->MergePartners.clear();
    Frame();
    EXPECT_TRUE(Drew("Cancel merge"));
    EXPECT_TRUE(FindArea(EBwHudAction::MergeButton)->bEnabled);
    Controller->MergeSourceTower.Reset();
    Controller->bMergeList = false;

    // Moving it, or taking it apart.
    Controller->MovingTower = Mine;
    Frame();
    EXPECT_TRUE(Drew("Cancel move"));
    Controller->bTakingApart = true;
    Frame();
    EXPECT_TRUE(Drew("Cancel"));
    EXPECT_FALSE(Drew("Cancel move"));
    Controller->bTakingApart = false;
    Controller->MovingTower.Reset();

    // Bo's tower with purses of their own: his to upgrade and to sell, and "(away)" once he has left.
    State->GoldMode = EBwGoldMode::Split;
    ABwTowerBase* const His = Fighter(Bo, 900.0);
    Open(His);
    EXPECT_TRUE(Drew("Bo's to upgrade"));
    EXPECT_TRUE(Drew("Bo's"));
    EXPECT_FALSE(FindArea(EBwHudAction::SellSelected)->bEnabled);
    His->SetLeftBuilder("Bo", FString());
    Frame();
    EXPECT_TRUE(Drew("Bo's (away)"));
    EXPECT_FALSE(FindArea(EBwHudAction::SellSelected)->bEnabled);
}

TEST_F(HudTowerActionsTest, TheControlsClicksOpenOneListAtATimeAndHandTheRestToTheController)
{
    ABwTowerBase* const Tower = Fighter(Ana);
    Match->State()->SetGold(100000);
    Open(Tower);

    // The targeting list opens, then the view list in its place, then the give list; a second click closes.
    Click(EBwHudAction::TargetingList);
    EXPECT_TRUE(Hud->bTargetingListOpen);
    EXPECT_EQ(Hud->TargetingListTower.Get(), Tower);
    Click(EBwHudAction::ChoicePopupOne);
    EXPECT_FALSE(Hud->bTargetingListOpen);
    EXPECT_EQ(Hud->ChoicePopupKind, 1);
    Click(EBwHudAction::ChoicePopupTwo);
    EXPECT_EQ(Hud->ChoicePopupKind, 2);
    Click(EBwHudAction::ChoicePopupTwo);
    EXPECT_EQ(Hud->ChoicePopupKind, 0);
    Click(EBwHudAction::ChoicePopupOne);
    Click(EBwHudAction::TargetingList);
    EXPECT_EQ(Hud->ChoicePopupKind, 0) << "opening the targeting list closes the choices";
    Click(EBwHudAction::TargetingList);
    EXPECT_FALSE(Hud->bTargetingListOpen);

    // Move: begun, then kept as it is.
    Click(EBwHudAction::MoveSelected);
    EXPECT_EQ(Controller->MovingTower.Get(), Tower);
    Click(EBwHudAction::MoveSelected);
    EXPECT_FALSE(Controller->MovingTower.IsValid());

    // Merge without a pick begins one; with a pick but no partners it ends it.
    Controller->MergeSourceTower = Tower;
    Frame();
    Click(EBwHudAction::MergeButton);
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid());

    // A pulse tower can't open the list: its button is "No aim", and the list's own action does nothing for it.
    ABwTowerBase* const Pulse =
        Spawn(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova}, "Chill"), Ana, 400.0);
    Open(Pulse);
    EXPECT_TRUE(Drew("No aim"));
    EXPECT_EQ(FindArea(EBwHudAction::TargetingList), nullptr);
}

TEST_F(HudTowerActionsTest, TheTargetingListShowsEveryModeTheCurrentSelectedAndADartsFootLine)
{
    // A poison tower of one dart: every mode, no foot line, no line more in the tooltips.
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}, "Needle");
    Spec.Stats.ShotCount = 1;
    ABwTowerBase* const One = Spawn(Spec, Ana);
    Open(One);
    Click(EBwHudAction::TargetingList);
    ASSERT_TRUE(Hud->TargetingListRect.bIsValid);
    const int32 Modes = BwTargetingModeCount();
    EXPECT_EQ(Modes, 9);
    for (int32 Mode = 0; Mode < Modes; ++Mode)
    {
        EXPECT_NE(FindArea(EBwHudAction::SetTargeting, Mode), nullptr) << Mode;
    }
    EXPECT_TRUE(Drew("GuardedLast"));
    EXPECT_EQ(DrewStarting("1 darts"), "");
    Controller->ForcedCursorScreenPoint = FindArea(EBwHudAction::SetTargeting, 0)->Box.GetCenter();
    Frame();
    // The tooltip, drawn and emptied by the frame, shows in its lines.
    EXPECT_NE(DrewStarting("The enemy furthest along: closest"), "");
    EXPECT_EQ(DrewStarting("1 darts an attack: "), "");
    Controller->ForcedCursorScreenPoint.reset();

    // A teammate's change shows as the selected entry, drawn in the accent fill.
    One->TargetingMode = EBwTargetingMode::Strongest;
    Frame();
    const FBox2D Strongest = FindArea(EBwHudAction::SetTargeting, 2)->Box;
    const FLinearColor Selected = Hud->AccentColor.CopyWithNewOpacity(0.92f);
    bool bFilled = false;
    for (const FCanvasDrawItem& Item : Items())
    {
        const bool bInside = Item.Position.Y >= Strongest.Min.Y - 1.0 && Item.Position.Y < Strongest.Max.Y &&
                             Item.Position.X >= Strongest.Min.X - 1.0 && Item.Position.X < Strongest.Max.X;
        bFilled = bFilled || (bInside && Item.Kind == ECanvasDrawKind::Box && Item.Color.R == Selected.R &&
                              Item.Color.G == Selected.G && Item.Color.B == Selected.B && Item.Color.A == Selected.A);
    }
    EXPECT_TRUE(bFilled);

    // A choice sets the mode and closes the list.
    Click(EBwHudAction::SetTargeting, 3);
    Match->TickFrames(1);
    EXPECT_EQ(One->TargetingMode, EBwTargetingMode::Closest);
    EXPECT_FALSE(Hud->bTargetingListOpen);

    // Three darts: "3 darts an attack" at the foot, and each mode's tooltip says the next 2 follow.
    Spec.Stats.ShotCount = 3;
    ABwTowerBase* const Three = Spawn(Spec, Ana, 400.0);
    ASSERT_EQ(Three->GetStats().ShotCount, 3);
    Open(Three);
    Click(EBwHudAction::TargetingList);
    EXPECT_TRUE(Drew("3 darts an attack"));
    Controller->ForcedCursorScreenPoint = FindArea(EBwHudAction::SetTargeting, 0)->Box.GetCenter();
    Frame();
    EXPECT_NE(DrewStarting("The enemy furthest along: closest"), "");
    EXPECT_NE(DrewStarting("3 darts an attack: this one first,"), "");
    Controller->ForcedCursorScreenPoint.reset();
}

TEST_F(HudTowerActionsTest, TheTargetingListClosesAtOnceWhenThePlayerMayNotChangeTheTower)
{
    ABwTowerBase* const His = Fighter(Bo);
    Open(His);
    Hud->bTargetingListOpen = true;
    Hud->TargetingListTower = His;
    Frame();
    EXPECT_FALSE(Hud->bTargetingListOpen);
    EXPECT_FALSE(Hud->TargetingListRect.bIsValid);
}

TEST_F(HudTowerActionsTest, TheViewListHasTwoEntriesWithoutExtraInfoAndAStoredStatsActsAsDetails)
{
    ABwTowerBase* const Tower = Fighter(Ana);
    Open(Tower);
    FBwPlayerSettings::Get().bExtraInfo = false;
    Click(EBwHudAction::ChoicePopupOne);
    Frame();
    EXPECT_NE(FindArea(EBwHudAction::SetTowerView, 0), nullptr);
    EXPECT_NE(FindArea(EBwHudAction::SetTowerView, 1), nullptr);
    EXPECT_EQ(FindArea(EBwHudAction::SetTowerView, 2), nullptr);

    FBwPlayerSettings::Get().bExtraInfo = true;
    Frame();
    ASSERT_NE(FindArea(EBwHudAction::SetTowerView, 2), nullptr);
    Click(EBwHudAction::SetTowerView, 2);
    EXPECT_TRUE(Hud->bShowStats);
    EXPECT_FALSE(Hud->bGraphView);
    EXPECT_EQ(Hud->StatsScope, 0);
    EXPECT_EQ(FBwPlayerSettings::Get().TowerView, 2);
    EXPECT_EQ(Hud->ChoicePopupKind, 0);

    // Without extra info, the stored stats choice shows the details.
    FBwPlayerSettings::Get().bExtraInfo = false;
    Hud->bShowStats = false;
    Frame();
    Click(EBwHudAction::ChoicePopupOne);
    Frame();
    Hud->HandleClick(FindArea(EBwHudAction::SetTowerView, 0)->Box.GetCenter());
    EXPECT_TRUE(Hud->bGraphView);
    FBwClickArea Stats = *FindArea(EBwHudAction::SetTowerView, 0);
    Stats.Arg = 2;
    Hud->ChoicePopupKind = 1;
    Hud->ClickAreas.push_back(Stats);
    Hud->HandleClick(Stats.Box.GetCenter());
    EXPECT_FALSE(Hud->bShowStats);
    EXPECT_FALSE(Hud->bGraphView);
}

TEST_F(HudTowerActionsTest, TheGiveListLeavesOutWhoHasLeftAndClosesWhenNoOneIsLeft)
{
    ABwTowerBase* const Tower = Fighter(Ana);
    Open(Tower);
    Click(EBwHudAction::ChoicePopupTwo);
    Frame();
    const int32 BoIndex = FindArea(EBwHudAction::GiveTower, 1) ? 1 : 0;
    ASSERT_NE(FindArea(EBwHudAction::GiveTower, BoIndex), nullptr);
    EXPECT_TRUE(Drew("Bo"));

    // An index past the player array is left out; with no one left the list closes in the same frame. The button
    // writes the teammates again only while the list is open: a stale list is what a player who left leaves.
    Hud->bChoicePopupAnchored = true;
    Hud->GiveCandidates = {42};
    Hud->DrawChoicePopup(*Match->State(), *Controller);
    EXPECT_EQ(Hud->ChoicePopupKind, 0);
    EXPECT_FALSE(Hud->ChoicePopupRect.bIsValid);

    // A teammate picked: the tower becomes theirs.
    Frame();
    Click(EBwHudAction::ChoicePopupTwo);
    Frame();
    Click(EBwHudAction::GiveTower, BoIndex);
    Match->TickFrames(2);
    EXPECT_EQ(Tower->GetOwningPlayer(), Bo);
    EXPECT_EQ(Hud->ChoicePopupKind, 0);
}

TEST_F(HudTowerActionsTest, AListOpensTowardTheRoomyWayItsRowsShrinkNoFurtherAndItStaysOnTheScreen)
{
    ABwTowerBase* const Tower = Fighter(Ana);
    BeginPrimitives();
    const float S = Hud->UIScale;
    struct FCase
    {
        const char* What;
        FBox2D Anchor;
        bool bBelow;
    };
    const float RowH = 30.0f * S;
    const FCase Cases[] = {
        {"room below", FBox2D(FVector2D(100.0, 100.0), FVector2D(300.0, 100.0 + RowH)), true},
        {"room above only", FBox2D(FVector2D(100.0, 650.0), FVector2D(300.0, 650.0 + RowH)), false},
    };
    for (const FCase& Case : Cases)
    {
        Hud->ChoicePopupKind = 1;
        Hud->ChoicePopupTower = Tower;
        Hud->bChoicePopupAnchored = true;
        Hud->ChoicePopupAnchor = Case.Anchor;
        Hud->DrawChoicePopup(*Match->State(), *Controller);
        const FBox2D& Rect = Hud->ChoicePopupRect;
        ASSERT_TRUE(Rect.bIsValid) << Case.What;
        EXPECT_EQ(Rect.Min.Y >= Case.Anchor.Max.Y, Case.bBelow) << Case.What;
        EXPECT_FALSE(Hud->bChoicePopupAnchored) << "read and cleared";
    }

    // A short screen: rows never below 0.67 of the button, the list cut at the room, only whole rows in it.
    Hud->ChoicePopupKind = 2;
    Hud->GiveCandidates = {};
    for (int32 Index = 0; Index < static_cast<int32>(Match->State()->PlayerArray.size()); ++Index)
    {
        Hud->GiveCandidates.push_back(Index);
    }
    Canvas->BeginFrame(1280, 200, FSceneView());
    Hud->ClickAreas.clear();
    Hud->bChoicePopupAnchored = true;
    Hud->ChoicePopupAnchor = FBox2D(FVector2D(100.0, 80.0), FVector2D(300.0, 80.0 + 60.0));
    Hud->DrawChoicePopup(*Match->State(), *Controller);
    ASSERT_TRUE(Hud->ChoicePopupRect.bIsValid);
    for (const FBwClickArea& Area : Hud->ClickAreas)
    {
        if (Area.Action == static_cast<uint8>(EBwHudAction::GiveTower))
        {
            EXPECT_GE(Area.Box.Max.Y - Area.Box.Min.Y, 0.67 * 60.0 - 0.01);
            EXPECT_LE(Area.Box.Max.Y, Hud->ChoicePopupRect.Max.Y + 0.01);
        }
    }

    // Wider than the screen: cut to it less 16 s, at least 8 s from the left.
    Canvas->BeginFrame(1280, 720, FSceneView());
    Hud->ChoicePopupKind = 1;
    Hud->bChoicePopupAnchored = true;
    Hud->ChoicePopupAnchor = FBox2D(FVector2D(-50.0, 100.0), FVector2D(1400.0, 100.0 + RowH));
    Hud->DrawChoicePopup(*Match->State(), *Controller);
    EXPECT_NEAR(Hud->ChoicePopupRect.Max.X - Hud->ChoicePopupRect.Min.X, 1280.0 - 16.0 * S, 0.01);
    EXPECT_NEAR(Hud->ChoicePopupRect.Min.X, 8.0 * S, 0.01);
}

TEST_F(HudTowerActionsTest, EscapeLeavesTheCasterViewThenTheTargetingListThenTheChoices)
{
    Hud->bCasterView = true;
    Hud->bTargetingListOpen = true;
    Hud->ChoicePopupKind = 1;
    Hud->bShowWaves = true;
    EXPECT_TRUE(Hud->CloseTopWindow());
    EXPECT_FALSE(Hud->bCasterView);
    EXPECT_TRUE(Hud->bTargetingListOpen);
    EXPECT_TRUE(Hud->CloseTopWindow());
    EXPECT_FALSE(Hud->bTargetingListOpen);
    EXPECT_EQ(Hud->ChoicePopupKind, 1);
    EXPECT_TRUE(Hud->CloseTopWindow());
    EXPECT_EQ(Hud->ChoicePopupKind, 0);
    EXPECT_TRUE(Hud->bShowWaves);
    EXPECT_TRUE(Hud->CloseTopWindow());
    EXPECT_FALSE(Hud->bShowWaves);
    EXPECT_FALSE(Hud->CloseTopWindow());
}
} // namespace BwHUDTowerActionsTest
