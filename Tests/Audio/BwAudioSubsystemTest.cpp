#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwBatchRun.h"

#include "AudioTestDevice.h"
#include "BwAudioTestGame.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "LogCapture.h"
#include "WorldActors/Audio/BwTowerVolume.h"

#include <gtest/gtest.h>

using namespace BwAudioTestSounds;

namespace BwAudioSubsystemTestPrivate
{
constexpr double GapSeconds = 0.05;

const FVector Spot(100.0, 200.0, 0.0);

// The game on the dummy driver, with a tower's fire sound and a keyed crit sound of known names.
class BwAudioSubsystemTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // device.
    void SetUp() override { ASSERT_TRUE(Device.IsOpen()); }

    // Declared before Game, so the device is open when the game's subsystem is made and is still
    // there while the game shuts down: members are destroyed in reverse order.
    FTestAudioDevice Device{FTestAudioDevice::EDriver::Dummy};
    FBwAudioTestGame Game;
    USoundWave* const Fire = MakeConstantLoop(1, "S_TestFire");
    USoundWave* const Crit = MakeConstantLoop(1, "S_TestCrit");
};
} // namespace BwAudioSubsystemTestPrivate

using namespace BwAudioSubsystemTestPrivate;

TEST(BwTowerVolumeTest, TheSoundVerdictFollowsTheSelectedTower)
{
    struct FCase
    {
        const char* Name;
        FBwTowerVolume Verdict;
        EBwSoundFocus Focus;
        float Volume;
    };
    // The arguments read as the tower's own volume, whether a tower is selected, whether it is
    // this one, and the selected tower's volume. The last decides if others step back: with 0.0
    // the focus is None, with 0.1 it is Other.
    const FCase Cases[] = {
        {"none selected: as made", FBwTowerVolume(1.0f, false, false, 1.0f), EBwSoundFocus::None, 1.0f},
        {"the selected tower", FBwTowerVolume(1.0f, true, true, 1.0f), EBwSoundFocus::Selected, 1.0f},
        {"another tower", FBwTowerVolume(1.0f, true, false, 1.0f), EBwSoundFocus::Other, 1.0f},
        {"turned down and selected", FBwTowerVolume(0.5f, true, true, 0.5f), EBwSoundFocus::Selected, 0.5f},
        {"turned down, another selected", FBwTowerVolume(0.5f, true, false, 1.0f), EBwSoundFocus::Other, 0.5f},
        {"the selected tower muted turns nobody down", FBwTowerVolume(1.0f, true, false, 0.0f), EBwSoundFocus::None,
         1.0f},
        {"a quiet selected tower still stands out", FBwTowerVolume(1.0f, true, false, 0.1f), EBwSoundFocus::Other,
         1.0f},
        {"no tower's sound", FBwTowerVolume(), EBwSoundFocus::None, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Verdict.Focus, Case.Focus) << Case.Name;
        EXPECT_FLOAT_EQ(Case.Verdict.Volume, Case.Volume) << Case.Name;
    }
    // The factor is kept apart from Verdict.Volume: a tower at 0.5 with another one selected keeps
    // 0.5 there, and the 0.6 comes in only when the sound is played.
    EXPECT_FLOAT_EQ(BwSoundFocusVolume(EBwSoundFocus::None), 1.0f);
    EXPECT_FLOAT_EQ(BwSoundFocusVolume(EBwSoundFocus::Selected), 1.3f);
    EXPECT_FLOAT_EQ(BwSoundFocusVolume(EBwSoundFocus::Other), 0.6f);
}

