#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "BwAIVoices.generated.h"

class UBwRuntimeSoundWave;
class UObject;
struct FBwPcmClip;

// A decoded voice clip, shared between the load job and the waves that play it.
using FBwVoiceClip = FBwPcmClip;

// The key of a spoken line's clip: the 32-bit FNV-1a hash of its UTF-8 bytes, as eight lower-case hex digits.
FString BwVoiceLineKey(const FString& Line);
// A voice or persona id: 1 to 32 ASCII letters, digits, "_" or "-". A voice becomes part of a file path and
// reaches joiners from the host, so nothing else may name one.
bool BwIsValidPersonaId(const FString& Id);

// What a clip's load job found: a clip; or no clip and why not; or neither for a file that is missing or
// can't be read.
struct FBwVoiceClipLoad
{
    TSharedPtr<const FBwVoiceClip> Clip;
    FString Reason;
};
// Reads and decodes the clip file, whole but within the WAV reader's bounds. Runs on the thread pool.
FBwVoiceClipLoad BwLoadVoiceClipJob(const FString& Path);

// AI teammates' recorded voices: a spoken line's clip is found by its key in the voice's folder, loaded once in
// the background, kept for the process and played one at a time for the whole game. A line without a clip is
// only seen, never heard.
UCLASS()
class UBwAIVoices : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The voices of the object's game instance; null without one.
    static UBwAIVoices* Get(const UObject* WorldContextObject);

    // "<plug-ins folder>/BwCore/Voices/<Voice>/<key>.wav"; empty when Voice is no id. Nothing is read.
    static FString GetClipPath(const FString& Voice, const FString& Line);
    // The voice is an id and its folder holds "clips.json" (never read: it only marks a voice).
    static bool HasClipIndex(const FString& Voice);
    // The same test, by the name the checks use.
    static bool HasVoice(const FString& Voice) { return HasClipIndex(Voice); }

    // Plays the line's clip when it can: never while a clip plays or loads, and only lines that have a clip.
    void SpeakLine(const FString& Voice, const FString& Line);
    // The game-thread end of a load job asked for at RequestTime (platform seconds).
    void OnClipLoaded(const FString& Path, double RequestTime, const FBwVoiceClipLoad& Loaded);
    void PlayClip(UBwRuntimeSoundWave* Wave);

    bool IsClipLoading() const { return bClipLoading; }
    double GetBusyUntil() const { return BusyUntil; }

    // By the clip path in lower case: keys are compared without regard to case.
    UPROPERTY(Transient) TMap<FString, TObjectPtr<UBwRuntimeSoundWave>> Clips;
    // Lower-case paths that held no file or no sound: never tried again in this process.
    TSet<FString> UnplayableClips;

private:
    double BusyUntil = 0.0;
    bool bClipLoading = false;
};
