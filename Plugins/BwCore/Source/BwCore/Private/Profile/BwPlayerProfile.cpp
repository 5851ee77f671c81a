/*
 * Loads the player's profile, brings it up to date and records what the player earns. Get loads
 * and tidies it; SettleSkillPoints then needs the rules to move the ranks to the current skill
 * tree and to tiered prices, in that order, and saves if either changed something. The tree
 * migration keeps a snapshot that UndoSkillTreeMigration can put back. The methods that add or
 * raise a record change only the object in memory and leave saving to the caller; most return
 * whether anything changed.
 */
#include "Profile/BwPlayerProfile.h"

#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Misc/Parse.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwCrewMember.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "Rules/BwGameRules.h"
#include "UObject/Casts.h"

#include <algorithm>
#include <limits>

namespace BwPlayerProfilePrivate
{
// The int32 maximum held as an int64, so that sums can be compared with it before they are
// narrowed.
constexpr int64 MaxPoints = std::numeric_limits<int32>::max();

// Negative totals become 0 and totals beyond int32 its maximum, since the plain cast would wrap.
int32 CapPoints(const int64 Points)
{
    return static_cast<int32>(FMath::Clamp<int64>(Points, 0, MaxPoints));
}

bool HasNode(const TArray<FBwSkillNode>& Nodes, const FName Id)
{
    return std::any_of(Nodes.begin(), Nodes.end(), [Id](const FBwSkillNode& Node) { return Node.Id == Id; });
}

// A rank carried from an old node into a new one, with what it was paid and the tier's extra in that.
struct FCarriedRank
{
    FName Node;
    int32 Rank = 0;
    int32 Paid = 0;
    int32 Extra = 0;
};

// The carried ranks of one migration and the points it grants and takes back.
struct FCarry
{
    TArray<FBwSkillRank> Kept;
    TArray<FCarriedRank> Carried;
    int64 Granted = 0;
    int64 TakenBack = 0;
};

// Step one of a tree migration for one owned rank: keep it, carry it into its new node, or let it go.
void CarryRank(const UBwGameRules& Rules, const bool bTiered, const FBwSkillRank& Owned, FCarry& Carry)
{
    const auto Legacy = std::find_if(Rules.SkillLegacy.begin(), Rules.SkillLegacy.end(),
                                     [&Owned](const FBwSkillLegacy& Entry) { return Entry.OldNode == Owned.Node; });
    if (Legacy == Rules.SkillLegacy.end())
    {
        Carry.Kept.push_back(Owned);
        return;
    }
    // A stored rank below 1 is priced as rank 1.
    const int32 Rank = FMath::Max(Owned.Rank, 1);
    const int32 BasePaid = Rules.GetSkillRankCost(1, Rank);
    const int32 Paid = bTiered ? Rules.GetSkillRankCost(Legacy->FromTier, Rank) : BasePaid;
    // Extra is the part of the price above the tier 1 price, the same part that
    // MigrateSkillPricing grants points for. Before tiered prices there is none.
    const int32 Extra = bTiered ? FMath::Max(Paid - BasePaid, 0) : 0;
    // The old node has no successor in the current tree: the rank goes, and only its extra is
    // taken back.
    if (Legacy->NewNode.IsNone() || !HasNode(Rules.SkillNodes, Legacy->NewNode))
    {
        Carry.TakenBack += Extra;
        return;
    }
    // The rank is cut to the new node's maximum, but Paid stays the price of the full old rank, so
    // MergeCarried can settle the difference.
    const FCarriedRank Entry{Legacy->NewNode, FMath::Min(Rank, Rules.GetSkillMaxRank(Legacy->NewNode)), Paid, Extra};
    const auto Existing = std::find_if(Carry.Carried.begin(), Carry.Carried.end(),
                                       [&Entry](const FCarriedRank& Other) { return Other.Node == Entry.Node; });
    // Several old nodes may lead to one new node, where only the highest rank survives. With rank
    // 2 (extra 1) followed by rank 4 (extra 3), rank 4 stays and 1 point is taken back. On equal
    // ranks the first one stays.
    if (Existing == Carry.Carried.end())
    {
        Carry.Carried.push_back(Entry);
    }
    else if (Existing->Rank < Entry.Rank)
    {
        Carry.TakenBack += Existing->Extra;
        *Existing = Entry;
    }
    else
    {
        Carry.TakenBack += Entry.Extra;
    }
}

// Step two: the carried ranks join the kept ones, and under tiered prices a dearer or cheaper new node is
// settled.
void MergeCarried(const UBwGameRules& Rules, const bool bTiered, FCarry& Carry)
{
    for (const FCarriedRank& Entry : Carry.Carried)
    {
        const auto Kept = std::find_if(Carry.Kept.begin(), Carry.Kept.end(),
                                       [&Entry](const FBwSkillRank& Rank) { return Rank.Node == Entry.Node; });
        if (Kept != Carry.Kept.end())
        {
            // The new node was already owned: the ranks don't add up, the higher one counts.
            Kept->Rank = FMath::Max(Kept->Rank, Entry.Rank);
        }
        else
        {
            Carry.Kept.push_back(FBwSkillRank{Entry.Node, Entry.Rank});
        }
        // Under the old flat prices nothing is settled here, because MigrateSkillPricing does it
        // afterwards for the new nodes.
        if (bTiered)
        {
            const int32 Now = Rules.GetNodeRankCost(Entry.Node, Entry.Rank);
            Carry.Granted += FMath::Max(Now - Entry.Paid, 0);
            // For 5 points paid with an extra of 2, a price of 7 now grants 2. A price of 1 now
            // takes back only 2 of the 4 points between them, as no more than the extra is
            // reclaimed.
            Carry.TakenBack += FMath::Min(Entry.Extra, FMath::Max(Entry.Paid - Now, 0));
        }
    }
}
} // namespace BwPlayerProfilePrivate

