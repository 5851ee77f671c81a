/*
 * Keeps an append-only chain of a player's games and of what was reported online for them, and
 * compares it with the online totals. Entries are added with AddEntry, filled in and then sealed
 * with a hash that takes in the hash of the entry before, so a later change shows up in Verify. A
 * game is never rewritten when it is reported; a further entry points back to it.
 * BwCheckScoreRecord weighs the account's reports and the unsent games against the online standing
 * and returns a verdict without changing the ledger.
 */
#include "Profile/BwScoreLedger.h"

#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Hash/Blake3.h"
#include "Hash/Utf8Units.h"
#include "Math/MathUtility.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwOnlineStanding.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwMoneyRounding.h"
#include "UObject/Casts.h"

#include <algorithm>
#include <limits>

namespace BwScoreLedgerPrivate
{
// The most that one report carries for points or score: 2147483647.
constexpr int64 MaxReported = std::numeric_limits<int32>::max();
// Stored in the first entry and compared again in BwCheckScoreRecord. With another text, the
// opening entries of existing ledgers would no longer be recognised.
const char* const OpeningMatchId = "opening";
const char* const CoveredNote = "covered by the totals adopted";

// The text every entry's line starts with: a setting of the game's config, never written to the ledger, logged
// or shown.
FString LedgerHeader()
{
    // The header goes into the hash but isn't kept in the entries, so Verify reads today's
    // setting: with another value, entries sealed earlier no longer hold. The warning is given
    // once per run of the program and doesn't show the value.
    FString Header;
    if (!GConfig || !GConfig->GetString("BwCore.ScoreLedger", "LedgerHeader", Header, GGameIni) || Header.IsEmpty())
    {
        static bool bWarned = false;
        if (!bWarned)
        {
            bWarned = true;
            UE_LOG(LogBwCore, Warning,
                   "The score ledger has no LedgerHeader in [BwCore.ScoreLedger] of the game's "
                   "config: its entries are sealed without one.");
        }
    }
    return Header;
}

// A text as the line carries it: its length in UTF-16 code units, ":", the text.
FString LengthPrefixed(const FString& Text)
{
    // The length makes the borders plain even when a text holds the line's own "|": "a|b" becomes
    // "3:a|b". A character outside the Basic Multilingual Plane counts as 2.
    int32 Units = 0;
    BwUtf8::ForEachUtf16Unit(Text, [&Units](uint16) { ++Units; });
    return FString::Printf("%d:%s", Units, *Text);
}

int64 ClampReported(const int64 Value)
{
    // 3000000000 becomes 2147483647 and -5 becomes 0. Game entries keep their full value, so sums
    // over games need this before they are compared with sums over reports.
    return FMath::Clamp<int64>(Value, 0, MaxReported);
}

int64 SaturatingSubtract(const int64 A, const int64 B)
{
    // The smallest int64 has no positive counterpart, so -B would overflow. Adding the largest
    // int64 and then 1 gives the same result: for A = -5 it is the largest int64 less 4.
    return B == std::numeric_limits<int64>::min()
               ? BwSaturatingAdd(BwSaturatingAdd(A, std::numeric_limits<int64>::max()), 1)
               : BwSaturatingAdd(A, -B);
}

bool IsReport(const FBwLedgerEntry& Entry)
{
    // The two kinds that count towards what an account has online. Games and flags carry no such
    // claim.
    return Entry.Kind == EBwLedgerKind::Sent || Entry.Kind == EBwLedgerKind::Adopted;
}

// A plain endless game: the only kind whose score goes on the boards.
bool IsPlainEndless(const FBwLedgerEntry& Game)
{
    return Game.bEndless && Game.Tags == 0 && !Game.bWithAI;
}

FString DefaultMapName()
{
    const FName Key = BwRecordMapKey(EBwMapType::Valley);
    // A key of None would otherwise turn into a text and pass for a map's name.
    return Key.IsNone() ? FString() : Key.ToString();
}

// The best endless score of the best-scores save: the highest best of a title that is an endless game.
int64 BestEndlessScore()
{
    TMap<FString, int64> Bests;
    TArray<FBwScoreRecord> TopGames;
    // The call fills both lists; only the titles with their bests are needed here.
    BwGetBestScoresAndTopGames(Bests, TopGames);
    int64 Best = 0;
    for (const auto& [Title, Score] : Bests)
    {
        Best = Title.Contains("(Endless)", ESearchCase::IgnoreCase) ? FMath::Max(Best, Score) : Best;
    }
    return Best;
}

// Whether the entry at the position holds its place in the chain.
bool EntryHolds(const TArray<FBwLedgerEntry>& Entries, const int32 Position)
{
    const FBwLedgerEntry& Entry = Entries[static_cast<size_t>(Position)];
    // Only a Sent entry refers to another, and that one must be an earlier game. The lower bound
    // is tested before Of is used as a position; other kinds must hold -1.
    const bool bOfHolds =
        Entry.Kind == EBwLedgerKind::Sent
            ? Entry.Of >= 0 && Entry.Of < Position && Entries[static_cast<size_t>(Entry.Of)].Kind == EBwLedgerKind::Game
            : Entry.Of == -1;
    if (Entry.Index != Position || !bOfHolds)
    {
        return false;
    }
    // The stored hash of the entry before goes in, so resealing one changed entry still breaks the
    // next. The first entry has nothing before it and uses an empty text.
    const FString Previous = Position > 0 ? Entries[static_cast<size_t>(Position - 1)].Hash : FString();
    return Entry.Hash.Equals(BwLedgerEntryHash(Entry, Previous), ESearchCase::IgnoreCase);
}

// How many of the leading unsent games the online services hold: the most whose points add up to the surplus
// exactly; unset when no number of them does.
TOptional<int32> CountLandedGames(const UBwScoreLedger& Ledger, const TArray<int32>& Unsent, const int64 Surplus)
{
    TOptional<int32> Landed;
    int64 Total = 0;
    if (Surplus == 0)
    {
        // No surplus means that no game has to have landed, which differs from the unset result
        // for a surplus that can't be explained.
        Landed = 0;
    }
    for (size_t Count = 0; Count < Unsent.size(); ++Count)
    {
        Total = BwSaturatingAdd(Total, ClampReported(Ledger.Entries[static_cast<size_t>(Unsent[Count])].Points));
        // The points are clamped to 0 or more, so the total never falls again and the search can
        // end.
        if (Total > Surplus)
        {
            break;
        }
        if (Total == Surplus)
        {
            // Later matches replace earlier ones, which takes in games without points. With 100,
            // 50, 0 and 30 points and a surplus of 150 the result is 3; with a surplus of 120 it
            // is unset.
            Landed = static_cast<int32>(Count) + 1;
        }
    }
    return Landed;
}

// The first map whose online best endless score is more than this machine's games there account for.
struct FShortfall
{
    FString Map;
    int64 OnlineBest = 0;
    // The best on the map among the account's reports and the games counted as landed.
    int64 Local = 0;
};

TOptional<FShortfall> FindShortfall(const UBwScoreLedger& Ledger, const FString& Account,
                                    const FBwOnlineStanding& Standing, const TArray<int32>& Unsent, const int32 Landed)
{
    for (const auto& [Map, OnlineBest] : Standing.EndlessBests)
    {
        // Reports alone would be too little: a landed game is already online but has no Sent entry
        // yet, so its score is added to the comparison below.
        int64 Local = Ledger.BestSentOnMap(Account, Map);
        // Landed must not exceed the number of unsent games, which CountLandedGames ensures.
        for (int32 Count = 0; Count < Landed; ++Count)
        {
            const FBwLedgerEntry& Game = Ledger.Entries[static_cast<size_t>(Unsent[static_cast<size_t>(Count)])];
            // Games with tags or AI teammates are passed over, as AppendReport gives them a score
            // of 0.
            if (IsPlainEndless(Game) && Game.GetMapOrDefault().Equals(Map, ESearchCase::IgnoreCase))
            {
                Local = FMath::Max(Local, ClampReported(Game.Score));
            }
        }
        if (OnlineBest > Local)
        {
            return FShortfall{Map, OnlineBest, Local};
        }
    }
    return {};
}

FBwRecordCheck MakeCheck(const EBwRecordVerdict Verdict, const FString& Reason = FString())
{
    // Covered and Landed aren't filled here; the caller adds them for the verdicts that need them.
    FBwRecordCheck Check;
    Check.Verdict = Verdict;
    Check.Reason = Reason;
    return Check;
}
} // namespace BwScoreLedgerPrivate

