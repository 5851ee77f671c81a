#include "WorldActors/Audio/BwSoundFocus.h"

#include "AudioTestDevice.h"
#include "BwAudioTestGame.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwShareOf.h"

#include <gtest/gtest.h>

// The hold-back rules on fresh records and one sound without a length of its own, whose starts count as
// sounding for 1 s.
namespace BwSoundFocusTest
{
struct FAsk
{
    double Time;
    EBwSoundFocus Focus;
    bool bHeard;
};

// The indices of the asks heard, each 2 s after the last, at the share.
TArray<int32> HeardAtShare(const USoundBase* Sound, const int32 Asks, const float Share)
{
    FBwSoundFocus Gate;
    TArray<int32> Heard;
    for (int32 Index = 0; Index < Asks; ++Index)
    {
        if (UBwAudioSubsystem::FocusSounds(Gate, Sound, 1000.0 + 2.0 * Index, EBwSoundFocus::None, Share))
        {
            Heard.push_back(Index);
        }
    }
    return Heard;
}
} // namespace BwSoundFocusTest

TEST(BwSoundFocusTest, VoicesGapsAndTheSelectedTowersRoom)
{
    using BwSoundFocusTest::FAsk;
    const TStrongObjectPtr<USoundWave> Sound(NewObject<USoundWave>());
    FBwSoundFocus Gate;
    const EBwSoundFocus Other = EBwSoundFocus::Other;
    const EBwSoundFocus Selected = EBwSoundFocus::Selected;
    TArray<FAsk> Asks = {
        // Other towers: four voices 0.06 s apart, not a fifth while they sound.
        {100.00, Other, true}, {100.06, Other, true},  {100.12, Other, true},
        {100.18, Other, true}, {100.24, Other, false},
    };
    // The selected tower's starts pass beyond them, up to eight in all, never within 0.04 s of its own last.
    for (int32 Index = 0; Index < 8; ++Index)
    {
        const double Time = 100.24 + 0.06 * Index;
        Asks.push_back({Time, Selected, Index < 4});
        Asks.push_back({Time + 0.02, Selected, false});
    }
    Asks.push_back({100.72, Selected, false});
    Asks.push_back({100.72, EBwSoundFocus::None, false});
    // More than a second later every voice is free again.
    Asks.push_back({102.22, EBwSoundFocus::None, true});
    Asks.push_back({102.28, Selected, true});
    for (const FAsk& Ask : Asks)
    {
        EXPECT_EQ(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), Ask.Time, Ask.Focus, 1.0f), Ask.bHeard)
            << "at " << Ask.Time << " s, focus " << static_cast<int32>(Ask.Focus);
    }
}

TEST(BwSoundFocusTest, ASelectedTowersStartMayFollowAnotherTowersAtOnce)
{
    const TStrongObjectPtr<USoundWave> Sound(NewObject<USoundWave>());
    FBwSoundFocus Gate;
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), 5.0, EBwSoundFocus::Other, 1.0f));
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), 5.02, EBwSoundFocus::Selected, 1.0f));
    EXPECT_FALSE(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), 5.03, EBwSoundFocus::Other, 1.0f));

    // A sound with a length of its own sounds for that long; a looping one counts as lasting a second.
    const TStrongObjectPtr<USoundWave> Short(NewObject<USoundWave>());
    Short->Duration = 0.1f;
    FBwSoundFocus ShortGate;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_TRUE(
            UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.0 + 0.05 * Index, EBwSoundFocus::None, 1.0f));
    }
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.26, EBwSoundFocus::None, 1.0f));
    Short->bLooping = true;
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.32, EBwSoundFocus::None, 1.0f));
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.38, EBwSoundFocus::None, 1.0f));
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.44, EBwSoundFocus::None, 1.0f));
    EXPECT_FALSE(UBwAudioSubsystem::FocusSounds(ShortGate, Short.Get(), 1.50, EBwSoundFocus::None, 1.0f));
}

TEST(BwSoundFocusTest, AtHighSpeedAShareOfTheStartsPassEvenlySpread)
{
    using namespace BwSoundFocusTest;
    EXPECT_FLOAT_EQ(BwShareOf(0.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(BwShareOf(2.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(BwShareOf(2.0f, 10.0f), 0.2f);
    EXPECT_FLOAT_EQ(BwShareOf(0.1f, 1.0f), 0.1f);
    EXPECT_FLOAT_EQ(BwShareOf(-1.0f, 10.0f), 1.0f);

    const TStrongObjectPtr<USoundWave> Sound(NewObject<USoundWave>());
    EXPECT_EQ(HeardAtShare(Sound.Get(), 20, BwShareOf(2.0f, 10.0f)), (TArray<int32>{0, 5, 10, 15}));
    EXPECT_EQ(HeardAtShare(Sound.Get(), 40, BwShareOf(3.0f, 4.0f)).size(), 30u);
    EXPECT_EQ(HeardAtShare(Sound.Get(), 10, 1.0f).size(), 10u);

    // A start held back by the share never enters the overlap window.
    FBwSoundFocus Gate;
    EXPECT_TRUE(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), 1.0, EBwSoundFocus::None, 0.5f));
    EXPECT_FALSE(UBwAudioSubsystem::FocusSounds(Gate, Sound.Get(), 1.1, EBwSoundFocus::None, 0.5f));
    EXPECT_EQ(Gate.RecentStarts[TWeakObjectPtr<USoundBase>(Sound.Get())].size(), 1u);
}

TEST(BwSoundFocusTest, TheSoundSpeedShareFollowsTheGameSpeedAndThePlayersCap)
{
    FBwAudioTestGame Game;
    ASSERT_NE(Game.Audio, nullptr);
    AWorldSettings* const Settings = Game.GetWorld()->GetWorldSettings();
    struct FCase
    {
        float Cap;
        float Speed;
        float Share;
    };
    const FCase Cases[] = {
        {0.0f, 10.0f, 1.0f}, {2.0f, 2.0f, 1.0f}, {2.0f, 10.0f, 0.2f}, {3.0f, 4.0f, 0.75f}, {3.0f, 1.0f, 1.0f}};
    for (const FCase& Case : Cases)
    {
        Game.Settings.SoundSpeedCap = Case.Cap;
        Settings->SetTimeDilation(Case.Speed);
        EXPECT_FLOAT_EQ(Game.Audio->SoundSpeedShare(), Case.Share) << Case.Cap << " at " << Case.Speed;
    }
}