// The tidying runs at every call, so each of its steps must bear being repeated on the same
// profile.
UBwPlayerProfile* UBwPlayerProfile::Get()
{
    UBwPlayerProfile* const Profile = CastChecked<UBwPlayerProfile>(
        FBwProfileStore::LoadOrNew(BwPlayerProfileSlotName(), UBwPlayerProfile::StaticClass()));
    Profile->TidyAfterLoad();
    return Profile;
}

void UBwPlayerProfile::TidyAfterLoad()
{
    // A profile from before skill score counted apart earns its points from its lifetime score.
    if (SkillScore < 0)
    {
        SkillScore = LifetimeScore;
    }
    const int32 CombosBefore = static_cast<int32>(Combos.size());
    BwCanonicalComboKeys(Combos);
    BwCanonicalComboKeys(FavouriteCombos);
    // Bringing the keys into one form can merge entries. If 12 combos shrink to 9, the floor rises
    // to at least 12, so the earlier count isn't lost.
    if (static_cast<int32>(Combos.size()) < CombosBefore)
    {
        ComboUnlockFloor = FMath::Max(ComboUnlockFloor, CombosBefore);
    }
    for (FBwCrewMember& Member : Crew)
    {
        BwMendUnlearnedTaste(Member);
    }
    // The result isn't used: the changes stay in memory until something saves the profile.
    MigrateVersion();
}

// Brings the profile to CurrentVersion and tells whether that changed anything, be it the seats or
// only the version number.
bool UBwPlayerProfile::MigrateVersion()
{
    // Kept apart because Version is overwritten before the return value compares the two.
    const int32 Read = Version;
    bool bChanged = false;
    if (Read < 1)
    {
        // No version before 1 kept return seats: a list in such a file was written by none of them.
        bChanged |= !ReturnSeats.empty();
        ReturnSeats.clear();
    }
    if (Read > CurrentVersion)
    {
        // Static, so the message is logged once per run of the game, though Get may come here many
        // times.
        static bool bTold = false;
        if (!bTold)
        {
            bTold = true;
            UE_LOG(LogBwCore, Log,
                   "The profile was saved by a newer version of the game (profile version %d; this one reads %d): "
                   "it keeps what this version knows.",
                   Read, CurrentVersion);
        }
    }
    // Runs for every version, not only for old ones, so the list is bounded after each load.
    bChanged |= BwBoundReturnSeats(ReturnSeats);
    // Saved again, it says what it holds: a later version migrates what this one wrote.
    Version = CurrentVersion;
    return bChanged || Read != CurrentVersion;
}

