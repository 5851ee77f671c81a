/*
 * Takes resume points of a running match and starts a fresh match from one. ReadResumeSwitches
 * sets the paths, CheckResumePoint is asked at each fixed step and writes in the last step before
 * a wave, and ResumeFromFile checks the file against this game before reading it. Both directions
 * run the payload through SerializeResumeState and learn of trouble from a refusal flag kept
 * outside this class, which they clear beforehand. A wanted stop and a failed resume both set
 * bResumeStopped, which is not reset here, so CheckResumePoint holds the match from then on.
 */
#include "Match/Saves/BwMatchSaves.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "Files/Paths.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchOptions.h"
#include "Match/BwResumeFile.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBuildVersion.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwResumePointsPrivate
{
// The command line's switches: its blank-separated words that begin with "-" or "/", without it; a quoted run
// belongs to its word.
TArray<FString> SplitSwitches(const FString& CommandLine)
{
    // Game.exe -BwThing=3 -Name="a b" /log gives the three words BwThing=3, Name=a b and log. The
    // quotes themselves are dropped, and the program's name goes because it has no leading sign.
    TArray<FString> Words;
    FString Word;
    bool bQuoted = false;
    const auto EndWord = [&Words, &Word]
    {
        // A lone "-" or "/" is no switch, hence the length above 1.
        if (Word.Len() > 1 && (Word[0] == '-' || Word[0] == '/'))
        {
            Words.push_back(Word.Mid(1));
        }
        Word.Empty();
    };
    for (const char Character : std::string_view(*CommandLine))
    {
        if (Character == '"')
        {
            bQuoted = !bQuoted;
        }
        else if (!bQuoted && (Character == ' ' || Character == '\t'))
        {
            EndWord();
        }
        else
        {
            Word.AppendChar(Character);
        }
    }
    // The last word has no blank behind it, so it is ended here; an unclosed quote runs to the end
    // of the line.
    EndWord();
    return Words;
}

// The command line's game switches that change what is played, as written, in a fixed order.
FString GameSwitches()
{
    TArray<FString> Kept;
    for (const FString& Switch : SplitSwitches(FCommandLine::Get()))
    {
        if (!Switch.StartsWith("Bw", ESearchCase::IgnoreCase))
        {
            continue;
        }
        int32 Equals = INDEX_NONE;
        // Only the part before the equals sign is looked up, so BwThing=3 is tested as BwThing,
        // but the switch is kept with its value, since another value is another game.
        const FString Name = Switch.FindChar('=', Equals) ? Switch.Left(Equals) : Switch;
        if (!BwIsFingerprintSwitchIgnored(Name))
        {
            Kept.push_back(Switch);
        }
    }
    // Sorting makes the order on the command line irrelevant. Two switches that differ only in
    // case may land either way round, which does no harm when they read the same, as
    // ResumeFromFile compares without case too.
    std::sort(Kept.begin(), Kept.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
    FString Joined;
    for (const FString& Switch : Kept)
    {
        Joined += (Joined.IsEmpty() ? "" : " ") + Switch;
    }
    return Joined;
}

// Stop after the point for the wave: at -BwResumeStopAt='s wave or a later one, or at a ".stop" marker beside the
// resume file.
bool ShouldStop(const int32 StopAt, const FString& SavePath, const int32 Wave)
{
    // Later waves count as well, because the point for the wanted wave may have been refused: with
    // 5 asked for and wave 5 refused, the match stops after wave 6's point. 0 or less turns this
    // test off.
    if (StopAt >= 1 && Wave >= StopAt)
    {
        return true;
    }
    // The marker's name is the whole resume path with ".stop" behind it. It is looked for after
    // each point written, so it can be put down while the match runs.
    return FPaths::FileExists(SavePath + ".stop");
}
} // namespace BwResumePointsPrivate

// Must run before the other resume methods: a path left empty turns its half off, so
// CheckResumePoint never writes and ResumeFromFile reports success at once.
void FBwMatchSaves::ReadResumeSwitches()
{
    const FString CommandLine = FCommandLine::Get();
    FParse::Value(*CommandLine, "BwResumeSave=", ResumeSavePath);
    FParse::Value(*CommandLine, "BwResumeFrom=", ResumeFromPath);
    FParse::Value(*CommandLine, "BwResumeStopAt=", ResumeStopAt);
    if (!ResumeSavePath.IsEmpty() || !ResumeFromPath.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "Resume points: save to \"%s\", resume from \"%s\", stop after the point for wave %d.",
               *ResumeSavePath, *ResumeFromPath, ResumeStopAt);
    }
}

