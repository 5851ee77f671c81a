// The host's side of a player's actions: each server call passes the player's request budget, the size limits of
// its arrays, and then the match flow's handler, whose refusal text goes back to the player.
#include "BwLog.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Players/BwAIHooks.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwPromptTimes.h"
#include "Players/BwQuickChat.h"
#include "Players/BwRows.h"
#include "Players/BwSkillRankGate.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwLookups.h"
#include "UObject/Function.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwServerCallsLocal
{
// Frequent small calls (intent, prompts, benched towers, map bests) and actions have a bucket each.
constexpr float ChattyRate = 30.0f;
constexpr float ChattyBurst = 60.0f;
constexpr float ActionRate = 15.0f;
constexpr float ActionBurst = 40.0f;
// A refusal shown within this many seconds of the last one is only logged.
constexpr double ReplyGapSeconds = 0.5;

constexpr int32 MostRowTowers = BwMostRowSpots;
constexpr int32 MostComboParts = 40;
constexpr int32 MostBenchedTowers = 64;
constexpr int32 MostMapBests = 32;
constexpr int32 MostSkillRanks = 256;

// Gives the name for log lines and falls back to the caller's wording when the controller has no
// player state, so logging a refusal never depends on one being there.
FString NameOf(const ABwPlayerController& Controller, const char* const Nobody)
{
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    return Player ? Player->GetPlayerName() : FString(Nobody);
}

// Turns an array size into an int32 for the limit checks and costs. Sizes are capped at
// 1,073,741,824 before the cast, because a larger one could turn negative and then pass every
// "greater than" check.
int32 Count(const size_t Size)
{
    return static_cast<int32>(std::min<size_t>(Size, 1u << 30));
}

// The calls that take their budget from the frequent-call bucket; every other server call is an action.
bool IsChattyCall(const FName Function)
{
    // Matching is by function name, so renaming one of these server calls without changing its
    // entry here moves it to the action bucket. A listed call's body must also pass true to
    // ConsumeRequestBudget, since the token taken in advance is only credited within the same
    // bucket.
    static const FName Chatty[] = {"ServerDrawPoints",       "ServerPing",          "ServerQuickChat",
                                   "ServerSetBenchedTowers", "ServerSetCosmetics",  "ServerSetIntent",
                                   "ServerSetMapBests",      "ServerSetOpenPrompts"};
    return std::find(std::begin(Chatty), std::end(Chatty), Function) != std::end(Chatty);
}
} // namespace BwServerCallsLocal

// ---- Budget and reply

bool ABwPlayerController::ConsumeRequestBudget(const bool bChatty, const float Cost)
{
    using namespace BwServerCallsLocal;
    // Takes a call's cost from one of two buckets. A remote call is charged in two steps:
    // AcceptsRemoteCall takes a token before the body runs, then the body asks again with the full
    // cost and pays what remains. A call costing 5 thus pays 4 here, and one costing 1 pays
    // nothing more. A body reached without that first step pays everything here.
    const double Now = FPlatformTime::Seconds();
    FBwRequestBucket& Bucket = bChatty ? ChattyBudget : ActionBudget;
    bool& bPaid = bChatty ? bChattyTokenPaid : bActionTokenPaid;
    const float Due = bPaid ? std::max(Cost - 1.0f, 0.0f) : Cost;
    // The credit is good for one use: it is cleared whether or not the request passes, so a second
    // charge within the same call pays in full.
    bPaid = false;
    const bool bPasses =
        bChatty ? Bucket.TryTake(Now, ChattyRate, ChattyBurst, Due) : Bucket.TryTake(Now, ActionRate, ActionBurst, Due);
    const FString Name = NameOf(*this, "A player");
    if (!bPasses)
    {
        // Only the first drop of a run is logged, so a flood of requests doesn't become a flood of
        // log lines. Both buckets share the count, so a pass from either one ends the run.
        if (DroppedRequests++ == 0)
        {
            UE_LOG(LogBwCore, Warning, "%s is sending requests too fast: dropping what's over their budget.", *Name);
        }
        return false;
    }
    if (DroppedRequests > 0)
    {
        UE_LOG(LogBwCore, Warning, "%s is within their budget again: %d requests were dropped.", *Name,
               DroppedRequests);
        // Reset only after the log line above has read the total.
        DroppedRequests = 0;
    }
    return true;
}