FString FBwLedgerEntry::GetMapOrDefault() const
{
    // An entry without a map counts as one on the default map. The stored field must stay empty
    // all the same, since the hash leaves an empty map out and filling it in would break the
    // chain.
    return Map.IsEmpty() ? BwScoreLedgerPrivate::DefaultMapName() : Map;
}

UBwScoreLedger* UBwScoreLedger::Load()
{
    using namespace BwScoreLedgerPrivate;
    UBwScoreLedger* const Ledger =
        CastChecked<UBwScoreLedger>(FBwProfileStore::LoadOrNew(BwScoreLedgerSlotName(), StaticClass()));
    // The opening entry is written just once: a ledger that holds anything is returned as it is.
    if (!Ledger->Entries.empty())
    {
        return Ledger;
    }
    const int64 Lifetime = UBwPlayerProfile::Get()->LifetimeScore;
    const int64 BestEndless = BestEndlessScore();
    // The totals from before the record began go in as one game, so they wait to be sent like any
    // other. The reference stays valid because nothing is appended before the seal.
    FBwLedgerEntry& Opening = Ledger->AddEntry(EBwLedgerKind::Game);
    Opening.MatchId = OpeningMatchId;
    Opening.Points = FMath::Max<int64>(Lifetime, 0);
    Opening.Score = FMath::Max<int64>(BestEndless, 0);
    Opening.bEndless = BestEndless > 0;
    Opening.Map = DefaultMapName();
    Ledger->Seal(Opening);
    Ledger->Save();
    UE_LOG(LogBwCore, Log, "Score record started: %lld lifetime points, best endless %lld.",
           static_cast<long long>(Lifetime), static_cast<long long>(BestEndless));
    return Ledger;
}

