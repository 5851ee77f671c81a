#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FText;
enum class EBwMapType : uint8;
enum class EOnlineResult : uint8;
struct FBwOnlineStanding;
struct FOnlineLeaderboardRecord;
struct FOnlinePlayerSanction;

// The online boards as the scores panel shows them: what a read of one board gave, and the view made from it.

// One row of a board as read: the player's product user id (lower case), the name the services show them by
// (empty when none) and their score.
struct FBwBoardEntry
{
    FString UserId;
    FString DisplayName;
    int32 Score = 0;
};

// The last read of one board: whether it worked, why not, and its entries best first.
struct FBwBoardRead
{
    bool bOk = false;
    FString Message;
    TArray<FBwBoardEntry> Entries;
};

// One shown row, numbered by the game itself after hiding flagged and barred players.
struct FBwBoardRow
{
    int32 Rank = 0;
    FString Name;
    int64 Score = 0;
    bool bYou = false;
};

// What the scores panel shows for one board.
struct FBwBoardView
{
    FString Title;
    bool bOk = false;
    FString Message;
    TArray<FBwBoardRow> Rows;
    // 0 when this player is not on the board.
    int32 YourRank = 0;
    int64 YourScore = 0;
};

// The boards, always four and in this order: the endless boards of the three map types, then the lifetime board.
inline constexpr int32 BwNumBoards = 4;
// At most this many rows in a view.
inline constexpr int32 BwMaxBoardRows = 10;
// A sanction with this in its action (in any case) takes its player off the boards.
inline constexpr const char* BwBoardSanctionAction = "LEADERBOARD";
// Sanctions are asked about for at most this many shown players per board.
inline constexpr int32 BwMaxSanctionChecksPerBoard = 15;
// An unforced refresh waits this long after the last one started.
inline constexpr double BwBoardRefreshSeconds = 60.0;
// A read keeps at most this many entries: the services give the top thousand, and nothing shown goes deeper.
inline constexpr int32 BwMaxBoardEntries = 1000;
// At most this many of a player's sanctions are looked at.
inline constexpr int32 BwMaxSanctionsRead = 256;
// A shown name is cut to this many bytes of UTF-8.
inline constexpr int32 BwMaxBoardDisplayNameBytes = 64;

// One endless board: its map type, the stat a game sends to it and the leaderboard read from it.
struct FBwEndlessBoardRow
{
    EBwMapType MapType;
    const char* StatName;
    const char* LeaderboardId;
};
// The three endless boards in board order; every walk of the endless boards walks these.
const TArray<FBwEndlessBoardRow>& BwEndlessBoardRows();
// The endless board of a map key ("Valley"), ignoring case; null for none.
const FBwEndlessBoardRow* BwEndlessBoardOfMap(const FString& MapKey);
// The lifetime board's stat, and the stat that flags a player.
inline constexpr const char* BwLifetimeStatName = "LifetimeScore";
inline constexpr const char* BwFlaggedStatName = "Flagged";
// Points as a stat takes them: below 1 is 0, above 2147483647 is 2147483647.
int32 BwClampPoints(int64 Points);
// "Valley 120, Chaos 0, Open path 500": each endless board's map and the best the totals hold for it.
FString BwEndlessBestsText(const FBwOnlineStanding& Totals);

// The leaderboard read for board Index (0 to 3), and the board of flagged players.
const char* BwBoardLeaderboardId(int32 Index);
inline constexpr const char* BwFlaggedLeaderboardId = "Flagged";

// The board's title: the lifetime board for 3 and above, else the endless board of its map type.
FText BwBoardTitle(int32 Index);

// The text of a product user id as the game keeps it (lower case), or empty when the text is not one (32
// hexadecimal digits).
FString BwEpicIdFromString(const FString& Text);

// The view of one board made from its read: entries with a score above 0 whose player is not flagged, not barred
// (Sanctions true) and not this player while bOffBoards, numbered from 1; the first ten become rows.
FBwBoardView BwMakeBoardView(int32 Index, const FBwBoardRead& Read, const TSet<FString>& FlaggedPlayers,
                             const TMap<FString, bool>& Sanctions, const FString& EpicId, bool bOffBoards);

// A board read from the services' answer: failed with its reason ("Not set up yet." for a board the services
// don't know), else the records in their order, at most BwMaxBoardEntries of them. A record whose user id isn't
// a product user id is skipped; names are cut to BwMaxBoardDisplayNameBytes on a character boundary.
FBwBoardRead BwMakeBoardRead(EOnlineResult Result, const TArray<FOnlineLeaderboardRecord>& Records);

// The most bytes of UTF-8 a board name the player chose keeps.
inline constexpr int32 BwMaxBoardNameBytes = 32;
// A board name as it is kept: spaces at both ends trimmed, control characters dropped, cut on a character
// boundary to at most BwMaxBoardNameBytes.
FString BwCleanBoardName(const FString& Name);

// Whether one of the sanctions (the first BwMaxSanctionsRead) bars its player from the boards.
bool BwIsBarredFromBoards(const TArray<FOnlinePlayerSanction>& Sanctions);