bool UBwPlayerProfile::Save(UBwPlayerProfile* Profile)
{
    // A null profile gives false and never reaches the store.
    return Profile && FBwProfileStore::Get().Save(Profile, BwPlayerProfileSlotName());
}

bool UBwPlayerProfile::SaveAndWait(UBwPlayerProfile* Profile)
{
    return Profile && FBwProfileStore::SaveAndWait(Profile, BwPlayerProfileSlotName());
}

void UBwPlayerProfile::SettleSkillPoints(const UBwGameRules& Rules)
{
    UBwPlayerProfile* const Profile = Get();
    // The copy is made from the slot before the migration changes or saves anything; for tree
    // version 3 it is named "preSkillTree3".
    if (Profile->SkillTree < Rules.SkillTreeVersion)
    {
        FBwProfileStore::KeepCopy(BwPlayerProfileSlotName(), FString::Printf("preSkillTree%d", Rules.SkillTreeVersion));
    }
    // The tree goes first, because it reads SkillPricing to learn how the old ranks were paid.
    // With the pricing settled first, flat-priced ranks would look as if they had paid a tier's
    // extra.
    const bool bTreeChanged = Profile->MigrateSkillTree(Rules);
    // Both results are stored before they are tested, since joining the two calls with || would
    // skip the second whenever the first returned true.
    const bool bPricingChanged = Profile->MigrateSkillPricing(Rules);
    if ((bTreeChanged || bPricingChanged) && !Save(Profile))
    {
        UE_LOG(
            LogBwCore, Warning,
            "Skills: couldn't save the profile after settling its skill points; it will settle them again next time.");
    }
}

bool UBwPlayerProfile::MigrateSkillTree(const UBwGameRules& Rules)
{
    using namespace BwPlayerProfilePrivate;
    if (SkillTree >= Rules.SkillTreeVersion)
    {
        return false;
    }
    // The snapshot is taken before anything changes, and each later tree migration overwrites it.
    bSkillTreeSnapshot = true;
    SkillRanksBeforeTree = SkillRanks;
    PricingGrantBeforeTree = PricingGrant;
    SkillPricingBeforeTree = SkillPricing;
    SkillTreeBeforeTree = SkillTree;

    const bool bTiered = SkillPricing >= 1;
    FCarry Carry;
    for (const FBwSkillRank& Owned : SkillRanks)
    {
        CarryRank(Rules, bTiered, Owned, Carry);
    }
    MergeCarried(Rules, bTiered, Carry);

    SkillRanks = std::move(Carry.Kept);
    // An old grant of 4 with 2 granted and 3 taken back leaves 3. The sum is made in 64 bits and
    // capped last, so a passing excess isn't cut off; a total below 0 becomes 0.
    PricingGrant = CapPoints(Carry.Granted + FMath::Max(PricingGrant, 0) - Carry.TakenBack);
    SkillTree = Rules.SkillTreeVersion;
    UE_LOG(LogBwCore, Log,
           "Skills: ranks carried into skill tree %d; %d skill points granted for dearer nodes, %d taken back with the "
           "nodes that went.",
           SkillTree, CapPoints(Carry.Granted), CapPoints(Carry.TakenBack));
    return true;
}

