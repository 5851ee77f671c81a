#include "Async/TaskGraph.h"
#include "AudioTestDevice.h"
#include "BwAudioTestGame.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "Theme/Folder/BwFolderThemeBuild.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "UObject/Casts.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwFolderThemeSoundsTestPrivate
{
// The Mouth Sounds folder theme built over the built-in theme, with the shipped rules' slots.
UBwThemeDataAsset* BuildMouthSounds(UBwThemeDataAsset& Base)
{
    FBwThemeEntry Entry;
    if (!BwFindFolderTheme(FSoftObjectPath("/Temp/BwFolderThemes/MouthSounds.MouthSounds"), Entry))
    {
        return nullptr;
    }
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    if (!Rules)
    {
        return nullptr;
    }
    const TSharedPtr<FBwFolderThemeBuild> Build =
        std::make_shared<FBwFolderThemeBuild>(Entry, BwBuildThemeSlotRegistry(*Rules));
    UBwThemeDataAsset* Built = nullptr;
    bool bDone = false;
    Build->Start(&Base,
                 [&](UBwThemeDataAsset* const Theme)
                 {
                     Built = Theme;
                     bDone = true;
                 });
    // The loop itself runs the game thread's tasks and the ticker, as no engine loop does so here.
    // 5000 turns of at least 1 ms give the build 5 s or more; after that Built is still null and
    // the caller's assertion fails.
    for (int32 Turn = 0; Turn < 5000 && !bDone; ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Built;
}

// The mix of the theme's sound for the key, played once through the disk driver.
TArray<int16> Mix(const UObject* const Sound)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    if (!Device.IsOpen())
    {
        ADD_FAILURE() << "no disk audio device";
        return {};
    }
    FBwAudioTestGame Game;
    Game.bThemeActive = true;
    Game.AddThemeSound(FName("Game.Build"), Sound);
    Game.Audio->PlaySound("Game.Build", TOptional<FVector>(), FBwTowerVolume());
    FTestAudioDevice::PumpFor(1.2);
    return Device.Finish();
}

double Loudness(const TArray<int16>& Samples)
{
    // Root mean square over the whole capture, so silence around the sound lowers it: 300, -300,
    // 0, 0 gives about 212. The sum is a double because squares of 16-bit samples soon outgrow an
    // int32.
    double Sum = 0.0;
    for (const int16 Sample : Samples)
    {
        Sum += static_cast<double>(Sample) * Sample;
    }
    return Samples.empty() ? 0.0 : std::sqrt(Sum / static_cast<double>(Samples.size()));
}

// Sign changes a second: the voice of the mouth sounds is lower than the built-in theme's synthesised thud.
double Crossings(const TArray<int16>& Samples)
{
    int64 Count = 0;
    int64 Voiced = 0;
    // Steps of 2 stay on the left channel of the interleaved mix, each sample compared with the
    // one a frame before.
    for (size_t Index = 2; Index < Samples.size(); Index += 2)
    {
        // One loud end is enough to count the step: 400 to -200 is a crossing, while 100 to -100
        // is passed over as near silence.
        if (std::abs(Samples[Index]) > 300 || std::abs(Samples[Index - 2]) > 300)
        {
            ++Voiced;
            Count += (Samples[Index] < 0) != (Samples[Index - 2] < 0) ? 1 : 0;
        }
    }
    // Crossings per voiced step, so between 0 and 1: 30 sign changes in 600 voiced steps give
    // 0.05. A silent mix gives 0.
    return Voiced > 0 ? static_cast<double>(Count) / Voiced : 0.0;
}
} // namespace BwFolderThemeSoundsTestPrivate

using namespace BwFolderThemeSoundsTestPrivate;

// The mouth sounds are what a player hears: the tower-built sound of the folder theme mixes to other samples than
// the built-in theme's, both of them audible.
TEST(BwFolderThemeSounds, TheFolderThemesSoundIsMixedInPlaceOfTheBuiltInOne)
{
    UGameFeaturesSubsystem::Get().RegisterBuiltInPlugins();
    UBwThemeDataAsset* const Hedgerow =
        Cast<UBwThemeDataAsset>(GetDefault<UBwThemeSettings>()->DefaultTheme.ToSoftObjectPath().TryLoad());
    ASSERT_NE(Hedgerow, nullptr);
    // The strong pointers are needed because each call of Mix ends with the garbage collection in
    // the game's destructor, while the raw sound pointers taken from both themes are still in use.
    const TStrongObjectPtr<UBwThemeDataAsset> KeepBase(Hedgerow);
    const TStrongObjectPtr<UBwThemeDataAsset> Mouth(BuildMouthSounds(*Hedgerow));
    ASSERT_TRUE(Mouth.IsValid());
    const UObject* const BuiltIn = BwResolveSoundAsset(Hedgerow->Sounds.at(FName("Game.Build")));
    const UObject* const Spoken = Mouth->Sounds.at(FName("Game.Build")).Get();
    ASSERT_NE(BuiltIn, nullptr);
    ASSERT_NE(Spoken, nullptr);
    ASSERT_NE(BuiltIn, Spoken);

    const TArray<int16> BuiltInMix = Mix(BuiltIn);
    const TArray<int16> SpokenMix = Mix(Spoken);
    const double BuiltInLoudness = Loudness(BuiltInMix);
    const double SpokenLoudness = Loudness(SpokenMix);
    std::printf("Game.Build mixed: built-in %.0f rms, %.3f crossings a sample; mouth sounds %.0f rms, %.3f.\n",
                BuiltInLoudness, Crossings(BuiltInMix), SpokenLoudness, Crossings(SpokenMix));
    // Both must be audible first: a silent mix would also differ from the other one and so pass
    // the last check.
    EXPECT_GT(BuiltInLoudness, 50.0);
    EXPECT_GT(SpokenLoudness, 50.0);
    // The two captures need not be equally long, so only the part they share is compared.
    const size_t Common = std::min(BuiltInMix.size(), SpokenMix.size());
    double Difference = 0.0;
    for (size_t Index = 0; Index < Common; ++Index)
    {
        Difference += std::abs(static_cast<double>(BuiltInMix[Index]) - SpokenMix[Index]);
    }
    // The max keeps an empty mix from dividing by zero: 0 / 1 is 0, which then fails the limit of
    // 20.
    EXPECT_GT(Difference / static_cast<double>(std::max<size_t>(Common, 1)), 20.0) << "the two mixes differ";
}
