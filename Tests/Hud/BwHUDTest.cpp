/*
 * Tests the HUD of a hosted match: how it turns the game state's moments into banners, caster
 * lines, life losses and notices, and what a whole frame then draws. Most tests call HandleMoment
 * with a time of their own, so gaps and limits are exact and need no waiting. Others go through
 * the game state or OnGameEvent, to check that the HUD listens and that frames show what was kept.
 * The last test joins a second machine to see the same moments arrive there.
 */
#include "Hud/BwHUD.h"

#include "BwHudTestCanvas.h"

#include "Config/ConfigCacheIni.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "NetTestPair.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace BwHUDTest
{
// A listen server has a player of its own on the host, which is what gives these tests a local
// HUD. The owning game instance is where the theme subsystem is looked up.
FWorldCreationParams HostedIn(UGameInstance* const GameInstance)
{
    FWorldCreationParams Params;
    Params.NetMode = NM_ListenServer;
    Params.OwningGameInstance = GameInstance;
    return Params;
}

// A hosted match whose host player "Ana" has the HUD the game mode gives, in a game instance with themes.
class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Initialised before a world names it as its owner, so that its subsystems exist once the
        // match starts.
        GameInstance->Init();
        World = std::make_unique<FTestWorld>(HostedIn(GameInstance.Get()));
        GameMode = (*World)->SpawnActor<ABwGameMode>();
        ASSERT_NE(GameMode, nullptr);
        State = GameMode->GetBwGameState();
        ASSERT_NE(State, nullptr);
        FString Error;
        // Login makes the controller and PostLogin completes the joining, so the HUD is asked for
        // only after both.
        Host = GameMode->Login(nullptr, ROLE_SimulatedProxy, "?Name=Ana", Error);
        ASSERT_NE(Host, nullptr) << *Error;
        GameMode->PostLogin(Host);
        Hud = Host->GetHUD<ABwHUD>();
        ASSERT_NE(Hud, nullptr) << "the match's players get no ABwHUD";
    }
    void TearDown() override
    {
        // The world is still null if the set-up stopped before making one.
        if (World)
        {
            World->Destroy(EEndPlayReason::LevelTransition);
        }
        World.reset();
        // Comes after the world is released, so that its objects can be collected now and don't
        // linger into the next test.
        CollectGarbage();
    }

    static FBwMoment Moment(const EBwMoment Kind, const int32 Wave, const char* What = "", const int32 Count = 0)
    {
        FBwMoment Result(Kind, Wave);
        Result.What = What;
        Result.Count = Count;
        return Result;
    }

    // Held strongly, because a bare pointer would not keep the object through a garbage
    // collection. Members are destroyed in reverse order, so the world below goes before its game
    // instance.
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    std::unique_ptr<FTestWorld> World;
    // This and the pointers below belong to the world and own nothing. They must not be used once
    // TearDown has destroyed it.
    ABwGameMode* GameMode = nullptr;
    ABwGameState* State = nullptr;
    APlayerController* Host = nullptr;
    ABwHUD* Hud = nullptr;
};

// One moment and the banner it should make. When no title is set, the remaining fields are not
// looked at.
struct FBannerCase
{
    FBwMoment Moment;
    // Unset: no banner.
    std::optional<FString> Title;
    FString Subtitle;
    float Seconds;
    float TitleSize;
};
} // namespace BwHUDTest

using BwHUDTest::HudTest;

TEST_F(HudTest, HearsTheGameStatesMomentsUntilItEndsPlay)
{
    // Goes through the game state, not straight to HandleMoment, so it fails if the HUD was never
    // bound to the state.
    State->NoteMoment(Moment(EBwMoment::WaveStart, 3, "5 Grunts"));
    EXPECT_STREQ(*Hud->BannerTitle, "WAVE 3");
    EXPECT_GE(Hud->BannerStart, 0.0);
    Hud->Destroy();
    // A frame passes so that the destroyed HUD has really ended play before the next moment is
    // sent.
    World->TickFrames(1);
    // Nobody left listening: a moment after the HUD went is noted without it.
    State->NoteMoment(Moment(EBwMoment::WaveCleared, 3));
}

