/*
 * Checks the score ledger against what the online boards report, along with entry hashes, board
 * names and join codes. Most checks build a small ledger with BwMakeTestLedger and a made-up
 * standing with BwMakeBoardStanding, then compare the verdict from BwCheckScoreRecord with the one
 * expected. BwScoreRecordChecks runs them all; one ledger, B, passes through two of them and keeps
 * the marks the first makes, while the others build what they need. The hash checks compare the
 * ledger's result with a line of text written out by hand, so that a change of format shows.
 */
#include "Config/ConfigCacheIni.h"
#include "Engine/URL.h"
#include "Hash/Blake3.h"
#include "Match/BwMatchRecord.h"
#include "Match/BwMatchSave.h"
#include "Online/BwOnlineBoards.h"
#include "Online/BwPlayerIds.h"
#include "Profile/BwOnlineStanding.h"
#include "Profile/BwScoreLedger.h"
#include "Rules/BwMapList.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Time/DateTime.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <string>

namespace BwSettingsSelfTestScoresPrivate
{
// A sample online account, the same in every run.
const FString Account = "5046187913fafffc2596538392ccecac";

using FVerdict = EBwRecordVerdict;

FBwRecordCheck CheckOf(const UBwScoreLedger& Ledger, const FBwOnlineStanding& Standing)
{
    return BwCheckScoreRecord(Ledger, Account, Standing);
}

// Landed holds the games found to have reached the boards without a mark. Left at its default, it
// must be empty, so a plain Is(R, Agrees) also says that no such game was found.
bool Is(const FBwRecordCheck& Check, const FVerdict Verdict, const TArray<int32>& Landed = {})
{
    return Check.Verdict == Verdict && Check.Landed == Landed;
}

// The entry of check 8: the opening of a ledger from before map types and run tags.
FBwLedgerEntry MakeReleasedOpening()
{
    FBwLedgerEntry Entry;
    Entry.Index = 0;
    Entry.Kind = EBwLedgerKind::Game;
    Entry.When = FDateTime(2026, 9, 25, 17, 0, 0, 0);
    Entry.MatchId = "opening";
    Entry.Points = 1000;
    Entry.Of = -1;
    return Entry;
}

// The released form of that entry's hash, written out here rather than by the ledger, with the ledger's own
// header (read, never logged).
FString ReleasedOpeningHash(const FString& Extra)
{
    FString Header;
    // Without a config the header stays empty and the line is hashed without one.
    if (GConfig)
    {
        GConfig->GetString("BwCore.ScoreLedger", "LedgerHeader", Header, GGameIni);
    }
    // Text fields carry their length in front, as in 7:opening, and an empty one is written 0:.
    // The values repeat those of MakeReleasedOpening, so the two must change together; just the
    // time is read from it. Extra goes at the very end, where "|AI" was added for games with AI.
    const FString Line = Header +
                         FString::Printf("||0|0|%lld|7:opening|1000|0|0|0:|-1|0:",
                                         static_cast<long long>(MakeReleasedOpening().When.GetTicks())) +
                         Extra;
    return FBlake3::HashBuffer(*Line, Line.Len()).ToString();
}

// 1-2: the chain, and a new account.
void CheckChainAndNewAccount(FBwSelfTestTally& Tally)
{
    // Entry 0 is the opening with 1,000 points, entry 1 a game of 50, and entry 2 a game of 30
    // with a score of 500.
    UBwScoreLedger* const A = BwMakeTestLedger(1000, {{50, 0}, {30, 500}}, FString());
    const bool bFirst = A->Verify();
    A->Entries[1].Points += 1000;
    int32 BrokenAt = -1;
    const bool bChanged = A->Verify(&BrokenAt);
    // Verify passing here would be the failure. The index is then reset so that the message
    // doesn't name a break that wasn't found.
    if (bChanged)
    {
        BrokenAt = -1;
    }
    A->Entries[1].Points -= 1000;
    const bool bBack = A->Verify();
    // Nothing has been sent and the boards have nothing, so the two agree although the record
    // holds 1,080 points.
    const FBwRecordCheck R = CheckOf(*A, BwMakeBoardStanding(0, 0, 0));
    Tally.Check(bFirst && !bChanged && BrokenAt == 1 && bBack && Is(R, FVerdict::Agrees),
                FString::Printf("score record: its chain holds, an entry given 1,000 more points breaks it there (at "
                                "%d), and put back it holds again",
                                BrokenAt));
}

// 2-4 on one ledger B: a new account, games the boards got before they were marked, and what is flagged.
void CheckSentAndFound(FBwSelfTestTally& Tally, UBwScoreLedger& B)
{
    const FBwRecordCheck R1 = CheckOf(B, BwMakeBoardStanding(0, 0, 0));
    // The mark is for this account and covers entry 0. From here on B counts 1,000 points as sent,
    // which the standings below build on and which CheckOffTheBoards relies on too.
    B.AppendSent(0, Account);
    const FBwRecordCheck R2 = CheckOf(B, BwMakeBoardStanding(1000, 0, 0));
    Tally.Check(Is(R1, FVerdict::Agrees) && B.GetUnsentGames() == TArray<int32>{1, 2} && Is(R2, FVerdict::Agrees) &&
                    B.SentPoints(Account) == 1000,
                "score record: a new account agrees with a new record, and after its opening is sent, Epic's 1,000 is "
                "what it sent");

    // 1,050 is 50 above what was sent, which is game 1. For R4 the 80 extra points are games 1 and
    // 2 together, and the best of 500 is game 2's. CheckOf takes the ledger as const, so R3 marks
    // nothing and R4 starts again from 1,000.
    const FBwRecordCheck R3 = CheckOf(B, BwMakeBoardStanding(1050, 0, 0));
    const FBwRecordCheck R4 = CheckOf(B, BwMakeBoardStanding(1080, 500, 0));
    Tally.Check(Is(R3, FVerdict::Agrees, {1}) && Is(R4, FVerdict::Agrees, {1, 2}),
                "score record: games Epic got before the game could mark them (it closed) are found by their points, "
                "and marked sent");

    // The unsent games can add 50, 30 or 80, never 70. R6 has the right points but a best of 999
    // that no game scored. In R7 the boards have 400 of the 1,000 sent, which may still catch up
    // and so isn't flagged.
    const FBwRecordCheck R5 = CheckOf(B, BwMakeBoardStanding(1070, 0, 0));
    const FBwRecordCheck R6 = CheckOf(B, BwMakeBoardStanding(1000, 999, 0));
    const FBwRecordCheck R7 = CheckOf(B, BwMakeBoardStanding(400, 0, 0));
    Tally.Check(R5.Verdict == FVerdict::Flag && R6.Verdict == FVerdict::Flag && R7.Verdict == FVerdict::Wait,
                FString::Printf("score record: Epic 70 points up where no games add to 70 is flagged (\"%s\"), so is a "
                                "best endless no game sent, and Epic behind waits",
                                *R5.Reason));
}

// 5: what keeps a player off the boards; and a flag given to one account only.
void CheckOffTheBoards(FBwSelfTestTally& Tally, const UBwScoreLedger& B)
{
    // 1,000 points is what B has sent, so this standing would agree but for the one field set on
    // it; the same holds for Sanctioned. Each Flag verdict below therefore has a single cause.
    FBwOnlineStanding Flagged = BwMakeBoardStanding(1000, 0, 0);
    Flagged.bOffBoardsBefore = true;
    FBwOnlineStanding Sanctioned = BwMakeBoardStanding(1000, 0, 0);
    Sanctioned.bSanctioned = true;
    UBwScoreLedger* const C = BwMakeTestLedger(1000, {}, FString());
    // Adds an entry that isn't a game: the opening, entry 0, is still the one unsent game
    // afterwards.
    C->AppendFlagged(Account, "test");
    Tally.Check(CheckOf(B, Flagged).Verdict == FVerdict::Flag && CheckOf(B, Sanctioned).Verdict == FVerdict::Flag &&
                    CheckOf(*C, BwMakeBoardStanding(0, 0, 0)).Verdict == FVerdict::Flag &&
                    C->GetUnsentGames() == TArray<int32>{0},
                "score record: Epic's Flagged stat, a leaderboard sanction, or a record already flagged keeps a player "
                "off the boards");

    // Another player on this PC, whose account was never flagged, keeps their place.
    const FBwRecordCheck Other =
        BwCheckScoreRecord(*C, "00000000000000000000000000000002", BwMakeBoardStanding(1000, 0, 0));
    Tally.Check(Is(Other, FVerdict::Agrees, {0}),
                FString::Printf("score record: a flag on one account leaves another on the boards (%s)",
                                BwSelfTestYesOrNo(Other.Verdict != FVerdict::Flag)));
}

// 6-7: a new record takes Epic's totals, and a record deleted with its profile kept.
void CheckAdoption(FBwSelfTestTally& Tally)
{
    const FBwOnlineStanding Epic = BwMakeBoardStanding(1080, 500, 0);
    UBwScoreLedger* const E = BwMakeTestLedger(0, {{60, 0}}, FString());
    // Taken before the totals are adopted, since adopting changes the record that the verdict is
    // based on. It covers entry 0, the opening, but not the game of 60.
    const FBwRecordCheck R8 = CheckOf(*E, Epic);
    E->AdoptTotals(Account, Epic);
    // A covered entry no longer waits to be sent. Without this step the opening would still be
    // listed as unsent beside the totals just taken over.
    for (const int32 Index : R8.Covered)
    {
        E->MarkCovered(Index, Account);
    }
    const FBwRecordCheck R9 = CheckOf(*E, Epic);
    // 90,000 is far from the 1,080 the boards have. After adopting, the points sent must be 1,080,
    // so the opening's own points are neither sent nor added.
    UBwScoreLedger* const G = BwMakeTestLedger(90000, {}, FString());
    const FBwRecordCheck R10 = CheckOf(*G, Epic);
    G->AdoptTotals(Account, Epic);
    G->MarkCovered(0, Account);
    Tally.Check(R8.Verdict == FVerdict::Adopt && R8.Covered == TArray<int32>{0} && Is(R9, FVerdict::Agrees) &&
                    E->GetUnsentGames() == TArray<int32>{1} && R10.Verdict == FVerdict::Adopt &&
                    G->SentPoints(Account) == 1080 && G->GetUnsentGames().empty(),
                "score record: a new record on a PC Epic knows takes Epic's totals (its later games still go), and an "
                "opening of 90,000 sends nothing");

    // Unlike G, this opening equals the boards' total, so the verdict is Agrees with entry 0
    // landed, and nothing is adopted.
    UBwScoreLedger* const H = BwMakeTestLedger(1080, {}, FString());
    Tally.Check(Is(CheckOf(*H, BwMakeBoardStanding(1080, 0, 0)), FVerdict::Agrees, {0}),
                "score record: a new record whose opening is exactly what Epic has (the record deleted, the profile "
                "kept) is taken as sent");
}

// 8: the hash of an entry from before map types.
void CheckReleasedHash(FBwSelfTestTally& Tally)
{
    const FBwLedgerEntry J = MakeReleasedOpening();
    // Differs from J in its map alone, so a different hash can come from nothing else.
    FBwLedgerEntry J2 = J;
    J2.Map = BwMapKey(EBwMapType::Chaos).ToString();
    const FString Hash = BwLedgerEntryHash(J, FString());
    // The hashes are hex text, so they are compared without case.
    Tally.Check(Hash.Equals(ReleasedOpeningHash(FString()), ESearchCase::IgnoreCase) &&
                    Hash != BwLedgerEntryHash(J2, FString()) && J.GetMapOrDefault() == "Valley",
                "score record: an entry from before map types hashes as the released record did (and reads as the "
                "Valley); a map changes the hash");
}

// 11: the hash of an entry with AI from before run tags.
void CheckTaggedHashes(FBwSelfTestTally& Tally)
{
    const FBwLedgerEntry J = MakeReleasedOpening();
    // K1 has the older AI flag and no tag bits, K2 has tag bit 1 and no flag. Both must give the
    // hash of the line ending in "|AI", or records written with the flag would stop verifying.
    FBwLedgerEntry K1 = J;
    K1.bWithAI = true;
    FBwLedgerEntry K2 = J;
    K2.Tags = 1;
    FBwLedgerEntry K3 = J;
    // Bits 1 and 2 together, which read as "with AI, entered seed". K4 has bit 2 alone, so its
    // hash must differ from K3's.
    K3.Tags = 3;
    FBwLedgerEntry K4 = J;
    K4.Tags = 2;
    const FString H = BwLedgerEntryHash(K1, FString());
    Tally.Check(H.Equals(ReleasedOpeningHash("|AI"), ESearchCase::IgnoreCase) &&
                    BwLedgerEntryHash(K2, FString()) == H && K1.GetTagBits() == 1 &&
                    BwLedgerEntryHash(K3, FString()) != H &&
                    BwLedgerEntryHash(K4, FString()) != BwLedgerEntryHash(K3, FString()) &&
                    BwRunTagsText(3) == "with AI, entered seed",
                "score record: an entry with AI from before run tags hashes as #66's did and reads as the tag, which "
                "hashes the same; two tags hash apart");
}

// 9: each map's endless best.
void CheckMaps(FBwSelfTestTally& Tally)
{
    // The map goes to the game, not to the opening. With both entries sent, the record stands at
    // 1,030 points and a Chaos best of 500.
    UBwScoreLedger* const K = BwMakeTestLedger(1000, {{30, 500}}, "Chaos");
    K->AppendSent(0, Account);
    K->AppendSent(1, Account);
    const FBwRecordCheck R12 = CheckOf(*K, BwMakeBoardStanding(1030, 0, 500));
    // The same 500, moved to the Valley. The points still match, so the flag comes from comparing
    // the bests map by map.
    const FBwRecordCheck R13 = CheckOf(*K, BwMakeBoardStanding(1030, 500, 0));
    UBwScoreLedger* const L = BwMakeTestLedger(0, {}, "Chaos");
    // Different bests for the two maps, so that a mix-up while adopting them would show in
    // BestSentOnMap.
    const FBwOnlineStanding Q = BwMakeBoardStanding(1080, 500, 700);
    const FBwRecordCheck R14 = CheckOf(*L, Q);
    L->AdoptTotals(Account, Q);
    L->MarkCovered(0, Account);
    Tally.Check(Is(R12, FVerdict::Agrees) && R13.Verdict == FVerdict::Flag && R14.Verdict == FVerdict::Adopt &&
                    L->BestSentOnMap(Account, "Chaos") == 700 && L->BestSentOnMap(Account, "Valley") == 500 &&
                    CheckOf(*L, Q).Verdict == FVerdict::Agrees,
                FString::Printf("score record: a Chaos game's 500 counts for Chaos, not the Valley (\"%s\"), and a new "
                                "record takes each map's best from Epic",
                                *R13.Reason));
}

// 10: a tagged endless game, once per run tag.
void CheckRunTags(FBwSelfTestTally& Tally)
{
    // Relies on Mutator being the last run tag and on the tags being numbered from 0 without gaps.
    // A tag added after it needs this bound moved, or it goes unchecked.
    for (int32 Tag = 0; Tag <= static_cast<int32>(EBwRunTag::Mutator); ++Tag)
    {
        UBwScoreLedger* const R = BwMakeTestLedger(1000, {}, FString());
        // Tag is a position and the ledger takes bits, hence the shift: tag 0 is bit 1, tag 1 is
        // bit 2, tag 2 is bit 4.
        R->AppendGame("tagged", 40, 900, true, FString(), 1 << Tag);
        // A copy without its tags, to show that the tag alone takes the board score from 900 to 0
        // and changes the hash. Being a copy, it leaves the ledger's chain whole for Verify.
        FBwLedgerEntry U = R->Entries[1];
        U.Tags = 0;
        R->AppendSent(0, Account);
        R->AppendSent(1, Account);
        const FBwRecordCheck R15 = CheckOf(*R, BwMakeBoardStanding(1040, 0, 0));
        const FBwRecordCheck R16 = CheckOf(*R, BwMakeBoardStanding(1040, 900, 0));
        // Taken after the last append, because adding entries may move the array and leave a
        // reference dangling. Entry 1 follows entry 0 in the chain, so both hashes of it start
        // from this one.
        const FString& Before = R->Entries[0].Hash;
        // Entries 2 and 3 are the sent marks for entries 0 and 1. The mark for the tagged game
        // carries a score of 0, so 1,040 points count as sent while the Valley's best stays 0.
        Tally.Check(R->Entries[1].EndlessBoardScore() == 0 && U.EndlessBoardScore() == 900 &&
                        R->Entries[3].Score == 0 && R->SentPoints(Account) == 1040 &&
                        R->BestSentOnMap(Account, "Valley") == 0 &&
                        BwLedgerEntryHash(U, Before) != BwLedgerEntryHash(R->Entries[1], Before) && R->Verify() &&
                        Is(R15, FVerdict::Agrees) && R16.Verdict == FVerdict::Flag,
                    FString::Printf("score record: a game %s adds its 40 points but sends no board score, and a board "
                                    "best from it doesn't match the record (\"%s\")",
                                    *BwRunTagWord(static_cast<EBwRunTag>(Tag)), *R16.Reason));
    }
}

// 12-13: the online boards' small functions, and join-by-code addresses.
void CheckBoardsAndCodes(FBwSelfTestTally& Tally)
{
    const FString Name = "Marlowe";
    const FString Long(std::string(40, 'x'));
    // 5,000,000,000 doesn't fit in 32 bits, so it has to be limited before it is narrowed. The
    // name's length is measured on the std::string because the limit is in bytes.
    Tally.Check(BwClampPoints(-5) == 0 && BwClampPoints(5000000000LL) == 2147483647 &&
                    BwCleanBoardName("  " + Name + "\t ").Equals(Name, ESearchCase::IgnoreCase) &&
                    BwCleanBoardName(Long).ToStdString().size() == 32,
                "online boards: stats take 0 to 2,147,483,647, and a board name is trimmed, without control "
                "characters, and cut to 32 bytes");

    const FString Id = "0123456789abcdef0123456789abcdef";
    FURL Url;
    FString Error;
    // The id goes in as upper case to show that case doesn't matter on the way. The host must come
    // back as "EOS:" and the whole id, so the colon may not be read as the start of a port.
    const bool bValid = FURL::Parse(FURL(), BwNetIdOfEpicId(Id.ToUpper()), TRAVEL_Absolute, Url, Error);
    Tally.Check(bValid && Url.Host.Equals("EOS:" + Id, ESearchCase::IgnoreCase) && BwEpicIdOfNetId("EOS:" + Id) == Id &&
                    BwEpicIdOfNetId(BwNetIdOfEpicId(Id)) == Id,
                FString::Printf("join by code: the travel URL %s reads as host %s (valid: %s), and a connection's "
                                "address gives the code back",
                                *BwNetIdOfEpicId(Id), *Url.Host, bValid ? "yes" : "no"));
}
} // namespace BwSettingsSelfTestScoresPrivate

