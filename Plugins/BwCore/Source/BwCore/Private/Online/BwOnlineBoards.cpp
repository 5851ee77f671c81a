/*
 * Turns what the services answer about a leaderboard into the rows the scores panel shows, in two
 * passes. BwMakeBoardRead drops records without a proper user id and cleans the names;
 * BwMakeBoardView then hides players and numbers those left. Neither pass sorts, so the ranks are
 * right only when the records arrive best first. One table ties each endless board's map type,
 * stat and leaderboard together, and lookups, titles and the score sender all go through it, so
 * that they agree on what a board index or map means.
 */
#include "Online/BwOnlineBoards.h"

#include "Online/BwPlayerIds.h"
#include "OnlineServices.h"
#include "Profile/BwOnlineStanding.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwMapList.h"
#include "Text/Text.h"
#include "Text/Utf8.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace BwOnlineBoardsPrivate
{
// A row's position is its board index, so moving a row changes what BwBoardLeaderboardId and
// BwBoardTitle answer for that index.
constexpr FBwEndlessBoardRow EndlessBoards[] = {
    {EBwMapType::Valley, "EndlessScore", "EndlessBest"},
    {EBwMapType::Chaos, "EndlessScore_Chaos", "EndlessBest_Chaos"},
    {EBwMapType::OpenPath, "EndlessScore_OpenPath", "EndlessBest_OpenPath"},
};
// The lifetime board has no row: it is the index after the last one, 3. Adding a row fails here
// until BwNumBoards is raised as well.
static_assert(std::size(EndlessBoards) + 1 == BwNumBoards, "three endless boards and the lifetime board");

constexpr int32 ProductUserIdLength = 32;

// The name as valid UTF-8 (a malformed byte becomes U+FFFD), cut on a character boundary to at most MaxBytes.
FString CleanDisplayName(const FString& Name, const int32 MaxBytes)
{
    const std::string_view Bytes(*Name, static_cast<size_t>(Name.Len()));
    std::string Clean;
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Bytes, Index, Codepoint))
    {
        std::string Character;
        FUtf8::Append(Character, Codepoint);
        // Tested before appending, so a character goes in whole or not at all: with 63 of 64 bytes
        // used, a two-byte character ends the name at 63.
        if (Clean.size() + Character.size() > static_cast<size_t>(MaxBytes))
        {
            break;
        }
        Clean += Character;
    }
    return FString(Clean);
}

// "Player " and the first four characters of the id, for a player the services show no name for.
FString FallbackName(const FString& UserId)
{
    return "Player " + UserId.Left(4).ToUpper();
}

// The entry is shown and counts for a place.
bool IsShown(const FBwBoardEntry& Entry, const TSet<FString>& FlaggedPlayers, const TMap<FString, bool>& Sanctions,
             const FString& EpicId, const bool bOffBoards)
{
    if (Entry.Score <= 0 || FlaggedPlayers.contains(Entry.UserId))
    {
        return false;
    }
    // A player without a verdict in the map is shown; only a stored true hides one.
    const auto Verdict = Sanctions.find(Entry.UserId);
    if (Verdict != Sanctions.end() && Verdict->second)
    {
        return false;
    }
    // Hides this player's own entry at once, even when the flagged list read from the services
    // doesn't name them yet.
    return !(bOffBoards && Entry.UserId == EpicId);
}
} // namespace BwOnlineBoardsPrivate

const TArray<FBwEndlessBoardRow>& BwEndlessBoardRows()
{
    static const TArray<FBwEndlessBoardRow> Rows(std::begin(BwOnlineBoardsPrivate::EndlessBoards),
                                                 std::end(BwOnlineBoardsPrivate::EndlessBoards));
    return Rows;
}

const FBwEndlessBoardRow* BwEndlessBoardOfMap(const FString& MapKey)
{
    for (const FBwEndlessBoardRow& Row : BwEndlessBoardRows())
    {
        if (BwMapKey(Row.MapType).ToString().Equals(MapKey, ESearchCase::IgnoreCase))
        {
            return &Row;
        }
    }
    return nullptr;
}

// The limit is applied in 64 bits, before the cast: 3000000000 gives 2147483647 and -5 gives 0.
int32 BwClampPoints(const int64 Points)
{
    return Points < 1 ? 0 : static_cast<int32>(std::min<int64>(Points, 2147483647));
}