// The text must come out the same for two starts of the same game, as ResumeFromFile compares it
// whole. An option that changes play but is missing here would let a point be taken up by a
// different match.
FString FBwMatchSaves::GetResumeFingerprint() const
{
    using namespace BwResumePointsPrivate;
    const UWorld* const World = GameMode.GetWorld();
    const FBwMatchOptions Options = BwGetRunningOptions(GameMode);
    FString Patch;
    FParse::Value(*FString(FCommandLine::Get()), "BwRulesPatch=", Patch);
    return FString::Printf("map=%s; seed=%d endless=%d watching=%d pure=%d sandbox=%d; difficulty=%s %s skill=%d "
                           "gold=%d; ai=%s mutators=%s; patch=%s; switches=%s",
                           World ? *UWorld::RemovePIEPrefix(World->GetMapName()) : "", Options.Seed,
                           Options.bEndless ? 1 : 0, GameMode.bWatch ? 1 : 0, Options.bPure ? 1 : 0,
                           Options.bSandbox ? 1 : 0, *Options.DifficultyName, *Options.DifficultyValues,
                           Options.SkillLevel, static_cast<int32>(Options.GoldMode), *Options.AIPlayers,
                           *BwJoinNames(Options.Mutators), *Patch, *GameSwitches());
}

// The tests run in order and the first one that fails gives the reason, which CheckResumePoint
// puts in its log line. Most look for something still open, such as a merge, an offer, a purchase
// or an AI's question. The simulation is asked last, and its answer is returned as it is.
FString FBwMatchSaves::WhyNoResumePoint() const
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!State || !GameMode.LoadedRules)
    {
        return "the game has not started";
    }
    // A watched game, or one the test bot plays: the bot's turn and plan travel in the point, so its games
    // resume alike and the resume can be proved on them.
    if (!GameMode.bWatch && !GameMode.GetAutoPlayer().IsTestBotPlaying())
    {
        return "only a watched game of AI players is saved";
    }
    // The phase alone doesn't settle it: the match can be in Building and still wait for its first
    // tower or at the start gate.
    if (State->Phase != EBwMatchPhase::Building || GameMode.bWaitingForFirstTower || GameMode.bStartGate)
    {
        return "the game is not between waves";
    }
    if (GameMode.EnemiesAlive > 0)
    {
        return "an enemy is alive";
    }
    if (!GameMode.GetMerges().GetPendingMerges().empty())
    {
        return "a merge is waiting to be answered";
    }
    if (!State->PactOffer.empty())
    {
        return "a pact is on offer";
    }
    // The count of understudies made only grows; what matters is whether one still keeps a seat.
    const bool bUnderstudyPlays = std::any_of(GameMode.AIPlayerSeats.begin(), GameMode.AIPlayerSeats.end(),
                                              [](const TWeakObjectPtr<ABwAIPlayer>& Seat)
                                              {
                                                  const ABwPlayerState* const Player = BwGetPlayerState(Seat.Get());
                                                  return Player && !Player->UnderstudyForKey.IsEmpty();
                                              });
    if (bUnderstudyPlays)
    {
        return "an understudy is playing for a player who left";
    }
    for (const TObjectPtr<APlayerState>& Entry : State->PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (Player && !Player->GetSavingQueue().empty())
        {
            return "a player is saving for a purchase";
        }
    }
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        // Only a tower with a builder's name but no owning player counts; one with neither is no
        // obstacle.
        if (!Tower->GetOwningPlayer() && !Tower->OwnerName.IsEmpty())
        {
            return "a tower's builder has left";
        }
    }
    for (const TWeakObjectPtr<ABwAIPlayer>& Seat : GameMode.AIPlayerSeats)
    {
        // A seat whose AI player is gone has nothing pending and is passed over.
        if (const FString Waiting = Seat.IsValid() ? Seat->GetPendingAskText() : FString(); !Waiting.IsEmpty())
        {
            return Waiting;
        }
    }
    if (const UBwAITeam* const Team = UBwAITeam::Get(&GameMode))
    {
        if (FString Note = Team->GetMemoNote(); !Note.IsEmpty())
        {
            return Note;
        }
    }
    const FBwSimState* const Sim = BwGetSimState(&GameMode);
    if (!Sim)
    {
        return "there is no simulation";
    }
    return Sim->WhyNotQuiet();
}

