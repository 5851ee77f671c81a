/*
 * Draws the match HUD from states set by hand and compares the pixels with stored golden pictures.
 * A test writes fields on the controller, the HUD, the game state or spawned actors, calls
 * Picture, and passes the bytes to MatchesGolden. Picture runs the HUD once per tile, so one
 * picture is as many HUD frames as there are tiles, and whatever a frame opens or shuts has
 * happened when it returns. Time and the card model's yaw come from the statics
 * ABwHUD::FrozenClock and ABwModelPreview::FrozenYaw, so they don't drift between runs. Derived
 * fixtures add a second player, a finished match or speakers.
 */
#include "../Match/BwHudTestMatch.h"
#include "BwQuietHostLink.h"
#include "BwSimTestBoard.h"
#include "Canvas/RenderCanvas.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Engine/ScreenshotRequest.h"
#include "Hud/BwHUD.h"
#include "Match/BwGameMode.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/BwTakeOutPlanner.h"
#include "Match/Merges/BwMerges.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Players/BwVote.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "RenderTestSupport.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwModelPreview.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/BwTowerViews.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace BwHudPictureTest
{
using namespace BwRenderTest;

// The HUD of a match on L_Meadow, as a 1280 x 720 screen shows it, without the world behind it: the picture is
// put together from tiles of the test window, each a part of the same frame drawn one pixel for one.
class HudPictureTest : public FBwHudTestMatch
{
protected:
    // The pictures are stitched to this size and the test eyes are built with it, so the HUD's
    // layout and its projected marks agree. Changing it makes the goldens out of date.
    static constexpr FIntPoint Screen{1280, 720};
    // The smallest texts sample their glyphs a little differently once other texts have filled the glyph pages
    // first: a few levels on a few pixels, far below what a moved or recoloured control changes.
    static constexpr int32 GlyphTolerance = 4;
    // The eye the HUD projects the world's marks with; none unless a test sets one.
    FSceneView View = FSceneView();

    void SetUp() override
    {
        // The cards' turning model holds still, turned enough to show it is a model.
        ABwModelPreview::FrozenYaw = 30.0;
        // The yaw is held before the base set-up runs, so a preview made at any point of the match
        // already finds it.
        FBwHudTestMatch::SetUp();
    }
    void TearDown() override
    {
        // The match goes first, while the yaw is still held. The yaw is static and would otherwise
        // stay held for tests of other fixtures.
        FBwHudTestMatch::TearDown();
        ABwModelPreview::FrozenYaw.reset();
    }
    // The model preview's own tick, which turns it to the held yaw, without a frame of the match (which would
    // move or end what the card shows).
    void TurnPreview()
    {
        // The HUD may have no preview yet, for instance before a first frame has shown a card with
        // a model; then there is nothing to turn.
        if (Hud->ModelPreview)
        {
            // A step of zero seconds runs the preview's tick without letting time pass for it.
            Hud->ModelPreview->Tick(0.0f);
        }
    }

    // The match played again from the start under the theme, on a game instance of its own that the caller keeps
    // for as long as the match lasts; Hud is null when the new match has no HUD.
    TStrongObjectPtr<UGameInstance> PlayAgainUnder(UBwThemeDataAsset& Theme)
    {
        // Held by a strong pointer from the start, since a bare pointer would not keep the object
        // from being garbage collected while the old match is torn down and the new one built.
        TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
        GameInstance->Init();
        // The theme is made active before the new match exists, so actors and HUD made during its
        // start already see it.
        GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(&Theme);
        // The old HUD lets go of its canvas before its world is destroyed. This needs Hud to be
        // set, so the first match must have come up with one.
        Hud->SetCanvas(nullptr);
        // The old match is gone before the new one is made, so the two worlds never stand side by
        // side. Towers, rules and other pointers taken from the old match must not be used after
        // this.
        Match.reset();
        FBwMatchSetUp SetUp;
        SetUp.GameInstance = GameInstance.Get();
        Match = std::make_unique<FBwMatchTestWorld>(SetUp);
        // Controller and Hud pointed into the old match, so both are looked up again. A failed
        // login or cast leaves Controller null, and Hud then becomes null too instead of being
        // read through it.
        Controller = Cast<ABwPlayerController>(Match->LogInHere("Ana"));
        Hud = Controller ? Controller->GetHUD<ABwHUD>() : nullptr;
        Match->TickFrames(2);
        // The caller must keep the returned pointer in a variable: the match holds the instance by
        // the bare pointer in SetUp, and a discarded result would end the strong hold at once.
        return GameInstance;
    }

    // The frame drawn at the screen's size, tile by tile; the HUD's click areas are those of the last tile's frame.
    bool Picture(TArray<uint8>& OutRgba)
    {
        // Without a renderer there is no picture, and the callers' ASSERT_TRUE ends the test there
        // instead of comparing an empty buffer.
        FOpenGLRenderer* const Renderer = GetRenderer();
        if (!Renderer)
        {
            return false;
        }
        // Four bytes a pixel, 1280 * 720 * 4 = 3686400 in all, set to zero again on each call so
        // that a buffer used for an earlier picture carries nothing over.
        OutRgba.assign(static_cast<size_t>(Screen.X) * Screen.Y * 4, 0);
        for (int32 Top = 0; Top < Screen.Y; Top += GoldenSize.Y)
        {
            for (int32 Left = 0; Left < Screen.X; Left += GoldenSize.X)
            {
                // Each tile is given the whole screen size together with its own corner, so the
                // HUD lays itself out for 1280 x 720 every time and only the part drawn differs.
                URenderCanvas& Canvas = Renderer->BeginViewPart(Screen, FIntPoint(Left, Top), GoldenSize, View);
                Hud->SetCanvas(&Canvas);
                // This is a full HUD frame, with its changes of state as well as its drawing.
                // State that changes from one frame to the next would show as a seam between
                // tiles, which is why the clock has to stand still.
                Hud->PostRender();
                // The canvas is lent for this one call; the HUD must not keep it once the tile is
                // flushed.
                Hud->SetCanvas(nullptr);
                // As the frame does: the cards' model picture is drawn after the HUD, before the canvas.
                Renderer->DrawCaptures(*Match->GetWorld());
                Renderer->FlushCanvas();
                TArray<uint8> Tile;
                FIntPoint Size;
                // The pixels are read before Present, because OpenGL leaves the back buffer's
                // contents undefined after a swap.
                if (!Renderer->ReadPixels(Tile, Size))
                {
                    return false;
                }
                Renderer->Present();
                // The bottom tiles may reach past the screen's edge, so rows beyond 720 are
                // dropped rather than written past the end of the buffer.
                for (int32 Row = 0; Row < Size.Y && Top + Row < Screen.Y; ++Row)
                {
                    // The right-hand tiles are cut in the same way: with tiles 512 wide, the third
                    // would start at 1024 and give only 1280 - 1024 = 256 columns.
                    const int32 Width = std::min(Size.X, Screen.X - Left);
                    // The target steps by the screen's row length and the source by the tile's
                    // own. Row 10 of a tile at Left 512, Top 0 goes to byte (10 * 1280 + 512) * 4
                    // = 53248.
                    std::memcpy(OutRgba.data() + (static_cast<size_t>(Top + Row) * Screen.X + Left) * 4,
                                Tile.data() + static_cast<size_t>(Row) * Size.X * 4, static_cast<size_t>(Width) * 4);
                }
            }
        }
        return true;
    }
};

// Nothing is changed after set-up, so this is the plain HUD against which the other pictures can
// be read: when it fails with many others, look at the shared bars first.
TEST_F(HudPictureTest, TheMatchsBarsAndButtonsBeforeTheFirstWave)
{
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudBarsAndButtons", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, ATowerInHandWithTheMessageLineAndATooltipOverTheBar)
{
    // The tower is whichever stands first on the bar, so changing the order of the bar's towers
    // changes this picture.
    Controller->PickTowerToBuild(Match->State()->GetTowersOnBar().front());
    Controller->ShowMessage("Can't build there: Too close to the path.");
    // The pointer rests on the bar's second slot.
    Controller->ForcedCursorScreenPoint = FVector2D(230.0, 640.0);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudTowerInHand", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, ThreeSelectedTowersWithThePickerOpenOverTheMap)
{
    TArray<ABwTowerBase*> Towers;
    // A tower that can't be built ends the test inside the loop, before a null could reach the
    // selection.
    for (int32 Count = 0; Count < 3; ++Count)
    {
        Towers.push_back(BuildTower());
        ASSERT_NE(Towers.back(), nullptr);
    }
    Controller->SelectTowers(Towers, false);
    Controller->OpenTowerPicker(Towers, FVector2D(400.0, 300.0));
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // The count is checked apart from the pixels, so a missing tower window is reported as a
    // number and not only as a picture that differs.
    EXPECT_EQ(Hud->TowerWindowList.size(), 3u);
    EXPECT_TRUE(MatchesGolden("HudThreeTowers", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, SellingFourTowersAsksFirst)
{
    TArray<ABwTowerBase*> Towers;
    for (int32 Count = 0; Count < 4; ++Count)
    {
        Towers.push_back(BuildTower());
        ASSERT_NE(Towers.back(), nullptr);
    }
    Controller->SelectTowers(Towers, false);
    Controller->SellSelection(false);
    // This has to hold before drawing: without the open question the picture would show only the
    // selection, and the golden's failure would not say why.
    ASSERT_TRUE(Controller->bSellConfirmOpen);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudSellConfirm", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, ASelectedTowersWindowWithItsDetailsAndTargetingList)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    // The view is chosen before the tower is selected, so the window opens in it. Value 1 is the
    // one that leaves bGraphView false below.
    FBwPlayerSettings::Get().TowerView = 1;
    Controller->SelectTowers({Tower}, false);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // Read after a picture, when the HUD has had a frame to take over the setting.
    EXPECT_FALSE(Hud->bGraphView);
    // The targeting list opens over the window from its button.
    Hud->bTargetingListOpen = true;
    // The list needs both the flag and its tower. They are set by hand here in place of a click on
    // the button, and the second picture overwrites the first, so only the state with the list
    // open is compared.
    Hud->TargetingListTower = Tower;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudTowerWindow", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheTowerWindowAtDoubleTextInHighContrast)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // The settings are one shared object reached through Get, so these writes act on the same
    // settings the HUD reads. They are made before the selection and the picture.
    Settings.TowerView = 1;
    Settings.TextScale = 2.0f;
    Settings.bHighContrast = true;
    Controller->SelectTowers({Tower}, false);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // The HUD has its own copies of the text scale and the contrast flag. They are checked after
    // drawing, to tell a setting that never arrived from a layout that changed.
    EXPECT_FLOAT_EQ(Hud->TextScale, 2.0f);
    EXPECT_TRUE(Hud->bHighContrast);
    EXPECT_TRUE(MatchesGolden("HudTowerWindowLargeText", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheOptionsWindowOverTheDimmedMatch)
{
    Controller->bOptionsOpen = true;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudOptions", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheNumbersWindowOfOneTowerAndOfAllTowers)
{
    TArray<ABwTowerBase*> Towers;
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        Towers.push_back(BuildTower(Kind));
        ASSERT_NE(Towers.back(), nullptr);
        // The damage rises with the kind, 1000, 2000 and 3000, so the three towers have different
        // totals and their ranking can't end in a tie.
        Towers.back()->AddDamageByKind(0, 1000.0f * static_cast<float>(Kind + 1));
    }
    FBwPlayerSettings::Get().TowerView = 1;
    Controller->SelectTowers({Towers[0]}, false);
    Hud->bShowStats = true;
    // Scope 0 shows the selected tower alone, while scope 4 further down covers all the towers.
    Hud->StatsScope = 0;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudNumbersWindow", Pixels, Screen, GlyphTolerance));

    // Opened with the tower, the window closes with its selection; opened again it ranks all the towers.
    Controller->ClearSelection();
    // This picture is not compared with a golden. It gives the HUD its frames after the selection
    // is gone, and the window must be shut by the end of them.
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_FALSE(Hud->bShowStats);
    // The flag is set anew because the window has just closed; with no selection now, the wider
    // scope must keep it open through the next picture.
    Hud->bShowStats = true;
    Hud->StatsScope = 4;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudNumbersWindowAllTowers", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, ATowersCardInThePanelAndAtDoubleTextInHighContrast)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    Controller->CardTower = Tower;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudCardPanel", Pixels, Screen, GlyphTolerance));

    // CardTower stays set, so the second picture is the same card laid out again under the new
    // settings. This also covers settings that change while a card is open.
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    Settings.TextScale = 2.0f;
    Settings.bHighContrast = true;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudCardPanelLargeText", Pixels, Screen, GlyphTolerance));
}
// Two Beacons whose beam runs along the x axis from 0 to 1000, and two fighters in it, the first the player's own and
// the second the joiner Bo's (or the player's when bBothMine).
class HudMergePictureTest : public HudPictureTest
{
protected:
    // The base set-up has to run first, since the logins and spawns below need its match and
    // controller. A fatal failure here makes the test framework skip the test body, so the tests
    // may use BoController without checking it.
    void SetUp() override
    {
        HudPictureTest::SetUp();
        BoController = Cast<ABwPlayerController>(Match->LogIn("Bo"));
        ASSERT_NE(BoController, nullptr);
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        // Both Beacons stand without an owner, so neither player's tower list or colours depend on
        // them.
        Spawn(Beacon, nullptr, 0.0);
        Spawn(Beacon, nullptr, 1000.0);
        Ember = Spawn(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"),
                      BwGetPlayerState(Controller), 300.0);
        Frost = Spawn(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow}, "Frost"),
                      BwGetPlayerState(BoController), 600.0);
        // A frame passes with all four towers in place, so what the game works out per frame has
        // seen them before a test starts merging.
        Match->TickFrames(1);
    }
    // Puts a tower at an exact x on the axis through the game mode, unlike BuildTower, which takes
    // no position. Owner may be null, as it is for the Beacons.
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, ABwPlayerState* Owner, const double X)
    {
        return Match->GameMode->SpawnTower(Spec, nullptr, FVector(X, 0.0, 0.0), Owner, 1, -1, -1, false);
    }

    ABwPlayerController* BoController = nullptr;
    ABwTowerBase* Ember = nullptr;
    ABwTowerBase* Frost = nullptr;
};

TEST_F(HudMergePictureTest, TheMergeWindowAndItsPreviewOfATeammatesTower)
{
    // The order matters: the merge starts from Ember, then Frost is put under the pointer, then
    // the state is updated by hand, because no frame of the match runs in between to do it.
    Controller->BeginMerge(Ember);
    Controller->HoveredTower = Frost;
    Controller->UpdateMergeState();
    // The preview spec exists only if Ember and Frost can be merged from where they stand. Failing
    // here points to the merge rules rather than to the drawing.
    ASSERT_TRUE(Controller->MergePreviewSpec.has_value());
    Controller->ForcedCursorScreenPoint = FVector2D(700.0, 420.0);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudMergeGraph", Pixels, Screen, GlyphTolerance));
    // Turns the preview from its graph to its details view. The merge is still open, so the two
    // goldens show the same window in its two forms.
    Hud->SetGraphView(FName("MergePreview"), false);
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudMergePreview", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudMergePictureTest, TheAskersWaitingPanelAndTheOwnersApprovals)
{
    // Bo asks to merge the player's Ember into his Frost: the player answers in the approvals window.
    ASSERT_EQ(Match->GameMode->GetMerges().TryMergeTower(BoController, Frost, Ember), "");
    // Bo's request must have reached this player as a single ask, since the test edits the front
    // one further down.
    ASSERT_EQ(Controller->ApprovalAsks.size(), 1u);
    // And the player's own request waits on Bo, with 7.3 s left.
    FBwPendingMergeView View;
    // The view is written by hand because a real request would count down. The id only has to be
    // some number for this picture.
    View.Id = 9;
    View.Requester = BwGetPlayerState(Controller);
    View.First = Ember;
    View.Partners = {Frost};
    View.Approvers = {FBwMergeApprover{BwGetPlayerState(BoController), EBwApproval::Waiting}};
    View.SecondsLeft = 7.3f;
    // This replaces the whole list, so the player's own request is the only one pending in the
    // state. Bo's ask still shows, as it is kept apart in the controller's ApprovalAsks.
    Match->State()->PendingMerges = {View};
    // A fixed deadline against the standing clock gives the approvals window the same time left on
    // every run.
    Controller->ApprovalAsks.front().ExpiresAt = 14.0;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudMergeApprovals", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudMergePictureTest, ASpeedVoteAndAPactVote)
{
    ABwGameState* const State = Match->State();
    FBwVote Vote;
    Vote.Id = 2;
    Vote.Kind = EBwVoteKind::Speed;
    Vote.Speed = 2.0f;
    Vote.Asker = BwGetPlayerState(BoController);
    // The asker counts as having said yes, so with two answers needed the vote stands at one of
    // two and is still waiting for the player.
    Vote.Answers = {FBwVoteAnswer{Vote.Asker, true}};
    Vote.Needed = 2;
    Vote.SecondsLeft = 12;
    State->Vote = Vote;
    const TArray<FBwWaveTwist>& Pacts = State->Rules->Endless.Pacts;
    // Guards the two indexes below; the pacts come from the game's own rules and not from the
    // test.
    ASSERT_GE(Pacts.size(), 2u);
    State->PactOffer = {Pacts[0].Id, Pacts[1].Id};
    // Bo has picked the second pact and the player none, so the picture holds one option with a
    // vote and one without. The 9 s here and the 12 s above differ, which lets the two countdowns
    // be told apart.
    State->PactVotes = {FBwPactVote{BwGetPlayerState(BoController), Pacts[1].Id}};
    State->PactSecondsLeft = 9;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudVotes", Pixels, Screen, GlyphTolerance));
}
TEST_F(HudMergePictureTest, TheGoldLedgerOfASplitPurse)
{
    ABwGameState* const State = Match->State();
    // The mode is switched before the purse is filled, so whatever the switch does to the players'
    // gold, the 420 written afterwards stands.
    State->SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    Player->Gold = 420;
    // The ledger gets two incomes and one expense, all as positive amounts: the source, not the
    // sign, says that Spending went out.
    Player->GoldLedger.Add(EBwGoldSource::Kills, 160);
    Player->GoldLedger.Add(EBwGoldSource::WaveBonus, 60);
    Player->GoldLedger.Add(EBwGoldSource::Spending, 100);
    // Ember belongs to the player, so its 75 is the earnings of one of the player's own towers.
    Ember->GoldEarned = 75;
    Hud->bShowGold = true;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudGoldLedger", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
// The end panel of a quick game on this machine, won or lost, with a run code and a scoreboard place.
class HudEndPanelPictureTest : public HudPictureTest
{
protected:
    // Puts the match into its finished state directly, without playing it or recording it. A win
    // is shown at wave 10 and any other phase passed in at wave 7. Call it before Picture, as the
    // end panel is drawn from these fields.
    void End(const EBwMatchPhase Phase, const int64 Score, const int64 Best)
    {
        ABwGameState* const State = Match->State();
        State->SetPhaseAndWave(Phase, Phase == EBwMatchPhase::Won ? 10 : 7);
        State->Score = Score;
        State->Seed = 1234;
        State->RunCode = "M1-Q-1234";
        // Starts from an empty result, so fields not set here keep their defaults.
        Controller->FinishedMatchResult = FBwMatchRecordResult();
        Controller->FinishedMatchResult.BestBefore = Best;
        Controller->FinishedMatchResult.ScoreboardPlace = 1;
        Controller->FinishedMatchResult.Summary = "This game's score already counted on this machine.";
        // Marks the result above as the finished one, so the panel shows these numbers in place of
        // those of a real recording.
        Controller->bMatchRecorded = true;
    }
};

TEST_F(HudEndPanelPictureTest, AQuickGameWonOnItsEndPanel)
{
    // The score of 8385 beats the earlier best of 4000; the lost game below stays under it with
    // 2100, so both outcomes have a picture.
    End(EBwMatchPhase::Won, 8385, 4000);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEndPanelWon", Pixels, Screen, GlyphTolerance));
}

// The end panel's Skills button glows while the player's points buy a rank: in the colour-blind yellow, and with
// calm flashes a steady ring that half a pulse later looks the same. The profile's score is put back.
class HudEndGlowPictureTest : public HudEndPanelPictureTest
{
protected:
    // Points to spend, counted again as when the skills screen has closed.
    void SetUp() override
    {
        HudEndPanelPictureTest::SetUp();
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        // What the profile held is kept before anything is changed, for TearDown to put back.
        KeptScore = Profile->SkillScore;
        KeptRanks = Profile->SkillRanks;
        Profile->SkillRanks.clear();
        // With no ranks bought, the points left are the score divided by the price of a point. Ten
        // times the price therefore gives exactly 10, whatever the rules charge.
        Profile->SkillScore = 10 * static_cast<int64>(Match->State()->Rules->ScorePerSkillPoint);
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
        Controller->bSkillsScreenOpen = true;
        // The result is thrown away: the call is made for its effect. The count is kept between
        // calls, and asking once with the screen open makes the next call, with it shut, count
        // again from the changed profile.
        Controller->GetSpendableSkillPoints();
        Controller->bSkillsScreenOpen = false;
        // If this gives another number the glow would be missing or wrong for reasons outside the
        // HUD, so the test stops here.
        ASSERT_EQ(Controller->GetSpendableSkillPoints(), 10);
    }
    void TearDown() override
    {
        // The profile is restored and saved before the base tears the match down. SetUp saved the
        // changed profile, so putting back the fields in memory alone would leave the test's score
        // stored.
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->SkillScore = KeptScore;
        Profile->SkillRanks = KeptRanks;
        UBwPlayerProfile::Save(Profile);
        HudEndPanelPictureTest::TearDown();
    }
    int64 KeptScore = 0;
    TArray<FBwSkillRank> KeptRanks;
};

TEST_F(HudEndGlowPictureTest, TheSkillsGlowInColourBlindColours)
{
    // The setting is in place before the match ends, so the panel's first frame already uses the
    // colour-blind yellow.
    FBwPlayerSettings::Get().bColourBlindColours = true;
    End(EBwMatchPhase::Won, 8385, 4000);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEndSkillsGlowColourBlind", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudEndGlowPictureTest, TheSkillsGlowHeldSteadyWithCalmFlashes)
{
    FBwPlayerSettings::Get().bCalmFlashes = true;
    End(EBwMatchPhase::Won, 8385, 4000);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEndSkillsGlowCalm", Pixels, Screen, GlyphTolerance));
    // Half a pulse later a pulsing ring would be at another brightness.
    ABwHUD::FrozenClock->WorldSeconds += 1.2;
    ASSERT_TRUE(Picture(Pixels));
    // The same golden is used on purpose: the two moments must give the same picture, so a ring
    // that still pulses fails at least one of the comparisons.
    EXPECT_TRUE(MatchesGolden("HudEndSkillsGlowCalm", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudEndPanelPictureTest, AQuickGameLostOnItsEndPanel)
{
    End(EBwMatchPhase::Lost, 2100, 4000);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEndPanelLost", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, ThePlayersWindowWithAJoinerAndAnAITeammate)
{
    // One loop covers both kinds of teammate, and SetIsABot is called for Bea too, with false. The
    // login order is fixed by the list, so the rows of the window come in the same order on every
    // run.
    for (const auto& [Name, bBot] : {std::pair("Bea", false), std::pair("Builder", true)})
    {
        APlayerController* const Joiner = Match->LogIn(Name);
        ASSERT_NE(Joiner, nullptr);
        Cast<ABwPlayerState>(Joiner->PlayerState.Get())->SetIsABot(bBot);
    }
    Hud->bShowPlayers = true;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudPlayersWindow", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheSavingsPillsOfThreeGoalsAndATeammatesOne)
{
    APlayerController* const Joiner = Match->LogIn("Bea");
    ASSERT_NE(Joiner, nullptr);
    // The goals are given out of numerical order, so a change to how the pills are ordered can
    // show in the picture.
    QueueSavings(*Cast<ABwPlayerState>(Controller->PlayerState.Get()), {8, 1, 2});
    QueueSavings(*Cast<ABwPlayerState>(Joiner->PlayerState.Get()), {0});
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudSavingsWindow", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, AnEnemysCardOnTheMapAndAKindsCardAsAWavesBoss)
{
    // The definition is looked up by its visual id instead of by position, so the order of the
    // enemies in the rules doesn't matter. A null result ends the test at the next check.
    UBwEnemyDefinition* const Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    ASSERT_NE(Grunt, nullptr);
    ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
    Enemy->Definition = Grunt;
    // The stats are written by hand instead of being worked out for a wave, so changes to the
    // game's balance leave the card's numbers alone. Health is 47 of 120, about 39%.
    Enemy->Stats.MaxHealth = 120.0f;
    Enemy->Stats.Speed = 420.0f;
    Enemy->Stats.Armor = 10.0f;
    Enemy->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
    Enemy->Stats.ResistAmount = 0.13f;
    Enemy->Health = 47.0f;
    Enemy->BurnStacks = 3;
    Enemy->bSlowed = true;
    // Sundered is higher than the armour of 10, so the card is drawn for an enemy that has lost
    // more armour than it had.
    Enemy->Sundered = 12.0f;
    Controller->PickObject(Enemy);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEnemyCard", Pixels, Screen, GlyphTolerance));

    // The wave is added after whatever the forecast holds already. The card is found by its wave
    // number, so the entry need not be the next wave.
    FBwForecastWave& Wave = Match->State()->Forecast.emplace_back();
    Wave.WaveNumber = 30;
    FBwWaveGroup& Group = Wave.Wave.AddGroup();
    Group.Enemy = Grunt;
    Group.bBoss = true;
    Group.Count = 1;
    // Index 3 needs at least four boss affixes in the game's table; the other tests take ids from
    // the same table up to index 4.
    Group.Affixes = {BwGetBossAffixes()[0].Id, BwGetBossAffixes()[3].Id};
    Group.Resists = {EBwDamageType::Poison};
    // The 30 and the true repeat the entry's wave number and boss flag. Keep them in step, or the
    // card no longer speaks of the group set up above.
    Controller->PickForecastEnemy(Grunt, 1.0f, 30, true, 1);
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEnemyKindCard", Pixels, Screen, GlyphTolerance));
}

// The enemy card with its kind's model turning beside the icon: the match is played again under a theme whose Grunt
// is a red block, since the test match has no theme of its own.
TEST_F(HudPictureTest, AnEnemysCardShowsItsKindsModelBesideTheIcon)
{
    UStaticMesh* const Block = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    ASSERT_NE(Block, nullptr);
    // The visuals refer to the material through a soft pointer, which doesn't keep it alive. This
    // strong pointer does, for the length of the test.
    const TStrongObjectPtr<UMaterial> Red(MakeMaterial(FLinearColor(0.8f, 0.12f, 0.08f)));
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    FBwEnemyVisuals Grunt;
    Grunt.Mesh = TSoftObjectPtr<UObject>(Block);
    Grunt.Material = TSoftObjectPtr<UObject>(Red.Get());
    Grunt.MeshRotation = FRotator(0.0, 20.0, 0.0);
    // The key is the same name the definition is looked up by below; under another name the card
    // would find no model.
    Theme->EnemyVisuals[FName("Grunt")] = Grunt;
    // The instance must outlive the match, so it stays in this variable until the match is reset
    // at the end. Controller and Hud point into the new match from here on.
    const TStrongObjectPtr<UGameInstance> GameInstance = PlayAgainUnder(*Theme);
    ASSERT_NE(Hud, nullptr);

    // Looked up after the replay, because a definition taken earlier would have come from the
    // match that has been destroyed.
    UBwEnemyDefinition* const Kind = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    ASSERT_NE(Kind, nullptr);
    ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
    Enemy->Definition = Kind;
    Enemy->Stats.MaxHealth = 120.0f;
    Enemy->Stats.Speed = 300.0f;
    Enemy->Health = 80.0f;
    Controller->PickObject(Enemy);
    TArray<uint8> Pixels;
    // The first picture makes the HUD put the model on show; only then is there a preview to turn.
    // The second picture shows it at the held yaw and is the one compared.
    ASSERT_TRUE(Picture(Pixels));
    TurnPreview();
    ASSERT_TRUE(Picture(Pixels));
    ASSERT_TRUE(Hud->ModelPreview && Hud->ModelPreview->IsShowing()) << "the kind's model turns on the card";
    EXPECT_TRUE(MatchesGolden("HudEnemyCardModel", Pixels, Screen, GlyphTolerance));
    // The pick is dropped before the enemy is destroyed, so the controller doesn't go on pointing
    // at it.
    Controller->ResetPickState();
    Enemy->Destroy();
    ASSERT_TRUE(Picture(Pixels));
    // The preview actor stays after the card is shut and only stops showing, so the pointer can
    // still be read here.
    EXPECT_FALSE(Hud->ModelPreview->IsShowing()) << "the card shut, the picture stops";
    // The match goes before its game instance does.
    Hud->SetCanvas(nullptr);
    // The local game instance is released when the test body ends, which is before TearDown runs,
    // so the match has to be reset here. Hud and Controller are nulled because they pointed into
    // it.
    Match.reset();
    Hud = nullptr;
    Controller = nullptr;
}

// A tower's card with its look's model turning at the top, the same picture the enemy card shows: the match is played
// again under a theme whose first tower's look is a green block, since the test match has no theme of its own.
TEST_F(HudPictureTest, ATowersCardShowsItsLooksModelAtTheTop)
{
    UStaticMesh* const Block = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    ASSERT_NE(Block, nullptr);
    const TStrongObjectPtr<UMaterial> Green(MakeMaterial(FLinearColor(0.15f, 0.7f, 0.2f)));
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    // Read from the first match before the replay and copied by value, so it is still good once
    // that match is gone.
    const EBwTowerRole Look = Match->State()->Rules->Towers[0]->Spec.Look;
    // Indexing the map makes the entry if the look has none yet, and the reference is used only
    // until the replay.
    FBwTowerVisuals& Visuals = Theme->TowerVisuals[Look];
    Visuals.Mesh = TSoftObjectPtr<UObject>(Block);
    Visuals.Material = TSoftObjectPtr<UObject>(Green.Get());
    Visuals.MeshRotation = FRotator(0.0, 20.0, 0.0);
    const TStrongObjectPtr<UGameInstance> GameInstance = PlayAgainUnder(*Theme);
    ASSERT_NE(Hud, nullptr);

    // The tower built must have the look dressed above, or the card would show some other model
    // than the green block.
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    Controller->CardTower = Tower;
    TArray<uint8> Pixels;
    // As with the enemy card, the first picture brings the model up, the tick turns it, and the
    // second picture is compared.
    ASSERT_TRUE(Picture(Pixels));
    TurnPreview();
    ASSERT_TRUE(Picture(Pixels));
    ASSERT_TRUE(Hud->ModelPreview && Hud->ModelPreview->IsShowing()) << "the look's model turns on the card";
    EXPECT_TRUE(MatchesGolden("HudTowerCardModel", Pixels, Screen, GlyphTolerance));
    Controller->CardTower = nullptr;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_FALSE(Hud->ModelPreview->IsShowing()) << "the card shut, the picture stops";
    Hud->SetCanvas(nullptr);
    // The match goes before its game instance here too, and the pointers into it are cleared,
    // since the strong pointers are released when this body ends.
    Match.reset();
    Hud = nullptr;
    Controller = nullptr;
}

TEST_F(HudPictureTest, ASummonsCardOverTheMap)
{
    const TArray<TObjectPtr<UBwTowerDefinition>>& Kinds = Match->State()->Rules->Towers;
    ABwTowerBase* Tower = nullptr;
    // The Summoner is found by its shown name because its place in the rules isn't fixed. The loop
    // stops at the first one that gets built; with none, Tower stays null and the check below ends
    // the test.
    for (int32 Index = 0; Index < static_cast<int32>(Kinds.size()) && !Tower; ++Index)
    {
        if (Kinds[Index]->Spec.DisplayName.ToString() == "Summoner")
        {
            Tower = BuildTower(Index);
        }
    }
    ASSERT_NE(Tower, nullptr);
    FBwSummonView Summon;
    Summon.Id = 3;
    Summon.Health = 200;
    Tower->Summons = {Summon};
    // The 3 is the summon's id, not its place in the list: the only summon stands at index 0.
    Controller->PickSummon(Tower, 3);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // The model is already on show after the first picture, and is turned to the held yaw before
    // the one that counts.
    TurnPreview();
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(Hud->ModelPreview && Hud->ModelPreview->IsShowing()) << "the summons' model turns on the card";
    EXPECT_TRUE(MatchesGolden("HudSummonCard", Pixels, Screen, GlyphTolerance));
    // Its card shut, the next frame stops the picture.
    Controller->ResetPickState();
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_FALSE(Hud->ModelPreview->IsShowing());
}

TEST_F(HudPictureTest, ABossBarWithItsChipsAndTwoMinibossBars)
{
    UBwEnemyDefinition* const Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    ASSERT_NE(Grunt, nullptr);
    // A copy is made so that the miniboss flag stays off the shared Grunt definition, which the
    // boss in this same test uses.
    const TStrongObjectPtr<UBwEnemyDefinition> Knight(DuplicateObject(Grunt, nullptr));
    Knight->bMiniboss = true;
    const auto Affixes = BwGetBossAffixes();
    ABwEnemy* const Boss = Match->GetWorld()->SpawnActor<ABwEnemy>();
    Boss->Definition = Grunt;
    // The boss flag is in the actor's stats while the miniboss flag is in the definition, so the
    // boss can keep the plain Grunt. Its bar stands at 3100 of 5000, which is 62%.
    Boss->Stats.bBoss = true;
    Boss->Stats.MaxHealth = 5000.0f;
    Boss->Stats.Armor = 12.0f;
    Boss->Stats.FreezeResistance = 0.5f;
    Boss->Stats.SecondWindShare = 0.25f;
    Boss->Stats.Affixes = {Affixes[0].Id, Affixes[2].Id};
    Boss->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Poison};
    Boss->Stats.ResistAmount = 0.2f;
    Boss->Health = 3100.0f;
    Boss->BurnStacks = 5;
    for (int32 Index = 0; Index < 2; ++Index)
    {
        ABwEnemy* const Mini = Match->GetWorld()->SpawnActor<ABwEnemy>();
        Mini->Definition = Knight.Get();
        Mini->Stats.MaxHealth = 800.0f;
        // The first miniboss has 600 of 800 health, 75%, and the second 600 - 250 = 350, about
        // 44%, so the two bars can't be mistaken for each other.
        Mini->Health = 600.0f - 250.0f * static_cast<float>(Index);
        Mini->bFrozen = Index == 1;
        // Only the second miniboss gets affixes, and it gets the whole table, which shows how the
        // bar copes with the longest possible row of chips. A new affix in the table changes this
        // picture.
        if (Index == 1)
        {
            for (const FBwBossAffix& Affix : Affixes)
            {
                Mini->Stats.Affixes.push_back(Affix.Id);
            }
        }
    }
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudBossBars", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheNextWavesWindowWithATwistABossAndResists)
{
    UBwGameRules* const Rules = Match->State()->Rules;
    UBwEnemyDefinition* const Grunt = Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    ASSERT_NE(Grunt, nullptr);
    // Guards the index into the twists in the loop below.
    ASSERT_FALSE(Rules->Endless.Twists.empty());
    TArray<FBwForecastWave> Forecast;
    for (int32 Number = 2; Number < 6; ++Number)
    {
        FBwForecastWave& Entry = Forecast.emplace_back();
        Entry.WaveNumber = Number;
        FBwWaveGroup& Group = Entry.Wave.AddGroup();
        Group.Enemy = Grunt;
        // The counts are 6, 9, 12 and 15 for waves 2 to 5, so each row has its own number and a
        // row in the wrong place shows.
        Group.Count = 3 * Number;
        if (Number == 3)
        {
            Entry.Wave.Twist = Rules->Endless.Twists[0].Id;
            // Group isn't used after this point: adding a second group may move the first and
            // leave the earlier reference dangling. The boss group further down keeps to the same
            // rule.
            FBwWaveGroup& Resisting = Entry.Wave.AddGroup();
            Resisting.Enemy = Grunt;
            Resisting.Count = 4;
            Resisting.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
        }
        if (Number == 5)
        {
            FBwWaveGroup& Boss = Entry.Wave.AddGroup();
            Boss.Enemy = Grunt;
            Boss.bBoss = true;
            Boss.Count = 1;
            Boss.Affixes = {BwGetBossAffixes()[1].Id};
        }
    }
    // The list is built aside and assigned whole, which replaces the match's own forecast, so only
    // these four waves are in the window.
    Match->State()->Forecast = Forecast;
    Hud->bShowWaves = true;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudWaveForecast", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, MarksOverEnemiesSeenFromAbove)
{
    // The marks are placed by projecting world points through View, so it has to be set before
    // Picture, which gives the same eye to every tile.
    FMinimalViewInfo Eye;
    Eye.Location = FVector(-1100.0, 0.0, 650.0);
    Eye.Rotation = FRotator(-22.0, 0.0, 0.0);
    Eye.FOV = 90.0f;
    View = FSceneView(Eye, Screen);
    UBwEnemyDefinition* const Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    ASSERT_NE(Grunt, nullptr);
    const auto Affixes = BwGetBossAffixes();
    // Makes a plain enemy at full health, which the lines below then change one feature at a time.
    // The returned pointer belongs to the world.
    const auto Spawn = [&](const FVector& Where)
    {
        ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
        // The positions are shifted by 550 towards the eye: the enemy asked for at x = 0 stands at
        // -550, which is 550 in front of the eye at -1100.
        Enemy->SetActorLocation(Where - FVector(550.0, 0.0, 0.0));
        Enemy->Definition = Grunt;
        Enemy->Stats.MaxHealth = 100.0f;
        Enemy->Stats.Size = 1.0f;
        Enemy->Health = 100.0f;
        return Enemy;
    };
    ABwEnemy* const Burning = Spawn(FVector(0.0, -500.0, 0.0));
    Burning->Health = 60.0f;
    Burning->BurnStacks = 12;
    Burning->PoisonStacks = 4;
    Burning->Stats.Armor = 6.0f;
    Burning->MarkedBy = 1;
    ABwEnemy* const Resisting = Spawn(FVector(0.0, 0.0, 0.0));
    // Full health and no stacks, so only the resistances set this enemy's marks apart from a plain
    // one's.
    Resisting->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
    Resisting->Stats.ResistAmount = 0.1f;
    ABwEnemy* const Swallower = Spawn(FVector(300.0, 500.0, 0.0));
    Swallower->Stats.Swallow.bSwallows = true;
    Swallower->Stats.Swallow.Radius = 250.0f;
    Swallower->Stats.Swallow.MaxSwallows = 4;
    // Three of four swallows are left, so the mark is seen partly used up.
    Swallower->SwallowsLeft = 3;
    Swallower->SwallowReadiness = 170;
    ABwEnemy* const Boss = Spawn(FVector(50.0, 250.0, 0.0));
    Boss->Stats.bBoss = true;
    Boss->Stats.MaxHealth = 3000.0f;
    // The helper gave it 100 health, so raising the maximum alone would show a nearly empty bar.
    // At 2400 of 3000 it stands at 80%.
    Boss->Health = 2400.0f;
    Boss->Stats.Affixes = {Affixes[0].Id, Affixes[4].Id};
    Boss->Stats.Resists = {EBwDamageType::Poison};
    Boss->Stats.ResistAmount = 0.15f;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudEnemyMarks", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, DamageNumbersOfEachKindAndThePathNoTowerReaches)
{
    const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    // Takes the point half way through the list by index, not by distance: of 9 points, the one at
    // index 4. The path must not be empty.
    const FVector Middle = Placement->GetPathPoints()[Placement->GetPathPoints().size() / 2];
    FMinimalViewInfo Eye;
    Eye.Location = FVector(Middle.X - 2500.0, Middle.Y, 3500.0);
    // From 3500 up, a gaze 55 degrees down meets height 0 about 3500 / tan 55 = 2450 ahead, close
    // to the middle point 2500 in front of the eye.
    Eye.Rotation = FRotator(-55.0, 0.0, 0.0);
    Eye.FOV = 90.0f;
    View = FSceneView(Eye, Screen);
    ASSERT_NE(BuildTower(0), nullptr);
    // Fresh numbers of each kind, and a hit half way through its life; the clock's real time is 0.
    UBwDamageNumbersSubsystem* const Numbers = UWorld::GetSubsystem<UBwDamageNumbersSubsystem>(Match->GetWorld());
    ASSERT_NE(Numbers, nullptr);
    const EBwDamageNumberKind Kinds[] = {EBwDamageNumberKind::Hit, EBwDamageNumberKind::Crit, EBwDamageNumberKind::Burn,
                                         EBwDamageNumberKind::Armoured, EBwDamageNumberKind::Poison};
    // Numbers left by anything before this are dropped, so the picture holds the six added below
    // and no others.
    Numbers->Shown.clear();
    for (int32 Index = 0; Index < 5; ++Index)
    {
        // The five stand in a row 400 apart, from -800 to 800 along y, with amounts from 40 to 140
        // in steps of 25. The loop's bound must stay equal to the length of Kinds.
        Numbers->Shown.push_back(
            {Middle + FVector(0.0, -800.0 + 400.0 * Index, 200.0), 40.0f + 25.0f * Index, Kinds[Index], 0.0, 0.0f});
    }
    // Its time is -0.6, so against a clock at 0 this hit is 0.6 s old while the row above is new.
    Numbers->Shown.push_back({Middle + FVector(600.0, 0.0, 200.0), 1250.0f, EBwDamageNumberKind::Hit, -0.6, 0.0f});
    // The ages are counted from this clock, so it must agree with the times given to the numbers
    // above.
    ABwHUD::FrozenClock->RealSeconds = 0.0;
    Hud->bShowStats = true;
    // The map overlay is drawn for this scope of the open numbers window, so both lines are needed
    // for it to show.
    Hud->StatsScope = 2;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudMapOverlays", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
// Lines said by a joiner, an AI teammate and the tutor, heard just now (the frozen clock's real time is 0).
class HudSpeechPictureTest : public HudPictureTest
{
protected:
    void SetUp() override
    {
        HudPictureTest::SetUp();
        // The player states are found once here; the tests pass them as speakers and as owners of
        // towers.
        Bea = Cast<ABwPlayerState>(Match->LogIn("Bea")->PlayerState.Get());
        Builder = Cast<ABwPlayerState>(Match->LogIn("Builder")->PlayerState.Get());
        ASSERT_NE(Bea, nullptr);
        ASSERT_NE(Builder, nullptr);
        // This comes after the checks, because a failed cast would leave Builder null.
        Builder->SetIsABot(true);
    }
    void Said(APlayerState* const Speaker, const FString& Line, const FVector& Where, const bool bOverTower)
    {
        Match->State()->MulticastSay(Speaker, Line, Where, bOverTower, false);
        // Works on the newest bubble, so it relies on the call above having added one at the back.
        // Without the fixed time the bubble's age would depend on when the test ran.
        Match->State()->SpeechBubbles.back().Time = 0.0;
    }
    ABwPlayerState* Bea = nullptr;
    ABwPlayerState* Builder = nullptr;
};

TEST_F(HudSpeechPictureTest, TheChatWindowWithAnAskToAnswer)
{
    Said(Bea, "Building on the left bend.", FVector::ZeroVector, false);
    Said(Builder, "I'll save for a second Beacon; the river side needs more reach before wave five comes.",
         FVector::ZeroVector, false);
    Match->State()->AddLessonBubble("Field note", "Merged towers keep the best of both.", FVector::ZeroVector, false);
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    // The ask is about one tower of each player, so the second tower is handed to the speaker
    // before the ask is made.
    Theirs->SetOwningPlayer(Builder);
    Match->State()->MulticastSayAsk(Builder, "Shall we merge our towers?", FVector::ZeroVector, false,
                                    Controller->PlayerState.Get(), 2, 0, Mine, Theirs);
    // This flips the window, so it opens only because the conversation was shut before. A second
    // call would close it again.
    Hud->ToggleConversation();
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudChatWindow", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudSpeechPictureTest, BubblesOverTheMapTheRecentLinesAndTheAskPrompt)
{
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    Theirs->SetOwningPlayer(Builder);
    FMinimalViewInfo Eye;
    // The eye is 1600 behind the tower and 900 above it. Looking 20 degrees down, the gaze drops
    // 1600 * tan 20 = 582 on the way and passes about 320 above the tower, where the bubbles
    // float.
    Eye.Location = Mine->GetActorLocation() + FVector(-1600.0, 0.0, 900.0);
    Eye.Rotation = FRotator(-20.0, 0.0, 0.0);
    Eye.FOV = 90.0f;
    View = FSceneView(Eye, Screen);
    Said(Bea, "Danger here!", Mine->GetActorLocation(), true);
    // Said passes false as the last argument and this line needs true, so the call is made
    // directly and its time is fixed by hand in the same way.
    Match->State()->MulticastSay(Builder, "hm", Theirs->GetActorLocation(), true, true);
    Match->State()->SpeechBubbles.back().Time = 0.0;
    Match->State()->MulticastSayAsk(Builder, "Shall we merge our towers?", Theirs->GetActorLocation(), true,
                                    Controller->PlayerState.Get(), 2, 0, Mine, Theirs);
    Match->State()->SpeechBubbles.back().Time = 0.0;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudSpeechBubbles", Pixels, Screen, GlyphTolerance));
    // Opens the first ask record; the test has made only one. The bubbles are still there, so the
    // prompt is drawn over the same scene.
    Hud->OpenAskRecord(0);
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudAskPrompt", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, ThePhotoShotsShareCardOverTheHiddenHud)
{
    // Clears a request that may be left from earlier, so the file name read below can only come
    // from this picture.
    FScreenshotRequest::Reset();
    FBwHudClock Clock;
    Clock.RealSeconds = 50.0;
    ABwHUD::FrozenClock = Clock;
    // The score stays 0: a score set here would stand as the best one for the pictures after it.
    ABwGameState* const State = Match->State();
    State->RunCode = "VALLEY-Q-MEDIUM-7";
    // The photo fields are set directly to jump into the middle of the shot, without running the
    // stages before it. Hud must be at stage 2 before the first tile is drawn.
    Hud->PhotoAfterTime = 0.0;
    Hud->bPhotoMode = true;
    Hud->ShotStamp = FDateTime(2027, 3, 3, 14, 5, 9, 42);
    // The card's stage, its screenshot asked for and still pending: the frame shows the card alone.
    Hud->ShotStage = 2;
    // Equal to the clock's real time, so no time has passed in this stage and it can't run out
    // while the tiles are drawn.
    Hud->ShotStartTime = 50.0;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // The name is built from ShotStamp with every part padded: hour 14, minute 5, second 9 and 42
    // ms give 14-05-09-042.
    EXPECT_TRUE(FScreenshotRequest::GetFilename().EndsWith("Brambleward-2027-03-03-14-05-09-042-card.png"));
    // The name is read first and the request then dropped, so that no later frame carries it out
    // and writes a file.
    FScreenshotRequest::Reset();
    EXPECT_TRUE(MatchesGolden("HudPhotoShareCard", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheQuickChatWheelAimingAtDanger)
{
    Controller->bQuickChatOpen = true;
    Controller->QuickChatCentre = FVector2D(640.0, 380.0);
    // Right and a little up from the centre, where "Danger!" stands.
    Controller->ForcedCursorScreenPoint = FVector2D(760.0, 340.0);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // The choice is worked out from the pointer and the centre, and is checked by number so that a
    // wrong sector is told apart from a drawing change.
    EXPECT_EQ(Controller->GetQuickChatChoice(), 1);
    EXPECT_TRUE(MatchesGolden("HudQuickChatWheel", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheExtractorsChooserBesideAMergedTower)
{
    // Combos are made, and take-outs planned, with what the game installs at start-up.
    BwInstallRecordHooks();
    BwInstallTakeOutPlanner();
    const UBwGameRules& Rules = *Match->State()->Rules;
    // Gives tower indexes of different roles, and two are needed to make a combo. Taking them from
    // the rules avoids fixed indexes that would go stale.
    const TArray<int32> Firsts = BwFirstTowerOfEachRole(Rules);
    ASSERT_GE(Firsts.size(), 2u);
    const FBwLevelledTower Combo = BwComboSpec({Firsts[0], Firsts[1]}, Rules);
    ABwPlayerState* const Ana = BwGetPlayerState(Controller);
    // The merged tower is spawned from the combo's own spec and cost, without going through a
    // merge between two standing towers.
    ABwTowerBase* const Merged =
        Match->GameMode->SpawnTower(Combo.Spec, nullptr, FVector(0.0, 0.0, 0.0), Ana, 1, -1, Combo.Cost, true);
    ASSERT_NE(Merged, nullptr);
    // Takes away the wait for kills before the extractor is started; with kills still to go, there
    // might be no options to choose from.
    Ana->SetExtractKillsToGo(0);
    Controller->StartExtract(Merged, FVector2D(520.0, 260.0));
    // Two towers went into the combo, so two can be taken out. On failure the controller's message
    // is printed, which says why the extractor refused.
    ASSERT_EQ(Controller->TakeOutOptions.size(), 2u) << *Controller->Message;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(Controller->InspectedTower.IsValid());
    EXPECT_TRUE(MatchesGolden("HudExtractorChooser", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheTeamPlanMarkerBetweenAnAITeammatesTowerAndThePlayersPart)
{
    ABwPlayerState* const Builder = Cast<ABwPlayerState>(Match->LogIn("Builder")->PlayerState.Get());
    ASSERT_NE(Builder, nullptr);
    Builder->SetIsABot(true);
    ABwTowerBase* const Anchor = BuildTower();
    // This one stays with the player who built it; only the anchor is handed to the AI teammate,
    // so the plan joins towers of two owners.
    ABwTowerBase* const Part = BuildTower(2);
    ASSERT_NE(Anchor, nullptr);
    ASSERT_NE(Part, nullptr);
    Anchor->SetOwningPlayer(Builder);
    FBwTeamProjectView& Plan = Match->State()->TeamProject;
    Plan.Anchor = Anchor;
    Plan.Part = Part;
    Plan.Owner = Builder;
    Plan.Contributor = Controller->PlayerState.Get();
    // Both names are plain text given by the test and are not worked out from the two towers, so
    // they need not match their kinds.
    Plan.PartKind = "Frost";
    Plan.Merged = "Ice Marksman";
    FMinimalViewInfo Eye;
    Eye.Location = Anchor->GetActorLocation() + FVector(-1400.0, 0.0, 1200.0);
    // Over the 1400 to the tower, a gaze 40 degrees down drops about 1175, so from 1200 above the
    // anchor it passes just over the tower's foot.
    Eye.Rotation = FRotator(-40.0, 0.0, 0.0);
    Eye.FOV = 90.0f;
    View = FSceneView(Eye, Screen);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudTeamPlanMarker", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheLifeHistoryWindowAndTheLifeLostFlash)
{
    ABwGameState& State = *Match->State();
    // An entry takes the wave, the change in lives and its cause. The changes are -1, -1, -1, +2
    // and -3, which come to -4, so the 16 lives set below fit a start with 20.
    State.LifeLog.Add(1, -1, "Grunt");
    State.LifeLog.Add(3, -1, "Runner");
    // The same entry a second time: two leaks of one kind in one wave, so the window has to deal
    // with repeats.
    State.LifeLog.Add(3, -1, "Runner");
    State.LifeLog.Add(4, 2, "Second wind");
    State.LifeLog.Add(5, -3, "Brute");
    State.SetLives(16);
    Hud->bShowLives = true;
    FBwMoment Leak(EBwMoment::LifeLost, 5);
    // The moment matches the last entry in the log, three lives lost in wave 5, so the flash and
    // the history tell the same story.
    Leak.Count = 3;
    // The moment is dated 0.2 s before the standing clock, so the flash is caught partly through
    // and at the same brightness on every run.
    Hud->HandleMoment(Leak, ABwHUD::FrozenClock->WallSeconds - 0.2);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudLifeHistory", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheCrewStripOfAWatchedGameWithTheRecordLine)
{
    for (const char* const Name : {"Builder", "Merger", "Economist"})
    {
        Cast<ABwPlayerState>(Match->LogIn(Name)->PlayerState.Get())->SetIsABot(true);
    }
    Match->State()->bWatching = true;
    // Wave 7 is one past the best of 6 set below, which is what makes the record line appear.
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 7);
    Match->State()->SetLives(1);
    Hud->bCasterView = true;
    Hud->CrewBest = 6;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    // Drawing sets this flag when the record is announced, so it is checked after the picture and
    // separately from the pixels.
    EXPECT_TRUE(Hud->bRecordShown);
    EXPECT_TRUE(MatchesGolden("HudCrewStrip", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheWatchingBannerInPlaceOfTheTowerBar)
{
    Match->State()->bWatching = true;
    // The players window a watched game opens once has been closed: the picture is the banner's.
    Hud->bPlayersShownForWatch = true;
    // Free text shown as the thing being followed; no actor has to be there for it.
    Controller->FollowName = "the front of the wave";
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudWatchingBanner", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheMilestoneBannerWithItsConfettiFalling)
{
    // The celebration starts before the clock is moved on. The other way round it would be 0 s old
    // in the picture, with the banner not yet grown.
    Hud->StartCelebration(10);
    // 1.2 s in: the banner has grown and the confetti is half way down, none of it yet fading.
    ABwHUD::FrozenClock->WallSeconds += 1.2;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudMilestoneBanner", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheBossWavePredictionAboveTheWatchingBanner)
{
    ABwGameState& State = *Match->State();
    State.bWatching = true;
    Hud->bPlayersShownForWatch = true;
    Controller->FollowName = "the front of the wave";
    // The boss wave comes next.
    State.Forecast.clear();
    // The cleared list gets this as its first entry, so no ordinary wave stands before the boss
    // wave.
    FBwForecastWave& Entry = State.Forecast.emplace_back();
    Entry.WaveNumber = 10;
    FBwWaveGroup& Group = Entry.Wave.AddGroup();
    Group.Enemy = State.Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
    Group.Count = 1;
    Group.bBoss = true;
    // The wave number must equal the entry's for the boss wave to be the one that is coming. It is
    // set before the HUD's tick, which looks at the state to decide whether to ask.
    State.SetPhaseAndWave(EBwMatchPhase::Building, 10);
    // The question is asked by the HUD's tick, as in a played game.
    Hud->Tick(0.0f);
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudPredictions", Pixels, Screen, GlyphTolerance));
}

TEST_F(HudPictureTest, TheStartGateWithOneOfTwoPlayersReady)
{
    ABwPlayerState* const Bo = Cast<ABwPlayerState>(Match->LogIn("Bo")->PlayerState.Get());
    ASSERT_NE(Bo, nullptr);
    // Only Bo is marked ready, and the test's own player is left as set-up made them, which gives
    // the one of two.
    Bo->bReadyToStart = true;
    // The start gate's hold.
    Match->State()->PromptHolds |= 64;
    TArray<uint8> Pixels;
    ASSERT_TRUE(Picture(Pixels));
    EXPECT_TRUE(MatchesGolden("HudStartGate", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest

namespace BwHudPictureTest
{
TEST_F(HudPictureTest, TheHostSilenceNoticeOfAJoinerWhoseHostWentQuiet)
{
    UWorld* const World = Match->GetWorld();
    // The world's own driver, or null if it has none, is kept so that it can be put back after the
    // picture.
    UNetDriver* const Before = World->GetNetDriver();
    UBwQuietHostDriver* const Quiet = NewObject<UBwQuietHostDriver>(World);
    Quiet->HearLast(24.6);
    World->SetNetDriver(Quiet);
    TArray<uint8> Pixels;
    // The result is kept instead of being asserted at once: a failing ASSERT_TRUE returns from the
    // test, and the world would then be torn down with the test's driver still in place.
    const bool bPictured = Picture(Pixels);
    World->SetNetDriver(Before);
    ASSERT_TRUE(bPictured);
    EXPECT_TRUE(MatchesGolden("HudHostSilence", Pixels, Screen, GlyphTolerance));
}
} // namespace BwHudPictureTest
