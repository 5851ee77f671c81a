/*
 * Starts games straight from the title screen (the saved game, a first game, the daily run, a
 * puzzle) and makes the texts that offer them. Each start checks that it has a level or a save,
 * builds a string of options joined by "?", and ends in OpenLevelAddress, which gives the address
 * to a hook if one is set and travels otherwise. The daily run's label, texts and start all take
 * the day from GetToday, so a hooked day changes them together.
 */
#include "BwLog.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwDailyRuns.h"
#include "Match/BwMatchSave.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Json/JsonObject.h"

#include <algorithm>

// Part of the identity of every LOCTEXT below: with another namespace, existing translations no
// longer match.
#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMenuStartsPrivate
{
// Takes the first AI kind marked bExplains, or null without rules or such a kind. The pointer
// leads into Rules->AIPlayers, so it holds only while that array is unchanged.
const FBwAIPersonality* FindExplainingTeammate(const UBwGameRules* Rules)
{
    if (!Rules)
    {
        return nullptr;
    }
    const auto Found = std::find_if(Rules->AIPlayers.begin(), Rules->AIPlayers.end(),
                                    [](const FBwAIPersonality& Personality) { return Personality.bExplains; });
    return Found != Rules->AIPlayers.end() ? &*Found : nullptr;
}

// Callers have to cope with null: PlayFirstGame then leaves the difficulty out of its options.
const FBwDifficultyPreset* FindEasy(const TArray<FBwDifficultyPreset>& Presets)
{
    return BwFindPresetByName(Presets, "Easy");
}
} // namespace BwMenuStartsPrivate

// Describes a saved game in one line. An endless, pure game on Hard at wave 12 with score 3400 and
// two players gives, after the map's name, ", Endless, wave 12  |  Hard, pure  |  score 3,400  |
// 2 players" where the culture groups digits with commas. Sandbox wins if both mode flags are set.
FString BwGameSummaryLine(const UBwMatchSave& Save, const bool bWithTheme)
{
    const FBwMapInfo* const Found = BwFindMapByKey(Save.Map);
    // A map key that isn't known falls back to the first map in the list, so the list must hold at
    // least one.
    const FBwMapInfo& Map = Found ? *Found : BwMapList()[0];
    TArray<FString> Parts;
    Parts.push_back(FString::Printf("%s, %s, wave %d", *Map.DisplayName.ToString(),
                                    Save.bSandbox   ? "Sandbox"
                                    : Save.bEndless ? "Endless"
                                                    : "Quick game",
                                    Save.WaveNumber));
    Parts.push_back(Save.DifficultyName + (Save.bPure ? ", pure" : ""));
    // A sandbox game shows no score.
    if (!Save.bSandbox)
    {
        Parts.push_back("score " + FText::AsNumber(Save.Score).ToString());
    }
    Parts.push_back(FString::Printf("%d player%s", Save.Players, Save.Players == 1 ? "" : "s"));
    if (bWithTheme && !Save.Theme.IsEmpty())
    {
        Parts.push_back(Save.Theme);
    }
    return FString::Join(Parts, "  |  ");
}

// One hook for all controllers, returned by reference so a caller can set or clear it. It stays
// set until someone clears it.
TFunction<int32()>& ABwMenuPlayerController::TodayHook()
{
    static TFunction<int32()> Hook;
    return Hook;
}

int32 ABwMenuPlayerController::GetToday()
{
    return TodayHook() ? TodayHook()() : BwDailyToday();
}

// Every start in this group leaves through here, so a set hook sees the full address and no travel
// happens.
void ABwMenuPlayerController::OpenLevelAddress(const FString& Package, const FString& Options)
{
    // No "?" is added when there are no options.
    const FString Address = Options.IsEmpty() ? Package : Package + "?" + Options;
    if (OpenAddressHook())
    {
        OpenAddressHook()(*this, Address, false);
        return;
    }
    // The true makes the travel absolute: options of the current level's address aren't carried
    // over into the new game.
    UGameplayStatics::OpenLevel(this, FName(*Package), true, Options);
}