TEST_F(BwAudioSubsystemTest, ASoundPlaysAtTheFocusFactorTimesTheEffectsVolumeTimesItsOwn)
{
    // Not 1, so that leaving out the effects volume would show. The expected products are 1.3 x
    // 0.5 x 0.8 = 0.52, 0.6 x 0.5 x 0.8 = 0.24 and 0.5 x 0.8 = 0.4.
    Game.Settings.EffectsVolume = 0.5f;
    struct FCase
    {
        const char* Name;
        FBwTowerVolume Verdict;
        float Volume;
    };
    const FCase Cases[] = {
        {"the selected tower's", FBwTowerVolume(0.8f, true, true, 0.8f), 1.3f * 0.5f * 0.8f},
        {"another tower's", FBwTowerVolume(0.8f, true, false, 1.0f), 0.6f * 0.5f * 0.8f},
        {"with none selected", FBwTowerVolume(0.8f, false, false, 1.0f), 0.5f * 0.8f},
    };
    for (const FCase& Case : Cases)
    {
        // A new wave for each case, because the loops of the earlier cases are not stopped and
        // FindPlaying would return them too.
        USoundWave* const Sound = MakeConstantLoop(1);
        Game.Audio->PlaySlotSound(Sound, Spot, Case.Verdict);
        const TArray<UAudioComponent*> Playing = Game.FindPlaying(Sound);
        ASSERT_EQ(Playing.size(), 1u) << Case.Name;
        EXPECT_FLOAT_EQ(Playing[0]->VolumeMultiplier, Case.Volume) << Case.Name;
        EXPECT_EQ(Playing[0]->GetComponentLocation(), Spot) << Case.Name;
        EXPECT_FALSE(Playing[0]->bIsUISound) << Case.Name;
        EXPECT_GE(Playing[0]->PitchMultiplier, 0.95f) << Case.Name;
        // Compared with the double 1.05, so the nearest float, about 1.04999995, still passes;
        // against 1.05f the upper end itself would fail.
        EXPECT_LT(Playing[0]->PitchMultiplier, 1.05) << Case.Name;
    }
    // Without a location: an interface sound, playing on through a pause.
    USoundWave* const OnScreen = MakeConstantLoop(1);
    Game.Audio->PlaySlotSound(OnScreen, TOptional<FVector>(), FBwTowerVolume());
    ASSERT_EQ(Game.FindPlaying(OnScreen).size(), 1u);
    EXPECT_TRUE(Game.FindPlaying(OnScreen)[0]->bIsUISound);
}

TEST_F(BwAudioSubsystemTest, PitchesVaryByUpToFivePercentEitherWay)
{
    // Both start outside the allowed range on the far side, so the first pitch replaces them.
    float Lowest = 2.0f;
    float Highest = 0.0f;
    for (int32 Index = 0; Index < 100; ++Index)
    {
        USoundWave* const Sound = MakeConstantLoop(1);
        Game.Audio->PlaySlotSound(Sound, Spot, FBwTowerVolume());
        const TArray<UAudioComponent*> Playing = Game.FindPlaying(Sound);
        ASSERT_EQ(Playing.size(), 1u);
        Lowest = std::min(Lowest, Playing[0]->PitchMultiplier);
        Highest = std::max(Highest, Playing[0]->PitchMultiplier);
        // Stopped before the next start, so the hundred loops never sound together.
        Playing[0]->Stop();
    }
    EXPECT_GE(Lowest, 0.95f);
    EXPECT_LT(Highest, 1.05);
    // A constant pitch would pass the two bounds above. A spread of more than half the 0.1 wide
    // range can only come from pitches on both sides of 1.0.
    EXPECT_GT(Highest - Lowest, 0.05f);
}