bool UBwPlayerProfile::MigrateSkillPricing(const UBwGameRules& Rules)
{
    using namespace BwPlayerProfilePrivate;
    // SkillPricing is the guard that lets this run once: the grants are added to what is there, so
    // a second run would pay them twice.
    if (SkillPricing > 0)
    {
        return false;
    }
    // Widened to 64 bits before adding, as two large int32 values could overflow.
    PricingGrant = CapPoints(int64{FMath::Max(PricingGrant, 0)} + BwSumRankCosts(Rules, SkillRanks, Rules.SkillNodes));
    EnemyPricingGrant = CapPoints(int64{FMath::Max(EnemyPricingGrant, 0)} +
                                  BwSumRankCosts(Rules, EnemySkillRanks, Rules.EnemySkillNodes));
    SkillPricing = 1;
    UE_LOG(LogBwCore, Log,
           "Skills: ranks now cost their node's tier to start; granted %d skill points (%d enemy skill points) to keep "
           "the ranks it owns paid for.",
           PricingGrant, EnemyPricingGrant);
    return true;
}

// Reduces the list to one entry per node, with a rank of at least 2 and within the node's maximum.
// With a maximum of 2 for A, the entries A 3, A 5 and B 1 become just A 2.
bool UBwPlayerProfile::FitSkillRanks(const UBwGameRules& Rules)
{
    TArray<FBwSkillRank> Fitted;
    Fitted.reserve(SkillRanks.size());
    TArray<FName> Seen;
    for (const FBwSkillRank& Owned : SkillRanks)
    {
        // A node's rank is its first entry's, as every rank look-up reads it.
        const bool bSeen = std::find(Seen.begin(), Seen.end(), Owned.Node) != Seen.end();
        // Noted before the rank is tested, so a first entry of rank 1 also shuts out later entries
        // of its node.
        Seen.push_back(Owned.Node);
        if (bSeen || Owned.Rank <= 1)
        {
            continue;
        }
        const bool bKnown = Rules.FindSkillNode(Owned.Node) != nullptr;
        // A node the rules don't know has no maximum to apply, so its rank stays as it is.
        Fitted.push_back({Owned.Node, bKnown ? FMath::Min(Owned.Rank, Rules.GetSkillMaxRank(Owned.Node)) : Owned.Rank});
    }
    const bool bChanged =
        Fitted.size() != SkillRanks.size() ||
        !std::equal(Fitted.begin(), Fitted.end(), SkillRanks.begin(),
                    [](const FBwSkillRank& A, const FBwSkillRank& B) { return A.Node == B.Node && A.Rank == B.Rank; });
    if (bChanged)
    {
        SkillRanks = std::move(Fitted);
    }
    return bChanged;
}

bool UBwPlayerProfile::UndoSkillTreeMigration()
{
    if (!bSkillTreeSnapshot)
    {
        return false;
    }
    SkillRanks = SkillRanksBeforeTree;
    PricingGrant = PricingGrantBeforeTree;
    SkillPricing = SkillPricingBeforeTree;
    // The older tree number is what lets MigrateSkillTree run again.
    SkillTree = SkillTreeBeforeTree;
    // With the flag cleared, a second undo returns false and can't put back the emptied rank list.
    bSkillTreeSnapshot = false;
    SkillRanksBeforeTree.clear();
    UE_LOG(LogBwCore, Log, "Skills: the ranks from before skill tree migration are back; it will run again.");
    return true;
}

// An id on the command line wins and isn't stored. Otherwise the profile's id is used, made and
// saved at the first request.
FString UBwPlayerProfile::GetPlayerId()
{
    FString FromSwitch;
    if (FParse::Value(FCommandLine::Get(), "BwPlayerId=", FromSwitch) && !FromSwitch.IsEmpty())
    {
        return FromSwitch;
    }
    UBwPlayerProfile* const Profile = Get();
    if (Profile->PlayerId.IsEmpty())
    {
        Profile->PlayerId = FGuid::NewGuid().ToString(EGuidFormats::Digits);
        if (!Save(Profile))
        {
            UE_LOG(LogBwCore, Warning,
                   "Couldn't save the new player id: this game still uses it, the next makes another.");
        }
    }
    return Profile->PlayerId;
}

