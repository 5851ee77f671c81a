#include "BwMatchPairTest.h"
#include "Engine/LocalPlayer.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Input/InputMappingContext.h"
#include "Input/PlayerInput.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

namespace BwJoinerPlaysTest
{
using BwMatchPairTest::FBwMatchPair;

// A joiner's hand over the loopback transport: what its controller sends when the player clicks reaches the host,
// and what the host does comes back.
class JoinerPlaysTest : public FBwMatchPair
{
};

TEST_F(JoinerPlaysTest, AJoinerBuildsRetargetsUpgradesAndSellsFromItsOwnClicks)
{
    HostState->SetGold(1000);
    const UBwGameRules* const Rules = JoinerState()->Rules;
    ASSERT_NE(Rules, nullptr);
    const int32 Kind = JoinerState()->GetTowersOnBar().front();
    const UBwPlacementSubsystem* const Placement = Pair.JoinerWorld()->GetSubsystem<UBwPlacementSubsystem>();
    const FBwPlacementCheck Spot = Placement->CheckPlacement(Rules, Rules->Towers[Kind]->Spec, FirstSpot(), nullptr);
    ASSERT_EQ(Spot.Result, EBwPlacement::Ok);

    // A tower in hand and a click on good ground: the joiner's build request.
    Joiner->PickTowerToBuild(Kind);
    ASSERT_EQ(Joiner->BuildTowerIndex, Kind);
    Joiner->PointerSpot = Spot;
    Joiner->HandleWorldClick();
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().size() == 1; })) << "the build never came back";
    const TWeakObjectPtr<ABwTowerBase> Tower = JoinerTowers().front();
    EXPECT_EQ(Tower->OwningPlayer.Get(), Joiner->PlayerState.Get());

    // Its targeting, then a level up, as the tower window's buttons ask for them.
    Joiner->SetTowerTargeting(Tower.Get(), EBwTargetingMode::Strongest);
    ASSERT_TRUE(Pair.TickUntil([&] { return Tower->TargetingMode == EBwTargetingMode::Strongest; }));
    const int32 Tier = Tower->Tier;
    Joiner->PickTowerWay(Tower.Get(), Tower->IsChoosingBranch() ? 0 : -1, false);
    ASSERT_TRUE(Pair.TickUntil([&] { return Tower.IsValid() && Tower->Tier == Tier + 1; })) << "no level came";

    // And sold.
    Joiner->SellTower(Tower.Get());
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().empty(); })) << "the tower was never sold";
}

// The joiner's controller begins play before it is handed its local player: its keys and mouse must still reach
// it, all the way from a key to the action it is bound to.
TEST_F(JoinerPlaysTest, AJoinersKeysAndMouseReachItsOwnController)
{
    ASSERT_NE(Joiner->InputMapping, nullptr);
    const UEnhancedInputLocalPlayerSubsystem* const Input =
        ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Joiner->GetLocalPlayer());
    ASSERT_NE(Input, nullptr);
    EXPECT_TRUE(Input->HasMappingContext(Joiner->InputMapping.Get()));

    // The first select key, pressed at the joiner's machine, picks the bar's first tower there.
    const TArray<int32> Bar = JoinerState()->GetTowersOnBar();
    ASSERT_FALSE(Bar.empty());
    ASSERT_EQ(Joiner->BuildTowerIndex, -1);
    Joiner->InputKey(FInputKeyParams(FKey("One"), IE_Pressed, FVector::ZeroVector));
    Pair.Tick(1);
    Joiner->InputKey(FInputKeyParams(FKey("One"), IE_Released, FVector::ZeroVector));
    Pair.Tick(1);
    EXPECT_EQ(Joiner->BuildTowerIndex, Bar.front());
}
} // namespace BwJoinerPlaysTest
