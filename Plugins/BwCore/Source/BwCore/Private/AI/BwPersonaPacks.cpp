/*
 * Turns persona.json files into AI personalities and serves them after the rules' own kinds.
 * LoadPacks is the gate: while its cache holds it returns at once, otherwise ScanPersonaFolder
 * walks the pack folders, ReadPersona builds each persona, and its voice is taken from the same
 * text. A theme change only marks the cache stale, so the disk is read at the next LoadPacks,
 * which GetPersonalities and FindPersonality go through. ResolveVoice doesn't load, so it knows
 * personas only after one of those has run for the same rules.
 */
#include "AI/BwPersonaPacks.h"

#include "BwLog.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Rules/BwGameRules.h"
#include "Text/Text.h"
#include "Text/Utf8.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "WorldActors/Audio/BwAIVoices.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>

namespace BwPersonaPacksPrivate
{
// Used here only in the warning's wording; BwIsValidPersonaId does the checking, so the two limits
// have to agree.
constexpr int32 MaxIdLength = 32;
// The character limits count code points, not bytes, because BwOneLineText cuts the decoded text.
constexpr int32 MaxNameChars = 32;
constexpr int32 MaxDescriptionChars = 160;
constexpr int32 MaxLineChars = 200;
constexpr int32 MaxLines = 20;
constexpr int32 ReadFormat = 1;

bool IsWhiteSpace(const uint32 Codepoint)
{
    return (Codepoint >= 0x09 && Codepoint <= 0x0D) || Codepoint == 0x20 || Codepoint == 0x85 || Codepoint == 0xA0 ||
           Codepoint == 0x1680 || (Codepoint >= 0x2000 && Codepoint <= 0x200A) || Codepoint == 0x2028 ||
           Codepoint == 0x2029 || Codepoint == 0x202F || Codepoint == 0x205F || Codepoint == 0x3000;
}

// Control characters, and the marks, embeddings, overrides and isolates that turn text the other way round.
bool IsDropped(const uint32 Codepoint)
{
    return Codepoint < 0x20 || (Codepoint >= 0x7F && Codepoint <= 0x9F) || Codepoint == 0x061C || Codepoint == 0x200E ||
           Codepoint == 0x200F || (Codepoint >= 0x202A && Codepoint <= 0x202E) ||
           (Codepoint >= 0x2066 && Codepoint <= 0x2069) || Codepoint == FUtf8::ReplacementCharacter;
}

TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
    TSharedPtr<FJsonObject> Object;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
    {
        return nullptr;
    }
    return Object;
}

// One numeric key of persona.json, the personality member it sets and the range its value is
// clamped to.
struct FNumberField
{
    const char* Key;
    float FBwAIPersonality::*Field;
    float Low;
    float High;
};
// ReadPersona loops over this table and IsReadField looks names up in it, so a new number needs
// only a row here.
const FNumberField NumberFields[] = {
    {"damage", &FBwAIPersonality::Damage, 0.0f, 4.0f},          {"crowd", &FBwAIPersonality::Crowd, 0.0f, 4.0f},
    {"control", &FBwAIPersonality::Control, 0.0f, 4.0f},        {"support", &FBwAIPersonality::Support, 0.0f, 4.0f},
    {"economy", &FBwAIPersonality::Economy, 0.0f, 10.0f},       {"merging", &FBwAIPersonality::Merging, 0.0f, 4.0f},
    {"saving", &FBwAIPersonality::Saving, 0.0f, 1.0f},          {"ask_gain", &FBwAIPersonality::AskGain, 0.0f, 2.0f},
    {"accept_gain", &FBwAIPersonality::AcceptGain, 0.0f, 2.0f}, {"line_gap", &FBwAIPersonality::LineGap, 3.0f, 120.0f},
};
// Serves only the unknown-field warning: a key that newly gets read has to be added here too, or
// packs that use it are warned about. "id" is accepted without a warning, but the folder's name is
// what sets the id.
const char* const TextFields[] = {"format", "base", "id", "display_name", "description", "lines", "voice", "gender"};

