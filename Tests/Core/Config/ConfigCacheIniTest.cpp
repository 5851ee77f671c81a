/*
 * Runs the config cache against real files in a test folder, with shipped Default*.ini files below
 * and the player's files on top. Tests fill either layer, read or change values through the cache,
 * then flush and check the text written or read it again. Setters change only memory until a
 * flush, which writes the player's side. The cache is built before a test writes its files, so it
 * reads a file only when a call needs it.
 */
#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace BwConfigCacheIniTestPrivate
{
// A config cache on a shipped folder and a player's folder of its own.
class FConfigCacheIniTest : public testing::Test
{
protected:
    void Ship(const FString& Name, const FString& Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / ("Shipped/Default" + Name + ".ini")));
    }
    void PlayerFile(const FString& Name, const FString& Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / ("Player/" + Name + ".ini")));
    }
    // A file that doesn't exist gives an empty string, as the result of the load is ignored; a
    // test relies on this to show that nothing was written yet.
    FString ReadPlayerFile(const FString& Name) const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, Folder / ("Player/" + Name + ".ini"));
        return Text;
    }
    // Drops what the cache holds, so the next call reads the files again as a new run would.
    void Restart() { Config.Flush(true); }

    // Declared before Config, whose initialiser builds its two paths from it; this order also
    // keeps the folder until the cache is destroyed.
    const FTestFolder Folder{"Config"};
    FConfigCacheIni Config{Folder / "Shipped", Folder / "Player"};
};
} // namespace BwConfigCacheIniTestPrivate

using BwConfigCacheIniTestPrivate::FConfigCacheIniTest;

TEST_F(FConfigCacheIniTest, PlayerFileLiesOverTheShippedOne)
{
    Ship("Game", "[/Script/BwCore.BwThemeSettings]\nThemeSharePort=7787\nThemeSharePortCount=10\n"
                 "[BwCore.CrashReports]\n+Servers=https://a.example\n+Servers=https://b.example\n");
    // The shipped servers are a and b; the player's lines take a away and add c, which leaves b
    // and c in that order. ThemeSharePortCount isn't in this file, so the shipped 10 shows
    // through.
    PlayerFile("Game", "[/Script/BwCore.BwThemeSettings]\nThemeSharePort=9000\n"
                       "[BwCore.CrashReports]\n-Servers=https://a.example\n+Servers=https://c.example\n");
    int32 Port = 0;
    int32 Count = 0;
    ASSERT_TRUE(Config.GetInt("/Script/BwCore.BwThemeSettings", "ThemeSharePort", Port, GGameIni));
    ASSERT_TRUE(Config.GetInt("/Script/BwCore.BwThemeSettings", "ThemeSharePortCount", Count, GGameIni));
    EXPECT_EQ(Port, 9000);
    EXPECT_EQ(Count, 10);
    TArray<FString> Servers;
    EXPECT_EQ(Config.GetArray("BwCore.CrashReports", "Servers", Servers, GGameIni), 2);
    EXPECT_STREQ(*FString::Join(Servers, ","), "https://b.example,https://c.example");
    EXPECT_TRUE(Config.DoesSectionExist("BwCore.CrashReports", GGameIni));
    EXPECT_FALSE(Config.DoesSectionExist("BwCore.CrashReports", GEngineIni));
}

TEST_F(FConfigCacheIniTest, TypedGettersReadAsTheEngineAndLeaveMissingKeysAlone)
{
    Ship("GameUserSettings", "[BwCore.Settings]\nA=True\nB=yes\nC=On\nD=1\nE=0\nF=False\nG=abc\n"
                             "Int=12abc\nNotInt=abc\nFloat=0.25\nBig=9000000000\n");
    struct FBoolCase
    {
        const char* Key;
        bool bExpected;
    };
    for (const FBoolCase& Case :
         {FBoolCase{"A", true}, FBoolCase{"B", true}, FBoolCase{"C", true}, FBoolCase{"D", true}, FBoolCase{"E", false},
          FBoolCase{"F", false}, FBoolCase{"G", false}})
    {
        // Starting from the opposite value shows that the getter wrote the result, also for G,
        // whose text abc is no boolean word and reads as false.
        bool bValue = !Case.bExpected;
        EXPECT_TRUE(Config.GetBool("BwCore.Settings", Case.Key, bValue, GGameUserSettingsIni)) << Case.Key;
        EXPECT_EQ(bValue, Case.bExpected) << Case.Key;
    }
    int32 Int = -1;
    EXPECT_TRUE(Config.GetInt("BwCore.Settings", "Int", Int, GGameUserSettingsIni));
    EXPECT_EQ(Int, 12);
    // Numbers are read from the leading digits, so 12abc gave 12. NotInt has none, yet its key
    // exists, so the call returns true and overwrites the 12 with 0.
    EXPECT_TRUE(Config.GetInt("BwCore.Settings", "NotInt", Int, GGameUserSettingsIni));
    EXPECT_EQ(Int, 0);
    // 9000000000 is above the int32 limit of 2147483647, so a read through 32 bits would lose it.
    int64 Big = 0;
    EXPECT_TRUE(Config.GetInt64("BwCore.Settings", "Big", Big, GGameUserSettingsIni));
    EXPECT_EQ(Big, 9000000000LL);
    float Float = 0;
    EXPECT_TRUE(Config.GetFloat("BwCore.Settings", "Float", Float, GGameUserSettingsIni));
    EXPECT_EQ(Float, 0.25f);

    int32 Untouched = 77;
    FString Text = "default";
    // GetArray empties its output even when the key is missing, so a default put in the list is
    // lost. The single-value getters leave theirs as it was.
    TArray<FString> List{"stale"};
    EXPECT_FALSE(Config.GetInt("BwCore.Settings", "Missing", Untouched, GGameUserSettingsIni));
    EXPECT_FALSE(Config.GetString("No.Section", "A", Text, GGameUserSettingsIni));
    EXPECT_FALSE(Config.GetString("BwCore.Settings", "A", Text, "NoSuchFile"));
    EXPECT_EQ(Config.GetArray("BwCore.Settings", "Missing", List, GGameUserSettingsIni), 0);
    EXPECT_EQ(Untouched, 77);
    EXPECT_STREQ(*Text, "default");
    EXPECT_TRUE(List.empty());
}

