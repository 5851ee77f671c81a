/*
 * Tests the music of the audio subsystem: which track plays for a key, where it starts, and when
 * it fades, restarts or stops. Most tests look straight into the subsystem's state and move
 * MusicStartTime back, so that a track counts as having played for a while without any waiting.
 * The place of a track is stored in MusicPositions when its key is left and is used when the key
 * is asked for again. The last test mixes through the disk driver to measure the volume that is
 * really heard.
 */
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include "AudioTestDevice.h"
#include "BwAudioTestGame.h"
#include "LogCapture.h"
#include "Theme/BwThemeSubsystem.h"

#include <gtest/gtest.h>

using namespace BwAudioTestSounds;

namespace BwMusicTestKit
{
// A looping track of 0.2 s.
USoundWave* MakeTrack(const FName Name, const int16 Value = 1000)
{
    return MakeWave(TArray<int16>(9600, Value), 1, true, 48000, Name);
}

// Pretends the music started that much earlier.
void PlayFor(UBwAudioSubsystem& Audio, const double Seconds)
{
    Audio.MusicStartTime -= Seconds;
}

float StoredPosition(const UBwAudioSubsystem& Audio, const FName Key)
{
    const auto Found = Audio.MusicPositions.find(Key);
    // Minus one stands for no stored place, which keeps it apart from a track left at 0.0.
    return Found != Audio.MusicPositions.end() ? Found->second : -1.0f;
}

// Of the capture written so far: the frames from the first sample at the level on, and whether silence followed.
struct FHeardSoFar
{
    int64 Frames = 0;
    bool bEnded = false;
};

FHeardSoFar HeardSoFar(const FTestAudioDevice& Device, const int16 Level)
{
    const TArray<int16> Left = LeftOf(Device.CapturedSoFar());
    const int64 First = FindValue(Left, Level);
    FHeardSoFar Heard;
    if (First >= 0)
    {
        Heard.Frames = static_cast<int64>(Left.size()) - First;
        // Searched only from the level on, as the silence before the music must not pass for its
        // end. Until the level is heard, Frames stays 0 and bEnded false.
        Heard.bEnded = FindValue(Left, 0, First) >= 0;
    }
    return Heard;
}

class BwMusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Device.IsOpen());
        // Music.Boss is left out on purpose here: one test adds it as a decoded track, another
        // needs a key that the theme lacks.
        Game.AddThemeSound("Music.Menu", MakeTrack("S_TestMenu"));
        Game.AddThemeSound("Music.Wave", MakeTrack("S_TestWave"));
    }

    FTestAudioDevice Device{FTestAudioDevice::EDriver::Dummy};
    FBwAudioTestGame Game;
};
} // namespace BwMusicTestKit

using namespace BwMusicTestKit;

TEST_F(BwMusicTest, SwitchingAwayAndBackResumesATrackWhereItWasLeft)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    FLogCapture Log;
    Audio.SetMusic("Music.Menu");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Menu (S_TestMenu) from 0.0 s."), 1);
    UAudioComponent* const Menu = Audio.Music.Get();
    ASSERT_NE(Menu, nullptr);
    EXPECT_TRUE(Menu->IsPlaying());
    EXPECT_TRUE(Menu->bPersistAcrossLevelTransition);
    EXPECT_FLOAT_EQ(Menu->PitchMultiplier, 1.0f);
    EXPECT_EQ(Audio.CurrentMusic, FName("Music.Menu"));
    EXPECT_FLOAT_EQ(Audio.MusicDuration, 0.2f);

    // 0.73 s into a 0.2 s track it was 0.13 s in; the old track fades out as the new one comes.
    PlayFor(Audio, 0.73);
    Audio.SetMusic("Music.Wave");
    // The real time between the calls adds to the 0.73 s, hence the tolerance.
    EXPECT_NEAR(StoredPosition(Audio, "Music.Menu"), 0.13f, 0.01f);
    EXPECT_TRUE(Menu->IsPlaying());
    ASSERT_NE(Audio.Music.Get(), nullptr);
    EXPECT_NE(Audio.Music.Get(), Menu);
    EXPECT_EQ(Audio.CurrentMusic, FName("Music.Wave"));

    PlayFor(Audio, 0.05);
    Audio.SetMusic("Music.Menu");
    // The log rounds the stored 0.13 s to 0.1; MusicStartOffset is checked for the closer value.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Menu (S_TestMenu) from 0.1 s."), 1);
    EXPECT_NEAR(Audio.MusicStartOffset, 0.13f, 0.01f);
    EXPECT_NEAR(StoredPosition(Audio, "Music.Wave"), 0.05f, 0.01f);
}

