#include "../Players/BwMatchPairTest.h"
#include "BwHudRecordingMatch.h"
#include "Canvas/RecordingCanvas.h"
#include "Engine/LocalPlayer.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Hud/BwPlayerRows.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDSavingsTestPrivate
{
// Ana's savings goals and the rows they give.
class BwHUDSavingsTest : public FBwHudRecordingMatch
{
protected:
    ABwPlayerState& Own() const { return *Cast<ABwPlayerState>(Controller->PlayerState.Get()); }
    TArray<FBwSavingRow> Rows() const { return Hud->BuildSavingRows(*Match->State()); }
};

// A host and a joiner over the loopback transport, sharing one purse: each machine's pills show its own goal with
// its button and the other player's goal after it, without one.
class BwHUDSavingsOnTwoMachinesTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    ABwPlayerController* Host() const
    {
        const ULocalPlayer* const Player = Pair.GetHostEngine()->GetFirstGamePlayer();
        return Player ? Cast<ABwPlayerController>(Player->GetPlayerController()) : nullptr;
    }
    // One whole frame of that controller's HUD on the recording canvas.
    void Frame(ABwPlayerController& Controller)
    {
        ABwHUD* const Hud = Controller.GetHUD<ABwHUD>();
        ASSERT_NE(Hud, nullptr);
        Canvas->BeginFrame(1280, 720, FSceneView());
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    }
    bool Drew(const FString& Text) const
    {
        TArray<FString> Texts;
        Canvas->GetTexts(Texts);
        return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
    }
    // The crossing-off buttons of that controller's last frame.
    static int32 CountCrossOffs(const ABwPlayerController& Controller)
    {
        const ABwHUD* const Hud = Controller.GetHUD<ABwHUD>();
        return Hud ? static_cast<int32>(
                         std::count_if(Hud->ClickAreas.begin(), Hud->ClickAreas.end(),
                                       [](const FBwClickArea& Area)
                                       { return Area.Action == static_cast<uint8>(EBwHudAction::CrossOffSavings); }))
                   : 0;
    }
    // A free spot for the kind near the wanted one, as the host's placement finds it.
    FVector SpotFor(const int32 Kind, const FVector& Wanted) const
    {
        const UBwPlacementSubsystem* const Placement = Pair.HostWorld()->GetSubsystem<UBwPlacementSubsystem>();
        const UBwGameRules* const Rules = HostState->Rules;
        const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Rules->Towers[Kind]->Spec, Wanted, nullptr);
        EXPECT_EQ(Check.Result, EBwPlacement::Ok);
        return Check.Location;
    }

    TStrongObjectPtr<URecordingCanvas> Canvas{NewObject<URecordingCanvas>()};
};
} // namespace BwHUDSavingsTestPrivate

using BwHUDSavingsTestPrivate::BwHUDSavingsOnTwoMachinesTest;
using BwHUDSavingsTestPrivate::BwHUDSavingsTest;