TEST_F(FConfigCacheIniTest, WhatIsSetIsWrittenOnFlushAndReadByTheNextRun)
{
    Ship("GameUserSettings", "[BwCore.Menu]\nDifficulty=1\n");
    Config.SetString("BwCore.Menu", "LastJoinAddress", "192.168.1.20:7777", GGameUserSettingsIni);
    Config.SetInt("BwCore.Menu", "Difficulty", 3, GGameUserSettingsIni);
    Config.SetBool("BwCore.Settings", "bDamageNumbers", false, GGameUserSettingsIni);
    Config.SetFloat("BwCore.Settings", "MasterVolume", 0.1f, GGameUserSettingsIni);
    // 1e-7 has to come out as plain digits, 0.0000001, and the 0.1f above as 0.1 rather than the
    // longer expansion of the nearest float.
    Config.SetDouble("BwCore.Settings", "Tiny", 1e-7, GGameUserSettingsIni);
    Config.SetArray("BwCore.Settings", "Benched", {"Blaze", "Frost"}, GGameUserSettingsIni);
    EXPECT_STREQ(*ReadPlayerFile("GameUserSettings"), "") << "nothing is written before the flush";

    Config.Flush(false, GGameUserSettingsIni);
    // Keys appear in the order they were set, and an array as one plain line per value.
    // LastJoinAddress comes before Difficulty although the shipped file already had Difficulty, as
    // the player's keys are kept apart from the shipped ones.
    EXPECT_STREQ(*ReadPlayerFile("GameUserSettings"), "[BwCore.Menu]\n"
                                                      "LastJoinAddress=192.168.1.20:7777\n"
                                                      "Difficulty=3\n"
                                                      "\n"
                                                      "[BwCore.Settings]\n"
                                                      "bDamageNumbers=False\n"
                                                      "MasterVolume=0.1\n"
                                                      "Tiny=0.0000001\n"
                                                      "Benched=Blaze\n"
                                                      "Benched=Frost\n");
    Restart();
    int32 Difficulty = 0;
    bool bDamageNumbers = true;
    float Volume = 0;
    double Tiny = 0;
    TArray<FString> Benched;
    EXPECT_TRUE(Config.GetInt("BwCore.Menu", "Difficulty", Difficulty, GGameUserSettingsIni));
    EXPECT_TRUE(Config.GetBool("BwCore.Settings", "bDamageNumbers", bDamageNumbers, GGameUserSettingsIni));
    EXPECT_TRUE(Config.GetFloat("BwCore.Settings", "MasterVolume", Volume, GGameUserSettingsIni));
    EXPECT_TRUE(Config.GetDouble("BwCore.Settings", "Tiny", Tiny, GGameUserSettingsIni));
    EXPECT_EQ(Config.GetArray("BwCore.Settings", "Benched", Benched, GGameUserSettingsIni), 2);
    EXPECT_EQ(Difficulty, 3);
    EXPECT_FALSE(bDamageNumbers);
    EXPECT_EQ(Volume, 0.1f);
    EXPECT_EQ(Tiny, 1e-7);
}