bool UBwScoreLedger::Save()
{
    // Appending changes only the entries in memory. Whoever appends has to call this afterwards
    // for them to last.
    return FBwProfileStore::SaveAndWait(this, BwScoreLedgerSlotName());
}

FBwLedgerEntry& UBwScoreLedger::AddEntry(const EBwLedgerKind Kind)
{
    // The entry comes back unsealed: set its fields, then call Seal, or Verify fails at it. The
    // reference is good only until the next append, which may move the entries.
    FBwLedgerEntry& Entry = Entries.emplace_back();
    Entry.Index = static_cast<int32>(Entries.size()) - 1;
    Entry.Kind = Kind;
    Entry.When = FDateTime::UtcNow();
    return Entry;
}

void UBwScoreLedger::Seal(FBwLedgerEntry& Entry) const
{
    // The entry before must already have its final hash. An Index equal to the number of entries
    // is accepted too, so an entry can be sealed before it joins the list.
    const bool bHasPrevious = Entry.Index >= 1 && Entry.Index <= static_cast<int32>(Entries.size());
    Entry.Hash =
        BwLedgerEntryHash(Entry, bHasPrevious ? Entries[static_cast<size_t>(Entry.Index - 1)].Hash : FString());
}

void UBwScoreLedger::AppendGame(const FString& MatchId, const int64 InPoints, const int64 InScore,
                                const bool bInEndless, const FString& InMap, const int32 InTags)
{
    FBwLedgerEntry& Game = AddEntry(EBwLedgerKind::Game);
    Game.MatchId = MatchId;
    // Negative values are stored as 0. The upper limit for reports isn't applied here but when the
    // report is made.
    Game.Points = FMath::Max<int64>(InPoints, 0);
    Game.Score = FMath::Max<int64>(InScore, 0);
    Game.bEndless = bInEndless;
    Game.Map = InMap;
    Game.Tags = InTags;
    Seal(Game);
}

bool UBwScoreLedger::AppendSent(const int32 GameIndex, const FString& InAccount)
{
    return AppendReport(GameIndex, InAccount, false);
}

bool UBwScoreLedger::MarkCovered(const int32 GameIndex, const FString& InAccount)
{
    // The game leaves the unsent list, but its report carries no points or score and so doesn't
    // raise the account's sums.
    return AppendReport(GameIndex, InAccount, true);
}

