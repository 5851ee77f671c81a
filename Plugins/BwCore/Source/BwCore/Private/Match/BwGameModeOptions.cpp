#include "BwLog.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwDailyRuns.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchOptions.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Math/RandomStream.h"
#include "Misc/App.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwDuelSubsystem.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwMapList.h"
#include "Text/Text.h"

#include <cctype>
#include <random>

namespace BwGameModeOptions
{
// A seed as the address writes it: the leading decimal digits (with an optional sign), 0 for text that is no
// number, held within int32 however many digits follow. bOutWhole (when given) says whether that was the whole
// text and within int32, so that a seed read otherwise can be said.
int32 ParseSeed(const FString& Text, bool* bOutWhole = nullptr)
{
    const char* Cursor = *Text;
    while (*Cursor && std::isspace(static_cast<unsigned char>(*Cursor)))
    {
        ++Cursor;
    }
    const bool bNegative = *Cursor == '-';
    if (*Cursor == '+' || *Cursor == '-')
    {
        ++Cursor;
    }
    int64 Value = 0;
    const char* const Digits = Cursor;
    for (; std::isdigit(static_cast<unsigned char>(*Cursor)); ++Cursor)
    {
        Value = Value > 2147483648LL ? Value : Value * 10 + (*Cursor - '0');
    }
    Value = bNegative ? -Value : Value;
    const int64 Held = std::clamp<int64>(Value, INT32_MIN, INT32_MAX);
    if (bOutWhole)
    {
        *bOutWhole = Cursor != Digits && *Cursor == '\0' && Held == Value;
    }
    return static_cast<int32>(Held);
}

// Where a fixed-step process starts drawing the seeds of games that name none.
constexpr int32 FixedStepSeedStart = 1;

// A fresh seed for a game that names none: any of 1 to 2147483646. A fixed-step run is there to be repeated
// (headless checks, benchmarks, balance logs), so its seeds come from a stream that starts the same in every
// process: the same command line plays the same match, and a restart with new waves still draws a new seed.
int32 RandomSeed()
{
    if (FApp::UseFixedTimeStep())
    {
        static FRandomStream Stream(FixedStepSeedStart);
        return Stream.RandRange(1, 2147483646);
    }
    std::random_device Device;
    return std::uniform_int_distribution<int32>(1, 2147483646)(Device);
}

int32 TagBit(const EBwRunTag Tag)
{
    return 1 << static_cast<int32>(Tag);
}

// What InitGame reads of the address.
struct FOptions
{
    const FString& Text;