TEST_F(HudTest, EachKindsBannerItsCaptionSubtitleTimeAndSize)
{
    using BwHUDTest::FBannerCase;
    // The words in What become a subtitle for a starting wave only: WaveCleared is given "ignored"
    // and must still have an empty one. Wave 250 is a milestone like wave 7, as it is no multiple
    // of 100.
    const FBannerCase Cases[] = {
        {Moment(EBwMoment::WaveStart, 3, "5 Grunts"), FString("WAVE 3"), "5 Grunts", 2.2f, 2.6f},
        {Moment(EBwMoment::WaveCleared, 3, "ignored"), FString("CLEARED"), "", 1.4f, 1.8f},
        {Moment(EBwMoment::Milestone, 7), FString("WAVE 7 BEATEN!"), "", 3.0f, 2.8f},
        {Moment(EBwMoment::Milestone, 250), FString("WAVE 250 BEATEN!"), "", 3.0f, 2.8f},
        // Every hundredth wave celebrates otherwise.
        {Moment(EBwMoment::Milestone, 100), std::nullopt, "", 0.0f, 0.0f},
        {Moment(EBwMoment::Milestone, 200), std::nullopt, "", 0.0f, 0.0f},
        {Moment(EBwMoment::BossDown, 10, "Ogre"), std::nullopt, "", 0.0f, 0.0f},
        {Moment(EBwMoment::LifeLost, 10, "Ogre", 1), std::nullopt, "", 0.0f, 0.0f},
        {Moment(EBwMoment::GameOver, 10), std::nullopt, "", 0.0f, 0.0f},
    };
    double Now = 50.0;
    for (const FBannerCase& Case : Cases)
    {
        // The last banner stands until a moment with one replaces it.
        Hud->BannerTitle = "OLD";
        Hud->BannerSubtitle = "old";
        Hud->BannerStart = 1.0;
        Now += 10.0;
        Hud->HandleMoment(Case.Moment, Now);
        SCOPED_TRACE(*Case.Title.value_or(FString("no banner")));
        if (!Case.Title)
        {
            // A moment without a banner must leave the standing one alone, its start time
            // included, or the old banner would show for longer.
            EXPECT_STREQ(*Hud->BannerTitle, "OLD");
            EXPECT_EQ(Hud->BannerStart, 1.0);
            continue;
        }
        EXPECT_STREQ(*Hud->BannerTitle, **Case.Title);
        EXPECT_STREQ(*Hud->BannerSubtitle, *Case.Subtitle);
        EXPECT_EQ(Hud->BannerStart, Now);
        EXPECT_FLOAT_EQ(Hud->BannerSeconds, Case.Seconds);
        EXPECT_FLOAT_EQ(Hud->BannerTitleSize, Case.TitleSize);
    }
}

TEST_F(HudTest, TheActiveThemesCaptionWordsTheBannerUnlessItIsBlank)
{
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    // The wave number replaces {0}, so wave 4 reads "ROUND 4". A caption of spaces alone counts as
    // blank and the built-in word is used.
    Theme->Voice.Captions = {{FName("WaveStart"), "ROUND {0}"}, {FName("WaveCleared"), "   "}};
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
    Hud->HandleMoment(Moment(EBwMoment::WaveStart, 4), 10.0);
    EXPECT_STREQ(*Hud->BannerTitle, "ROUND 4");
    Hud->HandleMoment(Moment(EBwMoment::WaveCleared, 4), 20.0);
    EXPECT_STREQ(*Hud->BannerTitle, "CLEARED");
    // Clearing the theme must bring back the built-in words at once, with no wording kept from the
    // theme.
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(nullptr);
    Hud->HandleMoment(Moment(EBwMoment::WaveStart, 5), 30.0);
    EXPECT_STREQ(*Hud->BannerTitle, "WAVE 5");
}

TEST_F(HudTest, LivesLostCloseTogetherAddUpAndALaterLossStartsAgain)
{
    struct FCase
    {
        double Time;
        int32 Lives;
        int32 Count;
    };
    // The limit lies between 1.5 and 1.625 seconds. The loss at 104.5 comes 1.5 after the one at
    // 103 and adds up, 1 + 2 = 3, while the one at 106.125 comes 1.625 later and starts again at
    // its own 4. A loss of 0 lives leaves the count as it is.
    const FCase Cases[] = {
        {100.0, 1, 1},
        {100.5, 1, 2},
        {101.0, 1, 3},
        {103.0, 1, 1},
        // Just under the gap adds; just over it starts again.
        {104.5, 2, 3},
        {106.125, 4, 4},
        {106.25, 0, 4},
    };
    for (const FCase& Case : Cases)
    {
        Hud->HandleMoment(Moment(EBwMoment::LifeLost, 3, "Grunt", Case.Lives), Case.Time);
        EXPECT_EQ(Hud->LifeLossCount, Case.Count) << "at " << Case.Time;
        // The flash time moves with each loss, whether the loss adds to the count or restarts it.
        EXPECT_EQ(Hud->LifeLostFlashTime, Case.Time);
    }
}