TEST_F(BwAudioSubsystemTest, MutedTowersSwitchedOffSoundsAndMissingKeysPlayNothing)
{
    Game.AddThemeSound("Combat.Crit", Crit);
    Game.AddSlotSound("TowerVisuals[SingleTarget].FireSound", Fire);
    Game.AddSlotSound("Sounds[Combat.Crit]", Crit);
    // Each entry ties the name of a switch to a slot path. Tower.Marksman.Fire leads through its
    // path to the asset in Fire, which is how a sound played without a key can be recognised as
    // switched off.
    Game.Switchable = {{"Tower.Marksman.Fire", "TowerVisuals[SingleTarget].FireSound", "Towers", "Marksman: firing"},
                       {"Combat.Crit", "Sounds[Combat.Crit]", "Combat", "Critical hit"}};
    Game.Settings.MutedSounds = {"Tower.Marksman.Fire", "Combat.Crit"};
    // The capture has to begin before the switches are applied, since that call writes the first
    // line looked for.
    FLogCapture Log;
    Game.Audio->ApplySoundSwitches();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "Switched off: Combat.Crit,Tower.Marksman.Fire (1 of them towers', enemies' or the summons' "
                        "sounds in " +
                            Game.Theme->GetName() + ")."),
              1);

    // The asset of a switched-off tower sound is silent for every tower that uses it; a keyed one by its key.
    Game.Audio->PlaySlotSound(Fire, Spot, FBwTowerVolume(1.0f, true, true, 1.0f));
    Game.Audio->PlaySlotSound(Fire, Spot, FBwTowerVolume(0.5f, true, false, 1.0f));
    Game.Audio->PlaySound("Combat.Crit", Spot, FBwTowerVolume());
    EXPECT_EQ(Game.Audio->SpawnSlotSound(Fire, Spot, FBwTowerVolume()), nullptr);
    // Three requests for Fire but two lines: SpawnSlotSound tells of its refusal by returning null
    // and is not expected to log it.
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Held back S_TestFire (switched off)."), 2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Held back Combat.Crit (switched off)."), 1);

    // A muted tower is held back by name; a key the theme lacks plays and logs nothing.
    Game.Settings.MutedSounds.clear();
    Game.Audio->ApplySoundSwitches();
    // A volume need not be exactly zero to count as muted: 0.0005 is held back here just as 0.0 is
    // in the next call.
    Game.Audio->PlaySlotSound(Fire, Spot, FBwTowerVolume(0.0005f, false, false, 1.0f));
    Game.Audio->PlaySound("Combat.Crit", Spot, FBwTowerVolume(0.0f, true, true, 0.0f));
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Held back S_TestFire (the tower is muted)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Held back Combat.Crit (the tower is muted)."), 1);
    // Comparing the number of all captured lines catches any message about the unknown key,
    // whatever its wording.
    const int32 LinesBefore = static_cast<int32>(Log.GetLines().size());
    Game.Audio->PlaySound("Combat.Nothing", Spot, FBwTowerVolume());
    EXPECT_EQ(static_cast<int32>(Log.GetLines().size()), LinesBefore);
    EXPECT_TRUE(Game.FindPlaying(Fire).empty());
    EXPECT_TRUE(Game.FindPlaying(Crit).empty());

    // Heard again once switched on.
    Game.Audio->PlaySlotSound(Fire, Spot, FBwTowerVolume(1.0f, true, true, 1.0f));
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Playing S_TestFire (the selected tower's)."), 1);
    Game.Audio->PlaySound("Combat.Crit", TOptional<FVector>(), FBwTowerVolume());
    // A start is logged under the asset's name, S_TestCrit, whereas the switched-off and muted
    // lines above name the key, Combat.Crit.
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Playing S_TestCrit on screen."), 1);
    EXPECT_EQ(Game.FindPlaying(Crit).size(), 1u);
}

TEST_F(BwAudioSubsystemTest, InterfaceSoundsPlayAtAnyGameSpeedOthersThinAboveTheCap)
{
    // 10 ms sounds, each start over long before the next.
    USoundWave* const Click = MakeWave(TArray<int16>(480, 1), 1, false, 48000, "S_TestClick");
    USoundWave* const Hit = MakeWave(TArray<int16>(480, 1), 1, false, 48000, "S_TestHit");
    Game.AddThemeSound("Interface.Click", Click);
    Game.AddThemeSound("Combat.Crit", Hit);
    Game.Settings.SoundSpeedCap = 2.0f;
    // Ten times the normal speed against a cap of 2. The share expected to play equals the cap
    // over the speed: 2 / 10 of five requests is one start, and the other four are held back.
    Game.GetWorld()->GetWorldSettings()->SetTimeDilation(10.0f);
    FLogCapture Log;
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Game.Audio->PlaySound("Interface.Click", TOptional<FVector>(), FBwTowerVolume());
        Game.Audio->PlaySound("Combat.Crit", TOptional<FVector>(), FBwTowerVolume());
        // Past the least gap between two starts, so only the game speed holds sounds back.
        FTestAudioDevice::PumpFor(GapSeconds);
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Playing S_TestClick on screen."), 5);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Playing S_TestHit on screen."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Held back S_TestHit (too many at once)."), 4);
}