// True holds the match and comes back only for a stop. Every refusal or failed write returns
// false, so a missing point never keeps the wave from starting.
bool FBwMatchSaves::CheckResumePoint(const float StepSeconds)
{
    if (bResumeStopped)
    {
        return true;
    }
    const ABwGameState* const State = GameMode.GetBwGameState();
    const UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(GameMode.GetWorld());
    // Goes on only when the wave is due within this step. With steps of 0.05 and a wave at 30.00,
    // a clock of 29.94 reaches 29.99 and returns, while 29.96 reaches 30.01 and takes the point.
    if (ResumeSavePath.IsEmpty() || !State || !Clock || !GameMode.LoadedRules ||
        State->Phase != EBwMatchPhase::Building || GameMode.bWaitingForFirstTower ||
        GameMode.NextWaveTime > Clock->SimTime + static_cast<double>(StepSeconds))
    {
        return false;
    }
    // WaveIndex counts from 0 and is -1 before the first wave, so the coming wave's number is two
    // more: -1 gives 1 and 3 gives 5.
    const int32 Wave = GameMode.WaveIndex + 2;
    // The first mark allows one try per wave; the second keeps a resumed match from writing the
    // very point it came from.
    if (Wave <= ResumeWaveConsidered || Wave <= ResumedWave)
    {
        return false;
    }
    // Set before the tests, so that a refused wave is neither tried nor logged again on the next
    // step.
    ResumeWaveConsidered = Wave;
    if (const FString Reason = WhyNoResumePoint(); !Reason.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "No resume point for wave %d: %s.", Wave, *Reason);
        return false;
    }
    UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode);
    // The header names the log and its length for the resumed match to carry on, so without a log
    // there is no point to write.
    if (!BalanceLog || BalanceLog->LogPath.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "No resume point for wave %d: the game has no balance log to carry on.", Wave);
        return false;
    }
    FBwResumeHeader Header;
    Header.BuildVersion = BwBuildVersion();
    Header.GameFingerprint = GetResumeFingerprint();
    Header.ResumeWave = Wave;
    Header.BalanceLogPath = BalanceLog->LogPath;
    Header.BalanceLogBytes = BalanceLog->GetCommittedLength();
    Header.MatchId = State->MatchId;
    // A refusal left over from earlier serializing would otherwise be taken for this one's.
    BwClearSerialRefusal();
    TArray<uint8> Payload;
    BwWriteToBytes(Payload, [this](FArchive& Ar) { SerializeResumeState(Ar); });
    // The payload is still only in memory here, so a refusal leaves the file of an earlier wave as
    // it was.
    if (BwWasSerialRefused())
    {
        UE_LOG(LogBwCore, Warning, "No resume point for wave %d: %s.", Wave, *BwGetSerialRefusalReason());
        BwClearSerialRefusal();
        return false;
    }
    if (!BwWriteResumeFile(ResumeSavePath, Header, Payload))
    {
        UE_LOG(LogBwCore, Warning, "No resume point for wave %d: %s can't be written.", Wave, *ResumeSavePath);
        return false;
    }
    UE_LOG(LogBwCore, Log, "Resume point for wave %d written to %s (%d KB; the balance log at %lld bytes).", Wave,
           *ResumeSavePath, static_cast<int32>(Payload.size() / 1024), static_cast<long long>(Header.BalanceLogBytes));
    // Reached only with a point on disk, so the match never stops at a wave it could not be
    // resumed from.
    if (!BwResumePointsPrivate::ShouldStop(ResumeStopAt, ResumeSavePath, Wave))
    {
        return false;
    }
    UE_LOG(LogBwCore, Log, "Stopped for resume at wave %d.", Wave);
    // The exit is only requested, and frames may still run until it happens. The flag holds the
    // match meanwhile, and emptying the accumulator drops the time already gathered for further
    // steps.
    bResumeStopped = true;
    GameMode.StepAccumulator = 0.0f;
    RequestEngineExit("BwResumeStop");
    return true;
}

