#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDNewCombosTest
{
// Ana on L_Meadow with two Beacons whose beam runs along the x axis from 0 to 1000, seen by an eye at x 600
// looking along +x: towers of the beam beyond 600 are in front of it, those short of it behind.
class HudNewCombosTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Ana = BwGetPlayerState(Controller);
        FMinimalViewInfo Eye;
        Eye.Location = FVector(600.0, 0.0, 400.0);
        Eye.Rotation = FRotator(0.0, 0.0, 0.0);
        Eye.FOV = 90.0f;
        View = FSceneView(Eye, FIntPoint(1280, 720));
        // The player has made no combo yet, whatever the profile on this machine holds.
        Controller->bKnownCombosSeeded = true;
        Controller->KnownCombos.clear();
    }
    void Beacons(ABwPlayerState* Owner)
    {
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        Spawn(Beacon, Owner, 0.0);
        Spawn(Beacon, Owner, 1000.0);
    }
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, ABwPlayerState* Owner, const double X, const double Y = 0.0)
    {
        return Match->GameMode->SpawnTower(Spec, nullptr, FVector(X, Y, 0.0), Owner, 1, -1, -1, false);
    }
    ABwTowerBase* Fighter(const double X, const EBwTrait Trait, const EBwTowerRole Look, const double Y = 0.0)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait});
        Spec.Look = Look;
        return Spawn(Spec, Ana, X, Y);
    }
    bool Marked(const ABwTowerBase* Tower)
    {
        const TArray<TWeakObjectPtr<ABwTowerBase>>& Marks = Controller->GetNewComboTowers();
        return std::any_of(Marks.begin(), Marks.end(),
                           [Tower](const TWeakObjectPtr<ABwTowerBase>& Mark) { return Mark.Get() == Tower; });
    }
    int32 Banners()
    {
        Canvas->BeginFrame(1280, 720, View);
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
        const TArray<FString> Found = Texts();
        return static_cast<int32>(std::count(Found.begin(), Found.end(), FString("New combo")));
    }

    ABwPlayerState* Ana = nullptr;
    FSceneView View = FSceneView();
};

TEST_F(HudNewCombosTest, TowersInABeamThatWouldMakeANewComboAreMarkedUntilItIsKnown)
{
    Beacons(nullptr);
    ABwTowerBase* const Near = Fighter(300.0, EBwTrait::Splash, EBwTowerRole::Splash);
    ABwTowerBase* const Far = Fighter(800.0, EBwTrait::Slow, EBwTowerRole::Slow);
    ABwTowerBase* const Away = Fighter(500.0, EBwTrait::Splash, EBwTowerRole::Splash, 3000.0);
    Match->TickFrames(1);
    EXPECT_TRUE(Marked(Near));
    EXPECT_TRUE(Marked(Far));
    EXPECT_FALSE(Marked(Away)) << "out of the beam: it could only be a partner";
    EXPECT_EQ(Banners(), 1) << "the tower behind the eye gets no banner; the other still does";

    // Two Splash towers make a Splash tower: the player has made that one too.
    Controller->AddKnownCombo("Splash+Slow");
    EXPECT_TRUE(Marked(Near)) << "Near and Away would still make a Splash tower never made";
    Controller->AddKnownCombo("Splash");
    EXPECT_FALSE(Marked(Near)) << "a combo made since isn't new any more";
    EXPECT_FALSE(Marked(Far));
    EXPECT_EQ(Banners(), 0);
}

TEST_F(HudNewCombosTest, NoBannerInAWatchedGameOrOnceTheMatchIsOver)
{
    Beacons(nullptr);
    Fighter(700.0, EBwTrait::Splash, EBwTowerRole::Splash);
    Fighter(800.0, EBwTrait::Slow, EBwTowerRole::Slow);
    Match->TickFrames(1);
    ASSERT_EQ(Banners(), 2);
    const struct
    {
        const char* What;
        bool bWatching;
        EBwMatchPhase Phase;
    } Cases[] = {
        {"watched", true, EBwMatchPhase::Building},
        {"won", false, EBwMatchPhase::Won},
        {"lost", false, EBwMatchPhase::Lost},
    };
    for (const auto& Case : Cases)
    {
        Match->State()->bWatching = Case.bWatching;
        Match->State()->Phase = Case.Phase;
        EXPECT_EQ(Banners(), 0) << Case.What;
    }
}

TEST_F(HudNewCombosTest, NoMarksWithoutATowerInABeamAndABeamsEndIsNoPartner)
{
    ABwTowerBase* const Lone = Fighter(300.0, EBwTrait::Splash, EBwTowerRole::Splash);
    ABwTowerBase* const Other = Fighter(500.0, EBwTrait::Slow, EBwTowerRole::Slow);
    Match->TickFrames(1);
    EXPECT_TRUE(Controller->GetNewComboTowers().empty()) << "no Beacon, no beam";

    // Now the player's own Beacons make the beam: they end it, so the tower left in it has no partner.
    Other->Destroy();
    Beacons(Ana);
    Match->TickFrames(1);
    EXPECT_FALSE(Marked(Lone));
}
} // namespace BwHUDNewCombosTest