    FString Value(const char* Key) const { return UGameplayStatics::ParseOption(Text, Key); }
    bool Has(const char* Key) const { return UGameplayStatics::HasOption(Text, Key); }
    bool Is(const char* Key, const char* Word) const { return Value(Key).Equals(Word, ESearchCase::IgnoreCase); }
};

// The option fields the address sets directly: mode, gold, seed, difficulty, skill level, pure, sandbox, AI and
// watching.
void ReadOptionFields(ABwGameMode& GameMode, const FOptions& Address)
{
    GameMode.bEndless = Address.Is("Mode", "Endless");
    GameMode.GoldMode = Address.Is("Gold", "Split")          ? EBwGoldMode::Split
                        : Address.Is("Gold", "SharedIncome") ? EBwGoldMode::SharedIncome
                                                             : EBwGoldMode::Shared;
    if (const FString GoldText = Address.Value("Gold");
        !GoldText.IsEmpty() && !Address.Is("Gold", "Shared") && GameMode.GoldMode == EBwGoldMode::Shared)
    {
        UE_LOG(LogBwCore, Warning,
               "The address's Gold=%s is not Shared, Split or SharedIncome: it is left out and the game's own gold "
               "mode is played.",
               *GoldText);
    }
    const FString SeedText = Address.Value("Seed");
    if (!SeedText.IsEmpty())
    {
        bool bWhole = false;
        GameMode.Seed = ParseSeed(SeedText, &bWhole);
        if (!bWhole)
        {
            UE_LOG(LogBwCore, Warning,
                   "The address's Seed=%s is not a whole number within -2147483648 to 2147483647: "
                   "seed %d is played.",
                   *SeedText, GameMode.Seed);
        }
        GameMode.RunTags = Address.Has("Replay") ? 0 : TagBit(EBwRunTag::EnteredSeed);
    }
    else
    {
        GameMode.Seed = RandomSeed();
        GameMode.RunTags = 0;
    }
    GameMode.RequestedDifficulty = Address.Value("Difficulty");
    GameMode.RequestedDifficultyValues = BwDifficultyTextFromUrl(Address.Value("DifficultyValues"));
    GameMode.bHasRequestedValues = Address.Has("DifficultyValues");
    GameMode.RequestedSkillLevel = BwParseSkillLevel(Address.Value("SkillLevel"));
    GameMode.bPure = Address.Has("Pure");
    GameMode.bSandbox = Address.Has("Sandbox");
    GameMode.AIPlayers = Address.Value("AI");

    // A watched game is endless unless asked for a quick one, and never a sandbox.
    GameMode.bWatch = Address.Has("Watch");
    if (GameMode.bWatch)
    {
        GameMode.bEndless = !Address.Is("Mode", "Quick");
        GameMode.bSandbox = false;
    }
}

// "Continue": the saved match of this level, whose options (its daily day, puzzle and ghost among them) replace
// the address's; ContinueFrom stays null without one.
void TakeSavedMatch(ABwGameMode& GameMode, const FOptions& Address, const FString& LevelName)
{
    GameMode.ContinueFrom = nullptr;
    if (!Address.Has("Continue") || GameMode.bWatch)
    {
        return;
    }
    UBwMatchSave* const Save = UBwMatchSave::LoadForContinue();
    if (!Save)
    {
        UE_LOG(LogBwCore, Warning, "There's no saved game to continue: starting a new one.");
        return;
    }
    if (!Save->Map.Equals(LevelName, ESearchCase::IgnoreCase))
    {
        UE_LOG(LogBwCore, Warning, "The saved game is on %s, not this level (%s): starting a new one.", *Save->Map,
               *LevelName);
        return;
    }
    GameMode.ContinueFrom = Save;
    BwTakeOptions(GameMode, BwGetSavedOptions(*Save));
}

// A new game's mutators, which tag the run.
void ReadMutators(ABwGameMode& GameMode, const FOptions& Address)
{
    GameMode.Mutators = BwParseMutators(Address.Value("Mutators"));
    if (!GameMode.Mutators.empty())
    {
        GameMode.RunTags |= TagBit(EBwRunTag::Mutator);
        UE_LOG(LogBwCore, Log, "Mutators: %s (score x%.2f).", *BwMutatorNamesText(GameMode.Mutators),
               BwMutatorScoreMultiplier(GameMode.Mutators));
    }
}

// "Daily": today's daily run when the game qualifies, else an ordinary run with its seed.
void SettleDailyRun(ABwGameMode& GameMode, const FOptions& Address, const FName MapKey)
{
    const FString DailyText = Address.Value("Daily");
    if (DailyText.IsEmpty() || GameMode.bWatch || GameMode.bSandbox)
    {
        return;
    }
    FString Reason = "a daily is played alone, with shared gold and not pure";
    bool bDaily = false;
    const int32 Day = ParseSeed(DailyText);
    if (GameMode.AIPlayers.IsEmpty() && !GameMode.bPure && GameMode.GoldMode == EBwGoldMode::Shared &&
        GameMode.RequestedDifficulty.Equals("Custom", ESearchCase::IgnoreCase))
    {
        bDaily = BwWhyNotTodaysDaily(Day, BwDailyToday(), MapKey, GameMode.Seed, GameMode.bEndless,
                                     GameMode.RequestedDifficultyValues, Reason);
    }
    if (!bDaily)
    {
        UE_LOG(LogBwCore, Warning, "Not the daily run (%s): an ordinary run with its seed.", *Reason);
        return;
    }
    GameMode.RunTags = TagBit(EBwRunTag::Daily);
    GameMode.DailyDay = Day;
    GameMode.Mutators.clear();
    UE_LOG(LogBwCore, Log, "The daily run of %s, seed %d.", *BwFormatDailyDate(Day), GameMode.Seed);
}

// "Puzzle": a puzzle of this level sets the whole game; another level's or an unknown one is an ordinary game.
void SettlePuzzle(ABwGameMode& GameMode, const FOptions& Address, const FName MapKey)
{
    const FString PuzzleText = Address.Value("Puzzle");
    if (PuzzleText.IsEmpty() || GameMode.bSandbox)
    {
        return;
    }
    const FBwPuzzle* const Puzzle = BwFindPuzzle(FName(PuzzleText));
    if (!Puzzle || Puzzle->Map != MapKey)
    {
        const FString Why =
            Puzzle ? FString::Printf("The puzzle %s is on %s, not this level", *PuzzleText, *Puzzle->Map.ToString())
                   : FString::Printf("There's no puzzle called %s", *PuzzleText);
        UE_LOG(LogBwCore, Warning, "%s: an ordinary game.", *Why);
        return;
    }
    GameMode.PuzzleId = Puzzle->Id;
    GameMode.bEndless = true;
    GameMode.Seed = Puzzle->Seed;
    GameMode.GoldMode = EBwGoldMode::Shared;
    GameMode.bPure = true;
    GameMode.RequestedDifficulty = "Custom";
    const FString PuzzleValues = Address.Value("PuzzleValues");
    GameMode.RequestedDifficultyValues = PuzzleValues.IsEmpty() ? Puzzle->DifficultyValues : PuzzleValues;
    GameMode.bHasRequestedValues = true;
    GameMode.RequestedSkillLevel = 0;
    GameMode.DailyDay = -1;
    GameMode.Mutators.clear();
    GameMode.RunTags = TagBit(EBwRunTag::EnteredSeed);
    if (!GameMode.bWatch)
    {
        GameMode.AIPlayers.Empty();
    }
    UE_LOG(LogBwCore, Log, "The puzzle %s: %s, seed %d (%s).", *Puzzle->Name.ToString(), *BwDescribePuzzleGoal(*Puzzle),
           GameMode.Seed, *GameMode.RequestedDifficultyValues);
}

// "Duel": the friend's ghost the menu handed over, which the match races.
void SettleDuel(ABwGameMode& GameMode, const FOptions& Address)
{
    if (!Address.Has("Duel") || GameMode.bSandbox || GameMode.bWatch || !GameMode.PuzzleId.IsNone())
    {
        return;
    }
    UBwDuelSubsystem* const Duels = UBwDuelSubsystem::Get(&GameMode);
    FBwDuelGhost Ghost;
    if (Duels)
    {
        Ghost = std::move(Duels->PendingGhost);
        Duels->PendingGhost = FBwDuelGhost();
    }
    if (!Duels || Ghost.Wave < 1)
    {
        UE_LOG(LogBwCore, Warning, "?Duel, but the menu handed no ghost over: an ordinary run.");
        return;
    }
    GameMode.GhostText = Ghost.ToText();
    GameMode.RunTags |= TagBit(EBwRunTag::Duel);
    const FString Run = FString::Printf("it %s wave %d with %s", Ghost.bFell ? "fell at" : "won on", Ghost.Wave,
                                        *FText::AsNumber(Ghost.Score).ToString());
    UE_LOG(LogBwCore, Log, "A seed duel: racing %s's ghost (%s).", *Ghost.Name, *Run);
}

// AI teammates keep purses of their own.
void GiveAIPursesOfTheirOwn(ABwGameMode& GameMode)
{
    if (GameMode.AIPlayers.IsEmpty() || GameMode.GoldMode != EBwGoldMode::Shared)
    {
        return;
    }
    GameMode.GoldMode = EBwGoldMode::SharedIncome;
    UE_LOG(LogBwCore, Log, "AI players (%s) play with purses of their own: shared gold is shared income this game.",
           *GameMode.AIPlayers);
}
} // namespace BwGameModeOptions

// Each step sees what the ones before it set. A continued game takes its kind of game from the save, so the
// daily, puzzle and duel steps are for new games only.
void ABwGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    using namespace BwGameModeOptions;
    Super::InitGame(MapName, Options, ErrorMessage);
    const FOptions Address{Options};
    const UWorld* const World = GetWorld();
    const FName MapKey = BwFindMapOrFirst(BwLevelName(World))->Key;

    ReadOptionFields(*this, Address);
    TakeSavedMatch(*this, Address, World ? World->GetMapName() : MapName);
    if (!ContinueFrom)
    {
        ReadMutators(*this, Address);
        DailyDay = -1;
        PuzzleId = FName();
        GhostText.Empty();
        SettleDailyRun(*this, Address, MapKey);
        SettlePuzzle(*this, Address, MapKey);
        SettleDuel(*this, Address);
    }
    GiveAIPursesOfTheirOwn(*this);
}