bool IsReadField(const FString& Key)
{
    const auto Named = [&Key](const char* const Field) { return Key.Equals(Field, ESearchCase::IgnoreCase); };
    return std::any_of(std::begin(TextFields), std::end(TextFields), Named) ||
           std::any_of(std::begin(NumberFields), std::end(NumberFields),
                       [&Named](const FNumberField& Field) { return Named(Field.Key); });
}

// The line lists of FBwAILines with their persona.json keys, in declaration order.
struct FLineList
{
    FString Key;
    const FProperty* Property;
};
// Built once from the struct's reflection data, so a new TArray<FText> property in FBwAILines
// becomes a persona.json key without a change here.
const TArray<FLineList>& GetLineLists()
{
    static const TArray<FLineList> Lists = []
    {
        TArray<FLineList> Found;
        for (const FProperty* const Property : FBwAILines::StaticStruct()->GetProperties())
        {
            // ReadLines casts each listed property to TArray<FText>, which holds only because
            // other types are left out here.
            if (Property->GetCPPType() == "TArray<FText>")
            {
                Found.push_back({BwPersonaKey(Property->GetName()), Property});
            }
        }
        return Found;
    }();
    return Lists;
}

// A list the JSON gives replaces the one copied from the base kind, and an empty array therefore
// silences that moment. A list it leaves out, or gives as something other than an array, keeps the
// base's lines.
void ReadLines(const FJsonObject& Lines, const FName Id, FBwAILines& OutLines)
{
    for (const FLineList& List : GetLineLists())
    {
        const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
        if (!Lines.TryGetArrayField(List.Key, Entries) || !Entries)
        {
            continue;
        }
        TArray<FText>& Target = *List.Property->ContainerPtrToValuePtr<TArray<FText>>(&OutLines);
        Target.clear();
        for (const TSharedPtr<FJsonValue>& Entry : *Entries)
        {
            FString Line;
            // The limit counts lines kept, not entries read: those that aren't strings or come out
            // blank don't use up one of the 20.
            if (static_cast<int32>(Target.size()) >= MaxLines || !Entry || !Entry->TryGetString(Line))
            {
                continue;
            }
            Line = BwOneLineText(Line, MaxLineChars);
            if (!Line.IsEmpty())
            {
                Target.push_back(FText::FromString(Line));
            }
        }
    }
    // Unknown keys are only warned about, so a misspelt moment doesn't cost the pack its other
    // lines.
    for (const auto& Field : Lines.Values)
    {
        const bool bKnown = std::any_of(GetLineLists().begin(), GetLineLists().end(),
                                        [&Field](const FLineList& List)
                                        { return List.Key.Equals(Field.Key, ESearchCase::IgnoreCase); });
        if (!bKnown)
        {
            UE_LOG(LogBwCore, Warning, "Persona %s: its lines name %s, which isn't a moment an AI player speaks at.",
                   *Id.ToString(), *Field.Key);
        }
    }
}

bool ReadTextFile(const FString& Path, FString& OutText, FString& OutReason)
{
    // Asked before loading so that a large file gets its own reason; one of exactly 256 KB still
    // passes. The load below is given the same limit.
    if (IFileManager::Get().FileSize(Path) > BwMaxPersonaFileBytes)
    {
        OutReason =
            FString::Printf("its persona.json is over %lld KB", static_cast<long long>(BwMaxPersonaFileBytes / 1024));
        return false;
    }
    if (!FFileHelper::LoadFileToString(OutText, Path, FILEREAD_None, BwMaxPersonaFileBytes))
    {
        OutReason = "its persona.json can't be read";
        return false;
    }
    return true;
}
} // namespace BwPersonaPacksPrivate