TEST_F(HudTest, ACastersLineHoldsTwoAndAHalfSecondsUnlessTheGameEnds)
{
    // The number is worked into the caster's lines below.
    State->SetLives(4);
    struct FCase
    {
        FBwMoment Moment;
        double Time;
        const char* Line;
        int32 Number;
    };
    FBwMoment Won = Moment(EBwMoment::GameOver, 30);
    // On a GameOver moment this flag gives the line for a won game.
    Won.bBoss = true;
    // The rows run in order on one HUD and build on each other. The line of 10.0 may be replaced
    // from 12.5 on, exactly 2.5 seconds later. The end of the game at 13.5 cuts in just one second
    // after that. Time may step back from 13.0 to 12.5 here because a moment without a line
    // changes nothing.
    const FCase Cases[] = {
        {Moment(EBwMoment::LowLives, 30), 10.0, "4 lives left. The pressure is on.", 1},
        // A second line a second later is dropped, and so is a moment without one.
        {Moment(EBwMoment::BossDown, 30, "Ogre"), 11.0, "4 lives left. The pressure is on.", 1},
        {Moment(EBwMoment::WaveCleared, 30), 13.0, "4 lives left. The pressure is on.", 1},
        // Its running number picks the wording.
        {Moment(EBwMoment::LowLives, 30), 12.5, "Down to 4 lives. Can they hold?", 2},
        {Moment(EBwMoment::Milestone, 30), 13.0, "Down to 4 lives. Can they hold?", 2},
        {Won, 13.5, "And that's the game! The crew takes it.", 3},
    };
    for (const FCase& Case : Cases)
    {
        Hud->HandleMoment(Case.Moment, Case.Time);
        EXPECT_STREQ(*Hud->CasterLine, Case.Line) << "at " << Case.Time;
        EXPECT_EQ(Hud->CasterLineNumber, Case.Number) << "at " << Case.Time;
    }
    // The time is that of the last line accepted, so the dropped moments did not extend any line.
    EXPECT_EQ(Hud->CasterLineTime, 13.5);
}

TEST_F(HudTest, PlayerNoticesKeepTheLatestFourAndNoneAboutTheLocalPlayerComingBack)
{
    const char* const Leavers[] = {"Bo", "Cy", "Di", "Ed"};
    double Now = 5.0;
    for (const char* const Name : Leavers)
    {
        Hud->HandleMoment(Moment(EBwMoment::PlayerLeft, 2, Name), Now += 1.0);
    }
    Hud->HandleMoment(Moment(EBwMoment::PlayerTakenOver, 2, "Fay", 3), Now += 1.0);
    // Five notices were made and four are kept, so Bo's, the oldest, is gone and Cy's is now in
    // front.
    ASSERT_EQ(Hud->PlayerNotices.size(), 4u);
    EXPECT_STREQ(*Hud->PlayerNotices.front().Title, "Cy left the game");
    EXPECT_STREQ(*Hud->PlayerNotices.back().Title, "Fay's towers are now run by AI");
    EXPECT_STREQ(*Hud->PlayerNotices.back().Body, "It plays their 3 towers and gold until they come back");
    EXPECT_TRUE(Hud->PlayerNotices.back().bAccent);
    EXPECT_FALSE(Hud->PlayerNotices.front().bAccent);
    EXPECT_EQ(Hud->PlayerNotices.back().Time, Now);

    // The local player's own return, whatever its letter case, shows nothing; another's does.
    Hud->HandleMoment(Moment(EBwMoment::PlayerBack, 2, "ANA"), Now += 1.0);
    EXPECT_STREQ(*Hud->PlayerNotices.back().Title, "Fay's towers are now run by AI");
    Hud->HandleMoment(Moment(EBwMoment::PlayerBack, 2, "Bo"), Now += 1.0);
    EXPECT_STREQ(*Hud->PlayerNotices.back().Title, "Bo is back");
    // Bo's return pushed out Cy's notice and no other: the local player's return had taken no
    // place in the list.
    EXPECT_STREQ(*Hud->PlayerNotices.front().Title, "Di left the game");
    // Moments of other kinds make no notice.
    Hud->HandleMoment(Moment(EBwMoment::BossDown, 2, "Ogre"), Now += 1.0);
    EXPECT_STREQ(*Hud->PlayerNotices.back().Title, "Bo is back");
}