float UBwPlayerProfile::GetAchievementBest(const FName Id) const
{
    const auto Found = AchievementBests.find(Id);
    return Found == AchievementBests.end() ? 0.0f : Found->second;
}

int32 UBwPlayerProfile::GetAchievementPoints(const FName Id) const
{
    // An entry without points (a profile of an earlier version) doesn't hide the entry that earned it since:
    // read by the first entry alone, the achievement would be earned, and paid, again at every look.
    const auto Found =
        std::find_if(Achievements.begin(), Achievements.end(),
                     [Id](const FBwEarnedAchievement& Earned) { return Earned.Id == Id && Earned.Points > 0; });
    return Found == Achievements.end() ? 0 : Found->Points;
}

void UBwPlayerProfile::AddEarnedAchievement(const FName Id, const int32 InPoints)
{
    if (Id.IsNone() || GetAchievementPoints(Id) > 0)
    {
        return;
    }
    // At least 1 point is stored, because GetAchievementPoints reads an entry without points as
    // not earned.
    Achievements.push_back(FBwEarnedAchievement{Id, FMath::Max(InPoints, 1), FDateTime::UtcNow()});
}

bool UBwPlayerProfile::RaiseAchievementBest(const FName Id, const float Value)
{
    // Without a stored best the value must be above 0. The negated test refuses a NaN as well.
    if (Id.IsNone() || !(Value > GetAchievementBest(Id)))
    {
        return false;
    }
    // Adds the entry when the id is new, otherwise overwrites the lower value.
    AchievementBests[Id] = Value;
    return true;
}

bool UBwPlayerProfile::RecordPuzzleStars(const FName PuzzleId, const int32 Stars)
{
    if (PuzzleId.IsNone())
    {
        return false;
    }
    const auto Found = PuzzleStars.find(PuzzleId);
    const int32 Stored = Found == PuzzleStars.end() ? 0 : Found->second;
    // Three stars are the most a puzzle gives: more can't beat a stored three.
    const int32 Best = FMath::Min(Stars, 3);
    // Zero stars never make an entry, since a missing one already reads as 0. With 2 stored, a
    // result of 5 is cut to 3 and recorded.
    if (Stored >= Best)
    {
        return false;
    }
    PuzzleStars[PuzzleId] = Best;
    return true;
}

// The key is compared as given and isn't brought into canonical form here.
bool UBwPlayerProfile::AddCombo(const FString& Key)
{
    if (Key.IsEmpty() || std::find(Combos.begin(), Combos.end(), Key) != Combos.end())
    {
        return false;
    }
    Combos.push_back(Key);
    return true;
}

// True only at the first sighting; the list keeps the order in which the kinds were met.
bool UBwPlayerProfile::AddSeenEnemy(const FName Kind)
{
    if (Kind.IsNone() || std::find(SeenEnemies.begin(), SeenEnemies.end(), Kind) != SeenEnemies.end())
    {
        return false;
    }
    SeenEnemies.push_back(Kind);
    return true;
}

// Sums what the ranks cost under tiered prices beyond the tier 1 price: a rank costing 5 now and 3
// at tier 1 adds 2. Ranks whose node isn't in the given list add nothing.
int32 BwSumRankCosts(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks, const TArray<FBwSkillNode>& Nodes)
{
    int64 Sum = 0;
    for (const FBwSkillRank& Owned : Ranks)
    {
        if (!BwPlayerProfilePrivate::HasNode(Nodes, Owned.Node))
        {
            continue;
        }
        const int32 Rank = FMath::Clamp(Owned.Rank, 1, Rules.GetSkillMaxRank(Owned.Node));
        // A node cheaper than tier 1 counts as 0, so it can't eat into the grant for others; the
        // sum never falls, and the return needs only an upper limit.
        Sum += FMath::Max(Rules.GetNodeRankCost(Owned.Node, Rank) - Rules.GetSkillRankCost(1, Rank), 0);
    }
    return static_cast<int32>(FMath::Min(Sum, BwPlayerProfilePrivate::MaxPoints));
}