// Runs ahead of a server call's body and decides whether it is let in, knowing just the function
// and not its arguments. That is why it can't charge for array sizes and leaves that to the body.
bool ABwPlayerController::AcceptsRemoteCall(const UFunction& Function)
{
    const bool bChatty = BwServerCallsLocal::IsChattyCall(Function.GetFName());
    // Both credits are cleared first, so a token paid for an earlier call whose body never used it
    // can't make this one cheaper.
    bActionTokenPaid = false;
    bChattyTokenPaid = false;
    if (!ConsumeRequestBudget(bChatty))
    {
        return false;
    }
    (bChatty ? bChattyTokenPaid : bActionTokenPaid) = true;
    return true;
}

// Takes a handler's refusal text as it comes: empty text means there is nothing to report, so
// callers can pass results straight through without testing them.
void ABwPlayerController::ReplyToRequest(const FString& Result, const TCHAR* const Action)
{
    if (Result.IsEmpty())
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "Refused %s's %s request: %s", *BwServerCallsLocal::NameOf(*this, "a player"), Action,
           *Result);
    const double Now = FPlatformTime::Seconds();
    if (Now - LastReplySeconds < BwServerCallsLocal::ReplyGapSeconds)
    {
        return;
    }
    // The time moves only when a message is actually shown. With refusals at 10.0, 10.3 and 10.6
    // seconds, the first and third reach the player; if suppressed ones counted too, a steady
    // stream would keep the player from seeing any.
    LastReplySeconds = Now;
    ClientShowMessage(Result);
}

// ---- Building

void ABwPlayerController::ServerBuildTower_Implementation(const FVector_NetQuantize Location, const int32 TowerIndex,
                                                          const int32 Level, const int32 Branch)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    // Without match actions in this world the request ends here with no message to the player. The
    // other calls below treat a missing handler the same way.
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryBuildTower(this, Location, TowerIndex, Level, Branch), "build");
    }
}

void ABwPlayerController::ServerBuildRow_Implementation(const TArray<FVector_NetQuantize>& Locations,
                                                        const int32 TowerIndex, const int32 Level, const int32 Branch,
                                                        const TArray<int32>& ComboParts)
{
    using namespace BwServerCallsLocal;
    // The cost is taken from both arrays together and before the limits are checked, so an
    // oversized request still uses up budget.
    if (!ConsumeRequestBudget(false, BwRequestCost(Count(Locations.size() + ComboParts.size()))))
    {
        return;
    }
    if (Count(Locations.size()) > MostRowTowers || Count(ComboParts.size()) > MostComboParts)
    {
        ReplyToRequest(FString::Printf("A row has at most %d towers.", MostRowTowers), "build");
        return;
    }
    IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
    if (!GameMode)
    {
        return;
    }
    // The handler takes plain vectors, so the network ones are converted here. This comes after
    // the limit check, which keeps the copy to at most MostRowTowers entries.
    const TArray<FVector> Spots(Locations.begin(), Locations.end());
    int32 Built = 0;
    ReplyToRequest(GameMode->TryBuildRow(this, Spots, TowerIndex, Level, Branch, ComboParts, &Built), "build");
    // Tells the player about a row that was only partly built, such as 3 of 5 towers. A full row
    // needs no message, and one with nothing built is left to the refusal text. This goes directly
    // to ClientShowMessage, so the gap between replies can't swallow it.
    if (Built > 0 && Built < Count(Spots.size()))
    {
        ClientShowMessage(FString::Printf("Built %d of the %d towers in the row.", Built, Count(Spots.size())));
    }
}

void ABwPlayerController::ServerBuildCombo_Implementation(const FVector_NetQuantize Location,
                                                          const TArray<int32>& Parts)
{
    // A combo's parts are bounded like a row's: the cost grows with them and the handler refuses too many.
    if (!ConsumeRequestBudget(false, BwRequestCost(BwServerCallsLocal::Count(Parts.size()))))
    {
        return;
    }
    if (BwServerCallsLocal::Count(Parts.size()) > BwServerCallsLocal::MostComboParts)
    {
        ReplyToRequest(FString::Printf("That combo has more than %d towers.", BwServerCallsLocal::MostComboParts),
                       "build");
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryBuildCombo(this, Location, Parts), "build");
    }
}

void ABwPlayerController::ServerMergeTowers_Implementation(ABwTowerBase* const First, ABwTowerBase* const Second)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        // Both towers are handed over as they arrived, with no null or ownership check on this
        // side; the handler's text is the only answer the player gets.
        ReplyToRequest(GameMode->GetMergeActions().TryMergeTower(this, First, Second), "merge");
    }
}

