/*
 * Plays a recorded clip for a spoken line, at most one at a time. SpeakLine turns voice and line
 * into a file path, plays the clip at once if it is cached, and otherwise starts a thread-pool job
 * that reads and decodes it. The result returns to the game thread in OnClipLoaded, which caches
 * it and plays it if it is still timely. BusyUntil and bClipLoading guard the way in: a line that
 * comes while either holds is dropped, not queued.
 */
#include "WorldActors/Audio/BwAIVoices.h"

#include "Async/Async.h"
#include "BwLog.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Hash/Fnv.h"
#include "Profile/BwPlayerSettings.h"
#include "Sound/WavReader.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

namespace BwAIVoicesPrivate
{
constexpr int32 MaxIdLength = 32;
// The silence kept after a clip before the next may start.
constexpr double ClipGap = 0.3;
// A clip that loads later than this after its line is kept for the next time, not played late.
constexpr double MostLateSeconds = 1.0;

FString VoiceFolder(const FString& Voice)
{
    return FPaths::Combine(FPaths::ProjectPluginsDir(), FString("BwCore"), FString("Voices"), Voice);
}
} // namespace BwAIVoicesPrivate

FString BwVoiceLineKey(const FString& Line)
{
    // Padded with zeros to eight digits, so a small hash such as 1a2b gives 00001a2b and file
    // names keep one length.
    return FString::Printf("%08x", Fnv1a32(Line));
}

bool BwIsValidPersonaId(const FString& Id)
{
    if (Id.IsEmpty() || Id.Len() > BwAIVoicesPrivate::MaxIdLength)
    {
        return false;
    }
    // Works on the UTF-8 bytes, so a letter outside ASCII fails on its first byte. Dots and
    // slashes fail as well, which keeps an id from naming a parent folder or a subfolder.
    for (const char Char : Id.ToStdString())
    {
        const bool bLetter = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z');
        if (!bLetter && !(Char >= '0' && Char <= '9') && Char != '_' && Char != '-')
        {
            return false;
        }
    }
    return true;
}

// Works only on its argument and local values and makes no engine objects, because it runs off the
// game thread; the sound wave is made later in OnClipLoaded.
FBwVoiceClipLoad BwLoadVoiceClipJob(const FString& Path)
{
    FBwVoiceClipLoad Result;
    // A missing file gives no reason, so OnClipLoaded remembers the path without a warning: a line
    // without a recording is normal.
    if (!FPaths::FileExists(Path))
    {
        return Result;
    }
    // A clip beyond the reader's bounds is refused before a byte of it is held in memory.
    const int64 Size = IFileManager::Get().FileSize(Path);
    if (Size > FWavReader::MaxFileBytes)
    {
        Result.Reason =
            FString::Printf("it is larger than %lld bytes", static_cast<long long>(FWavReader::MaxFileBytes));
        return Result;
    }
    TArray<uint8> Bytes;
    FString Unread;
    // The limit is passed again because the size above was measured before the file was opened.
    if (!BwFileIo::ReadFile(Path, Bytes, FWavReader::MaxFileBytes, Unread))
    {
        return Result;
    }
    FBwReadSound Sound;
    FString Reason;
    // A file that decodes but holds no samples counts as a failure too; it may come without a
    // reason, so one is supplied.
    if (!BwReadWav(Bytes.data(), static_cast<int64>(Bytes.size()), Sound, Reason) || Sound.Samples.empty())
    {
        Result.Reason = Reason.IsEmpty() ? FString("it has no sound in it") : Reason;
        return Result;
    }
    const TSharedPtr<FBwVoiceClip> Clip = MakeShared<FBwVoiceClip>();
    Clip->SampleRate = Sound.SampleRate;
    Clip->NumChannels = Sound.Channels;
    Clip->Samples = std::move(Sound.Samples);
    Result.Clip = Clip;
    return Result;
}

UBwAIVoices* UBwAIVoices::Get(const UObject* const WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    return World ? UGameInstance::GetSubsystem<UBwAIVoices>(World->GetGameInstance()) : nullptr;
}

FString UBwAIVoices::GetClipPath(const FString& Voice, const FString& Line)
{
    // The empty path is the sign for SpeakLine to stop.
    if (!BwIsValidPersonaId(Voice))
    {
        return FString();
    }
    return FPaths::Combine(BwAIVoicesPrivate::VoiceFolder(Voice), BwVoiceLineKey(Line) + ".wav");
}