TEST_F(BwHUDSavingsOnTwoMachinesTest, EachMachineShowsItsOwnGoalWithItsButtonAndTheTeammatesAfterIt)
{
    ABwPlayerController* const HostPlayer = Host();
    ASSERT_NE(HostPlayer, nullptr);
    ASSERT_EQ(HostState->GoldMode, EBwGoldMode::Shared);
    // An empty purse, so neither goal is bought while the test looks at it.
    HostState->SetGold(0);
    const int32 Kind = HostState->GetTowersOnBar().front();
    HostPlayer->ServerSaveFor(SpotFor(Kind, FirstSpot()), Kind, 1, -1, {});
    Joiner->ServerSaveFor(SpotFor(Kind, FirstSpot() + FVector(0.0, 600.0, 0.0)), Kind, 1, -1, {});
    ABwPlayerState* const HostOnJoiner = Pair.FindOnJoiner<ABwPlayerState>(HostPlayer->PlayerState.Get());
    ASSERT_NE(HostOnJoiner, nullptr);
    const ABwPlayerState* const JoinerOnHost = BwGetPlayerState(Pair.JoinerControllerOnHost());
    ASSERT_NE(JoinerOnHost, nullptr);
    ASSERT_TRUE(Pair.TickUntil(
        [&]
        {
            return !HostOnJoiner->GetSavingQueue().empty() && !BwGetPlayerState(Joiner)->GetSavingQueue().empty() &&
                   JoinerState()->GetGold() == 0;
        }))
        << "the goals never reached the joiner";
    ASSERT_EQ(JoinerOnHost->GetSavingQueue().size(), 1u);

    const struct
    {
        const char* Machine;
        ABwPlayerController* Controller;
        FString Teammate;
    } Machines[] = {
        {"the joiner", Joiner, HostOnJoiner->GetPlayerName()},
        {"the host", HostPlayer, JoinerOnHost->GetPlayerName()},
    };
    for (const auto& Machine : Machines)
    {
        const ABwGameState* const State = BwGetGameState(Machine.Controller->GetWorld());
        ASSERT_NE(State, nullptr) << Machine.Machine;
        const TArray<FBwSavingRow> Rows = Machine.Controller->GetHUD<ABwHUD>()->BuildSavingRows(*State);
        ASSERT_EQ(Rows.size(), 2u) << Machine.Machine;
        EXPECT_TRUE(Rows[0].bOwn) << Machine.Machine;
        EXPECT_TRUE(Rows[0].Text.StartsWith("Saving for ")) << Machine.Machine << ": " << *Rows[0].Text;
        EXPECT_FALSE(Rows[1].bOwn) << Machine.Machine;
        EXPECT_TRUE(Rows[1].Text.StartsWith(Machine.Teammate + " is saving for "))
            << Machine.Machine << ": " << *Rows[1].Text;
        Frame(*Machine.Controller);
        EXPECT_TRUE(Drew(Rows[0].Text)) << Machine.Machine << " drew no pill of its own";
        EXPECT_TRUE(Drew(Rows[1].Text)) << Machine.Machine << " drew no pill of its teammate's";
        EXPECT_EQ(CountCrossOffs(*Machine.Controller), 1) << Machine.Machine << " crosses off only its own goal";
    }

    // The joiner's "Cancel" reaches the host, and the host's pills lose the joiner's goal.
    Joiner->CrossOffSavings(BwGetPlayerState(Joiner)->GetSavingQueue()[0].Id);
    ASSERT_TRUE(Pair.TickUntil([&] { return JoinerOnHost->GetSavingQueue().empty(); }));
    EXPECT_EQ(HostPlayer->GetHUD<ABwHUD>()->BuildSavingRows(*HostState).size(), 1u);
}

TEST_F(BwHUDSavingsTest, NoGoalsDrawNothingAndBlockNoClicks)
{
    EXPECT_TRUE(Rows().empty());
    Frame();
    EXPECT_EQ(FindArea(EBwHudAction::CrossOffSavings, 1), nullptr);
    QueueSavings(Own(), {0});
    Match->State()->bSandbox = true;
    EXPECT_TRUE(Rows().empty()) << "a sandbox saves for nothing";
    Match->State()->bSandbox = false;
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Lost, 3);
    EXPECT_TRUE(Rows().empty()) << "nor an ended match";
}

TEST_F(BwHUDSavingsTest, TheFirstGoalShowsItsSavingAndTheLaterOnesALine)
{
    QueueSavings(Own(), {0, 1, 2, 3});
    const int64 Price = Own().SavingQueue.GetPrice(0, Match->State()->Rules);
    ASSERT_GT(Price, 1);
    Match->State()->SetGold(Price - 1);
    TArray<FBwSavingRow> Rows = this->Rows();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_TRUE(Rows[0].Text.StartsWith("Saving for ")) << *Rows[0].Text;
    EXPECT_FALSE(Rows[0].bAffordable);
    EXPECT_EQ(Rows[0].Id, 1);
    EXPECT_EQ(Rows[0].Button, FString("Cancel"));
    EXPECT_TRUE(Rows[1].Text.StartsWith("Then: ")) << *Rows[1].Text;
    EXPECT_TRUE(Rows[1].Text.EndsWith("+1 more")) << *Rows[1].Text;
    EXPECT_EQ(Rows[1].Id, -1);
    EXPECT_EQ(Rows[1].Button, FString("Clear"));

    // Exactly the price: affordable, and the text loses its "Saving for".
    Match->State()->SetGold(Price);
    Rows = this->Rows();
    EXPECT_TRUE(Rows[0].bAffordable);
    EXPECT_FALSE(Rows[0].Text.StartsWith("Saving for ")) << *Rows[0].Text;

    Frame();
    EXPECT_TRUE(Drew(Rows[0].Text));
    ASSERT_NE(FindArea(EBwHudAction::CrossOffSavings, 1), nullptr);
    ASSERT_NE(FindArea(EBwHudAction::CrossOffSavings, -1), nullptr);
    EXPECT_TRUE(Drew("Clear"));
}