// Until its first frame the HUD holds its start values: no button hovered, copy buttons long past, no slider
// dragged, the frame's scales at 1 and the interface record's own defaults.
TEST_F(HudTest, BeforeItsFirstFrameItHoldsItsStartValues)
{
    // This lies outside the window, so even the huge box below, which begins at 0, 0, doesn't
    // contain the mouse.
    EXPECT_EQ(Hud->MousePosition, FVector2D(-1.0, -1.0));
    EXPECT_FALSE(Hud->IsMouseOver(0.0f, 0.0f, 100000.0f, 100000.0f)) << "no button is hovered";
    // The values are read once, before any frame is drawn, and widened to double so that one exact
    // comparison serves them all.
    const struct
    {
        const char* What;
        double Value;
        double Default;
    } Cases[] = {
        {"LastCodeCopyTime", Hud->LastCodeCopyTime, -100.0},
        {"RunCodeCopyTime", Hud->RunCodeCopyTime, -100.0},
        {"DuelCodeCopyTime", Hud->DuelCodeCopyTime, -100.0},
        {"CountdownWave", static_cast<double>(Hud->CountdownWave), -1.0},
        {"TextScale", Hud->TextScale, 1.0},
        {"UIScale", Hud->UIScale, 1.0},
        {"SoundSliderDrag", static_cast<double>(Hud->SoundSliderDrag), -1.0},
        {"ShowTrait", static_cast<double>(Hud->ShowTrait), -1.0},
        {"PhotoAfterTime", Hud->PhotoAfterTime, -1.0},
        {"the record's corner radius", Hud->Palette.CornerRadius, 4.5},
        {"the record's face scale", Hud->Palette.FaceScale, 1.0},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Value, Case.Default) << Case.What;
    }
    EXPECT_LT(Hud->LifeLostFlashTime, -1.0) << "no life was lost";
    EXPECT_EQ(Hud->TextColor, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Hud->MutedTextColor, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Hud->AccentColor, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Hud->Palette.UIAccentColor, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f));
    EXPECT_TRUE(Hud->CornerTextures.empty());
    EXPECT_FALSE(Hud->ModelPreview) << "no preview until a card shows a model";
}