FString BwOneLineText(const FString& Text, const int32 MaxChars)
{
    using namespace BwPersonaPacksPrivate;
    TArray<uint32> Kept;
    const std::string_view Bytes(Text.ToStdString());
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Bytes, Index, Codepoint))
    {
        // Has to be asked before IsDropped: tabs and line breaks are also below 0x20, and dropping
        // them would join the words on either side.
        if (IsWhiteSpace(Codepoint))
        {
            Kept.push_back(' ');
        }
        else if (!IsDropped(Codepoint))
        {
            Kept.push_back(Codepoint);
        }
    }
    size_t First = 0;
    while (First < Kept.size() && Kept[First] == ' ')
    {
        ++First;
    }
    // A negative MaxChars counts as 0, since the cast to size_t would otherwise make it huge.
    // Leading spaces are already passed over and don't count towards the limit.
    size_t Last = std::min(Kept.size(), First + static_cast<size_t>(std::max(MaxChars, 0)));
    // Trimming the end after the cut also removes a space the cut has exposed: "ab cd" at 3
    // characters is "ab ", then "ab".
    while (Last > First && Kept[Last - 1] == ' ')
    {
        --Last;
    }
    std::string Out;
    for (size_t Place = First; Place < Last; ++Place)
    {
        FUtf8::Append(Out, Kept[Place]);
    }
    return FString(Out);
}

FString BwListAIKinds(const UBwGameRules& Rules)
{
    FString Ids;
    for (const FBwAIPersonality& Kind : Rules.AIPlayers)
    {
        Ids += (Ids.IsEmpty() ? "" : ", ") + Kind.Id.ToString();
    }
    return Ids;
}

FString BwPersonaKey(const FString& ListName)
{
    std::string Key;
    for (const char Char : ListName.ToStdString())
    {
        // Each capital gets its own underscore, except at the very start, so a run of capitals is
        // split: "AIWin" would be "a_i_win".
        if (Char >= 'A' && Char <= 'Z')
        {
            if (!Key.empty())
            {
                Key += '_';
            }
            Key += static_cast<char>(Char - 'A' + 'a');
        }
        else
        {
            Key += Char;
        }
    }
    return FString(Key);
}

FString BwPersonaGender(const FJsonObject& Object)
{
    FString Gender;
    if (!Object.TryGetStringField("gender", Gender))
    {
        return FString();
    }
    Gender = Gender.TrimStartAndEnd().ToLower();
    return Gender == "female" || Gender == "male" ? Gender : FString();
}

FString BwPersonaVoiceFromJson(const FString& Text, const TFunction<bool(const FString&)>& VoiceExists)
{
    const TSharedPtr<FJsonObject> Object = BwPersonaPacksPrivate::ParseObject(Text);
    if (!Object)
    {
        return FString();
    }
    FString Voice;
    // A missing or blank "voice" falls through to "base". One that is filled in but isn't a valid
    // id does not: the loop has stopped by then, and the check below returns empty.
    for (const char* const Field : {"voice", "base"})
    {
        FString Value;
        if (Object->TryGetStringField(Field, Value) && !Value.TrimStartAndEnd().IsEmpty())
        {
            Voice = Value.TrimStartAndEnd();
            break;
        }
    }
    if (Voice.IsEmpty() || !BwIsValidPersonaId(Voice))
    {
        return FString();
    }
    const FString Gender = BwPersonaGender(*Object);
    if (!Gender.IsEmpty())
    {
        const FString Variant = Voice + "-" + Gender;
        // With voice "robot" and gender "female" this tries "robot-female". The longer name has to
        // pass the id check again, and without a VoiceExists callback the plain voice is used.
        if (BwIsValidPersonaId(Variant) && VoiceExists && VoiceExists(Variant))
        {
            return Variant;
        }
    }
    return Voice;
}

FString BwPersonaVoice(const FString& Text, const TFunction<bool(const FString&)>& VoiceExists)
{
    return BwPersonaVoiceFromJson(Text, VoiceExists);
}

