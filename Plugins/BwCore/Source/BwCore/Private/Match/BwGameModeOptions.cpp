#include "BwLog.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwDailyRuns.h"
#include "Match/BwGameMode.h"
#include "Match/BwMapList.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Math/RandomStream.h"
#include "Misc/App.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwDuelSubsystem.h"
#include "Profile/BwPuzzles.h"
#include "Text/Text.h"

#include <cctype>
#include <random>

namespace BwGameModeOptions
{
// A seed as the address writes it: the leading decimal digits (with an optional sign), 0 for text that is no
// number, held within int32 however many digits follow.
int32 ParseSeed(const FString& Text)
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
    for (; std::isdigit(static_cast<unsigned char>(*Cursor)); ++Cursor)
    {
        Value = Value > 2147483648LL ? Value : Value * 10 + (*Cursor - '0');
    }
    Value = bNegative ? -Value : Value;
    return static_cast<int32>(std::clamp<int64>(Value, INT32_MIN, INT32_MAX));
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
} // namespace BwGameModeOptions

void ABwGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    using namespace BwGameModeOptions;
    Super::InitGame(MapName, Options, ErrorMessage);
    const FOptions Address{Options};
    const UWorld* const World = GetWorld();
    const FName MapKey = BwFindMapOrFirst(BwLevelName(World))->Key;

    bEndless = Address.Is("Mode", "Endless");
    GoldMode = Address.Is("Gold", "Split")          ? EBwGoldMode::Split
               : Address.Is("Gold", "SharedIncome") ? EBwGoldMode::SharedIncome
                                                    : EBwGoldMode::Shared;
    const FString SeedText = Address.Value("Seed");
    if (!SeedText.IsEmpty())
    {
        Seed = ParseSeed(SeedText);
        RunTags = Address.Has("Replay") ? 0 : TagBit(EBwRunTag::EnteredSeed);
    }
    else
    {
        Seed = RandomSeed();
        RunTags = 0;
    }
    RequestedDifficulty = Address.Value("Difficulty");
    RequestedDifficultyValues = Address.Value("DifficultyValues").Replace("~", ":", ESearchCase::CaseSensitive);
    bHasRequestedValues = Address.Has("DifficultyValues");
    RequestedSkillLevel = BwParseSkillLevel(Address.Value("SkillLevel"));
    bPure = Address.Has("Pure");
    bSandbox = Address.Has("Sandbox");
    AIPlayers = Address.Value("AI");

    // A watched game is endless unless asked for a quick one, and never a sandbox.
    bWatch = Address.Has("Watch");
    if (bWatch)
    {
        bEndless = !Address.Is("Mode", "Quick");
        bSandbox = false;
    }

    ContinueFrom = nullptr;
    if (Address.Has("Continue") && !bWatch)
    {
        UBwMatchSave* const Save = UBwMatchSave::LoadForContinue();
        const FString LevelName = World ? World->GetMapName() : MapName;
        if (!Save)
        {
            UE_LOG(LogBwCore, Warning, "There's no saved game to continue: starting a new one.");
        }
        else if (!Save->Map.Equals(LevelName, ESearchCase::IgnoreCase))
        {
            UE_LOG(LogBwCore, Warning, "The saved game is on %s, not this level (%s): starting a new one.", *Save->Map,
                   *LevelName);
        }
        else
        {
            ContinueFrom = Save;
            bEndless = Save->bEndless;
            Seed = Save->Seed;
            GoldMode = Save->GoldMode;
            bPure = Save->bPure;
            bSandbox = Save->bSandbox;
            RunTags = Save->RunTags;
            RequestedDifficulty = Save->DifficultyName;
            RequestedDifficultyValues = Save->DifficultyValues;
            bHasRequestedValues = true;
            RequestedSkillLevel = Save->SkillLevel;
            AIPlayers = Save->AIPlayers;
            Mutators = BwFindMutators(Save->Mutators);
        }
    }
    const bool bContinuing = ContinueFrom != nullptr;

    if (!bContinuing)
    {
        Mutators = BwParseMutators(Address.Value("Mutators"));
        if (!Mutators.empty())
        {
            RunTags |= TagBit(EBwRunTag::Mutator);
            UE_LOG(LogBwCore, Log, "Mutators: %s (score x%.2f).", *BwMutatorNamesText(Mutators),
                   BwMutatorScoreMultiplier(Mutators));
        }
    }

    DailyDay = bContinuing ? ContinueFrom->DailyDay : -1;
    const FString DailyText = Address.Value("Daily");
    if (!bContinuing && !DailyText.IsEmpty() && !bWatch && !bSandbox)
    {
        FString Reason = "a daily is played alone, with shared gold and not pure";
        bool bDaily = false;
        const int32 Day = ParseSeed(DailyText);
        if (AIPlayers.IsEmpty() && !bPure && GoldMode == EBwGoldMode::Shared &&
            RequestedDifficulty.Equals("Custom", ESearchCase::IgnoreCase))
        {
            bDaily =
                BwWhyNotTodaysDaily(Day, BwDailyToday(), MapKey, Seed, bEndless, RequestedDifficultyValues, Reason);
        }
        if (bDaily)
        {
            RunTags = TagBit(EBwRunTag::Daily);
            DailyDay = Day;
            Mutators.clear();
            UE_LOG(LogBwCore, Log, "The daily run of %s, seed %d.", *BwFormatDailyDate(Day), Seed);
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "Not the daily run (%s): an ordinary run with its seed.", *Reason);
        }
    }

    PuzzleId = bContinuing ? ContinueFrom->PuzzleId : FName();
    const FString PuzzleText = Address.Value("Puzzle");
    if (!bContinuing && !PuzzleText.IsEmpty() && !bSandbox)
    {
        const FBwPuzzle* const Puzzle = BwFindPuzzle(FName(PuzzleText));
        if (Puzzle && Puzzle->Map == MapKey)
        {
            PuzzleId = Puzzle->Id;
            bEndless = true;
            Seed = Puzzle->Seed;
            GoldMode = EBwGoldMode::Shared;
            bPure = true;
            RequestedDifficulty = "Custom";
            const FString PuzzleValues = Address.Value("PuzzleValues");
            RequestedDifficultyValues = PuzzleValues.IsEmpty() ? Puzzle->DifficultyValues : PuzzleValues;
            bHasRequestedValues = true;
            RequestedSkillLevel = 0;
            DailyDay = -1;
            Mutators.clear();
            RunTags = TagBit(EBwRunTag::EnteredSeed);
            if (!bWatch)
            {
                AIPlayers.Empty();
            }
            UE_LOG(LogBwCore, Log, "The puzzle %s: %s, seed %d (%s).", *Puzzle->Name.ToString(),
                   *BwDescribePuzzleGoal(*Puzzle), Seed, *RequestedDifficultyValues);
        }
        else
        {
            const FString Why =
                Puzzle ? FString::Printf("The puzzle %s is on %s, not this level", *PuzzleText, *Puzzle->Map.ToString())
                       : FString::Printf("There's no puzzle called %s", *PuzzleText);
            UE_LOG(LogBwCore, Warning, "%s: an ordinary game.", *Why);
        }
    }

    GhostText = bContinuing ? ContinueFrom->Ghost : FString();
    if (!bContinuing && Address.Has("Duel") && !bSandbox && !bWatch && PuzzleId.IsNone())
    {
        UBwDuelSubsystem* const Duels = UBwDuelSubsystem::Get(this);
        FBwDuelGhost Ghost;
        if (Duels)
        {
            Ghost = std::move(Duels->PendingGhost);
            Duels->PendingGhost = FBwDuelGhost();
        }
        if (Duels && Ghost.Wave >= 1)
        {
            GhostText = Ghost.ToText();
            RunTags |= TagBit(EBwRunTag::Duel);
            const FString Run = FString::Printf("it %s wave %d with %s", Ghost.bFell ? "fell at" : "won on", Ghost.Wave,
                                                *FText::AsNumber(Ghost.Score).ToString());
            UE_LOG(LogBwCore, Log, "A seed duel: racing %s's ghost (%s).", *Ghost.Name, *Run);
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "?Duel, but the menu handed no ghost over: an ordinary run.");
        }
    }

    // AI teammates keep purses of their own.
    if (!AIPlayers.IsEmpty() && GoldMode == EBwGoldMode::Shared)
    {
        GoldMode = EBwGoldMode::SharedIncome;
        UE_LOG(LogBwCore, Log, "AI players (%s) play with purses of their own: shared gold is shared income this game.",
               *AIPlayers);
    }
}
