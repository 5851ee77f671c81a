/*
 * Keeps settings in memory as one branch per config name, loaded at the first lookup. Reads go to
 * the branch's merged view; setters and removals change that view and the player's layer together
 * and mark the branch dirty, and Flush writes the player's layer of dirty branches to disk. The
 * typed getters and setters convert to and from text around the string calls. Branches is guarded
 * by one recursive lock, which the calls take before they reach FindBranch.
 */
#include "Config/ConfigCacheIni.h"

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Text/CString.h"

#include <charconv>
#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY(LogConfig)

FConfigCacheIni* GConfig = nullptr;

namespace BwConfigCacheIniPrivate
{
// Config names become file names: letters, digits and "_" only, so no name can point elsewhere.
bool IsValidConfigName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 64)
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char Character = Name[Index];
        // Plain range tests don't depend on the locale: "Game_2" passes, while "../Game" fails at
        // its first dot.
        const bool bLetterOrDigit = (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
                                    (Character >= '0' && Character <= '9');
        if (!bLetterOrDigit && Character != '_')
        {
            return false;
        }
    }
    return true;
}

// Turns a number into the shortest decimal text that reads back the same, so 0.1f gives "0.1".
// Words such as "nan" and "inf" never reach the file: not-a-number becomes 0, and an infinity
// becomes the largest finite number of its sign.
template <class TNumber>
FString ShortestText(TNumber Value)
{
    if (std::isnan(Value))
    {
        Value = 0;
    }
    else if (std::isinf(Value))
    {
        Value = Value < 0 ? std::numeric_limits<TNumber>::lowest() : std::numeric_limits<TNumber>::max();
    }
    // Fixed notation, since the number readers take plain decimals only.
    char Buffer[400] = {};
    // The lowest double takes 310 characters in this notation (a sign and 309 digits) and the
    // tiniest ones take up to 327, so 400 is enough for either type.
    const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
    return Result.ec == std::errc() ? FString(Buffer, static_cast<int32>(Result.ptr - Buffer)) : FString("0");
}
} // namespace BwConfigCacheIniPrivate

FConfigCacheIni::FConfigCacheIni(const FString& InSourceConfigDir, const FString& InUserConfigDir)
    : SourceConfigDir(InSourceConfigDir), UserConfigDir(InUserConfigDir)
{
}

FConfigCacheIni::~FConfigCacheIni() = default;

void FConfigCacheIni::InitializeConfigSystem()
{
    // A second call keeps the existing cache along with its unwritten changes.
    if (GConfig == nullptr)
    {
        GConfig = new FConfigCacheIni(FPaths::ProjectConfigDir(), FPaths::GeneratedConfigDir());
    }
}

void FConfigCacheIni::ExitConfigSystem()
{
    if (GConfig != nullptr)
    {
        // Must come before the delete: the destructor is defaulted and writes nothing.
        GConfig->Flush(true);
        delete GConfig;
        GConfig = nullptr;
    }
}

bool FConfigCacheIni::GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& Filename)
{
    // Held until the value is copied, because Values points into the branch, where a setter on
    // another thread could change it.
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    const TArray<FString>* const Values = FindValues(Section, Key, Filename);
    // A key with an empty list counts as missing; front() on it would be undefined.
    if (Values == nullptr || Values->empty())
    {
        return false;
    }
    OutValue = Values->front();
    return true;
}

bool FConfigCacheIni::GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& Filename)
{
    // The lock is taken and released inside GetString, so the parser works on a private copy of
    // the text.
    return GetParsed(Section, Key, OutValue, Filename, [](const FString& Text) { return FCString::Atoi(*Text); });
}

bool FConfigCacheIni::GetInt64(const FString& Section, const FString& Key, int64& OutValue, const FString& Filename)
{
    return GetParsed(Section, Key, OutValue, Filename, [](const FString& Text) { return FCString::Atoi64(*Text); });
}

bool FConfigCacheIni::GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& Filename)
{
    return GetParsed(Section, Key, OutValue, Filename, [](const FString& Text) { return FCString::Atof(*Text); });
}

bool FConfigCacheIni::GetDouble(const FString& Section, const FString& Key, double& OutValue, const FString& Filename)
{
    return GetParsed(Section, Key, OutValue, Filename, [](const FString& Text) { return FCString::Atod(*Text); });
}

bool FConfigCacheIni::GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& Filename)
{
    return GetParsed(Section, Key, OutValue, Filename, [](const FString& Text) { return FCString::ToBool(*Text); });
}

int32 FConfigCacheIni::GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues,
                                const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    // Unlike the single-value getters, this clears the output first, so a missing key gives an
    // empty array and not the old contents.
    OutValues.clear();
    if (const TArray<FString>* const Values = FindValues(Section, Key, Filename))
    {
        OutValues = *Values;
    }
    return static_cast<int32>(OutValues.size());
}

bool FConfigCacheIni::DoesSectionExist(const FString& Section, const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    const FBranch* const Branch = FindBranch(Filename);
    return Branch != nullptr && Branch->Merged.FindSection(Section) != nullptr;
}