// Loads the save, settles whether it runs over the internet or on the home network, turns it into
// travel options and opens its map. Each early return leaves the player on the title screen with a
// status message.
void ABwMenuPlayerController::ContinueGame()
{
    const UBwMatchSave* const Save = UBwMatchSave::LoadForContinue();
    if (!Save)
    {
        UE_LOG(LogBwCore, Warning, "There's no saved game to continue.");
        ShowStatus(LOCTEXT("NoSave", "There's no saved game to continue."), true);
        return;
    }
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
    // Either the player's present choice or the way the game was hosted before is enough to ask
    // for the internet.
    const bool bWanted = bInternet || Save->bOverInternet;
    bool bOverInternet = false;
    if (bWanted)
    {
        // Without the online subsystem the status counts as Off, so the code below needs no
        // separate null case.
        const EBwOnlineStatus Status = Online ? Online->Status : EBwOnlineStatus::Off;
        if (Status == EBwOnlineStatus::SigningIn)
        {
            ShowStatus(LOCTEXT("ContinueWhileSigningIn", "Still signing in to Epic Online Services, which friends "
                                                         "joining over the internet need: try Continue again in a "
                                                         "moment."),
                       true);
            return;
        }
        // True only when signed in, which also means Online isn't null; the log line further down
        // relies on that when it reads EpicId.
        bOverInternet = Status == EBwOnlineStatus::SignedIn;
        // Friends elsewhere couldn't join: with the title screen up the player is told so first, and continues
        // on the home network by pressing again.
        if (!bOverInternet && MainMenu && !bHomeNetworkNoticeShown)
        {
            // Set before returning, so the next press passes this test. Without a title screen
            // nobody could press again, so the game continues at once and only a warning is
            // logged.
            bHomeNetworkNoticeShown = true;
            ShowStatus(LOCTEXT("ContinueNotSignedIn", "This PC isn't signed in to Epic Online Services, so the saved "
                                                      "game would continue on your home network only. Press again "
                                                      "to continue it there anyway."),
                       true);
            return;
        }
        if (!bOverInternet)
        {
            UE_LOG(LogBwCore, Warning,
                   "The saved game was hosted over the internet, but this PC isn't signed in to Epic Online "
                   "Services: it continues on the home network only.");
        }
    }
    FString Refusal;
    // Empty options are the sign of a refusal, and Refusal then holds the reason. The reason goes
    // to the log, while the player sees a general message.
    const FString Options = Save->MakeTravelUrl(bOverInternet, Refusal);
    if (Options.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "The saved game can't be continued: %s.", *Refusal);
        ShowStatus(LOCTEXT("ContinueRefused", "The saved game can't be continued: its file holds values no game "
                                              "address can carry."),
                   true);
        return;
    }
    UE_LOG(LogBwCore, Log, "Continuing the saved game: %s. The game is %s.", *BwGameSummaryLine(*Save, true),
           bOverInternet ? *FString::Printf("over the internet (join code %s)", *Online->EpicId)
                         : "on the home network");
    const TSharedPtr<FJsonObject> Details = MakeShared<FJsonObject>();
    // Records that the internet was wanted but not to be had, which "homeNetwork" alone wouldn't
    // tell.
    Details->SetStringField("how", bWanted && !bOverInternet ? "continue, not signed in" : "continue");
    BwAppendOnlineLog("host", bOverInternet ? "internet" : "homeNetwork", Details);
    OpenLevelAddress(Save->Map, Options);
}

// Opens HostMap with an explaining teammate and the Easy preset, each added only if it was found.
void ABwMenuPlayerController::PlayFirstGame()
{
    using namespace BwMenuStartsPrivate;
    if (HostMap.IsNull())
    {
        UE_LOG(LogBwCore, Error, "No HostMap set for BwMenuPlayerController.");
        return;
    }
    const FBwDifficultyPreset* const Easy = FindEasy(DifficultyPresets);
    const FBwAIPersonality* const Tutor = FindExplainingTeammate(MenuRules);
    // With both found the options read "AI=<id>?Difficulty=Easy". With neither they are empty, and
    // the level opens on its defaults.
    TArray<FString> Items;
    if (Tutor)
    {
        Items.push_back("AI=" + Tutor->Id.ToString());
    }
    if (Easy)
    {
        Items.push_back("Difficulty=" + Easy->Name);
    }
    UE_LOG(LogBwCore, Log, "A first game: %s, a quick game on %s%s.", *HostMap.ToString(),
           Easy ? *Easy->Name : "Medium",
           Tutor ? *FString::Printf(", with the %s", *Tutor->DisplayName.ToString()) : "");
    OpenLevelAddress(HostMap.ToSoftObjectPath().GetLongPackageName(), FString::Join(Items, "?"));
}

// Builds the run from the day number alone, then writes its settings into the address.
void ABwMenuPlayerController::PlayDailyRun()
{
    const FBwDailyRun Run = BwMakeDailyRun(GetToday());
    const TSoftObjectPtr<UWorld> Level = GetLevelForMap(Run.Settings.Map);
    if (Level.IsNull())
    {
        UE_LOG(LogBwCore, Error, "No level for the daily run's map %s.", *Run.Settings.Map.ToString());
        return;
    }
    UE_LOG(LogBwCore, Log, "The daily run of %s: %s, %s (%s), seed %d%s.", *BwFormatDailyDate(Run.Day),
           *Level.ToString(), *Run.TwistName, *Run.Settings.DifficultyValues, Run.Settings.Seed,
           Run.bFixedSeed ? ", vetted" : "");
    // The values travel in full under Difficulty=Custom, together with the seed and the day, so
    // the opened level needs no choice made on the host screen.
    OpenLevelAddress(Level.ToSoftObjectPath().GetLongPackageName(),
                     FString::Printf("Mode=Endless?Difficulty=Custom?DifficultyValues=%s?Seed=%d?Daily=%d",
                                     *Run.Settings.DifficultyValues, Run.Settings.Seed, Run.Day));
}