FString BwEndlessBestsText(const FBwOnlineStanding& Totals)
{
    FString Text;
    for (const FBwEndlessBoardRow& Row : BwEndlessBoardRows())
    {
        const auto Best = Totals.EndlessBests.find(BwMapKey(Row.MapType).ToString());
        if (!Text.IsEmpty())
        {
            Text += ", ";
        }
        Text += FString::Printf("%s %lld", *BwMapDisplayName(Row.MapType).ToString(),
                                static_cast<long long>(Best != Totals.EndlessBests.end() ? Best->second : 0));
    }
    return Text;
}

const char* BwBoardLeaderboardId(const int32 Index)
{
    using namespace BwOnlineBoardsPrivate;
    if (Index >= 0 && Index < static_cast<int32>(std::size(EndlessBoards)))
    {
        return EndlessBoards[Index].LeaderboardId;
    }
    return "Lifetime";
}

FText BwBoardTitle(const int32 Index)
{
    using namespace BwOnlineBoardsPrivate;
    // The same fallback as in BwBoardLeaderboardId, negative indices included, so title and
    // leaderboard match for any index.
    if (Index < 0 || Index >= static_cast<int32>(std::size(EndlessBoards)))
    {
        return FText::AsLocalizable("BwEpicOnline", "LifetimeBoard", "Lifetime score");
    }
    return FText::Format(FText::AsLocalizable("BwEpicOnline", "EndlessBoard", "Best endless score: {0}"),
                         BwMapDisplayName(EndlessBoards[Index].MapType));
}

FString BwEpicIdFromString(const FString& Text)
{
    if (Text.Len() != BwOnlineBoardsPrivate::ProductUserIdLength || !BwIsHexDigits(Text))
    {
        return FString();
    }
    return Text.ToLower();
}

FBwBoardView BwMakeBoardView(const int32 Index, const FBwBoardRead& Read, const TSet<FString>& FlaggedPlayers,
                             const TMap<FString, bool>& Sanctions, const FString& EpicId, const bool bOffBoards)
{
    FBwBoardView View;
    View.Title = BwBoardTitle(Index).ToString();
    View.bOk = Read.bOk;
    View.Message = Read.Message;
    int32 Rank = 0;
    for (const FBwBoardEntry& Entry : Read.Entries)
    {
        if (!BwOnlineBoardsPrivate::IsShown(Entry, FlaggedPlayers, Sanctions, EpicId, bOffBoards))
        {
            continue;
        }
        // Only shown entries are counted, so hiding leaves no gap: scores 500, 400 (flagged) and
        // 300 get ranks 1, none and 2. Equal scores still get successive ranks.
        ++Rank;
        const bool bYou = !EpicId.IsEmpty() && Entry.UserId == EpicId;
        if (bYou)
        {
            View.YourRank = Rank;
            View.YourScore = Entry.Score;
        }
        // The loop runs on past the tenth row so that this player's place is found further down:
        // at 37th, YourRank is 37 and no row is marked as theirs.
        if (Rank <= BwMaxBoardRows)
        {
            const FString Name =
                Entry.DisplayName.IsEmpty() ? BwOnlineBoardsPrivate::FallbackName(Entry.UserId) : Entry.DisplayName;
            View.Rows.push_back({Rank, Name, Entry.Score, bYou});
        }
    }
    return View;
}

FBwBoardRead BwMakeBoardRead(const EOnlineResult Result, const TArray<FOnlineLeaderboardRecord>& Records)
{
    FBwBoardRead Read;
    if (Result != EOnlineResult::Success)
    {
        Read.Message = Result == EOnlineResult::NotFound
                           ? FString("Not set up yet.")
                           : FString::Printf("Couldn't load it (%s).", LexToString(Result));
        return Read;
    }
    Read.bOk = true;
    for (const FOnlineLeaderboardRecord& Record : Records)
    {
        // Counts the entries kept, so skipped records don't use up the limit.
        if (static_cast<int32>(Read.Entries.size()) >= BwMaxBoardEntries)
        {
            break;
        }
        const FString UserId = BwEpicIdFromString(Record.UserId);
        if (UserId.IsEmpty())
        {
            continue;
        }
        Read.Entries.push_back({UserId,
                                BwOnlineBoardsPrivate::CleanDisplayName(Record.DisplayName, BwMaxBoardDisplayNameBytes),
                                Record.Score});
    }
    return Read;
}

bool BwIsBarredFromBoards(const TArray<FOnlinePlayerSanction>& Sanctions)
{
    const size_t Count = std::min(Sanctions.size(), static_cast<size_t>(BwMaxSanctionsRead));
    for (size_t Index = 0; Index < Count; ++Index)
    {
        // The word may stand anywhere in the action, so "RESTRICT_LEADERBOARD" bars the player
        // too.
        if (Sanctions[Index].Action.Contains(BwBoardSanctionAction, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}