FString BwReadPersonaVoice(const FString& Text)
{
    // Answering false for every variant leaves the plain "voice" or "base" as the result, whatever
    // the gender.
    return BwPersonaVoiceFromJson(Text, [](const FString&) { return false; });
}

UBwPersonaSubsystem* UBwPersonaSubsystem::Get(const UObject* const WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    return World ? UGameInstance::GetSubsystem<UBwPersonaSubsystem>(World->GetGameInstance()) : nullptr;
}

void UBwPersonaSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // InitializeDependency brings the theme subsystem up first, so its delegate is there to bind
    // to whatever order the collection starts in.
    if (UBwThemeSubsystem* const Themes = Collection.InitializeDependency<UBwThemeSubsystem>())
    {
        Themes->OnThemeChanged.AddDynamic(this, &UBwPersonaSubsystem::HandleThemeChanged);
    }
}

void UBwPersonaSubsystem::HandleThemeChanged(UBwThemeDataAsset* /*NewTheme*/)
{
    // Set before the broadcast, so a listener that asks for the personalities at once gets a new
    // scan and not the old theme's personas.
    bPacksStale = true;
    OnPersonasChanged.Broadcast();
}

bool UBwPersonaSubsystem::ReadPersona(const FString& Text, const FName Id, const UBwGameRules& Rules,
                                      FBwAIPersonality& OutPersonality, FString& OutReason)
{
    using namespace BwPersonaPacksPrivate;
    const TSharedPtr<FJsonObject> Object = ParseObject(Text);
    if (!Object)
    {
        OutReason = "it isn't valid JSON";
        return false;
    }
    int32 Format = 0;
    if (!Object->TryGetNumberField("format", Format))
    {
        OutReason = "it has no format";
        return false;
    }
    // Only a higher format is refused; a lower number is read like the current one.
    if (Format > ReadFormat)
    {
        OutReason = FString::Printf("it's format %d, for a newer game (this one reads %d)", Format, ReadFormat);
        return false;
    }
    // Built in a local and copied out at the very end, which is what leaves OutPersonality
    // untouched on each failure.
    FBwAIPersonality Persona;
    FString Base;
    if (Object->TryGetStringField("base", Base) && !Base.TrimStartAndEnd().IsEmpty())
    {
        const FBwAIPersonality* const Kind = Rules.FindAIPersonality(FName(Base.TrimStartAndEnd()));
        if (!Kind)
        {
            OutReason =
                FString::Printf("its base, %s, isn't one of the game's AI kinds (%s)", *Base, *BwListAIKinds(Rules));
            return false;
        }
        // Copies the whole kind, so whatever the file doesn't set stays as the base has it.
        // Without a base the struct's defaults stay.
        Persona = *Kind;
    }
    // Has to follow the copy above, which brings the base's id with it.
    Persona.Id = Id;
    FString Name;
    // The name never comes from the base: when it is missing, or blank after cleaning, the id is
    // shown instead. The description differs: a missing one keeps the base's, while an empty one
    // clears it.
    Name = Object->TryGetStringField("display_name", Name) ? BwOneLineText(Name, MaxNameChars) : FString();
    Persona.DisplayName = FText::FromString(Name.IsEmpty() ? Id.ToString() : Name);
    FString Description;
    if (Object->TryGetStringField("description", Description))
    {
        Persona.Description = FText::FromString(BwOneLineText(Description, MaxDescriptionChars));
    }
    FString Gender;
    // Only warns. The gender isn't stored in the personality; BwPersonaVoiceFromJson reads it
    // again when it picks the voice.
    if (Object->TryGetStringField("gender", Gender) && BwPersonaGender(*Object).IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "Persona %s: its gender, %s, isn't \"female\" or \"male\", so it keeps its voice.",
               *Id.ToString(), *Gender);
    }
    for (const FNumberField& Field : NumberFields)
    {
        double Number = 0.0;
        if (Object->TryGetNumberField(Field.Key, Number) && std::isfinite(Number))
        {
            // Out-of-range numbers are pulled to the nearest limit, not refused: a damage of 7
            // becomes 4 and a line_gap of 1 becomes 3. A missing or non-finite number leaves the
            // value as it was.
            Persona.*Field.Field = std::max(std::min(static_cast<float>(Number), Field.High), Field.Low);
        }
    }
    for (const auto& Field : Object->Values)
    {
        if (!IsReadField(Field.Key))
        {
            UE_LOG(LogBwCore, Warning,
                   "Persona %s: persona.json's %s isn't a field it reads (see Data/Rules/ai.json's).", *Id.ToString(),
                   *Field.Key);
        }
    }
    const TSharedPtr<FJsonObject>* Lines = nullptr;
    if (Object->TryGetObjectField("lines", Lines) && Lines && *Lines)
    {
        ReadLines(**Lines, Id, Persona.Lines);
    }
    OutPersonality = Persona;
    return true;
}