void FConfigCacheIni::SetString(const FString& Section, const FString& Key, const FString& Value,
                                const FString& Filename)
{
    // A list of one replaces whatever values the key had, so setting an array key this way leaves
    // it with a single value.
    SetValues(Section, Key, TArray<FString>{Value}, Filename);
}

void FConfigCacheIni::SetInt(const FString& Section, const FString& Key, int32 Value, const FString& Filename)
{
    SetString(Section, Key, FString::FromInt(Value), Filename);
}

void FConfigCacheIni::SetInt64(const FString& Section, const FString& Key, int64 Value, const FString& Filename)
{
    SetString(Section, Key, FString::FromInt(Value), Filename);
}

void FConfigCacheIni::SetFloat(const FString& Section, const FString& Key, float Value, const FString& Filename)
{
    SetString(Section, Key, BwConfigCacheIniPrivate::ShortestText(Value), Filename);
}

void FConfigCacheIni::SetDouble(const FString& Section, const FString& Key, double Value, const FString& Filename)
{
    SetString(Section, Key, BwConfigCacheIniPrivate::ShortestText(Value), Filename);
}

void FConfigCacheIni::SetBool(const FString& Section, const FString& Key, bool Value, const FString& Filename)
{
    SetString(Section, Key, Value ? "True" : "False", Filename);
}

void FConfigCacheIni::SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values,
                               const FString& Filename)
{
    SetValues(Section, Key, Values, Filename);
}

bool FConfigCacheIni::RemoveKey(const FString& Section, const FString& Key, const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    FBranch* const Branch = FindBranch(Filename);
    FConfigSection* const Merged = Branch ? Branch->Merged.FindSection(Section) : nullptr;
    // A key absent from the merged view changes nothing, so this call doesn't mark the branch
    // dirty.
    if (Merged == nullptr || !Merged->Remove(Key))
    {
        return false;
    }
    const FConfigSection* const Source = Branch->Source.FindSection(Section);
    // A key the shipped file has needs an empty list in the player's layer, or its shipped value
    // would come back at the next load. A key that came from the player alone is simply dropped.
    // With Volume=1 shipped and Volume=3 set by the player, the layer ends up holding Volume with
    // no values.
    if (Source != nullptr && Source->Find(Key) != nullptr)
    {
        Branch->User.FindOrAddSection(Section).FindOrAdd(Key).clear();
    }
    else if (FConfigSection* const User = Branch->User.FindSection(Section))
    {
        User->Remove(Key);
    }
    Branch->bDirty = true;
    return true;
}

bool FConfigCacheIni::EmptySection(const FString& Section, const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    FBranch* const Branch = FindBranch(Filename);
    FConfigSection* const Merged = Branch ? Branch->Merged.FindSection(Section) : nullptr;
    if (Merged == nullptr)
    {
        return false;
    }
    Merged->Empty();
    FConfigSection& User = Branch->User.FindOrAddSection(Section);
    // The player's values go first, then each shipped key is added with an empty list to record
    // its removal. If the shipped file has A and B and the player set B and C, the layer ends up
    // with A and B, both without values, and C is gone.
    User.Empty();
    if (const FConfigSection* const Source = Branch->Source.FindSection(Section))
    {
        for (const FConfigSection::FEntry& Entry : Source->GetEntries())
        {
            User.FindOrAdd(Entry.first);
        }
    }
    // No shipped keys means no removals to record, so the section leaves the player's layer. User
    // refers to that section and mustn't be used after this.
    if (User.IsEmpty())
    {
        Branch->User.RemoveSection(Section);
    }
    Branch->bDirty = true;
    return true;
}

void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    for (auto It = Branches.begin(); It != Branches.end();)
    {
        // An empty Filename matches every branch.
        if (!Filename.IsEmpty() && !(It->first == Filename))
        {
            ++It;
            continue;
        }
        if (It->second->bDirty)
        {
            WriteBranch(It->first, *It->second);
        }
        // The iterator moves here and not in the loop header, because an erased one can't be
        // advanced. Erasing also destroys the branch, so a pointer from FindBranch mustn't outlive
        // the lock it was obtained under.
        It = bRemoveFromCache ? Branches.erase(It) : std::next(It);
    }
}

FString FConfigCacheIni::GetSourceFilename(const FString& Filename) const
{
    return FPaths::Combine(SourceConfigDir, "Default" + Filename + ".ini");
}

FString FConfigCacheIni::GetUserFilename(const FString& Filename) const
{
    return FPaths::Combine(UserConfigDir, Filename + ".ini");
}