TEST_F(BwMusicTest, AskingForTheKeyThatPlaysChangesNothing)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    FLogCapture Log;
    Audio.SetMusic("Music.Menu");
    UAudioComponent* const Menu = Audio.Music.Get();
    Audio.SetMusic("Music.Menu");
    EXPECT_EQ(Audio.Music.Get(), Menu);
    // Each start logs a line with this text, so a single match means that the second request
    // started nothing.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: "), 1);
}

TEST_F(BwMusicTest, ADecodedTrackAlwaysStartsFromItsBeginning)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
    Clip->SampleRate = 48000;
    Clip->NumChannels = 2;
    Clip->Samples.assign(9600, 100);
    UBwRuntimeSoundWave* const Decoded = NewObject<UBwRuntimeSoundWave>(GetTransientPackage(), "S_TestBoss");
    Decoded->SetClip(Clip, true);
    Game.AddThemeSound("Music.Boss", Decoded);

    FLogCapture Log;
    Audio.SetMusic("Music.Boss");
    ASSERT_NE(Audio.Music.Get(), nullptr);
    EXPECT_NE(Audio.Music->Sound.Get(), Decoded);
    // The clip lasts 4800 frames, or 0.1 s, yet the duration is expected to be 0. No place is
    // stored for such a track when it is left, so both starts are logged from 0.0 s.
    EXPECT_FLOAT_EQ(Audio.MusicDuration, 0.0f);
    PlayFor(Audio, 0.5);
    Audio.SetMusic("Music.Menu");
    EXPECT_FLOAT_EQ(StoredPosition(Audio, "Music.Boss"), -1.0f);
    Audio.SetMusic("Music.Boss");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Boss (S_TestBoss) from 0.0 s."), 2);
}

TEST_F(BwMusicTest, AThemeChangeRestartsTheMusicAndForgetsWhereTracksWereLeft)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    Audio.SetMusic("Music.Menu");
    PlayFor(Audio, 0.73);
    Audio.SetMusic("Music.Wave");
    PlayFor(Audio, 0.05);
    UAudioComponent* const Before = Audio.Music.Get();

    // The key that plays stays the same and only its asset changes, so the new name can appear in
    // the log only if the track is really started again.
    Game.AddThemeSound("Music.Wave", MakeTrack("S_TestOtherWave"));
    FLogCapture Log;
    Audio.HandleThemeChanged(nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Wave (S_TestOtherWave) from 0.0 s."), 1);
    EXPECT_NE(Audio.Music.Get(), Before);
    // Not even Music.Wave is in it, which was playing at the change: a restart does not store the
    // place as a switch of keys does.
    EXPECT_TRUE(Audio.MusicPositions.empty());
    Audio.SetMusic("Music.Menu");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Menu (S_TestMenu) from 0.0 s."), 1);
}

TEST_F(BwMusicTest, TheThemesAnnouncementOfAChangeRestartsTheMusic)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    Audio.SetMusic("Music.Menu");
    PlayFor(Audio, 0.05);
    Audio.SetMusic("Music.Wave");
    ASSERT_FALSE(Audio.MusicPositions.empty());
    UBwThemeSubsystem* const Themes = Game.GameInstance->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(Themes, nullptr);

    // Begun after the first start of Music.Wave, which was from 0.0 s too, so the one line counted
    // is that of the restart.
    FLogCapture Log;
    Themes->SetActiveTheme(nullptr);
    EXPECT_TRUE(Audio.MusicPositions.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Music: Music.Wave (S_TestWave) from 0.0 s."), 1);
}

TEST_F(BwMusicTest, NoKeyFadesTheMusicOutAndAKeyTheThemeLacksKeepsIt)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    Audio.SetMusic("Music.Menu");
    UAudioComponent* const Menu = Audio.Music.Get();
    Audio.SetMusic("Music.Boss");
    EXPECT_EQ(Audio.Music.Get(), Menu);
    EXPECT_EQ(Audio.CurrentMusic, FName("Music.Menu"));
    // The missing key is remembered as the request, while CurrentMusic goes on naming the track
    // that is heard.
    EXPECT_EQ(Audio.RequestedMusic, FName("Music.Boss"));

    Audio.SetMusic(NAME_None);
    // Music lets go of the component at once, though that plays on for its fade; Menu was kept to
    // ask about it afterwards.
    EXPECT_EQ(Audio.Music.Get(), nullptr);
    EXPECT_TRUE(Audio.CurrentMusic.IsNone());
    // Fading out over 1.5 s, then gone.
    EXPECT_TRUE(Menu->IsPlaying());
}