// ---- Gifts

void ABwPlayerController::ServerGiveGold_Implementation(ABwPlayerState* const To, const int64 Amount)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        // Amount has no range check here, so zero and negative values reach TryGiveGold as well.
        ReplyToRequest(GameMode->GetPurseActions().TryGiveGold(this, To, Amount), "gift");
    }
}

void ABwPlayerController::ServerGiveTower_Implementation(ABwTowerBase* const Tower, ABwPlayerState* const To)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->GetPurseActions().TryGiveTower(this, Tower, To), "give");
    }
}

// ---- The match's course

void ABwPlayerController::ServerCallNextWave_Implementation()
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
    // State is only looked up when there is a GameMode, so the single null check below covers both
    // and GameMode can be used freely after it.
    const ABwGameState* const State = GameMode ? BwGetGameState(GetWorld()) : nullptr;
    if (!State)
    {
        return;
    }
    // The pact is checked before the start gate, so when both hold the wave back the player is
    // told about the pact.
    if (!State->PactOffer.empty())
    {
        ReplyToRequest("The pact is still being voted on.", "next wave");
        return;
    }
    if (GameMode->IsStartGateUp())
    {
        ReplyToRequest("The game hasn't started: press Go (or Ready) first.", "next wave");
        return;
    }
    // Nothing from this call goes to ReplyToRequest: the two refusals above are the only ones this
    // function sends.
    GameMode->GetWaveActions().CallNextWave(this);
}

void ABwPlayerController::ServerContinueAfterVictory_Implementation()
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryContinueAfterVictory(this), "continue");
    }
}

void ABwPlayerController::ServerKeepPlayingInSandbox_Implementation()
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryKeepPlayingInSandbox(this), "sandbox");
    }
}

void ABwPlayerController::ServerRestart_Implementation(const bool bSameWaves)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        GameMode->RestartMatch(this, bSameWaves);
    }
}

void ABwPlayerController::ServerIdentify_Implementation(const FString& PlayerId, const FString& EpicCode)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        GameMode->GetLeaverActions().IdentifyPlayer(this, PlayerId, EpicCode);
    }
}

// ---- What the player state keeps

void ABwPlayerController::ServerSetBenchedTowers_Implementation(const TArray<FName>& Benched)
{
    using namespace BwServerCallsLocal;
    // The budget is charged first, so a list that is too long still costs. It is then dropped
    // whole and silently: 64 entries are accepted, while 65 leave the earlier benched towers as
    // they were.
    if (!ConsumeRequestBudget(true, BwRequestCost(Count(Benched.size()))) || Count(Benched.size()) > MostBenchedTowers)
    {
        return;
    }
    if (ABwPlayerState* const Player = BwGetPlayerState(this))
    {
        Player->SetBenchedTowers(Benched);
    }
}

void ABwPlayerController::ServerSetIntent_Implementation(const FBwPlayerIntent& Intent)
{
    // The cost follows the number of row looks, the part of an intent that varies in length here.
    if (!ConsumeRequestBudget(true, BwRequestCost(BwServerCallsLocal::Count(Intent.RowLooks.size()))))
    {
        return;
    }
    if (ABwPlayerState* const Player = BwGetPlayerState(this))
    {
        Player->SetIntent(Intent);
    }
}

void ABwPlayerController::ServerSetMapBests_Implementation(const TArray<FBwMapBest>& Bests)
{
    using namespace BwServerCallsLocal;
    // The list is cut to its first entries before it is copied, so a long one costs its budget and no more work.
    if (!ConsumeRequestBudget(true, BwRequestCost(Count(Bests.size()))))
    {
        return;
    }
    if (ABwPlayerState* const Player = BwGetPlayerState(this))
    {
        // Unlike the benched towers, a long list is shortened and not refused: of 50 bests the
        // first 32 are kept. Taking the smaller count also keeps the end of the range valid for
        // short and empty lists.
        Player->SetMapBests(
            TArray<FBwMapBest>(Bests.begin(), Bests.begin() + std::min(Count(Bests.size()), MostMapBests)));
    }
}

void ABwPlayerController::ServerSetCosmetics_Implementation(const FBwCosmetics& Chosen)
{
    if (!ConsumeRequestBudget(true))
    {
        return;
    }
    if (ABwPlayerState* const Player = BwGetPlayerState(this))
    {
        Player->SetCosmetics(Chosen);
    }
}