TEST(BwHUDScale, TheScreenFactorIsClampedBeforeThePlayersScale)
{
    struct FCase
    {
        float Height;
        float InterfaceScale;
        float Expected;
    };
    // The screen factor is 1.3 at a height of 1080, grows with the height and is held between 0.65
    // and 2.6. The last row shows the order: 4320 gives 5.2, clamped to 2.6, times 0.5 is 1.3.
    // Clamping after the player's scale would give 2.6.
    const FCase Cases[] = {
        {1080.0f, 1.0f, 1.3f}, {540.0f, 1.0f, 0.65f},  {300.0f, 1.0f, 0.65f}, {2160.0f, 1.0f, 2.6f},
        {4320.0f, 1.0f, 2.6f}, {1080.0f, 1.5f, 1.95f}, {4320.0f, 0.5f, 1.3f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(ABwHUD::ComputeUIScale(Case.Height, Case.InterfaceScale), Case.Expected, 1e-5f)
            << Case.Height << " x " << Case.InterfaceScale;
    }
}

TEST_F(HudTest, AFrameDrawsWhatIsStillShownAndNothingWithoutTheMatchsRules)
{
    const TStrongObjectPtr<UBwHudTestCanvas> Canvas(NewObject<UBwHudTestCanvas>());
    Canvas->ClipX = 1920.0f;
    Canvas->ClipY = 540.0f;
    // Draws one whole frame and returns a copy of its texts. The canvas is lent to the HUD only
    // while it draws, and the list is emptied first so that frames don't mix.
    const auto DrawFrame = [&]()
    {
        Canvas->Texts.clear();
        Hud->SetCanvas(Canvas.Get());
        Hud->DrawHUD();
        Hud->SetCanvas(nullptr);
        return Canvas->Texts;
    };
    Hud->OnGameEvent(Moment(EBwMoment::WaveStart, 3, "5 Grunts"));
    // Nothing is drawn yet, but the banner is kept: "WAVE 3" is expected in the first frame that
    // has rules.
    EXPECT_TRUE(DrawFrame().empty()) << "drawn without the match's rules";

    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    State->SetRules(Rules.Get(), false);
    State->SetLives(4);
    Hud->OnGameEvent(Moment(EBwMoment::LowLives, 3));
    Hud->OnGameEvent(Moment(EBwMoment::LifeLost, 3, "Grunt", 2));
    Hud->OnGameEvent(Moment(EBwMoment::PlayerLeft, 3, "Bo", 1));
    const TArray<FString> Notices = {"WAVE 3",
                                     "5 Grunts",
                                     "LIFE LOST -2",
                                     "Bo left the game",
                                     "Their tower waits for them to come back",
                                     "4 lives left. The pressure is on."};
    // The notices come after the bars and buttons, in this order (the banner, the flash, then the moments feed),
    // each with its shadow first.
    const TArray<FString> Drawn = DrawFrame();
    // The search goes on from the last find, so a notice drawn too early is not found. It stops at
    // the shadow's copy, which does no harm because the next notice has other words.
    auto From = Drawn.begin();
    for (const FString& Notice : Notices)
    {
        From = std::find(From, Drawn.end(), Notice);
        ASSERT_NE(From, Drawn.end()) << *Notice;
        // One for the shadow and one for the text. A third would mean that the notice is drawn
        // twice.
        EXPECT_EQ(std::count(Drawn.begin(), Drawn.end(), Notice), 2) << *Notice;
    }
    // This follows from the canvas height of 540: 540 / 1080 x 1.3 = 0.65.
    EXPECT_FLOAT_EQ(Hud->UIScale, 0.65f);

    // Long gone: nothing of it shows.
    const double LongAgo = FPlatformTime::Seconds() - 100.0;
    Hud->BannerStart = LongAgo;
    Hud->CasterLineTime = LongAgo;
    Hud->LifeLostFlashTime = LongAgo;
    Hud->PlayerNotices.front().Time = LongAgo;
    const TArray<FString> Later = DrawFrame();
    for (const FString& Notice : Notices)
    {
        EXPECT_EQ(std::find(Later.begin(), Later.end(), Notice), Later.end()) << *Notice;
    }
}

TEST_F(HudTest, OnlyTheHostsOwnPlayerHasAHudOnTheHost)
{
    FString Error;
    // An autonomous proxy is a player who sits at another machine, unlike Ana, who logged in as a
    // simulated proxy. The HUD of such a player belongs on that machine.
    APlayerController* const Joiner = GameMode->Login(nullptr, ROLE_AutonomousProxy, "?Name=Bo", Error);
    ASSERT_NE(Joiner, nullptr) << *Error;
    GameMode->PostLogin(Joiner);
    EXPECT_EQ(Joiner->GetHUD(), nullptr);
    EXPECT_EQ(Hud->BoundGameState.Get(), State);
}

// Every machine announces the match's moments: a joiner's own HUD shows the host's wave banner.
TEST(BwHUDOnAJoiner, TheJoinersHudShowsTheHostsMoments)
{
    constexpr const char* GameModeSection = "/Script/BwCore.BwGameMode";
    // Set before the match is hosted, because the game mode takes its rules from the config.
    GConfig->SetString(GameModeSection, "Rules", "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble", GGameIni);
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error, "?Name=Joiner", "L_Meadow?game=BwGameMode?listen?Seed=1")) << *Error;
    ABwGameMode* const GameMode = BwGetGameMode(Pair.HostWorld());
    ASSERT_NE(GameMode, nullptr);
    // Looked up anew at each use, since the joiner may have no controller or HUD yet while the
    // pair is ticking.
    const auto JoinerHud = [&Pair]()
    {
        APlayerController* const Controller = Pair.JoinerController();
        return Controller ? Controller->GetHUD<ABwHUD>() : nullptr;
    };
    // The moment is sent once, so the joiner's HUD must be bound to its game state first or it
    // would miss it.
    ASSERT_TRUE(Pair.TickUntil([&] { return JoinerHud() && JoinerHud()->BoundGameState.Get(); }));
    FBwMoment Start(EBwMoment::WaveStart, 4);
    Start.What = "Ogres";
    GameMode->GetBwGameState()->MulticastMoment(Start);
    // The multicast needs some ticks to cross the connection, so the title is waited for.
    EXPECT_TRUE(Pair.TickUntil([&] { return JoinerHud()->BannerTitle.Equals("WAVE 4"); }));
    EXPECT_STREQ(*JoinerHud()->BannerSubtitle, "Ogres");
    GConfig->RemoveKey(GameModeSection, "Rules", GGameIni);
}