bool UBwScoreLedger::AppendReport(const int32 GameIndex, const FString& InAccount, const bool bCovered)
{
    using namespace BwScoreLedgerPrivate;
    // A game gets at most one report, whichever account it was made for; a second try returns
    // false and adds nothing.
    if (GameIndex < 0 || GameIndex >= static_cast<int32>(Entries.size()) ||
        Entries[static_cast<size_t>(GameIndex)].Kind != EBwLedgerKind::Game ||
        std::any_of(Entries.begin(), Entries.end(),
                    [GameIndex](const FBwLedgerEntry& Entry)
                    { return Entry.Kind == EBwLedgerKind::Sent && Entry.Of == GameIndex; }))
    {
        return false;
    }
    // Copied: appending may move the entries.
    const FBwLedgerEntry Game = Entries[static_cast<size_t>(GameIndex)];
    FBwLedgerEntry& Sent = AddEntry(EBwLedgerKind::Sent);
    Sent.Of = GameIndex;
    Sent.Account = InAccount;
    Sent.Map = Game.Map;
    if (bCovered)
    {
        Sent.Note = CoveredNote;
    }
    else
    {
        Sent.Points = ClampReported(Game.Points);
        // Other games still report their points, but with a score of 0 they can't raise the
        // account's best on the map.
        Sent.Score = IsPlainEndless(Game) ? ClampReported(Game.Score) : 0;
    }
    Seal(Sent);
    return true;
}

void UBwScoreLedger::AppendFlagged(const FString& InAccount, const FString& Reason)
{
    // The reason comes back to the player as the text of the check's verdict. Later entries don't
    // lift the flag.
    FBwLedgerEntry& Flagged = AddEntry(EBwLedgerKind::Flagged);
    Flagged.Account = InAccount;
    Flagged.Note = Reason;
    Seal(Flagged);
}

void UBwScoreLedger::AdoptTotals(const FString& InAccount, const FBwOnlineStanding& Standing)
{
    const FString DefaultMap = BwScoreLedgerPrivate::DefaultMapName();
    TArray<std::pair<FString, int64>> Maps;
    const auto OnDefault = Standing.EndlessBests.find(DefaultMap);
    // The default map gets its entry even with a best of 0. Adopting an empty standing thus still
    // leaves a report, and HasSentFor is true from then on.
    Maps.emplace_back(DefaultMap, OnDefault == Standing.EndlessBests.end() ? 0 : OnDefault->second);
    for (const auto& [Map, Best] : Standing.EndlessBests)
    {
        if (!Map.Equals(DefaultMap, ESearchCase::IgnoreCase) && Best > 0)
        {
            Maps.emplace_back(Map, Best);
        }
    }
    for (size_t Item = 0; Item < Maps.size(); ++Item)
    {
        FBwLedgerEntry& Adopted = AddEntry(EBwLedgerKind::Adopted);
        Adopted.Account = InAccount;
        // The lifetime points go into the first entry alone, or the sum would count them once per
        // map. With 9000 points and bests of 400 on the default map and 700 on another, the
        // entries hold 9000 and 400, then 0 and 700. Adopt only for an account without reports:
        // these points add to those it already has.
        Adopted.Points = Item == 0 ? FMath::Max<int64>(Standing.LifetimePoints, 0) : 0;
        Adopted.Score = FMath::Max<int64>(Maps[Item].second, 0);
        Adopted.Map = Maps[Item].first;
        Seal(Adopted);
    }
}

const FBwLedgerEntry* UBwScoreLedger::FindSentFor(const FString& InAccount) const
{
    const auto Found = std::find_if(Entries.begin(), Entries.end(),
                                    [&InAccount](const FBwLedgerEntry& Entry)
                                    { return BwScoreLedgerPrivate::IsReport(Entry) && Entry.Account == InAccount; });
    // The pointer leads into Entries, so it must not be kept across an append.
    return Found == Entries.end() ? nullptr : &*Found;
}

bool UBwScoreLedger::HasSentFor(const FString& InAccount) const
{
    return FindSentFor(InAccount) != nullptr;
}

int64 UBwScoreLedger::SentPoints(const FString& InAccount) const
{
    int64 Sum = 0;
    for (const FBwLedgerEntry& Entry : Entries)
    {
        if (BwScoreLedgerPrivate::IsReport(Entry) && Entry.Account == InAccount)
        {
            // Entries for covered games add 0. The sum stops at the limits of int64 instead of
            // wrapping round.
            Sum = BwSaturatingAdd(Sum, Entry.Points);
        }
    }
    return Sum;
}