void ABwMenuPlayerController::PlayPuzzle(const FName PuzzleId)
{
    const FBwPuzzle* const Puzzle = BwFindPuzzle(PuzzleId);
    // An unknown puzzle gives a null level, so the one test below covers both failures, and Puzzle
    // can be used after it.
    const TSoftObjectPtr<UWorld> Level = Puzzle ? GetLevelForMap(Puzzle->Map) : TSoftObjectPtr<UWorld>();
    if (Level.IsNull())
    {
        UE_LOG(LogBwCore, Error, "No puzzle %s, or no level for its map.", *PuzzleId.ToString());
        return;
    }
    UE_LOG(LogBwCore, Log, "The puzzle %s: %s.", *Puzzle->Name.ToString(), *Level.ToString());
    OpenLevelAddress(Level.ToSoftObjectPath().GetLongPackageName(), "Puzzle=" + PuzzleId.ToString());
}

// An empty text means no first game is offered, which is the case once the profile has a lifetime
// score of 1 or more. A missing profile counts as a new player.
FText ABwMenuPlayerController::MakeFirstGameText() const
{
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (Profile && Profile->LifetimeScore >= 1)
    {
        return FText::GetEmpty();
    }
    // Both texts name the Valley and Easy outright, while PlayFirstGame takes its map from
    // HostMap: a change of that map needs new words here.
    if (const FBwAIPersonality* const Tutor = BwMenuStartsPrivate::FindExplainingTeammate(MenuRules))
    {
        return FText::Format(LOCTEXT("FirstGameWithTutor", "A quick game in the Valley on Easy, with the {0}: an AI "
                                                           "teammate who builds alongside you and says why it does "
                                                           "what it does."),
                             Tutor->DisplayName);
    }
    return LOCTEXT("FirstGameAlone", "A quick game in the Valley on Easy: a gentle start.");
}

FText ABwMenuPlayerController::MakeDailyLabel() const
{
    return FText::FromString(FString::Printf("DAILY RUN, %s", *BwFormatDailyDay(GetToday())).ToUpper());
}

FText ABwMenuPlayerController::MakeDailyText() const
{
    const FBwDailyRun Run = BwMakeDailyRun(GetToday());
    // The run's map has to be one that BwFindMap knows, since its display name is read directly.
    return FText::Format(LOCTEXT("DailyLine", "{0}, endless, alone. {1}: {2}. The same run on every PC today; off "
                                              "the online boards."),
                         BwFindMap(Run.Settings.Map)->DisplayName, FText::FromString(Run.TwistName),
                         FText::FromString(Run.TwistText));
}

// Works out the streak as it stands today, because the stored one isn't valid any more once a day
// has been missed.
FText ABwMenuPlayerController::MakeDailyStreakText() const
{
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    const int32 Today = GetToday();
    const int32 LastDay = Profile ? Profile->DailyLastDay : -1;
    // With today as day 100, a last day of 99 or 100 keeps the stored streak and 98 gives 0. The
    // test for -1 comes first: it stands for no profile too, so Profile isn't touched then, and on
    // day 0 the second test alone wouldn't catch it.
    const int32 Streak = LastDay == -1 || LastDay < Today - 1 ? 0 : Profile->DailyStreak;
    // The plural form picks the word by the number: 1 gives "1 day in a row", 3 gives "3 days in a
    // row".
    const FText Days = FText::Format(LOCTEXT("DailyDays", "{0} {0}|plural(one=day,other=days) in a row"), Streak);
    // As long as today's number isn't -1, a match means that Profile exists.
    if (LastDay == Today)
    {
        return FText::Format(LOCTEXT("DailyPlayed", "Played today: your best is {0}. Streak: {1}."),
                             Profile->DailyBestScore, Days);
    }
    return Streak < 1 ? LOCTEXT("DailyStart", "Play one each day for a streak.")
                      : FText::Format(LOCTEXT("DailyStreak", "Streak: {0}. Play today to keep it."), Days);
}

// Makes one entry per puzzle, in the order of BwPuzzleList. Each puzzle's map must be one that
// BwFindMap knows.
TArray<FBwMenuPuzzle> ABwMenuPlayerController::MakePuzzleEntries() const
{
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    TArray<FBwMenuPuzzle> Entries;
    for (const FBwPuzzle& Puzzle : BwPuzzleList())
    {
        // Stays 0 without a profile or for a puzzle with no stars recorded.
        int32 Stars = 0;
        if (Profile)
        {
            if (const auto Found = Profile->PuzzleStars.find(Puzzle.Id); Found != Profile->PuzzleStars.end())
            {
                Stars = Found->second;
            }
        }
        Entries.push_back(FBwMenuPuzzle{Puzzle.Id, Puzzle.Name,
                                        FText::Format(LOCTEXT("PuzzleLine", "{0} on {1}."),
                                                      FText::FromString(BwDescribePuzzleGoal(Puzzle)),
                                                      BwFindMap(Puzzle.Map)->DisplayName),
                                        Stars});
    }
    return Entries;
}

#undef LOCTEXT_NAMESPACE