// Keeps two prompt bits for the player. Bit 0 is the limited one: opening it starts a hold, and it
// can't be reopened too soon after closing. Bit 1 is stored as sent.
void ABwPlayerController::ServerSetOpenPrompts_Implementation(const uint8 Open)
{
    if (!ConsumeRequestBudget(true))
    {
        return;
    }
    const UWorld* const World = GetWorld();
    const double Now = World ? World->GetRealTimeSeconds() : 0.0;
    uint8 Accepted = Open;
    const bool bWasOpen = (OpenPrompts & 1) != 0;
    const bool bOpens = (Open & 1) != 0;
    // Only a change of bit 0 matters. Sending it again while it is open neither extends
    // PromptHoldUntil nor moves PromptClosedAt, so repeating the call can't prolong the hold.
    if (bOpens && !bWasOpen)
    {
        if (BwAtLeastTenSecondsLater(Now, PromptClosedAt))
        {
            PromptHoldUntil = Now + BwPromptHoldSeconds;
        }
        else
        {
            // A reopening that comes too soon loses bit 0 but keeps the rest: Open 3 is stored as
            // 2. Since the stored bit stays 0, a later call with the bit set counts as a new
            // attempt, and closing a refused prompt doesn't restart the wait.
            Accepted &= static_cast<uint8>(~1u);
        }
    }
    else if (!bOpens && bWasOpen)
    {
        PromptClosedAt = Now;
    }
    // Bits above the lowest two are discarded, so 7 is stored as 3.
    OpenPrompts = Accepted & 3u;
}

void ABwPlayerController::ServerSetSkillRanks_Implementation(const TArray<FBwSkillRank>& Ranks)
{
    using namespace BwServerCallsLocal;
    if (!ConsumeRequestBudget(false, BwRequestCost(Count(Ranks.size()))) || Count(Ranks.size()) > MostSkillRanks)
    {
        return;
    }
    ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!Player)
    {
        return;
    }
    // The gate receives a callback, which may run once the player state is gone. The weak pointer
    // turns that case into a no-op, where a raw pointer would dangle.
    TWeakObjectPtr<ABwPlayerState> WeakPlayer(Player);
    BwGetSkillRankGate().Apply(*Player, Ranks,
                               [WeakPlayer](const TArray<FBwSkillRank>& Decided)
                               {
                                   if (ABwPlayerState* const Still = WeakPlayer.Get())
                                   {
                                       // What gets applied is the list the gate hands back, not
                                       // the one the player sent.
                                       Still->ApplySkillRanks(Decided);
                                   }
                               });
}

// ---- Pings, quick chats and drawing, within the player's drawing window

namespace BwServerCallsLocal
{
// The rules that bound the drawing window, when the match has them and the caller has a player state.
const UBwGameRules* MarkRules(const ABwPlayerController& Controller, ABwGameState*& OutState)
{
    // OutState is filled even when the result is null, so callers test the result first. A
    // non-null result means that the game state, the player state and the rules all exist, and the
    // marking calls below rely on this.
    OutState = BwGetGameState(Controller.GetWorld());
    return OutState && BwGetPlayerState(&Controller) ? OutState->Rules.Get() : nullptr;
}

// Removes marks older than the window and keeps the others in order. The comparison is strict:
// with a window of 8 seconds, a mark from 100.0 still counts at 108.0 and goes just after that.
void ForgetOldMarks(TArray<FBwPlayerMark>& Marks, const double Now, const float WindowSeconds)
{
    Marks.erase(std::remove_if(Marks.begin(), Marks.end(),
                               [Now, WindowSeconds](const FBwPlayerMark& Mark)
                               { return Now - Mark.StartSeconds > WindowSeconds; }),
                Marks.end());
}
} // namespace BwServerCallsLocal

// Pings and quick chats use the same allowance as drawn lines: each one admitted adds a mark that
// fills a line's place until the window has passed. A player with the maximum number of recent
// lines therefore can't ping either.
bool ABwPlayerController::AdmitPingLine()
{
    ABwGameState* State = nullptr;
    const UBwGameRules* const Rules = BwServerCallsLocal::MarkRules(*this, State);
    if (!Rules)
    {
        return false;
    }
    const double Now = GetWorld()->GetRealTimeSeconds();
    // Old marks must go before the count is taken, or expired ones would still block new pings.
    BwServerCallsLocal::ForgetOldMarks(DrawnLines, Now, Rules->DrawingSeconds);
    if (BwServerCallsLocal::Count(DrawnLines.size()) >= Rules->DrawingMaxLinesPerPlayer)
    {
        return false;
    }
    // Stored under line id -1 with one point sent. No earlier mark is looked up, so every ping
    // takes a place of its own.
    DrawnLines.push_back({-1, 1, Now});
    return true;
}