TEST_F(BwAudioSubsystemTest, ADecodedSoundPlaysACopyThatIsStoppedAfterItsClip)
{
    const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
    Clip->SampleRate = 48000;
    Clip->NumChannels = 1;
    // 2400 mono samples at 48000 a second last 0.05 s, the length from which the stop below is
    // reckoned.
    Clip->Samples.assign(2400, 1000);
    UBwRuntimeSoundWave* const Decoded = NewObject<UBwRuntimeSoundWave>();
    Decoded->SetClip(Clip, false);
    // Taken before the first start, so the time measured from it is never shorter than the sounds
    // have been running.
    const double Started = FPlatformTime::Seconds();
    Game.Audio->PlaySlotSound(Decoded, Spot, FBwTowerVolume());
    Game.Audio->PlaySlotSound(Decoded, TOptional<FVector>(), FBwTowerVolume(1.0f, true, true, 1.0f));
    const TArray<UAudioComponent*> Playing = Game.FindPlaying(Decoded);
    ASSERT_EQ(Playing.size(), 2u);
    // FindPlaying knows both components by the clip they share with Decoded. Each must still play
    // a wave object of its own, so that two overlapping plays do not share one.
    EXPECT_NE(Playing[0]->Sound.Get(), Decoded);
    EXPECT_NE(Playing[0]->Sound.Get(), Playing[1]->Sound.Get());
    // Refused because the sound is a decoded one: nothing is muted or switched off here.
    EXPECT_EQ(Game.Audio->SpawnSlotSound(Decoded, Spot, FBwTowerVolume(1.0f, true, true, 1.0f)), nullptr);
    // A 0.05 s clip is stopped 0.1 s after it has played: it would otherwise go on in silence for ever. The
    // stop keeps to the clock, not to frame steps, which a fixed time step runs faster than the sound plays:
    // a long step taken at once stops nothing (unless a loaded machine really took that long to get here).
    FTSTicker::GetCoreTicker().Tick(0.25f);
    // The stop falls due 0.05 + 0.1 = 0.15 s after the start, so below 0.1 s both must still play.
    // On a slower run the check is skipped, not failed.
    if (FPlatformTime::Seconds() - Started < 0.1)
    {
        EXPECT_EQ(Game.FindPlaying(Decoded).size(), 2u);
    }
    // Sleeping for 0.2 s of real time passes the 0.15 s mark however fast the lines above ran. The
    // tick of 0 s then only gives the ticker its turn.
    FPlatformProcess::Sleep(0.2f);
    FTSTicker::GetCoreTicker().Tick(0.0f);
    EXPECT_TRUE(Game.FindPlaying(Decoded).empty());
}

TEST_F(BwAudioSubsystemTest, APreviewPlaysOnceAtTheEffectsVolumeEvenWhenSwitchedOff)
{
    Game.AddSlotSound("TowerVisuals[SingleTarget].FireSound", Fire);
    Game.AddSlotSound("Sounds[Combat.Crit]", Crit);
    Game.Settings.EffectsVolume = 0.4f;
    Game.Settings.MutedSounds = {"Tower.Marksman.Fire"};
    FLogCapture Log;
    Game.Audio->PreviewSound(
        {"Tower.Marksman.Fire", "TowerVisuals[SingleTarget].FireSound", "Towers", "Marksman: firing"});
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Preview of Tower.Marksman.Fire: S_TestFire."), 1);
    ASSERT_EQ(Game.FindPlaying(Fire).size(), 1u);
    const UAudioComponent* const Preview = Game.FindPlaying(Fire)[0];
    // The plain effects volume and a pitch of exactly 1.0: a preview gets neither a focus factor
    // nor the random pitch of the other plays.
    EXPECT_FLOAT_EQ(Preview->VolumeMultiplier, 0.4f);
    EXPECT_FLOAT_EQ(Preview->PitchMultiplier, 1.0f);
    EXPECT_TRUE(Preview->bIsUISound);

    // The next preview stops the one before; a slot the theme lacks plays nothing.
    Game.Audio->PreviewSound({"Combat.Crit", "Sounds[Combat.Crit]", "Combat", "Critical hit"});
    EXPECT_TRUE(Game.FindPlaying(Fire).empty());
    EXPECT_EQ(Game.FindPlaying(Crit).size(), 1u);
    Game.Audio->PreviewSound({"Combat.Nothing", "Sounds[Combat.Nothing]", "Combat", "Nothing"});
    // Only the start of the line is given, so a preview line with any asset name after it would be
    // counted.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Preview of Combat.Nothing"), 0);
}