TArray<FString> UBwPersonaSubsystem::GetPackFolders() const
{
    TArray<FString> Folders;
    // The order matters: ScanPersonaFolder keeps the first persona of an id, so the player's own
    // folder wins over the theme's.
    Folders.push_back(FPaths::ConvertRelativePathToFull(
        FPaths::Combine(FPaths::ProjectPersistentDownloadDir(), FString("Personas"))));
    const UGameInstance* const GameInstance = GetGameInstance();
    const UBwThemeSubsystem* const Themes = GameInstance ? GameInstance->GetSubsystem<UBwThemeSubsystem>() : nullptr;
    FBwThemeEntry Entry;
    if (Themes && Themes->ActiveTheme && BwFindFolderTheme(Themes->ActiveThemePath, Entry))
    {
        Folders.push_back(FPaths::Combine(Entry.Folder, FString("Personas")));
    }
    return Folders;
}

TArray<FBwAIPersonality> UBwPersonaSubsystem::ScanPersonaFolder(const TArray<FString>& PackFolders,
                                                                const UBwGameRules& Rules,
                                                                TMap<FName, FString>* const OutVoices)
{
    using namespace BwPersonaPacksPrivate;
    TArray<FBwAIPersonality> Found;
    for (const FString& Pack : PackFolders)
    {
        TArray<FString> Names;
        IFileManager::Get().FindFiles(Names, Pack + "/", false, true);
        // A fixed byte order makes the result independent of how the file system lists folders,
        // including which personas fall past the limit.
        std::sort(Names.begin(), Names.end(),
                  [](const FString& A, const FString& B) { return A.ToStdString() < B.ToStdString(); });
        for (const FString& Name : Names)
        {
            const FString Path = FPaths::Combine(Pack, Name, FString("persona.json"));
            // Comes before the id check so that hidden folders and ones without a persona.json are
            // passed over with no warning.
            if (Name.StartsWith(".") || !FPaths::FileExists(Path))
            {
                continue;
            }
            if (!BwIsValidPersonaId(Name))
            {
                UE_LOG(LogBwCore, Warning,
                       "Persona in %s: its folder's name is its id, and may only hold letters, digits, _ and - (at "
                       "most %d): skipped.",
                       *Name, MaxIdLength);
                continue;
            }
            const FName Id(Name);
            // Looks at the rules' kinds and at personas already accepted. One that failed to read
            // isn't in Found, so a later pack's copy of the same id can still be taken.
            const bool bTaken = Rules.FindAIPersonality(Id) ||
                                std::any_of(Found.begin(), Found.end(),
                                            [Id](const FBwAIPersonality& Persona) { return Persona.Id == Id; });
            if (bTaken)
            {
                UE_LOG(LogBwCore, Warning, "Persona %s (%s): there's an AI kind called that already, so it's skipped.",
                       *Name, *Path);
                continue;
            }
            // Skipped folders don't count towards the limit. Reaching it ends the whole scan,
            // later pack folders included.
            if (static_cast<int32>(Found.size()) >= BwMaxPersonas)
            {
                UE_LOG(LogBwCore, Warning, "More than %d personas: %s and those after it are skipped.", BwMaxPersonas,
                       *Path);
                return Found;
            }
            FString Text;
            FString Reason;
            FBwAIPersonality Persona;
            // The reading order lets Reason come from whichever step failed first. The voice below
            // uses this same Text, so it can't differ from the file the persona came from.
            if (ReadTextFile(Path, Text, Reason) && ReadPersona(Text, Id, Rules, Persona, Reason))
            {
                Found.push_back(Persona);
                if (OutVoices)
                {
                    (*OutVoices)[Id] = BwPersonaVoiceFromJson(Text, [](const FString& Voice)
                                                              { return UBwAIVoices::HasClipIndex(Voice); });
                }
            }
            else
            {
                UE_LOG(LogBwCore, Warning, "Persona %s (%s): %s, so it's skipped.", *Name, *Path, *Reason);
            }
        }
    }
    return Found;
}