TEST_F(BwHUDSavingsTest, ATeammatesGoalsShowOnlyWithOneSharedPurseAndHaveNoButton)
{
    APlayerController* const Joiner = Match->LogIn("Bea");
    ASSERT_NE(Joiner, nullptr);
    ABwPlayerState& Bea = *Cast<ABwPlayerState>(Joiner->PlayerState.Get());
    QueueSavings(Own(), {0});
    QueueSavings(Bea, {1, 2});
    TArray<FBwSavingRow> Rows = this->Rows();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_TRUE(Rows[0].bOwn);
    EXPECT_FALSE(Rows[1].bOwn);
    EXPECT_TRUE(Rows[1].Text.StartsWith("Bea ")) << *Rows[1].Text;
    Frame();
    EXPECT_TRUE(Drew(Rows[1].Text));
    EXPECT_EQ(FindArea(EBwHudAction::CrossOffSavings, 2), nullptr) << "only Ana's own pill crosses off";

    Match->State()->SetGoldMode(EBwGoldMode::Split);
    EXPECT_EQ(this->Rows().size(), 1u) << "with purses of their own a teammate's goals stay theirs";
}

TEST_F(BwHUDSavingsTest, AboutToSpendTheSavingsOnlyForARowOfAnotherTower)
{
    const struct
    {
        const char* What;
        bool bGoal;
        int32 InHand;
        bool bDragging;
        bool bAside;
    } Cases[] = {
        {"no goals", false, 1, true, false},
        {"a row of the goal's own tower", true, 0, true, false},
        {"a row of another tower", true, 1, true, true},
        {"another tower in hand, no row", true, 1, false, false},
    };
    for (const auto& Case : Cases)
    {
        QueueSavings(Own(), Case.bGoal ? TArray<int32>{0} : TArray<int32>{});
        Controller->BuildTowerIndex = Case.InHand;
        Controller->bDraggingRow = Case.bDragging;
        EXPECT_EQ(Controller->IsSettingSavingsAside(), Case.bAside) << Case.What;
    }
}

TEST_F(BwHUDSavingsTest, OwnPillsTurnRedWhileTheSavingsAreSetAsideAndFadeBackTwoSecondsAfterARefusal)
{
    QueueSavings(Own(), {0});
    const double Now = ABwHUD::FrozenClock->WorldSeconds;
    const auto Drawn = [this]
    {
        Frame();
        return TArray<FCanvasDrawItem>(Items().begin(), Items().end());
    };
    const TArray<FCanvasDrawItem> Calm = Drawn();
    const struct
    {
        const char* What;
        double BlockedAgo;
        bool bDragging;
        bool bRed;
    } Cases[] = {
        {"long after a refusal", 100.0, false, false},
        {"right after a refusal", 0.0, false, true},
        {"a second after", 1.0, false, true},
        {"two seconds after", 2.0, false, false},
        {"dragging a row of another tower", 100.0, true, true},
    };
    for (const auto& Case : Cases)
    {
        Controller->SavingBlockTime = static_cast<float>(Now - Case.BlockedAgo);
        Controller->BuildTowerIndex = Case.bDragging ? 1 : -1;
        Controller->bDraggingRow = Case.bDragging;
        EXPECT_EQ(Drawn() != Calm, Case.bRed) << Case.What;
    }
    Controller->bDraggingRow = false;
}