TEST(BwAudioSubsystemGetTest, ThereIsNoAudioSubsystemWhereNothingMayBeHeard)
{
    {
        // The inner scope ends this game before the next is built. Each game installs its sources
        // in the one FBwSoundSources and clears them when destroyed, so games that overlapped
        // would take them from each other.
        FBwAudioTestGame Game;
        ASSERT_NE(Game.Audio, nullptr);
        EXPECT_EQ(UBwAudioSubsystem::Get(Game.GetWorld()), Game.Audio);
        EXPECT_EQ(UBwAudioSubsystem::Get(Game.GameInstance.Get()), Game.Audio);
        EXPECT_EQ(UBwAudioSubsystem::Get(nullptr), nullptr);
        // Checked with EXPECT and not ASSERT before it is set back, so a failure cannot leave the
        // flag on for the tests that follow.
        BwSetBatchRun(true);
        EXPECT_EQ(UBwAudioSubsystem::Get(Game.GetWorld()), nullptr);
        BwSetBatchRun(false);
    }
    FWorldCreationParams Server;
    Server.NetMode = NM_DedicatedServer;
    FBwAudioTestGame Dedicated(Server);
    EXPECT_EQ(UBwAudioSubsystem::Get(Dedicated.GetWorld()), nullptr);
    // A bare world that, unlike the one in FBwAudioTestGame, is given no owning game instance to
    // find a subsystem through.
    FTestWorld Alone;
    EXPECT_EQ(UBwAudioSubsystem::Get(Alone.Get()), nullptr);
    // Without a running game world the menus' interface sound does nothing.
    BwPlayInterfaceSound("Interface.Click");
}

TEST(BwAudioSubsystemDiskTest, ADecodedSoundIsHeardSampleForSampleThenSilenceUntilItsStop)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    ASSERT_TRUE(Device.IsOpen());
    FBwAudioTestGame Game;
    const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
    Clip->SampleRate = 48000;
    Clip->NumChannels = 2;
    for (int32 Frame = 0; Frame < 2400; ++Frame)
    {
        // Every frame has its own value and the channels have opposite signs, so dropped, repeated
        // or swapped samples all show. The sizes run from 1000 to 3399 and never touch the zero
        // that stands for silence.
        Clip->Samples.push_back(static_cast<int16>(1000 + Frame));
        Clip->Samples.push_back(static_cast<int16>(-1000 - Frame));
    }
    UBwRuntimeSoundWave* const Decoded = NewObject<UBwRuntimeSoundWave>();
    Decoded->SetClip(Clip, false);
    // Both factors are 1.0, without the random pitch of PlaySlotSound, which would make an exact
    // comparison of samples impossible.
    Game.Audio->PlaySoundAsset(Decoded, TOptional<FVector>(), 1.0f, 1.0f);
    EXPECT_EQ(Game.FindPlaying(Decoded).size(), 1u);
    // Twice the 0.15 s after which the copy is due to be stopped, so silence is captured behind
    // the clip as well.
    FTestAudioDevice::PumpFor(0.3);
    EXPECT_TRUE(Game.FindPlaying(Decoded).empty());

    const TArray<int16> Mix = Device.Finish();
    const int64 Start = FindNonZero(Mix);
    ASSERT_GE(Start, 0);
    // Left and right samples alternate in the mix, so an even index means that it begins with the
    // left one, as the clip does.
    ASSERT_EQ(Start % 2, 0);
    // 2400 frames of 2 channels make 4800 samples; the capture must hold them all before the loop
    // indexes into it.
    ASSERT_LE(Start + 4800, static_cast<int64>(Mix.size()));
    for (int64 Index = 0; Index < 4800; ++Index)
    {
        ASSERT_EQ(Mix[static_cast<size_t>(Start + Index)], Clip->Samples[static_cast<size_t>(Index)]) << Index;
    }
    EXPECT_EQ(FindNonZero(Mix, Start + 4800), -1);
}