// Everything that can be judged from the switches, the match and the header is checked before
// anything is changed. Carrying on the balance log is the first change and reading the payload the
// second; neither is undone by a later refusal, which is why a refusal stops the match instead of
// letting it play on.
bool FBwMatchSaves::ResumeFromFile()
{
    if (ResumeFromPath.IsEmpty())
    {
        return true;
    }
    // Returns false so that each failing check can log, stop the match, ask for the exit and leave
    // in one statement.
    const auto Refuse = [this](const FString& Reason)
    {
        UE_LOG(LogBwCore, Error, "Can't resume from %s: %s.", *ResumeFromPath, *Reason);
        bResumeStopped = true;
        RequestExit(false, "BwResumeFrom failed", 3);
        return false;
    };
    ABwGameState* const State = GameMode.GetBwGameState();
    if (!State || !GameMode.LoadedRules)
    {
        return Refuse("the game has not started");
    }
    if (!GameMode.bWatch && !GameMode.GetAutoPlayer().IsTestBotPlaying())
    {
        return Refuse("only a watched game of AI players resumes");
    }
    // The point has to go into a match with no towers and no wave started, or its state would mix
    // with what has been played already.
    if (!UBwTowerRegistry::GetTowers(&GameMode).empty() || GameMode.WaveIndex >= 0)
    {
        return Refuse("the game has begun");
    }
    FBwResumeHeader Header;
    TArray<uint8> Payload;
    FString Error;
    if (!BwReadFileBytesForResume(ResumeFromPath, Header, Payload, Error))
    {
        return Refuse(Error);
    }
    // The payload is read back by the code that laid it out, and another build may lay it out
    // differently.
    if (!Header.BuildVersion.Equals(BwBuildVersion(), ESearchCase::IgnoreCase))
    {
        return Refuse(
            FString::Printf("it was saved by build %s and this is %s", *Header.BuildVersion, *BwBuildVersion()));
    }
    // Both lines are logged in full, so the part that differs can be found by comparing them.
    if (const FString Fingerprint = GetResumeFingerprint();
        !Header.GameFingerprint.Equals(Fingerprint, ESearchCase::IgnoreCase))
    {
        UE_LOG(LogBwCore, Error, "Saved as: %s", *Header.GameFingerprint);
        UE_LOG(LogBwCore, Error, "Started as: %s", *Fingerprint);
        return Refuse("it was saved by another game (the command lines differ in what the game plays)");
    }
    UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode);
    if (!BalanceLog)
    {
        return Refuse("there is no balance log");
    }
    // An endless match has no last wave, so only the lower bound applies; with 30 waves, 0 and 31
    // are refused.
    if (const int32 Waves = State->GetNumWaves();
        Header.ResumeWave < 1 || (!State->IsEndless() && Header.ResumeWave > Waves))
    {
        return Refuse(State->IsEndless()
                          ? FString::Printf("its wave %d is below 1", Header.ResumeWave)
                          : FString::Printf("its wave %d is outside the match's 1 to %d", Header.ResumeWave, Waves));
    }
    FString LogPath;
    if (const FString Reason = BwFindResumedBalanceLog(BwBalanceLogDirectory(), Header.BalanceLogPath, LogPath);
        !Reason.IsEmpty())
    {
        return Refuse(Reason);
    }
    if (!BalanceLog->Resume(LogPath, Header.BalanceLogBytes, Error))
    {
        return Refuse(Error);
    }
    BwClearSerialRefusal();
    // The same method that wrote the payload now reads it, with the archive deciding the
    // direction.
    BwReadFromBytes(Payload, [this](FArchive& Ar) { SerializeResumeState(Ar); });
    if (BwWasSerialRefused())
    {
        const FString Reason = BwGetSerialRefusalReason();
        BwClearSerialRefusal();
        return Refuse(Reason);
    }
    // WaveIndex comes from the payload by now, so this checks that header and payload belong
    // together: a WaveIndex of 6 needs a header for wave 8.
    if (Header.ResumeWave != GameMode.WaveIndex + 2)
    {
        return Refuse(FString::Printf("its wave %d is not the saved match's next wave %d", Header.ResumeWave,
                                      GameMode.WaveIndex + 2));
    }
    // Taken after the payload was read, so the countdown below is measured on the clock as it
    // stands then.
    const double Now = UBwSimulationClock::GetSimTime(GameMode.GetWorld());
    if (!Header.MatchId.IsEmpty())
    {
        State->MatchId = Header.MatchId;
    }
    // A point is only taken in a pause that no longer waits for a first tower, while a fresh match
    // may still be waiting, so the phase, the wave and both waiting flags are set to match.
    State->SetPhaseAndWave(EBwMatchPhase::Building, GameMode.WaveIndex + 2);
    State->bBossWave = false;
    GameMode.bWaitingForFirstTower = false;
    State->bWaitingForFirstTower = false;
    // The point was taken in the last step before the wave, so little is left: a wave at 312.50
    // with the clock at 312.45 leaves 0.05 seconds.
    State->SetWaveCountdown(static_cast<float>(GameMode.NextWaveTime - Now));
    // GetWaveGroups takes the wave's number, not its index: 3 asks for wave 4, the one before the
    // coming wave. At -1 no wave has been played and CurrentWave stays as it is.
    if (GameMode.WaveIndex >= 0)
    {
        GameMode.CurrentWave = GameMode.GetWaves().GetWaveGroups(GameMode.WaveIndex + 1);
    }
    // Both marks stand at this wave, so CheckResumePoint writes its next point for the wave after
    // it at the earliest.
    ResumedWave = Header.ResumeWave;
    ResumeWaveConsidered = Header.ResumeWave;
    // Time gathered while the match was starting must not turn into extra steps of the resumed
    // one.
    GameMode.StepAccumulator = 0.0f;
    // Comes after the state is in place, so that the actors are brought into line with the
    // simulation just read.
    if (UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(&GameMode))
    {
        Simulation->SyncActors();
    }
    UE_LOG(LogBwCore, Log, "Resumed at wave %d from %s: score %lld, %d lives, %d towers, clock %.2f.", ResumedWave,
           *ResumeFromPath, static_cast<long long>(State->Score), State->Lives,
           static_cast<int32>(UBwTowerRegistry::GetTowers(&GameMode).size()), Now);
    return true;
}