// Finds the branch or loads it, and returns null for an invalid name alone. A config with no files
// on disk is cached too, as an empty branch, so the disk isn't searched again and setters have
// something to change. The caller holds Lock.
FConfigCacheIni::FBranch* FConfigCacheIni::FindBranch(const FString& Filename)
{
    const auto Found = Branches.find(Filename);
    if (Found != Branches.end())
    {
        return Found->second.get();
    }
    if (!BwConfigCacheIniPrivate::IsValidConfigName(Filename))
    {
        UE_LOG(LogConfig, Warning, "\"%s\" is no config file name (letters, digits and _ only).", *Filename);
        return nullptr;
    }
    TUniquePtr<FBranch> Loaded = LoadBranch(Filename);
    // Taken before the move, which leaves Loaded null; the branch itself stays at the same address
    // inside the map.
    FBranch* const Branch = Loaded.get();
    Branches.emplace(Filename, std::move(Loaded));
    return Branch;
}

TUniquePtr<FConfigCacheIni::FBranch> FConfigCacheIni::LoadBranch(const FString& Filename) const
{
    TUniquePtr<FBranch> Branch = MakeUnique<FBranch>();
    FString SourceText;
    if (ReadIniText(GetSourceFilename(Filename), SourceText))
    {
        Branch->Source.Combine(SourceText);
        // Merged starts as a copy, so the player's text below is laid over it while Source keeps
        // the shipped keys for later removals.
        Branch->Merged = Branch->Source;
    }
    FString UserText;
    if (!ReadIniText(GetUserFilename(Filename), UserText))
    {
        return Branch;
    }
    TArray<FConfigFile::FKeyRef> Touched;
    Branch->Merged.Combine(UserText, &Touched);
    // The player's file is kept as the outcome of each key it touched, so writing it back says the same.
    for (const FConfigFile::FKeyRef& Ref : Touched)
    {
        const FConfigSection* const Merged = Branch->Merged.FindSection(Ref.first);
        const TArray<FString>* const Values = Merged ? Merged->Find(Ref.second) : nullptr;
        // A touched key that is absent from the merged result gets an empty list, the same mark
        // RemoveKey leaves. A key that appears twice in Touched just receives the same outcome
        // again.
        Branch->User.FindOrAddSection(Ref.first).FindOrAdd(Ref.second) = Values ? *Values : TArray<FString>();
    }
    return Branch;
}

bool FConfigCacheIni::ReadIniText(const FString& Path, FString& OutText) const
{
    // A missing file is normal and gives false without a warning; the warning below is for a file
    // that exists but can't be loaded.
    if (!FPaths::FileExists(Path))
    {
        return false;
    }
    if (!FFileHelper::LoadFileToString(OutText, Path, FILEREAD_None, MaxFileBytes))
    {
        UE_LOG(LogConfig, Warning,
               "Couldn't read %s (a config file is read up to %lld bytes); its settings are left out.", *Path,
               static_cast<long long>(MaxFileBytes));
        return false;
    }
    return true;
}

// The caller holds Lock and finishes with the pointer before releasing it, since it points into
// the merged view. Null covers a bad config name, a missing section and a missing key alike.
const TArray<FString>* FConfigCacheIni::FindValues(const FString& Section, const FString& Key, const FString& Filename)
{
    const FBranch* const Branch = FindBranch(Filename);
    const FConfigSection* const Found = Branch ? Branch->Merged.FindSection(Section) : nullptr;
    return Found ? Found->Find(Key) : nullptr;
}

void FConfigCacheIni::SetValues(const FString& Section, const FString& Key, const TArray<FString>& Values,
                                const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    // Checked before FindBranch, so a refused name neither loads a config nor leaves an empty
    // section behind.
    if (!FConfigFile::IsValidSectionName(Section) || !FConfigFile::IsValidKeyName(Key))
    {
        UE_LOG(LogConfig, Warning, "Can't set \"%s\" in [%s] of %s: that name can't be written to an ini file.", *Key,
               *Section, *Filename);
        return;
    }
    FBranch* const Branch = FindBranch(Filename);
    if (Branch == nullptr)
    {
        return;
    }
    FConfigSection& Merged = Branch->Merged.FindOrAddSection(Section);
    // Setting an empty list works as a removal: the key leaves the merged view, but stays in the
    // player's layer without values.
    if (Values.empty())
    {
        Merged.Remove(Key);
    }
    else
    {
        Merged.FindOrAdd(Key) = Values;
    }
    // Recorded even when the list equals the shipped one, so the player's choice holds if the
    // shipped value changes later.
    Branch->User.FindOrAddSection(Section).FindOrAdd(Key) = Values;
    Branch->bDirty = true;
}

void FConfigCacheIni::WriteBranch(const FString& Filename, FBranch& Branch) const
{
    const FString Path = GetUserFilename(Filename);
    // With nothing to store and no file on disk, no empty file is created. An existing file is
    // still rewritten when the layer is empty, or its old settings would return at the next load.
    if (Branch.User.IsEmpty() && !FPaths::FileExists(Path))
    {
        Branch.bDirty = false;
        return;
    }
    if (!FFileHelper::SaveStringToFile(Branch.User.ToText(), Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        UE_LOG(LogConfig, Warning, "Couldn't write the settings file %s; the changes stay in memory.", *Path);
        return;
    }
    Branch.bDirty = false;
}
