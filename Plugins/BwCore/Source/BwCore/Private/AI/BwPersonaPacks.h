#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Rules/BwAITypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwPersonaPacks.generated.h"

class FJsonObject;
class UBwGameRules;
class UBwThemeDataAsset;
class UObject;

// The most personas the packs give, and the largest persona.json read.
inline constexpr int32 BwMaxPersonas = 40;
inline constexpr int64 BwMaxPersonaFileBytes = 256 * 1024;

// The text on one line: white space becomes spaces, control and text-direction characters are dropped (a pack
// comes from anywhere, and its names show beside everyone's), the ends are trimmed and the text is cut to at most
// MaxChars characters.
FString BwOneLineText(const FString& Text, int32 MaxChars);
// The rules' AI kinds' ids joined with ", ".
FString BwListAIKinds(const UBwGameRules& Rules);
// A line list's key in persona.json: "GoodMove" is "good_move".
FString BwPersonaKey(const FString& ListName);
// "female" or "male" when the object's "gender", trimmed and lowered, is one; else empty.
FString BwPersonaGender(const FJsonObject& Object);
// The voice a persona.json names: its "voice", else its "base", in the gendered variant when VoiceExists says the
// game has it; empty when it names none or names something that isn't an id.
FString BwPersonaVoiceFromJson(const FString& Text, const TFunction<bool(const FString&)>& VoiceExists);
FString BwPersonaVoice(const FString& Text, const TFunction<bool(const FString&)>& VoiceExists);
// The same without gendered variants.
FString BwReadPersonaVoice(const FString& Text);

DECLARE_MULTICAST_DELEGATE(FBwOnPersonasChanged);

// AI kinds that players add without touching the rules: a folder per persona, named by its id, holding a
// persona.json, in the player's own pack folder and in the active folder theme's. Read lazily, kept, and read
// again after a theme change or for other rules.
UCLASS()
class UBwPersonaSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    static UBwPersonaSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;

    // Reads persona.json's text as the persona of that id; false with the reason, the personality untouched.
    static bool ReadPersona(const FString& Text, FName Id, const UBwGameRules& Rules, FBwAIPersonality& OutPersonality,
                            FString& OutReason);
    // The player's pack folder, then the active folder theme's.
    TArray<FString> GetPackFolders() const;
    // Every persona of the pack folders, skipping (with a warning) what can't be one.
    // With OutVoices, each persona's voice as its own persona.json names it, read in the same pass.
    static TArray<FBwAIPersonality> ScanPersonaFolder(const TArray<FString>& PackFolders, const UBwGameRules& Rules,
                                                      TMap<FName, FString>* OutVoices = nullptr);
    // The loaded personas, read first when the packs are stale or were read for other rules.
    const TArray<FBwAIPersonality>& LoadPacks(const UBwGameRules& Rules);
    // Every AI kind: the rules' own, then the personas.
    TArray<FBwAIPersonality> GetPersonalities(const UBwGameRules& Rules);
    // The kind of that id: the rules' first, then the personas'; null when neither has it.
    const FBwAIPersonality* FindPersonality(const UBwGameRules& Rules, FName Id);
    // The voice a kind speaks with: a rules kind's own id; a loaded persona's from the persona.json the scan took
    // it from (never another copy of that id); else empty.
    FString ResolveVoice(const UBwGameRules& Rules, FName Id) const;

    FBwOnPersonasChanged OnPersonasChanged;
    TArray<FBwAIPersonality> Personas;
    // The loaded personas' voices, by id.
    TMap<FName, FString> PersonaVoices;
    TWeakObjectPtr<const UBwGameRules> PersonaRules;
    bool bPacksStale = true;

private:
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);
};
