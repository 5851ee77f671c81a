/*
 * Builds themes from a folder written by the test and checks which files are used, skipped or
 * missing, and how placing is spread over frames. A build first decodes its files in tasks, then
 * makes the theme, then places the decoded files a few per frame from the core ticker, and answers
 * once through a callback. The helpers drive these stages apart: pumping game-thread tasks brings
 * the theme, and only a tick or a direct BwFolderThemeBuildStep places files. Start validates the
 * folder, so theme.json has to be written before it.
 */
#include "Theme/Folder/BwFolderThemeBuild.h"

#include "Async/TaskGraph.h"
#include "BwTestGlb.h"
#include "Containers/Ticker.h"
#include "Files/FileHelper.h"
#include "Fonts/FontFace.h"
#include "LogCapture.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Sound/SoundClass.h"
#include "TestFolder.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace BwFolderThemeBuildTestPrivate
{
// Makes a complete 16-bit mono PCM file in memory. Frames alone sets the length: at the default
// rate 2205 frames last 0.1 s, and the file has 44 header bytes and two bytes per frame.
TArray<uint8> Wav(const int32 Frames, const int32 Rate = 22050)
{
    TArray<uint8> Bytes;
    const auto U32 = [&Bytes](const uint32 V) { BwTestGlb::PutU32(Bytes, V); };
    const auto U16 = [&Bytes](const uint32 V)
    {
        Bytes.push_back(static_cast<uint8>(V));
        Bytes.push_back(static_cast<uint8>(V >> 8));
    };
    Bytes.insert(Bytes.end(), {'R', 'I', 'F', 'F'});
    // The size field counts what comes after it: 36 more header bytes and the samples. For 100
    // frames that is 236, in a file of 244 bytes.
    U32(36 + Frames * 2);
    Bytes.insert(Bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    U32(16);
    // The format fields must agree with each other: PCM, one channel, the rate, bytes per second
    // (22050 * 2 = 44100), two bytes per frame and 16 bits per sample.
    U16(1);
    U16(1);
    U32(static_cast<uint32>(Rate));
    U32(static_cast<uint32>(Rate * 2));
    U16(2);
    U16(16);
    Bytes.insert(Bytes.end(), {'d', 'a', 't', 'a'});
    U32(static_cast<uint32>(Frames * 2));
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // A rising ramp that starts again after 200 frames. Its peak is 199 * 100 = 19900, which
        // fits a signed 16-bit sample.
        U16(static_cast<uint32>(static_cast<uint16>(Frame % 200 * 100)));
    }
    return Bytes;
}

TArray<uint8> Png(const int32 Width, const int32 Height)
{
    // The width is widened before the multiplication, so the product is worked out in size_t. What
    // the pixels show doesn't matter to these tests; only the width and height do.
    TArray<uint8> Rgba(static_cast<size_t>(Width) * Height * 4, 200);
    TArray<uint8> Bytes;
    FImageCodecs::EncodePng(Rgba.data(), Width, Height, Bytes);
    return Bytes;
}

// A tower of 1 m by 1 m by 1.5 m in glTF's axes (Y up), standing on the ground.
TArray<uint8> TowerGlb()
{
    BwTestGlb::FModel Model;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The three bits of the corner number choose X, Y and Z. Corner 5 has bits 0 and 2 set, so
        // it is (0.5, 0, 0.5); corners with bit 1 clear stand on the ground.
        Model.Positions.insert(Model.Positions.end(),
                               {(Corner & 1) ? 0.5f : -0.5f, (Corner & 2) ? 1.5f : 0.0f, (Corner & 4) ? 0.5f : -0.5f});
    }
    // Two triangles for each of the six sides, 36 indices in all.
    Model.Indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return BwTestGlb::Make(Model);
}

// Sets only what these tests tell slots apart by: how to decode the file, where it lies under the
// theme's folder, where it goes in the theme, and whether it loops. The other fields keep their
// defaults.
FBwThemeSlot Slot(const EBwThemeSlotKind Kind, const char* const File, const char* const Target,
                  const bool bLoops = false)
{
    FBwThemeSlot Made;
    Made.Kind = Kind;
    Made.File = File;
    Made.Target = Target;
    Made.Loops = bLoops;
    return Made;
}