void ABwPlayerController::ServerPing_Implementation(const FVector_NetQuantize Location)
{
    // The order matters: a ping over its budget stops at the first test and leaves no mark behind.
    if (!ConsumeRequestBudget(true) || !AdmitPingLine())
    {
        return;
    }
    // Neither the player state nor the game state is tested again, because AdmitPingLine only
    // succeeds when both exist.
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    BwGetGameState(GetWorld())->MulticastPing(Player->GetPlayerId(), Player->ColorIndex, Location);
}

void ABwPlayerController::ServerAskForMore_Implementation(const uint8 Measure)
{
    if (!ConsumeRequestBudget(true) || !BwGetPlayerState(this))
    {
        return;
    }
    if (BwAIHooks().AskForMore)
    {
        BwAIHooks().AskForMore(BwGetPlayerState(this), Measure);
    }
}

void ABwPlayerController::ServerQuickChat_Implementation(const uint8 Phrase, const FVector_NetQuantize Where,
                                                         AActor* const About)
{
    // The phrase is checked before the line is admitted, so an invalid one costs budget but takes
    // no place in the drawing window.
    if (!ConsumeRequestBudget(true) || Phrase >= BwNoQuickChatPhrase || !AdmitPingLine())
    {
        return;
    }
    // Only a tower or an enemy can be what a phrase is about.
    AActor* const Subject = Cast<ABwTowerBase>(About) || Cast<ABwEnemy>(About) ? About : nullptr;
    BwGetGameState(GetWorld())->MulticastQuickChat(BwGetPlayerState(this), Phrase, Where, Subject);
    // The hook is optional. It gets the same filtered subject as the players do, which is null
    // when the phrase is about something else.
    if (BwAIHooks().QuickChat)
    {
        BwAIHooks().QuickChat(BwGetPlayerState(this), Phrase, Where, Subject);
    }
}

// A line arrives in batches that share a LineId. The first batch creates its mark and later ones
// add to PointsSent, so the limit on points covers the whole line and not each call.
void ABwPlayerController::ServerDrawPoints_Implementation(const int32 LineId, const TArray<FVector_NetQuantize>& Points)
{
    using namespace BwServerCallsLocal;
    if (!ConsumeRequestBudget(true, BwRequestCost(Count(Points.size()))) || Points.empty())
    {
        return;
    }
    ABwGameState* State = nullptr;
    const UBwGameRules* const Rules = MarkRules(*this, State);
    if (!Rules)
    {
        return;
    }
    const double Now = GetWorld()->GetRealTimeSeconds();
    // Done before the search, so an id whose mark has expired starts again as a new line with a
    // full allowance of points.
    ForgetOldMarks(DrawnLines, Now, Rules->DrawingSeconds);
    auto Mark = std::find_if(DrawnLines.begin(), DrawnLines.end(),
                             [LineId](const FBwPlayerMark& Each) { return Each.LineId == LineId; });
    if (Mark == DrawnLines.end())
    {
        if (Count(DrawnLines.size()) >= Rules->DrawingMaxLinesPerPlayer)
        {
            return;
        }
        // The start time is set once and later batches don't renew it: the window runs from the
        // line's first points, however long the player keeps drawing.
        DrawnLines.push_back({LineId, 0, Now});
        // Adding to the array can move its storage and invalidate iterators, so Mark is taken
        // afresh from the end.
        Mark = DrawnLines.end() - 1;
    }
    const int32 Allowed = Rules->DrawingMaxPointsPerLine - Mark->PointsSent;
    if (Allowed <= 0)
    {
        return;
    }
    // Points that no longer fit are cut off, not saved for later. With a limit of 200 and 190
    // already sent, a batch of 30 passes on its first 10, and the line's next batch stops at the
    // check above.
    const int32 Taken = std::min(Allowed, Count(Points.size()));
    Mark->PointsSent += Taken;
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    State->MulticastDrawingPoints(Player->GetPlayerId(), Player->ColorIndex, LineId,
                                  TArray<FVector_NetQuantize>(Points.begin(), Points.begin() + Taken));
}