int64 UBwScoreLedger::BestSentOnMap(const FString& InAccount, const FString& MapName) const
{
    int64 Best = 0;
    for (const FBwLedgerEntry& Entry : Entries)
    {
        // The result is 0 both without a report on the map and when the reports there carry no
        // score.
        if (BwScoreLedgerPrivate::IsReport(Entry) && Entry.Account == InAccount &&
            Entry.GetMapOrDefault().Equals(MapName, ESearchCase::IgnoreCase))
        {
            Best = FMath::Max(Best, Entry.Score);
        }
    }
    return Best;
}

bool UBwScoreLedger::Verify(int32* OutPosition) const
{
    // Goes from the front, so the position given is that of the first entry that fails. An empty
    // ledger holds, and OutPosition is left alone on success.
    for (int32 Position = 0; Position < static_cast<int32>(Entries.size()); ++Position)
    {
        if (!BwScoreLedgerPrivate::EntryHolds(Entries, Position))
        {
            if (OutPosition)
            {
                *OutPosition = Position;
            }
            return false;
        }
    }
    return true;
}

TArray<int32> UBwScoreLedger::GetUnsentGames() const
{
    // The accounts aren't looked at: a game sent for one player isn't unsent for another.
    TSet<int32> Reported;
    for (const FBwLedgerEntry& Entry : Entries)
    {
        if (Entry.Kind == EBwLedgerKind::Sent)
        {
            Reported.insert(Entry.Of);
        }
    }
    TArray<int32> Unsent;
    // The result follows the order in which the games were added, which CountLandedGames relies on
    // when it takes them from the front.
    for (const FBwLedgerEntry& Entry : Entries)
    {
        if (Entry.Kind == EBwLedgerKind::Game && !Reported.contains(Entry.Index))
        {
            Unsent.push_back(Entry.Index);
        }
    }
    return Unsent;
}

FString BwLedgerEntryHash(const FBwLedgerEntry& Entry, const FString& PreviousHash)
{
    using namespace BwScoreLedgerPrivate;
    // The order and form of these fields are fixed by the ledgers already saved: any change here
    // makes their entries fail in Verify. The entry's own Hash isn't part of the line.
    FString Line = FString::Printf(
        "%s|%s|%d|%d|%lld|%s|%lld|%lld|%d|%s|%d|%s", *LedgerHeader(), *PreviousHash, Entry.Index,
        static_cast<int32>(Entry.Kind), static_cast<long long>(Entry.When.GetTicks()), *LengthPrefixed(Entry.MatchId),
        static_cast<long long>(Entry.Points), static_cast<long long>(Entry.Score), Entry.bEndless ? 1 : 0,
        *LengthPrefixed(Entry.Account), Entry.Of, *LengthPrefixed(Entry.Note));
    // The parts from here on are added only when they say something, so an entry without map and
    // tags keeps the short line.
    if (!Entry.Map.IsEmpty())
    {
        Line += "|" + LengthPrefixed(Entry.Map);
    }
    if (Entry.bWithAI || (Entry.Tags & 1) != 0)
    {
        Line += "|AI";
    }
    // The lowest bit is already told by "|AI" and is masked out here. Tags of 5 give "|AI|T4" and
    // Tags of 1 just "|AI". The unsigned comparison lets a value with the top bit set through as
    // well.
    if (static_cast<uint32>(Entry.Tags) > 1)
    {
        Line += FString::Printf("|T%d", Entry.Tags & ~1);
    }
    return FBlake3::HashBuffer(*Line, Line.Len()).ToString();
}