// The strong pointers keep the base, its sound, the sound's class and the last built theme from
// being garbage collected while a test looks at them. Running stays after the build ends, so its
// lists of used, skipped and missing files can be read.
class BwFolderThemeBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Base->DisplayName = FText::FromString("Base");
        // The grey is there to show that a new model leaves the look's other values alone. Of the
        // two pairs below, one contains Splash and one doesn't, so a test can see which of them a
        // new Splash model removes.
        FBwTowerVisuals& Splash = Base->TowerVisuals[EBwTowerRole::Splash];
        Splash.UIPrimaryColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
        Base->ComboVisuals[FName("SingleTarget+Splash")] = FBwTowerVisuals();
        Base->ComboVisuals[FName("Slow+Burn")] = FBwTowerVisuals();
        Base->Sounds[FName("Game.Build")] = TSoftObjectPtr<UObject>(Wave.Get());
        // A sound that replaces the base's Game.Build should take over this class.
        Wave->SoundClassObject = Class.Get();
    }
    void TearDown() override
    {
        // Both values are shared by the whole test program, so they are put back even for tests
        // that didn't change them. Otherwise a later test would find drawing off or a budget of 1
        // MB, and its pictures skipped.
        FApp::SetCanEverRender(true);
        GetMutableDefault<UBwThemeSettings>()->FolderThemeDecodeBudgetMB = 1024;
    }
    // Makes the parent folders as needed and keeps the letter case of the path as given, which the
    // tests on file names rely on.
    void Write(const FString& Relative, const TArray<uint8>& Bytes) const
    {
        const FString Path = Folder / ("Moss/" + Relative);
        IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);
        FFileHelper::SaveArrayToFile(Bytes, Path);
    }
    void WriteJson(const FString& Json) const
    {
        const std::string Text = Json.ToStdString();
        Write("theme.json", TArray<uint8>(Text.begin(), Text.end()));
    }
    // Starts building the folder theme "Moss" with the slots.
    void Start(TArray<FBwThemeSlot> Slots, TFunction<void(UBwThemeDataAsset*)> OnBuilt)
    {
        // The entry comes from the real validation of the folder on disk, so the build gets what
        // the game would give it. The new build replaces the one in Running, and its result lists
        // with it.
        FBwThemeEntry Entry;
        FString Reason;
        EXPECT_TRUE(BwValidateFolderTheme(Folder / "Moss", false, Entry, Reason)) << *Reason;
        Running = std::make_shared<FBwFolderThemeBuild>(Entry, std::move(Slots));
        Running->Start(Base.Get(), std::move(OnBuilt));
    }
    // Waits until the started build's files are decoded and its theme made, giving it no frame to place them in.
    bool WaitUntilReadyToPlace() const
    {
        // Gives up after 5000 turns of at least 1 ms, so a stuck build fails the test instead of
        // hanging it. The ticker is left alone on purpose: a tick would start placing files.
        for (int32 Turn = 0; Turn < 5000 && !Running->Theme.IsValid(); ++Turn)
        {
            FTaskGraph::ProcessGameThreadTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Running->Theme.IsValid();
    }
    // Builds the folder theme "Moss" with the slots; the theme, or null when the build failed.
    UBwThemeDataAsset* Build(TArray<FBwThemeSlot> Slots)
    {
        bool bDone = false;
        UBwThemeDataAsset* Built = nullptr;
        Start(std::move(Slots),
              [&bDone, &Built](UBwThemeDataAsset* const Theme)
              {
                  bDone = true;
                  Built = Theme;
              });
        // Needs both pumps: the tasks bring the decoded files back to this thread, and the tick
        // gives the build a frame to place them in. Without the tick the theme would be made but
        // never finished.
        for (int32 Turn = 0; Turn < 5000 && !bDone; ++Turn)
        {
            FTaskGraph::ProcessGameThreadTasks();
            FTSTicker::GetCoreTicker().Tick(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(bDone) << "the build ends";
        // Holds the theme for the test, since only a plain pointer is returned. The next Build
        // lets it go again.
        Kept.Reset(Built);
        return Built;
    }
    // Null when the file wasn't skipped, so callers assert on it before they read the reason. The
    // pointer leads into the running build's own list and must not be kept once another build is
    // started.
    const FBwFolderThemeBuild::FSkipped* Skipped(const char* const File) const
    {
        for (const FBwFolderThemeBuild::FSkipped& Entry : Running->SkippedFiles)
        {
            if (Entry.File == File)
            {
                return &Entry;
            }
        }
        return nullptr;
    }

    // Writes 30 short sounds, each for its own sound name; their slots.
    TArray<FBwThemeSlot> WriteThirtySounds() const
    {
        // A theme.json with no values, so the sounds are all that the build has to place. Slot 7,
        // for example, has the file Audio/SFX/Slow_7.wav and the target Sounds[Slow.7].
        WriteJson("{ \"Format\": 1 }");
        TArray<FBwThemeSlot> Slots;
        for (int32 Index = 0; Index < 30; ++Index)
        {
            const std::string File = "Audio/SFX/Slow_" + std::to_string(Index) + ".wav";
            const std::string Target = "Sounds[Slow." + std::to_string(Index) + "]";
            Write(FString(File), Wav(100));
            Slots.push_back(Slot(EBwThemeSlotKind::Sound, File.c_str(), Target.c_str()));
        }
        return Slots;
    }
    // Makes each file the build places take the given time, as its placing clock reads it.
    void MakeEachFileTake(const double Seconds)
    {
        // Each reading is Seconds later than the one before, however long the work really took.
        // That makes the number of files per frame exact. It has to be set after Start, which
        // makes the build, and before the first file is placed.
        Running->PlacingClock = [Now = 0.0, Seconds]() mutable { return Now += Seconds; };
    }
    // The files placed so far (each sound makes one run-time asset in the theme being filled).
    int32 Placed() const
    {
        // Gives -1 while there is no theme, so that a theme without files yet (0) can be told
        // apart from none at all.
        return Running->Theme.IsValid() ? static_cast<int32>(Running->Theme->RuntimeAssets.size()) : -1;
    }

    FTestFolder Folder{"FolderThemeBuild"};
    TStrongObjectPtr<UBwThemeDataAsset> Base{NewObject<UBwThemeDataAsset>()};
    TStrongObjectPtr<UBwRuntimeSoundWave> Wave{NewObject<UBwRuntimeSoundWave>()};
    TStrongObjectPtr<USoundClass> Class{NewObject<USoundClass>()};
    TStrongObjectPtr<UBwThemeDataAsset> Kept;
    TSharedPtr<FBwFolderThemeBuild> Running;
};
} // namespace BwFolderThemeBuildTestPrivate

using namespace BwFolderThemeBuildTestPrivate;

TEST_F(BwFolderThemeBuildTest, OnlyThemeJsonGivesTheBaseWithItsValues)
{
    WriteJson("{ \"Format\": 1, \"Name\": \"Moss Land\", \"BeamOpacity\": 0.9 }");
    const FLogCapture Log;
    const UBwThemeDataAsset* const Theme =
        Build({Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Game_Build.wav", "Sounds[Game.Build]")});
    ASSERT_NE(Theme, nullptr);
    // The values go onto a copy; the base must come out of a build as it went in.
    EXPECT_NE(Theme, Base.Get());
    EXPECT_EQ(Theme->DisplayName.ToString(), "Moss Land");
    EXPECT_FLOAT_EQ(Theme->BeamOpacity, 0.9f);
    EXPECT_EQ(Theme->Sounds.at(FName("Game.Build")).Get(), Wave.Get()) << "the base's sound stays";
    EXPECT_TRUE(Running->UsedFiles.empty());
    // A slot without a file is normal and is listed as missing. Skipped is kept for files that
    // exist but can't be used, which is why the log line below counts 0 skipped.
    EXPECT_EQ(Running->MissingFiles, TArray<FString>{"Audio/SFX/Game_Build.wav"});
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Built folder theme Moss (\"Moss Land\") on "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, ": 0 files used, 0 skipped."), 1);
}

TEST_F(BwFolderThemeBuildTest, FilesAreDecodedAndPlacedAndBrokenOnesSkippedWithTheirReasons)
{
    WriteJson("{ \"Format\": 1, \"Towers\": { \"Splash\": { \"Size\": 300 } } }");
    // Written in small letters while the slot says Audio/SFX/Game_Build.wav, to show that files
    // are matched to slots in any case.
    Write("audio/sfx/game_build.wav", Wav(2205));
    Write("Audio/Music/Calm.wav", Wav(4410));
    // Just the 12 bytes that mark a WAVE file, with no chunk after them. It passes the first look
    // and fails on the missing format.
    Write("Audio/SFX/Broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    Write("Audio/SFX/Empty.wav", {});
    Write("Icons/Coin.png", Png(8, 8));
    Write("Images/Path.png", Png(8, 4));
    // One pixel wider than the 4096 allowed, and only 16 high so the file stays small.
    Write("Images/Huge.png", Png(4097, 16));
    Write("Models/Tower_Splash.glb", TowerGlb());
    // Starts with the signature of a web font, which is a real font format but not one of the two
    // accepted.
    Write("Fonts/Face.ttf", {'w', 'O', 'F', 'F', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    const FLogCapture Log;
    const UBwThemeDataAsset* const Theme = Build({
        Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Game_Build.wav", "Sounds[Game.Build]"),
        Slot(EBwThemeSlotKind::Music, "Audio/Music/Calm.wav", "Sounds[Music.Calm]", true),
        Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Broken.wav", "Sounds[Game.Sell]"),
        Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Empty.wav", "Sounds[Game.Merge]"),
        Slot(EBwThemeSlotKind::Icon, "Icons/Coin.png", "ResourceIcon"),
        Slot(EBwThemeSlotKind::Image, "Images/Path.png", "SurfaceTextures[Path].Texture"),
        Slot(EBwThemeSlotKind::Image, "Images/Huge.png", "SurfaceTextures[Ground].Texture"),
        Slot(EBwThemeSlotKind::Model, "Models/Tower_Splash.glb", "TowerVisuals[Splash].Mesh"),
        Slot(EBwThemeSlotKind::Font, "Fonts/Face.ttf", "Interface.Face"),
        Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Missing.wav", "Sounds[Game.Upgrade]"),
    });
    ASSERT_NE(Theme, nullptr);

    const UBwRuntimeSoundWave* const Build = Cast<UBwRuntimeSoundWave>(Theme->Sounds.at(FName("Game.Build")).Get());
    ASSERT_NE(Build, nullptr) << "the file's name matched in another case";
    EXPECT_NE(Build, Wave.Get());
    EXPECT_EQ(Build->SoundClassObject.Get(), Class.Get()) << "the base sound's class";
    EXPECT_FALSE(Build->bLoop);
    const UBwRuntimeSoundWave* const Music = Cast<UBwRuntimeSoundWave>(Theme->Sounds.at(FName("Music.Calm")).Get());
    ASSERT_NE(Music, nullptr);
    EXPECT_TRUE(Music->bLoop);
    // A looping sound reports this fixed, very long duration, not the 0.2 s that its 4410 frames
    // last at 22050 a second.
    EXPECT_FLOAT_EQ(Music->GetDuration(), 10000.0f);

    const UTexture2D* const Coin = Cast<UTexture2D>(Theme->ResourceIcon.Get());
    ASSERT_NE(Coin, nullptr);
    EXPECT_EQ(Coin->GetSizeX(), 8);
    const UTexture2D* const Path = Cast<UTexture2D>(Theme->SurfaceTextures.at(EBwThemeSurface::Path).Texture.Get());
    ASSERT_NE(Path, nullptr);
    // The list leaves out the full 8 x 4 picture and holds only the halved sizes down to a single
    // pixel.
    EXPECT_EQ(Path->GetMips().size(), 3u) << "4 x 2, 2 x 1 and 1 x 1";
    EXPECT_EQ(Theme->SurfaceTextures.count(EBwThemeSurface::Ground), 0u) << "the huge picture's entry isn't made";

    const FBwTowerVisuals& Splash = Theme->TowerVisuals.at(EBwTowerRole::Splash);
    const UStaticMesh* const Mesh = Cast<UStaticMesh>(Splash.Mesh.Get());
    ASSERT_NE(Mesh, nullptr);
    // The scale is the wanted size over the model's height: 1.5 m in the file is 150 cm here, and
    // 300 / 150 = 2.
    EXPECT_NEAR(Splash.Scale.X, 2.0, 1e-4) << "300 cm from a model 150 cm tall";
    EXPECT_FLOAT_EQ(Splash.MeshRotation.Yaw, -90.0f);
    // The file has Y up and the engine Z up, so the model's height must arrive in Z with its foot
    // at zero.
    EXPECT_NEAR(Mesh->GetBoundingBox().Min.Z, 0.0, 1e-3) << "standing on the origin";
    EXPECT_FLOAT_EQ(Splash.UIPrimaryColor.R, 0.5f) << "the base look's other values stay";
    EXPECT_EQ(Theme->ComboVisuals.count(FName("SingleTarget+Splash")), 0u) << "a pair with the new Splash model";
    EXPECT_EQ(Theme->ComboVisuals.count(FName("Slow+Burn")), 1u);
    EXPECT_TRUE(std::find(Theme->RuntimeAssets.begin(), Theme->RuntimeAssets.end(), Mesh) !=
                Theme->RuntimeAssets.end());

    struct FReason
    {
        const char* File;
        const char* Reason;
    };
    // Each reason is checked twice, in the build's own list and in the warning, so the two can't
    // drift apart.
    for (const FReason& Case : {FReason{"Audio/SFX/Broken.wav", "it has no format chunk"},
                                FReason{"Audio/SFX/Empty.wav", "it's empty or can't be read"},
                                FReason{"Images/Huge.png", "it's 4097 x 16; a picture may be at most 4096 x 4096"},
                                FReason{"Fonts/Face.ttf", "it isn't a TrueType or OpenType font"}})
    {
        const FBwFolderThemeBuild::FSkipped* const Found = Skipped(Case.File);
        ASSERT_NE(Found, nullptr) << Case.File;
        EXPECT_EQ(Found->Reason, Case.Reason) << Case.File;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, FString::Printf("Folder theme Moss: skipped %s (%s); the base "
                                                                    "theme's is kept.",
                                                                    Case.File, Case.Reason)),
                  1);
    }
    // The ten slots add up: five used (two sounds, two pictures, one model), four skipped and one
    // missing.
    EXPECT_EQ(Running->UsedFiles.size(), 5u);
    EXPECT_EQ(Running->MissingFiles, TArray<FString>{"Audio/SFX/Missing.wav"});
    EXPECT_LT(Running->LongestPlacingFrame, 0.1) << "placing is spread over frames";
}

TEST_F(BwFolderThemeBuildTest, DrawingNothingSkipsModelsAndSurfacePicturesButNotSounds)
{
    WriteJson("{ \"Format\": 1 }");
    Write("Images/Path.png", Png(4, 4));
    Write("Models/Tower_Splash.glb", TowerGlb());
    Write("Audio/SFX/Game_Build.wav", Wav(100));
    // Has to be off before the build starts. TearDown turns it on again.
    FApp::SetCanEverRender(false);
    const UBwThemeDataAsset* const Theme = Build({
        Slot(EBwThemeSlotKind::Image, "Images/Path.png", "SurfaceTextures[Path].Texture"),
        Slot(EBwThemeSlotKind::Model, "Models/Tower_Splash.glb", "TowerVisuals[Splash].Mesh"),
        Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Game_Build.wav", "Sounds[Game.Build]"),
    });
    ASSERT_NE(Theme, nullptr);
    ASSERT_NE(Skipped("Images/Path.png"), nullptr);
    EXPECT_EQ(Skipped("Images/Path.png")->Reason, "this game draws nothing, so it has no use for pictures");
    ASSERT_NE(Skipped("Models/Tower_Splash.glb"), nullptr);
    EXPECT_EQ(Skipped("Models/Tower_Splash.glb")->Reason, "this game draws nothing, so it has no use for models");
    EXPECT_EQ(Running->UsedFiles, TArray<FString>{"Audio/SFX/Game_Build.wav"});
}

TEST_F(BwFolderThemeBuildTest, APictureBeyondTheDecodeBudgetIsSkipped)
{
    WriteJson("{ \"Format\": 1 }");
    // 1024 x 512 pixels take 2 MB decoded; the budget is 1 MB.
    Write("Images/Path.png", Png(1024, 512));
    Write("Icons/Coin.png", Png(16, 16));
    // The slots are in this order to show that a skipped picture doesn't use up the budget: the
    // coin after it needs only 16 * 16 * 4 = 1024 bytes and still gets in.
    GetMutableDefault<UBwThemeSettings>()->FolderThemeDecodeBudgetMB = 1;
    const UBwThemeDataAsset* const Theme =
        Build({Slot(EBwThemeSlotKind::Image, "Images/Path.png", "SurfaceTextures[Path].Texture"),
               Slot(EBwThemeSlotKind::Icon, "Icons/Coin.png", "ResourceIcon")});
    ASSERT_NE(Theme, nullptr);
    ASSERT_NE(Skipped("Images/Path.png"), nullptr);
    EXPECT_EQ(Skipped("Images/Path.png")->Reason,
              "decoding it would take the theme past the 1 MB of pictures and sounds a theme may decode");
    EXPECT_NE(Theme->ResourceIcon.Get(), nullptr) << "what fits is still taken";
}

TEST_F(BwFolderThemeBuildTest, AFolderThatCantBeListedFailsTheBuild)
{
    WriteJson("{ \"Format\": 1 }");
    Write("Models/Tree.glb", TowerGlb());
    Write("models/tree.glb", TowerGlb());
    const FLogCapture Log;
    // No slots are needed, because the listing of the folder fails before any file is matched.
    // Validation in Start still passes, so this is found by the build itself, which then answers
    // with null and not with silence.
    EXPECT_EQ(Build({}), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Folder theme Moss can't be used: it has two files whose names "
                                                "differ only in case"),
              1);
}

TEST_F(BwFolderThemeBuildTest, ACancelledBuildNeverAnswers)
{
    WriteJson("{ \"Format\": 1 }");
    Write("Audio/SFX/Game_Build.wav", Wav(22050));
    FBwThemeEntry Entry;
    FString Reason;
    ASSERT_TRUE(BwValidateFolderTheme(Folder / "Moss", false, Entry, Reason));
    // Made here and not through Start, so that it can be cancelled before anything is pumped.
    const TSharedPtr<FBwFolderThemeBuild> Cancelled = std::make_shared<FBwFolderThemeBuild>(
        Entry, TArray<FBwThemeSlot>{Slot(EBwThemeSlotKind::Sound, "Audio/SFX/Game_Build.wav", "Sounds[Game.Build]")});
    bool bAnswered = false;
    Cancelled->Start(Base.Get(), [&bAnswered](UBwThemeDataAsset*) { bAnswered = true; });
    // Cancelled at once, while the sound may still be decoding in a task.
    Cancelled->Cancel();
    // Keeps pumping tasks and ticks for at least 200 ms, so a late result has time to arrive and
    // would be caught answering.
    for (int32 Turn = 0; Turn < 200; ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(bAnswered);
    EXPECT_FALSE(Cancelled->Theme.IsValid());
}

TEST_F(BwFolderThemeBuildTest, AModelWithAPointAtInfinityHasNoSize)
{
    WriteJson("{ \"Format\": 1 }");
    // Each number is finite; the node's scale takes the points past what a float holds.
    BwTestGlb::FModel Far;
    // 1e10 * 1e30 = 1e40, while a float ends near 3.4e38, so the placed points become infinite. No
    // size can be measured from them, so the model is skipped and not scaled.
    Far.Positions = {0.0f, 0.0f, 0.0f, 1.0e10f, 0.0f, 0.0f, 0.0f, 1.0e10f, 0.0f};
    Far.Indices = {0, 1, 2};
    Far.NodeExtra = ",\"scale\":[1e30,1e30,1e30]";
    Write("Models/Tower_Splash.glb", BwTestGlb::Make(Far));
    const UBwThemeDataAsset* const Theme =
        Build({Slot(EBwThemeSlotKind::Model, "Models/Tower_Splash.glb", "TowerVisuals[Splash].Mesh")});
    ASSERT_NE(Theme, nullptr);
    ASSERT_NE(Skipped("Models/Tower_Splash.glb"), nullptr);
    EXPECT_EQ(Skipped("Models/Tower_Splash.glb")->Reason, "it has no size");
}

TEST_F(BwFolderThemeBuildTest, PlacingKeepsToItsFrameBudgetAndFinishesOnceAfterTheLastFile)
{
    struct FPace
    {
        const char* Name;
        double FileSeconds;
        int32 FilesPerFrame;
    };
    // The frame stops taking files once 8 ms have passed, checked after a file: 9 ms are reached
    // after one file, 3 ms each after three (9 ms), and with no time passing all 30 go into one
    // frame. The first case also shows that a file slower than the budget still gets placed, so a
    // build can't stall.
    for (const FPace& Case : {FPace{"each file takes longer than the 8 ms", 0.009, 1},
                              FPace{"three files pass the 8 ms", 0.003, 3}, FPace{"files that take no time", 0.0, 30}})
    {
        SCOPED_TRACE(Case.Name);
        const TArray<FBwThemeSlot> Slots = WriteThirtySounds();
        const FLogCapture Log;
        int32 Answers = 0;
        UBwThemeDataAsset* Built = nullptr;
        Start(Slots,
              [&Answers, &Built](UBwThemeDataAsset* const Theme)
              {
                  ++Answers;
                  Built = Theme;
              });
        // No tick has run by now, so nothing is placed and the clock can be swapped before the
        // first file.
        ASSERT_TRUE(WaitUntilReadyToPlace());
        MakeEachFileTake(Case.FileSeconds);
        // Rounds up: 30 files at 3 per frame give (30 + 2) / 3 = 10 frames. At 30 per frame it is
        // 1, and the loop below doesn't run at all.
        const int32 Frames = (30 + Case.FilesPerFrame - 1) / Case.FilesPerFrame;
        for (int32 Frame = 1; Frame < Frames; ++Frame)
        {
            ASSERT_TRUE(BwFolderThemeBuildStep(*Running)) << "frame " << Frame << ": files are left";
            EXPECT_EQ(Placed(), Frame * Case.FilesPerFrame) << "frame " << Frame;
            EXPECT_EQ(Answers, 0) << "frame " << Frame;
        }
        // The frame that places the last file also finishes the build and calls back before it
        // returns, so the answer is checked without another pump.
        EXPECT_FALSE(BwFolderThemeBuildStep(*Running)) << "the last file is placed";
        // Takes hold of the theme straight away, since the callback stored only a plain pointer.
        Kept.Reset(Built);
        ASSERT_EQ(Answers, 1);
        ASSERT_NE(Built, nullptr);
        EXPECT_EQ(Built->RuntimeAssets.size(), 30u);
        EXPECT_NE(Built->Sounds.at(FName("Slow.29")).Get(), nullptr);
        // A frame the ticker still gives after the end changes nothing.
        EXPECT_FALSE(BwFolderThemeBuildStep(*Running));
        FTSTicker::GetCoreTicker().Tick(0.0f);
        EXPECT_EQ(Answers, 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Built folder theme Moss (\""), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, ": 30 files used, 0 skipped."), 1);
    }
}

TEST_F(BwFolderThemeBuildTest, ABuildCancelledBetweenFramesStopsAtTheNextWithoutFinishing)
{
    const FLogCapture Log;
    int32 Answers = 0;
    Start(WriteThirtySounds(), [&Answers](UBwThemeDataAsset*) { ++Answers; });
    ASSERT_TRUE(WaitUntilReadyToPlace());
    MakeEachFileTake(0.009);
    // One frame of 9 ms places exactly one of the 30 files, which leaves the build in the middle
    // of its placing.
    ASSERT_TRUE(BwFolderThemeBuildStep(*Running));
    ASSERT_EQ(Placed(), 1);
    // Read before the cancel, to compare with afterwards. It takes the place of Placed(), which
    // can't count files any more once the theme is gone.
    const float Progress = Running->GetProgress();
    Running->Cancel();
    // False is what takes the step off the ticker. It must come from the first step after the
    // cancel, and again from any later one, with no answer given and no "Built" line logged.
    EXPECT_FALSE(BwFolderThemeBuildStep(*Running)) << "the ticker stops";
    EXPECT_FALSE(BwFolderThemeBuildStep(*Running));
    FTSTicker::GetCoreTicker().Tick(0.0f);
    EXPECT_EQ(Answers, 0);
    EXPECT_FLOAT_EQ(Running->GetProgress(), Progress) << "no file is placed after the cancel";
    EXPECT_FALSE(Running->Theme.IsValid());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Built folder theme Moss"), 0);
}
