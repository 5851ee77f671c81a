#pragma once

#include "Config/ConfigFile.h"
#include "Containers/Containers.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <mutex>

DECLARE_LOG_CATEGORY_EXTERN(LogConfig, Log, All)

// The config files by name, as the calls below take them.
inline constexpr const char* GEngineIni = "Engine";
inline constexpr const char* GGameIni = "Game";
// The player's own settings: the file the engine calls its game user settings.
inline constexpr const char* GGameUserSettingsIni = "GameUserSettings";

// The engine's config cache. A config file <Name> is the shipped "Default<Name>.ini" of the project's Config
// folder with the player's "<Name>.ini" of the saved Config folder laid over it. Everything set here goes to the
// player's file (on Flush); the shipped file is only read. Files are read when first asked for; a file larger
// than MaxFileBytes is not read. Safe to use from any thread.
class FConfigCacheIni
{
public:
    FConfigCacheIni(const FString& InSourceConfigDir, const FString& InUserConfigDir);
    ~FConfigCacheIni();
    FConfigCacheIni(const FConfigCacheIni&) = delete;
    FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

    // Makes GConfig on the project's and the saved folder's Config folders (once the command line is set), and
    // ends it, writing what is unwritten.
    static void InitializeConfigSystem();
    static void ExitConfigSystem();

    // The getters leave the value as it was and return false when the key is missing. The first value of an
    // array key is its value.
    bool GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& Filename);
    bool GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& Filename);
    bool GetInt64(const FString& Section, const FString& Key, int64& OutValue, const FString& Filename);
    bool GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& Filename);
    bool GetDouble(const FString& Section, const FString& Key, double& OutValue, const FString& Filename);
    // "True", "Yes", "On" (or a number other than 0) are true.
    bool GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& Filename);
    // Every value of the key, in order; the number of them (0 when the key is missing).
    int32 GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues, const FString& Filename);
    bool DoesSectionExist(const FString& Section, const FString& Filename);

    void SetString(const FString& Section, const FString& Key, const FString& Value, const FString& Filename);
    void SetInt(const FString& Section, const FString& Key, int32 Value, const FString& Filename);
    void SetInt64(const FString& Section, const FString& Key, int64 Value, const FString& Filename);
    // Written in the shortest text that reads back as the same number.
    void SetFloat(const FString& Section, const FString& Key, float Value, const FString& Filename);
    void SetDouble(const FString& Section, const FString& Key, double Value, const FString& Filename);
    // Written as "True" or "False".
    void SetBool(const FString& Section, const FString& Key, bool Value, const FString& Filename);
    void SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values, const FString& Filename);
    // The key stays removed, also when the shipped file has it.
    bool RemoveKey(const FString& Section, const FString& Key, const FString& Filename);
    // Removes every key of the section (the shipped file's keys too).
    bool EmptySection(const FString& Section, const FString& Filename);

    // Writes the player's file of each changed config (or of the one named) at once. With bRemoveFromCache the
    // config is dropped and read again from disk when next asked for.
    void Flush(bool bRemoveFromCache, const FString& Filename = FString());

    // Where a config's files are (for messages and tests).
    FString GetSourceFilename(const FString& Filename) const;
    FString GetUserFilename(const FString& Filename) const;

    static constexpr int64 MaxFileBytes = 4 * 1024 * 1024;

private:
    struct FBranch
    {
        // What the game sees: the shipped file with the player's over it.
        FConfigFile Merged;
        // The player's file: every key it sets, with its whole value list (none when removed).
        FConfigFile User;
        // The keys of the shipped file, so a removal knows whether it must be written down.
        FConfigFile Source;
        bool bDirty = false;
    };

    template <class TValue, class TParse>
    bool GetParsed(const FString& Section, const FString& Key, TValue& OutValue, const FString& Filename, TParse Parse)
    {
        FString Text;
        if (!GetString(Section, Key, Text, Filename))
        {
            return false;
        }
        OutValue = Parse(Text);
        return true;
    }
    FBranch* FindBranch(const FString& Filename);
    TUniquePtr<FBranch> LoadBranch(const FString& Filename) const;
    bool ReadIniText(const FString& Path, FString& OutText) const;
    const TArray<FString>* FindValues(const FString& Section, const FString& Key, const FString& Filename);
    void SetValues(const FString& Section, const FString& Key, const TArray<FString>& Values, const FString& Filename);
    void WriteBranch(const FString& Filename, FBranch& Branch) const;

    FString SourceConfigDir;
    FString UserConfigDir;
    std::recursive_mutex Lock;
    TMap<FString, TUniquePtr<FBranch>> Branches;
};

// Null until the config system is made: code that runs earlier checks for it.
extern FConfigCacheIni* GConfig;