FBwRecordCheck BwCheckScoreRecord(const UBwScoreLedger& Ledger, const FString& Account,
                                  const FBwOnlineStanding& Standing)
{
    using namespace BwScoreLedgerPrivate;
    // The chain is checked first because the later steps add up its entries, which mean nothing
    // once one has been changed.
    int32 BrokenAt = 0;
    if (!Ledger.Verify(&BrokenAt))
    {
        return MakeCheck(EBwRecordVerdict::Flag,
                         FString::Printf("Your score record was changed outside the game (entry %d).", BrokenAt));
    }
    // A flag belongs to the account it was given to: one player's flag doesn't take others who play on this
    // machine off the boards.
    const auto Flagged = std::find_if(Ledger.Entries.begin(), Ledger.Entries.end(),
                                      [&Account](const FBwLedgerEntry& Entry)
                                      { return Entry.Kind == EBwLedgerKind::Flagged && Entry.Account == Account; });
    if (Flagged != Ledger.Entries.end())
    {
        return MakeCheck(EBwRecordVerdict::Flag, Flagged->Note);
    }
    if (Standing.bSanctioned)
    {
        return MakeCheck(EBwRecordVerdict::Flag, "You were taken off the online boards.");
    }
    if (Standing.bOffBoardsBefore)
    {
        return MakeCheck(EBwRecordVerdict::Flag, "An earlier check took you off the online boards.");
    }
    const int64 Sent = Ledger.SentPoints(Account);
    // What is online beyond the account's reports. With 1500 online, 1000 reported and unsent
    // games of 300, 200 and 50, the surplus is 500 and the first two count as landed.
    const int64 Surplus = SaturatingSubtract(Standing.LifetimePoints, Sent);
    // Less online than was reported is no reason for a flag: the verdict asks to wait.
    if (Surplus < 0)
    {
        return MakeCheck(EBwRecordVerdict::Wait,
                         FString::Printf("Epic has %lld lifetime points of the %lld this PC sent it: it hasn't caught "
                                         "up yet.",
                                         static_cast<long long>(Standing.LifetimePoints),
                                         static_cast<long long>(Sent)));
    }
    const TArray<int32> Unsent = Ledger.GetUnsentGames();
    const TOptional<int32> Landed = CountLandedGames(Ledger, Unsent, Surplus);
    // When no number of games fits, 0 stands in for it; the branch below is taken then whatever
    // the shortfall says.
    const TOptional<FShortfall> Shortfall = FindShortfall(Ledger, Account, Standing, Unsent, Landed.value_or(0));
    if (!Landed || Shortfall)
    {
        // An account with reports should match them, so a difference is flagged. One without has
        // no history here to compare with, so its online totals are to be adopted.
        if (Ledger.HasSentFor(Account))
        {
            return MakeCheck(
                EBwRecordVerdict::Flag,
                !Landed
                    ? FString::Printf("Your online lifetime score (%lld) isn't what this PC's games sent it (%lld).",
                                      static_cast<long long>(Standing.LifetimePoints), static_cast<long long>(Sent))
                    : FString::Printf("Your online best endless score on %s (%lld) is more than any game there "
                                      "this PC sent it (%lld).",
                                      *Shortfall->Map, static_cast<long long>(Shortfall->OnlineBest),
                                      static_cast<long long>(Shortfall->Local)));
        }
        FBwRecordCheck Adopt = MakeCheck(EBwRecordVerdict::Adopt);
        for (const int32 Index : Unsent)
        {
            // The opening entry stands for totals from before the record began, which the adopted
            // ones are taken to include. Games played since aren't listed and stay unsent.
            if (Ledger.Entries[static_cast<size_t>(Index)].MatchId.Equals(OpeningMatchId, ESearchCase::IgnoreCase))
            {
                Adopt.Covered.push_back(Index);
            }
        }
        return Adopt;
    }
    FBwRecordCheck Agrees = MakeCheck(EBwRecordVerdict::Agrees);
    // These games are online already but have no Sent entry yet. The list may be empty, when the
    // surplus is 0 and the first unsent game has points.
    Agrees.Landed.assign(Unsent.begin(), Unsent.begin() + *Landed);
    return Agrees;
}

int64 FBwLedgerEntry::EndlessBoardScore() const
{
    // 0 means that there is nothing for the board, the same as for a score below 1.
    if (!bEndless || GetTagBits() != 0)
    {
        return 0;
    }
    return Score < 1 ? 0 : std::min<int64>(Score, 2147483647);
}

bool UBwScoreLedger::FindFlagged(FString& OutNote) const
{
    for (const FBwLedgerEntry& Entry : Entries)
    {
        // Gives the first flag of whichever account, unlike BwCheckScoreRecord, which looks for
        // the account's own.
        if (Entry.Kind == EBwLedgerKind::Flagged)
        {
            OutNote = Entry.Note;
            return true;
        }
    }
    // Clears what the caller's text held before, so an old note isn't taken for a flag.
    OutNote.Empty();
    return false;
}