const TArray<FBwAIPersonality>& UBwPersonaSubsystem::LoadPacks(const UBwGameRules& Rules)
{
    // PersonaRules is a weak pointer, so rules that have been destroyed read as null and cause a
    // new scan instead of matching by an old address.
    if (!bPacksStale && PersonaRules.Get() == &Rules)
    {
        return Personas;
    }
    // The scan only adds to the map, so voices of personas that are gone would otherwise stay.
    PersonaVoices.clear();
    Personas = ScanPersonaFolder(GetPackFolders(), Rules, &PersonaVoices);
    PersonaRules = &Rules;
    bPacksStale = false;
    if (!Personas.empty())
    {
        FString Ids;
        for (const FBwAIPersonality& Persona : Personas)
        {
            Ids += (Ids.IsEmpty() ? "" : ", ") + Persona.Id.ToString();
        }
        UE_LOG(LogBwCore, Log, "Persona packs: %s.", *Ids);
    }
    return Personas;
}

TArray<FBwAIPersonality> UBwPersonaSubsystem::GetPersonalities(const UBwGameRules& Rules)
{
    // Works on a copy, so adding the personas leaves the rules' own list as it was.
    TArray<FBwAIPersonality> All = Rules.AIPlayers;
    const TArray<FBwAIPersonality>& Loaded = LoadPacks(Rules);
    All.insert(All.end(), Loaded.begin(), Loaded.end());
    return All;
}

// The pointer leads into the rules' list or into Personas. A later reload replaces Personas, so a
// caller shouldn't hold on to it across a theme change or a call with other rules.
const FBwAIPersonality* UBwPersonaSubsystem::FindPersonality(const UBwGameRules& Rules, const FName Id)
{
    if (const FBwAIPersonality* const Kind = Rules.FindAIPersonality(Id))
    {
        return Kind;
    }
    const TArray<FBwAIPersonality>& Loaded = LoadPacks(Rules);
    const auto Found =
        std::find_if(Loaded.begin(), Loaded.end(), [Id](const FBwAIPersonality& Persona) { return Persona.Id == Id; });
    return Found != Loaded.end() ? &*Found : nullptr;
}

FString UBwPersonaSubsystem::ResolveVoice(const UBwGameRules& Rules, const FName Id) const
{
    if (Rules.FindAIPersonality(Id))
    {
        return Id.ToString();
    }
    // Only a persona the scan took speaks, with the voice of the file it was read from.
    const auto Found = PersonaVoices.find(Id);
    // Comparing the rules keeps voices scanned for one set of rules from answering for another.
    return Found != PersonaVoices.end() && PersonaRules.Get() == &Rules ? Found->second : FString();
}