bool UBwAIVoices::HasClipIndex(const FString& Voice)
{
    return BwIsValidPersonaId(Voice) &&
           FPaths::FileExists(FPaths::Combine(BwAIVoicesPrivate::VoiceFolder(Voice), FString("clips.json")));
}

void UBwAIVoices::SpeakLine(const FString& Voice, const FString& Line)
{
    // Checked first, so that with the voices turned off no file is read either.
    if (FBwPlayerSettings::Get().AIVoiceVolume <= 0.0f)
    {
        return;
    }
    const double Now = FPlatformTime::Seconds();
    if (Now < BusyUntil || bClipLoading)
    {
        return;
    }
    const FString Path = GetClipPath(Voice, Line);
    if (Path.IsEmpty())
    {
        return;
    }
    const FString Key = Path.ToLower();
    if (UnplayableClips.contains(Key))
    {
        return;
    }
    // The entry's wave is tested too, so an entry without one leads to a fresh load.
    if (const auto Found = Clips.find(Key); Found != Clips.end() && Found->second)
    {
        PlayClip(Found->second.Get());
        return;
    }
    // Set before the job starts and cleared in OnClipLoaded, so only one load runs at a time.
    bClipLoading = true;
    // The game instance may end while the job runs. The job carries a weak pointer and resolves it
    // only back on the game thread; if the voices are gone, the result is discarded.
    const TWeakObjectPtr<UBwAIVoices> Self(this);
    Async(EAsyncExecution::ThreadPool,
          [Self, Path, Now]()
          {
              const FBwVoiceClipLoad Loaded = BwLoadVoiceClipJob(Path);
              AsyncTask(ENamedThreads::GameThread,
                        [Self, Path, Now, Loaded]()
                        {
                            if (UBwAIVoices* const Voices = Self.Get())
                            {
                                Voices->OnClipLoaded(Path, Now, Loaded);
                            }
                        });
          });
}

void UBwAIVoices::OnClipLoaded(const FString& Path, const double RequestTime, const FBwVoiceClipLoad& Loaded)
{
    // Cleared before any return below; otherwise one clip that failed would silence every later
    // line.
    bClipLoading = false;
    const FString Key = Path.ToLower();
    if (!Loaded.Clip)
    {
        if (!Loaded.Reason.IsEmpty())
        {
            UE_LOG(LogBwCore, Warning, "AI voice %s can't be played: %s.", *Path, *Loaded.Reason);
        }
        UnplayableClips.insert(Key);
        return;
    }
    // Named "<voice>_<key>" so that the log says which clip plays.
    const FString Voice = FPaths::GetCleanFilename(FPaths::GetPath(Path));
    UBwRuntimeSoundWave* const Wave = NewObject<UBwRuntimeSoundWave>(
        this, UBwRuntimeSoundWave::StaticClass(), FName(Voice + "_" + FPaths::GetBaseFilename(Path)));
    if (!Wave)
    {
        UnplayableClips.insert(Key);
        return;
    }
    Wave->SetClip(Loaded.Clip, false);
    // Cached before the timing test, so a clip that came too late plays at once the next time its
    // line is spoken.
    Clips[Key] = Wave;
    const double Now = FPlatformTime::Seconds();
    // A line asked for at 10.0 plays if its clip is ready at 10.8, but not at 11.5.
    if (Now - RequestTime <= BwAIVoicesPrivate::MostLateSeconds && Now >= BusyUntil)
    {
        PlayClip(Wave);
    }
}

void UBwAIVoices::PlayClip(UBwRuntimeSoundWave* const Wave)
{
    const UGameInstance* const GameInstance = GetGameInstance();
    const UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    // The audio subsystem is none on a dedicated server and while a batch run has its sounds off.
    UBwAudioSubsystem* const Audio = World ? UBwAudioSubsystem::Get(World) : nullptr;
    // BusyUntil stays as it was when nothing can play, so the next line is not held up by a silent
    // one.
    if (!Wave || !Audio)
    {
        return;
    }
    Audio->PlaySoundAsset(Wave, TOptional<FVector>(), FBwPlayerSettings::Get().AIVoiceVolume, 1.0f);
    // The clip plays at pitch 1, so its duration is its playing time: 2.4 seconds started at 100.0
    // block further lines until 102.7.
    BusyUntil = FPlatformTime::Seconds() + BwSoundDuration(*Wave) + BwAIVoicesPrivate::ClipGap;
    UE_LOG(LogBwAudio, Log, "AI voice: %s (%.1f s).", *Wave->GetName(), BwSoundDuration(*Wave));
}
