#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "SaveGame/SaveGame.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwScoreLedger.generated.h"

struct FBwOnlineStanding;

// One entry of the score ledger. Each entry's hash covers its fields and the hash before it, so an entry changed,
// removed or inserted outside the game breaks the chain.
USTRUCT()
struct FBwLedgerEntry
{
    GENERATED_BODY()

    // The entry's position in the ledger, from 0.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Index = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EBwLedgerKind Kind = EBwLedgerKind::Game;
    // UTC, when the entry was appended.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FDateTime When;
    // Game: the match's id ("opening" for the ledger's first entry).
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString MatchId;
    // Game: the points the match counted; Sent: the points reported; Adopted: the online lifetime points adopted.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Points = 0;
    // Game: the match's score; Sent: the endless score reported; Adopted: the online best endless score on Map.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Score = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bEndless = false;
    // Empty for the default map.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Map;
    // Game: the run tags, bit n for EBwRunTag value n.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Tags = 0;
    // Hashed and read; appended entries carry AI play in Tags' WithAI bit instead.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bWithAI = false;
    // Sent, Adopted, Flagged: the online account concerned.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Account;
    // Sent: the Index of the Game entry reported; -1 for every other kind.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Of = -1;
    // Sent: "covered by the totals adopted" for a game the adoption covers; Flagged: the reason.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Note;
    // 64 lower-case hexadecimal digits.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Hash;

    // Map, or the default map's key when it is empty.
    FString GetMapOrDefault() const;
    // Tags, with the WithAI bit set also for an entry from before run tags that carries bWithAI.
    int32 GetTagBits() const { return Tags | (bWithAI ? 1 : 0); }
    // What the game scores on its map's endless board: an endless game without AI teammates and without run
    // tags reaches it with its score (0 to 2147483647); every other game 0.
    int64 EndlessBoardScore() const;
};

// What the online services hold for an account, measured against the ledger.
enum class EBwRecordVerdict : uint8
{
    Agrees = 0,
    // The services haven't caught up with what was sent.
    Wait = 1,
    // This machine never sent anything for the account: take the online totals as its own.
    Adopt = 2,
    // Off the online boards.
    Flag = 3,
};

struct FBwRecordCheck
{
    EBwRecordVerdict Verdict = EBwRecordVerdict::Agrees;
    // Game entries the services have already counted.
    TArray<int32> Landed;
    // Opening entries the online totals cover.
    TArray<int32> Covered;
    // Why, for Wait and Flag.
    FString Reason;
};

// The machine's tamper-evident record of what its games scored and what was sent to the online boards, in its
// slot (BwScoreLedgerSlotName). It only grows: entries are appended and sealed, never changed or removed. Every
// Load reads the slot again. Accounts and map names compare ignoring case.
UCLASS()
class UBwScoreLedger : public USaveGame
{
    GENERATED_BODY()

public:
    // The ledger, never null; one without entries gets its opening entry (this machine's totals so far) and is
    // saved at once.
    static UBwScoreLedger* Load();
    bool Save();

    // Appends an entry of the kind at the end, stamped now, for filling in and sealing.
    FBwLedgerEntry& AddEntry(EBwLedgerKind Kind);
    // Sets the entry's hash from its line and the hash of the entry before it.
    void Seal(FBwLedgerEntry& Entry) const;

    // A recorded match (negative points or score as 0). The caller saves.
    void AppendGame(const FString& MatchId, int64 InPoints, int64 InScore, bool bInEndless, const FString& InMap,
                    int32 InTags);
    // A report of the Game entry at the index to the account; false, appending nothing, for an index that is no
    // Game entry or one reported already.
    bool AppendSent(int32 GameIndex, const FString& InAccount);
    // As AppendSent, for a game the adopted online totals already cover.
    bool MarkCovered(int32 GameIndex, const FString& InAccount);
    void AppendFlagged(const FString& InAccount, const FString& Reason);
    // Takes the account's online totals as this machine's own. The caller saves.
    void AdoptTotals(const FString& InAccount, const FBwOnlineStanding& Standing);

    // The account's first Sent or Adopted entry; null when none.
    const FBwLedgerEntry* FindSentFor(const FString& InAccount) const;
    bool HasSentFor(const FString& InAccount) const;
    // The points of the account's Sent and Adopted entries.
    int64 SentPoints(const FString& InAccount) const;
    // The highest score among the account's Sent and Adopted entries on the map; 0 when none.
    int64 BestSentOnMap(const FString& InAccount, const FString& MapName) const;
    // Whether every entry holds; otherwise false with the first position that doesn't.
    bool Verify(int32* OutPosition = nullptr) const;
    // The indices of the Game entries no Sent entry names, in ledger order.
    TArray<int32> GetUnsentGames() const;
    // The first Flagged entry's note in OutNote; false when there is none.
    bool FindFlagged(FString& OutNote) const;

    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwLedgerEntry> Entries;

private:
    bool AppendReport(int32 GameIndex, const FString& InAccount, bool bCovered);
};

// The hash text of the entry's line after the previous entry's hash.
FString BwLedgerEntryHash(const FBwLedgerEntry& Entry, const FString& PreviousHash);

// Compares the ledger with what the online services hold for the account; changes nothing.
FBwRecordCheck BwCheckScoreRecord(const UBwScoreLedger& Ledger, const FString& Account,
                                  const FBwOnlineStanding& Standing);