TEST_F(FConfigCacheIniTest, RemovedKeysAndEmptiedSectionsStayGoneOverTheShippedFile)
{
    Ship("GameUserSettings", "[BwCore.Settings]\nKey.Build=B\nKey.Sell=S\n[BwCore.Theme]\nSelectedTheme=/Game/A.A\n");
    Config.SetString("BwCore.Settings", "Key.Merge", "M", GGameUserSettingsIni);
    EXPECT_TRUE(Config.RemoveKey("BwCore.Settings", "Key.Build", GGameUserSettingsIni));
    // Key.Merge exists only in memory at this point, and removing it still counts as a success; a
    // key found in neither layer returns false.
    EXPECT_TRUE(Config.RemoveKey("BwCore.Settings", "Key.Merge", GGameUserSettingsIni));
    EXPECT_FALSE(Config.RemoveKey("BwCore.Settings", "Key.Missing", GGameUserSettingsIni));
    EXPECT_TRUE(Config.EmptySection("BwCore.Theme", GGameUserSettingsIni));
    EXPECT_FALSE(Config.EmptySection("No.Section", GGameUserSettingsIni));
    Config.Flush(true);

    FString Value;
    EXPECT_FALSE(Config.GetString("BwCore.Settings", "Key.Build", Value, GGameUserSettingsIni));
    EXPECT_FALSE(Config.GetString("BwCore.Settings", "Key.Merge", Value, GGameUserSettingsIni));
    EXPECT_FALSE(Config.GetString("BwCore.Theme", "SelectedTheme", Value, GGameUserSettingsIni));
    EXPECT_TRUE(Config.GetString("BwCore.Settings", "Key.Sell", Value, GGameUserSettingsIni));
    EXPECT_STREQ(*Value, "S");
    // Shipped keys need a ! line to stay gone, or the shipped values would return on the next
    // read. Key.Merge has no shipped value, so it leaves no line, and the untouched Key.Sell isn't
    // copied into the player's file.
    EXPECT_STREQ(*ReadPlayerFile("GameUserSettings"),
                 "[BwCore.Settings]\n!Key.Build=ClearArray\n\n[BwCore.Theme]\n!SelectedTheme=ClearArray\n");
}

TEST_F(FConfigCacheIniTest, PlayerFileKeepsWhatItSaidWhenWrittenBack)
{
    Ship("Game", "[BwCore.CrashReports]\nServers=https://a\n");
    PlayerFile("Game", "[BwCore.CrashReports]\n+Servers=https://b\n[Own]\nNote=kept\n");
    Config.SetString("Other", "Key", "1", GGameIni);
    Config.Flush(true);
    // The + line comes back as the whole list in plain lines. Plain lines replace the shipped
    // ones, so the next read gives two servers, not three; a server added to the shipped file
    // later would not show through.
    EXPECT_STREQ(*ReadPlayerFile("Game"),
                 "[BwCore.CrashReports]\nServers=https://a\nServers=https://b\n\n[Own]\nNote=kept\n\n[Other]\nKey=1\n");
    TArray<FString> Servers;
    EXPECT_EQ(Config.GetArray("BwCore.CrashReports", "Servers", Servers, GGameIni), 2);
}

TEST_F(FConfigCacheIniTest, RefusesOversizedFilesBadNamesAndKeysThatCantBeWritten)
{
    // The header, key and line break add 11 bytes to a value that is already MaxFileBytes long, so
    // the file is just over the limit and is skipped with one warning.
    PlayerFile("Engine", "[Big]\nKey=" + FString::ChrN(static_cast<int32>(FConfigCacheIni::MaxFileBytes), 'x') + "\n");
    const FLogCapture Capture;
    FString Value;
    EXPECT_FALSE(Config.GetString("Big", "Key", Value, GEngineIni));
    EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, "Engine.ini"), 1);

    EXPECT_FALSE(Config.GetString("S", "K", Value, "../Escape"));
    Config.SetString("S", "K", "v", "../Escape");
    Config.SetString("S", "Bad=Key", "v", GGameIni);
    Config.SetString("S", "+Plus", "v", GGameIni);
    Config.SetString("Bad]Section", "K", "v", GGameIni);
    // One for the oversized file and five for the calls since: a name that leaves the folder, read
    // and set, then two keys and a section the format can't hold.
    EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 6);
    Config.Flush(false);
    // The refused settings left nothing to write, so the flush doesn't even create the file.
    EXPECT_FALSE(FPaths::FileExists(Folder / "Player/Game.ini"));
    EXPECT_FALSE(FPaths::FileExists(Folder / "Escape.ini"));
}

TEST_F(FConfigCacheIniTest, FlushThatCantWriteKeepsTheChanges)
{
    // With a plain file at Player, Player/Game.ini can't be created, so the write fails.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("a file where the folder should be", Folder / "Player"));
    const FLogCapture Capture;
    Config.SetInt("S", "K", 5, GGameIni);
    Config.Flush(false);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, "Couldn't write the settings file"), 1);
    int32 Value = 0;
    // The flush was told to keep the cache, and the failed write hasn't dropped the value from
    // memory.
    EXPECT_TRUE(Config.GetInt("S", "K", Value, GGameIni));
    EXPECT_EQ(Value, 5);
}

TEST(ConfigSystemTest, TestRunsHaveAConfigOnTheProjectAndTheirOwnSavedFolder)
{
    ASSERT_NE(GConfig, nullptr);
    EXPECT_STREQ(*GConfig->GetSourceFilename(GGameIni), *(FPaths::ProjectConfigDir() + "DefaultGame.ini"));
    EXPECT_STREQ(*GConfig->GetUserFilename(GGameUserSettingsIni),
                 *(FPaths::ProjectSavedDir() + "Config/GameUserSettings.ini"));
}