// Builds the opening as entry 0, so Games[N] becomes entry N + 1, the index that the checks use.
// Map applies to the games alone. No strong reference is taken here, so a caller that needs the
// ledger beyond its own call must hold one.
UBwScoreLedger* BwMakeTestLedger(const int64 OpeningPoints, const TArray<std::pair<int64, int64>>& Games,
                                 const FString& Map)
{
    UBwScoreLedger* const Ledger = NewObject<UBwScoreLedger>(GetTransientPackage());
    Ledger->AppendGame("opening", OpeningPoints, 0, false, FString(), 0);
    for (size_t Place = 0; Place < Games.size(); ++Place)
    {
        const auto& [Points, Score] = Games[Place];
        // A score above 0 makes the game an endless one: {30, 500} is endless, {50, 0} isn't.
        Ledger->AppendGame(FString::Printf("match-%d", static_cast<int32>(Place)), Points, Score, Score > 0, Map, 0);
    }
    return Ledger;
}

// Each map named here gets an entry even when its best is 0. The fields for flags and sanctions
// keep their defaults, for the caller to set.
FBwOnlineStanding BwMakeBoardStanding(const int64 LifetimePoints, const int64 ValleyBest, const int64 ChaosBest)
{
    FBwOnlineStanding Standing;
    Standing.LifetimePoints = LifetimePoints;
    Standing.EndlessBests[BwMapKey(EBwMapType::Valley).ToString()] = ValleyBest;
    Standing.EndlessBests[BwMapKey(EBwMapType::Chaos).ToString()] = ChaosBest;
    Standing.EndlessBests[BwMapKey(EBwMapType::OpenPath).ToString()] = 0;
    return Standing;
}

void BwScoreRecordChecks(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestScoresPrivate;
    CheckChainAndNewAccount(Tally);
    // Shared by the next two checks, in this order: the first marks its opening as sent, and the
    // second expects 1,000 points to be what B has sent.
    UBwScoreLedger* const B = BwMakeTestLedger(1000, {{50, 0}, {30, 500}}, FString());
    CheckSentAndFound(Tally, *B);
    CheckOffTheBoards(Tally, *B);
    CheckAdoption(Tally);
    CheckReleasedHash(Tally);
    CheckMaps(Tally);
    CheckRunTags(Tally);
    CheckTaggedHashes(Tally);
    CheckBoardsAndCodes(Tally);
}