TEST_F(BwMusicTest, AtMusicVolumeZeroATrackStillStartsAndKeepsItsPlace)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    Game.Settings.MusicVolume = 0.0f;
    Audio.SetMusic("Music.Menu");
    ASSERT_NE(Audio.Music.Get(), nullptr);
    EXPECT_TRUE(Audio.Music->IsPlaying());
    PlayFor(Audio, 0.33);
    Audio.SetMusic("Music.Wave");
    // 0.33 s into a 0.2 s track is 0.13 s: the place moves on and wraps round for a silent track
    // as for an audible one.
    EXPECT_NEAR(StoredPosition(Audio, "Music.Menu"), 0.13f, 0.01f);
}

TEST_F(BwMusicTest, TheMusicPlaysOnThroughATravelAndStopsWithTheGame)
{
    UBwAudioSubsystem& Audio = *Game.Audio;
    Audio.SetMusic("Music.Menu");
    UAudioComponent* const Menu = Audio.Music.Get();
    ASSERT_NE(Menu, nullptr);
    // Only the world goes, as in a travel; the game instance and its audio subsystem live on. The
    // device update that follows would bring out a component that had ended with its world.
    Game.World.reset();
    Device.Get().Update();
    EXPECT_TRUE(Menu->IsPlaying());
    Game.GameInstance->Shutdown();
    EXPECT_FALSE(Menu->IsPlaying());
}

TEST(BwMusicDedicatedTest, ADedicatedServerMakesNoMusic)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FWorldCreationParams Server;
    Server.NetMode = NM_DedicatedServer;
    FBwAudioTestGame Game(Server);
    Game.AddThemeSound("Music.Menu", BwMusicTestKit::MakeTrack("S_TestMenu"));
    // The subsystem exists on a dedicated server and takes the call, but no component may come of
    // it.
    Game.Audio->SetMusic("Music.Menu");
    EXPECT_EQ(Game.Audio->Music.Get(), nullptr);
}

TEST(BwMusicVolumeTest, TheMusicPlaysAtTheMusicVolumeOnceOverWhenTheSettingsChange)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    ASSERT_TRUE(Device.IsOpen());
    FBwAudioTestGame Game;
    Game.AddThemeSound("Music.Menu", BwMusicTestKit::MakeTrack("S_TestMenu", 10000));
    Game.Settings.MusicVolume = 0.5f;
    Game.Audio->SetMusic("Music.Menu");
    // Samples of 10000 are heard as 5000 at the old volume and as 2500 at the new one. A volume
    // applied twice would give 625, so the exact level tells these apart.
    Game.Settings.MusicVolume = 0.25f;
    Game.Audio->ApplyMusicVolume();
    // 50 ms of the music at its new volume, then its end: waited for, not timed, since a loaded machine mixes late.
    constexpr int16 Heard = 2500;
    ASSERT_TRUE(FTestAudioDevice::PumpUntil([&Device] { return HeardSoFar(Device, Heard).Frames > 2400; }));
    // Stopped outright, because the fade of SetMusic(NAME_None) would pass through levels below
    // 2500 and break the exact comparison.
    Game.Audio->Music->Stop();
    ASSERT_TRUE(FTestAudioDevice::PumpUntil([&Device] { return HeardSoFar(Device, Heard).bEnded; }));
    // Captures a little more after the end, so the last check has silence to look through.
    FTestAudioDevice::PumpFor(0.03);

    const TArray<int16> Left = LeftOf(Device.Finish());
    const int64 Start = FindNonZero(Left);
    // With nothing heard Start is -1; the max keeps the search from beginning there, and the
    // assertion below reports it.
    const int64 Steady = FindValue(Left, Heard, std::max<int64>(Start, 0));
    ASSERT_GE(Start, 0);
    ASSERT_GE(Steady, Start);
    // Only where the audio thread mixed a block between the start and the change: the fade-in's first rise from
    // silence, below the old volume.
    for (int64 Index = Start; Index < Steady; ++Index)
    {
        ASSERT_GT(Left[static_cast<size_t>(Index)], 0) << Index - Start;
        ASSERT_LT(Left[static_cast<size_t>(Index)], 5000) << Index - Start;
        // The first sample is compared with itself, so it needs no case of its own.
        ASSERT_GE(Left[static_cast<size_t>(Index)], Left[static_cast<size_t>(std::max(Index - 1, Start))]);
    }
    const int64 End = FindValue(Left, 0, Steady);
    // Also fails when no zero was found, as End is then -1.
    ASSERT_GT(End, Steady + 2400);
    for (int64 Index = Steady; Index < End; ++Index)
    {
        ASSERT_EQ(Left[static_cast<size_t>(Index)], Heard) << Index - Steady;
    }
    EXPECT_EQ(FindNonZero(Left, End), -1);
}
