// The merge self test's merge records and taking merged towers apart: by the plan, by the game mode and by the
// player's tower extractor with its charge.

#include "Match/BwGameMode.h"
#include "Match/BwMergePlanningTakeApart.h"
#include "Match/Merges/BwMerges.h"
#include "Math/Vector.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "UObject/Object.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestTakeApartPrivate
{
// A plan counts as a success only when it carries no refusal and both halves hold at least one
// part. A plan that takes nothing, or leaves nothing behind, fails here even if it gives no
// reason.
bool TookApart(const FBwTakeApartPlan& Plan)
{
    return Plan.Refusal.IsEmpty() && Plan.Taken.PartCount >= 1 && Plan.Rest.PartCount >= 1;
}

bool Lists(const TArray<int32>& Ids, const int32 Id)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}

// Compares each axis on its own with a tolerance of one unit, so a spawn may settle slightly
// without failing, while a tower put at the wrong one of two spots 400 units apart is still
// caught.
bool Near(const FVector& A, const FVector& B)
{
    return std::abs(A.X - B.X) <= 1.0 && std::abs(A.Y - B.Y) <= 1.0 && std::abs(A.Z - B.Z) <= 1.0;
}
} // namespace BwMergeSelfTestTakeApartPrivate

// The look is the key that merge records store as a part's role and that a take-out is asked by. A
// kind the rules lack gives an unset value, so callers must test it before they dereference it.
TOptional<EBwTowerRole> FBwMergeSelfTest::FindKindLook(const FString& KindName) const
{
    const UBwTowerDefinition* const Kind = FindKind(KindName);
    return Kind ? TOptional<EBwTowerRole>(Kind->Spec.Look) : TOptional<EBwTowerRole>();
}

ABwPlayerController* FBwMergeSelfTest::ControllerOf(const ABwPlayerState* Player)
{
    return Player ? Cast<ABwPlayerController>(Player->GetOwner()) : nullptr;
}

// Makes a plan only; the checks ask for several plans of the same tower in a row. Worth is passed
// apart from the spec so that a check can claim a value that disagrees with the tower's own
// record.
FBwTakeApartPlan FBwMergeSelfTest::TakeApart(const FBwTowerSpec& Spec, const int64 Worth, const EBwTowerRole Look,
                                             const ABwPlayerState* Player) const
{
    FBwPartRebuilding Rebuilding;
    // Without a player the rank lookup stays unset. With one, the lambda holds the bare pointer,
    // which is fine because Rebuilding lives no longer than this call.
    if (Player)
    {
        Rebuilding.SkillRankOf = [Player](const FName Node) { return Player->GetSkillRank(Node); };
    }
    return BwTakeApartTower(Spec, Worth, Look, LoadedRules.Get(), Rebuilding);
}

// Carries one merged tower through all its steps, so their order matters: the record is compared
// before any upgrade, the upgrades come next, and the real extraction is last because it uses the
// tower up.
void FBwMergeSelfTest::CheckMergeRecords()
{
    using namespace BwMergeSelfTestTakeApartPrivate;
    const TOptional<EBwTowerRole> MarksmanLook = FindKindLook("Marksman");
    const TOptional<EBwTowerRole> BlazeLook = FindKindLook("Blaze");
    const TOptional<EBwTowerRole> FrostLook = FindKindLook("Frost");
    if (!MarksmanLook || !BlazeLook || !FrostLook)
    {
        Check(false, "taking a part out can't be checked: the rules lack a Marksman, Blaze or Frost");
        return;
    }
    // The two levels differ, 3 and 2, so a record that swaps the parts or mixes up their gold
    // shows up in the comparisons below.
    ABwTowerBase* const ML = SpawnTower("Marksman", 3);
    ABwTowerBase* const BL = SpawnTower("Blaze", 2);
    ABwTowerBase* T = nullptr;
    const FString MergeText = ML && BL ? GameMode->GetMerges().MergeOne(nullptr, ML, BL, &T) : FString("no towers");
    if (!MergeText.IsEmpty() || !T)
    {
        Check(false, "taking a part out can't be checked: the match flow refused the merge (" + MergeText + ")");
        return;
    }
    Towers.push_back(T);
    // This is a reference into T's own spec, so it may be read only while T stands; the extraction
    // at the end removes T.
    const TArray<FBwMergedPart>& Parts = T->Spec.MergedParts;
    // The tower merged into is expected as part 0 and the one that joined as part 1. The size
    // tests come first because the indexing after them relies on two entries.
    const bool bRecorded = Parts.size() == 2 && T->Spec.Recipe.size() == 2 && Parts[0].Role == *MarksmanLook &&
                           Parts[0].Level == ML->Tier && Parts[0].Spent == ML->TotalSpent &&
                           Parts[1].Role == *BlazeLook && Parts[1].Level == BL->Tier &&
                           Parts[1].Spent == BL->TotalSpent;
    // The message below is built even when the record is wrong, so a missing part has to read as
    // an empty one instead of indexing past the end.
    const auto PartAt = [&Parts](const size_t Index) { return Index < Parts.size() ? Parts[Index] : FBwMergedPart(); };
    Check(bRecorded,
          FString::Printf("a merge records what went in: %d parts, level %d/%d with %lld/%lld gold (expected "
                          "%d/%d with %lld/%lld)",
                          static_cast<int32>(Parts.size()), PartAt(0).Level, PartAt(1).Level,
                          static_cast<long long>(PartAt(0).Spent), static_cast<long long>(PartAt(1).Spent), ML->Tier,
                          BL->Tier, static_cast<long long>(ML->TotalSpent), static_cast<long long>(BL->TotalSpent)));

    const TArray<std::pair<EBwTowerRole, int32>> Kinds = T->Spec.CountPartsByRole();
    Check(Kinds.size() == 2 && Kinds[0] == std::make_pair(*MarksmanLook, 1) &&
              Kinds[1] == std::make_pair(*BlazeLook, 1),
          FString::Printf("a merged Marksman and Blaze offers two kinds, one each, in the order they joined (%d kinds)",
                          static_cast<int32>(Kinds.size())));

    // No level has been bought since the merge, so each half must come back with exactly its old
    // level and gold. Once the tower is upgraded, only the sum can be checked.
    const FBwTakeApartPlan R = TakeApart(T->Spec, T->TotalSpent, *BlazeLook, nullptr);
    // A half made of a single part must have an empty recipe, or it would still pass for a merged
    // tower.
    Check(TookApart(R) && R.Taken.PartCount == 1 && R.Rest.PartCount == 1 && R.Taken.Level == BL->Tier &&
              R.Taken.Spent == BL->TotalSpent && R.Rest.Level == ML->Tier && R.Rest.Spent == ML->TotalSpent &&
              R.Taken.Spec.DisplayName.ToString().Equals("Blaze", ESearchCase::IgnoreCase) &&
              R.Taken.Spec.Recipe.empty() && R.Rest.Spec.Recipe.empty(),
          FString::Printf(
              "taking the Blaze out of the merge makes the two towers it was made from: Blaze level %d with "
              "%lld gold (expected %d, %lld), Marksman level %d with %lld (expected %d, %lld)",
              R.Taken.Level, static_cast<long long>(R.Taken.Spent), BL->Tier, static_cast<long long>(BL->TotalSpent),
              R.Rest.Level, static_cast<long long>(R.Rest.Spent), ML->Tier, static_cast<long long>(ML->TotalSpent)));

    FString Sums;
    bool bAddsUp = true;
    // Pass 0 takes the tower as merged, passes 1 and 2 after one more level each. With two looks
    // per pass that makes up to six sums.
    for (int32 Pass = 0; Pass < 3; ++Pass)
    {
        if (Pass > 0)
        {
            const int32 Before = T->Tier;
            T->LevelUp(T->GetNextLevelCost(0), 0);
            // Comparing the level before and after tells whether the upgrade took. If it didn't,
            // further passes would only repeat the same sums.
            if (T->Tier == Before)
            {
                break;
            }
        }
        for (const EBwTowerRole Look : {*MarksmanLook, *BlazeLook})
        {
            const FBwTakeApartPlan Plan = TakeApart(T->Spec, T->TotalSpent, Look, nullptr);
            // Asks for equality, not a tolerance, so splitting the upgrade gold between the halves
            // may neither lose nor create a single coin through rounding. One failure sticks for
            // the rest of the loop.
            bAddsUp = bAddsUp && TookApart(Plan) && Plan.Taken.Spent + Plan.Rest.Spent == T->TotalSpent;
            Sums += FString::Printf(" %lld+%lld=%lld", static_cast<long long>(Plan.Taken.Spent),
                                    static_cast<long long>(Plan.Rest.Spent), static_cast<long long>(T->TotalSpent));
        }
    }
    Check(bAddsUp, FString::Printf("the two towers an extraction makes are worth exactly the merged tower, upgraded or "
                                   "not:%s",
                                   *Sums));

    // Claims half the real worth while the record still lists the full gold of both parts. The
    // halves must follow the lower figure, otherwise taking a tower apart would create gold. Only
    // an upper bound is asked for, so rounding down is allowed.
    const int64 Half = T->TotalSpent / 2;
    const FBwTakeApartPlan Halved = TakeApart(T->Spec, Half, *BlazeLook, nullptr);
    Check(TookApart(Halved) && Halved.Taken.Spent + Halved.Rest.Spent <= Half,
          FString::Printf("a merged tower worth %lld whose record says more comes apart into %lld + %lld, no more than "
                          "it is worth",
                          static_cast<long long>(Half), static_cast<long long>(Halved.Taken.Spent),
                          static_cast<long long>(Halved.Rest.Spent)));

    // Works on a copy, so T keeps its record for the extraction below. The recipe stays while the
    // parts go, which leaves a merged tower with no account of what went in.
    FBwTowerSpec Old = T->Spec;
    Old.MergedParts.clear();
    const FBwTakeApartPlan R1 = TakeApart(Old, T->TotalSpent, *BlazeLook, nullptr);
    // No Frost went into T. Both plans must fail with a text, since the player needs a reason and
    // not just an empty plan.
    const FBwTakeApartPlan R2 = TakeApart(T->Spec, T->TotalSpent, *FrostLook, nullptr);
    Check(Old.CountPartsByRole().empty() && !TookApart(R1) && !TookApart(R2) && !R1.Refusal.IsEmpty() &&
              !R2.Refusal.IsEmpty(),
          FString::Printf(
              "a merge from before the record can't be taken apart (\"%s\") and a kind that isn't in it can't "
              "be taken out (\"%s\")",
              *R1.Refusal, *R2.Refusal));

    // Asks for the reason directly, without a plan: a non-empty text means the tower can't be
    // taken apart.
    ABwTowerBase* const Never = SpawnTower("Marksman", 2);
    Check(Never && Never->Spec.CountPartsByRole().empty() && !BwWhyCantTakeApart(Never->Spec).IsEmpty(),
          "a tower that was never merged has nothing to take out, and says why");

    // Position, worth and id are read now because T is gone after the extraction, and the final
    // comparison needs all three.
    const FVector Stood = T->GetActorLocation();
    const FVector Place = Stood + FVector(400.0, 0.0, 0.0);
    const FBwTakeApartPlan Plan = TakeApart(T->Spec, T->TotalSpent, *BlazeLook, nullptr);
    const int64 Total = T->TotalSpent;
    const int32 MergedId = T->SimId;
    // Leaves a recognisable amount in damage slot 2, to be found again on the tower that remains.
    // The check uses "at least", so damage already in that slot does no harm.
    T->AddDamageByKind(2, 123.0f);
    ABwTowerBase* N = nullptr;
    ABwTowerBase* S = nullptr;
    const FString Text = GameMode->ExtractTowerPart(nullptr, T, Plan, Place, &N, &S);
    // Either pointer can still be null after a refusal, so only towers that were really made join
    // the suite's list.
    for (ABwTowerBase* const Made : {N, S})
    {
        if (Made)
        {
            Towers.push_back(Made);
        }
    }
    // The tests for an empty text and for both towers come first, since everything after them
    // dereferences N and S. The merged tower must be gone, its gold fully shared out, and its id
    // listed on both successors.
    const bool bExtracted = Text.IsEmpty() && N && S && !IsValid(T) && Total == N->TotalSpent + S->TotalSpent &&
                            Near(N->GetActorLocation(), Place) && Near(S->GetActorLocation(), Stood) &&
                            N->Spec.Look == *BlazeLook && S->Spec.Look == *MarksmanLook &&
                            Lists(N->MergedFromIds, MergedId) && Lists(S->MergedFromIds, MergedId) &&
                            S->DamageByKind.size() > 2 && S->DamageByKind[2] >= 123.0f;
    Check(bExtracted,
          FString::Printf("the extractor puts the Blaze at the spot and a Marksman where the merged tower stood "
                          "(%s; worth %lld + %lld of %lld), and the merged tower's damage stays with what is "
                          "left",
                          Text.IsEmpty() ? "done" : *Text, static_cast<long long>(N ? N->TotalSpent : 0),
                          static_cast<long long>(S ? S->TotalSpent : 0), static_cast<long long>(Total)));
}

// Merges four towers at once, plans the Marksmen out of the result, then plans the Frost out of
// what that leaves. Both plans stay on paper; no tower is built from them.
void FBwMergeSelfTest::CheckFourInOneGo()
{
    using namespace BwMergeSelfTestTakeApartPrivate;
    const TOptional<EBwTowerRole> MarksmanLook = FindKindLook("Marksman");
    const TOptional<EBwTowerRole> FrostLook = FindKindLook("Frost");
    // Blaze only has to exist, because one is spawned below; its look isn't compared, so it isn't
    // kept.
    if (!MarksmanLook || !FrostLook || !FindKindLook("Blaze"))
    {
        Check(false, "taking a part out of four can't be checked: the rules lack a Marksman, Blaze or Frost");
        return;
    }
    // A merge of more than two wants its leader in a Beacon beam: two Beacons of the suite's own, half a link
    // apart, with the four towers between them on the beam, taken away again after the merge.
    const FBwMergeRules& Merge = LoadedRules->Merge;
    const FVector BeamStart(100000.0, 360000.0, 0.0);
    // One step is an eighth of the link range. The Beacons stand 8 steps, so 8 * 0.125 = 1.0 link
    // range, apart, and the four towers stand at 2 to 5 steps, between 0.25 and 0.625 of the way
    // along.
    const FVector BeamStep(Merge.BeamLinkRange * 0.125, 0.0, 0.0);
    const TArray<ABwTowerBase*> Beacons = {SpawnAt("Beacon", 1, BeamStart),
                                           SpawnAt("Beacon", 1, BeamStart + BeamStep * 8.0)};
    ABwTowerBase* const Leader = SpawnAt("Marksman", 2, BeamStart + BeamStep * 2.0);
    const TArray<ABwTowerBase*> Others = {SpawnAt("Marksman", 2, BeamStart + BeamStep * 3.0),
                                          SpawnAt("Blaze", 2, BeamStart + BeamStep * 4.0),
                                          SpawnAt("Frost", 2, BeamStart + BeamStep * 5.0)};
    const auto TakeBeaconsAway = [this, &Beacons]
    {
        for (ABwTowerBase* const Beacon : Beacons)
        {
            DestroyTower(Beacon);
        }
    };
    // All six must exist before going on: the towers' gold is summed through their pointers, and
    // the merge needs both ends of the beam.
    if (!Leader || std::find(Others.begin(), Others.end(), nullptr) != Others.end() ||
        std::find(Beacons.begin(), Beacons.end(), nullptr) != Beacons.end())
    {
        TakeBeaconsAway();
        Check(false, "taking a part out of four can't be checked: a tower or a Beacon didn't spawn");
        return;
    }
    // The gold is added up before the merge, while the four towers still stand as separate ones.
    int64 Total = Leader->TotalSpent;
    for (const ABwTowerBase* const Other : Others)
    {
        Total += Other->TotalSpent;
    }
    ABwTowerBase* M4 = nullptr;
    const FString Refusal = GameMode->GetMerges().ExecuteMerge(nullptr, Leader, Others, &M4);
    // Runs before the result is looked at, so a refused merge leaves no Beacons behind either.
    TakeBeaconsAway();
    if (!Refusal.IsEmpty() || !M4)
    {
        Check(false, "taking a part out of four can't be checked: the match flow refused the merge (" + Refusal + ")");
        return;
    }
    Towers.push_back(M4);
    const TArray<std::pair<EBwTowerRole, int32>> Kinds = M4->Spec.CountPartsByRole();
    // The two Marksmen share one entry with count 2, and it comes first because the leader is one
    // of them. For the other two kinds only the count is checked, not which comes first.
    Check(M4->TotalSpent == Total && Kinds.size() == 3 && Kinds[0] == std::make_pair(*MarksmanLook, 2) &&
              Kinds[1].second == 1 && Kinds[2].second == 1,
          FString::Printf("four towers merged in one go offer three kinds, the Marksman twice (%d kinds; worth %lld of "
                          "%lld)",
                          static_cast<int32>(Kinds.size()), static_cast<long long>(M4->TotalSpent),
                          static_cast<long long>(Total)));
    // Asking for a look takes out every part that has it. So both halves hold two parts here, and
    // each must carry a recipe of its own, unlike the single towers in CheckMergeRecords.
    const FBwTakeApartPlan R = TakeApart(M4->Spec, M4->TotalSpent, *MarksmanLook, nullptr);
    Check(TookApart(R) && R.Taken.PartCount == 2 && R.Taken.Spec.Recipe.size() == 2 &&
              R.Taken.Spec.MergedParts.size() == 2 && R.Rest.PartCount == 2 && R.Rest.Spec.Recipe.size() == 2 &&
              R.Taken.Spent + R.Rest.Spent == Total,
          FString::Printf("the two Marksmen come out as one merged tower (%d parts) and the Blaze and Frost stay as "
                          "another (%d), worth %lld + %lld of %lld",
                          R.Taken.PartCount, R.Rest.PartCount, static_cast<long long>(R.Taken.Spent),
                          static_cast<long long>(R.Rest.Spent), static_cast<long long>(Total)));
    // Feeds the planned rest straight back in as if it were a tower. This works only if a plan
    // writes a full part record into the rest, and the new halves must add up to that rest's
    // worth, not to the first total.
    const FBwTakeApartPlan R2 = TakeApart(R.Rest.Spec, R.Rest.Spent, *FrostLook, nullptr);
    Check(TookApart(R2) && R2.Taken.PartCount == 1 && R2.Rest.PartCount == 1 &&
              R2.Taken.Spent + R2.Rest.Spent == R.Rest.Spent,
          FString::Printf(
              "what was left (%d parts) comes apart again: the Frost out, the Blaze left (%d + %d parts, worth "
              "%lld + %lld of %lld)",
              R.Rest.PartCount, R2.Taken.PartCount, R2.Rest.PartCount, static_cast<long long>(R2.Taken.Spent),
              static_cast<long long>(R2.Rest.Spent), static_cast<long long>(R.Rest.Spent)));
}

// Covers the route with a real player: the refusals of TryExtractTower first, then an extraction
// that must use up the charge.
void FBwMergeSelfTest::CheckExtractor()
{
    ABwPlayerState* const Player = GameMode->GetHostPlayerState();
    ABwPlayerController* const Controller = ControllerOf(Player);
    const TOptional<EBwTowerRole> BlazeLook = FindKindLook("Blaze");
    if (!Player || !Controller || !FindKindLook("Marksman") || !BlazeLook)
    {
        Check(false, "a player's take-out can't be checked: no player, or the rules lack a Marksman or Blaze");
        return;
    }
    ABwTowerBase* const Marksman = SpawnTower("Marksman", 2);
    ABwTowerBase* const Blaze = SpawnTower("Blaze", 2);
    ABwTowerBase* X = nullptr;
    // Evaluated left to right, so the merge is tried only when both towers exist, and X is looked
    // at only after the merge has run.
    if (!Marksman || !Blaze || !GameMode->GetMerges().MergeOne(Controller, Marksman, Blaze, &X).IsEmpty() || !X)
    {
        Check(false, "a player's take-out can't be checked: the towers didn't spawn or the merge was refused");
        return;
    }
    Towers.push_back(X);
    // The player's own counter is saved here and put back at the end, because this check
    // overwrites it several times.
    const int32 Kept = Player->ExtractKillsToGo;
    const FVector Spot = X->GetActorLocation() + FVector(400.0, 0.0, 0.0);
    const uint8 Kind = static_cast<uint8>(*BlazeLook);
    // Five kills to go means still charging, zero means ready. The same request is made in both
    // states, so the second one gets past the charge and is refused for its spot.
    Player->SetExtractKillsToGo(5);
    const FString Charging = GameMode->TryExtractTower(Controller, X, Kind, Spot);
    Player->SetExtractKillsToGo(0);
    const FString OffMap = GameMode->TryExtractTower(Controller, X, Kind, Spot);
    Check(
        Charging.Contains("charging", ESearchCase::IgnoreCase) && IsValid(X) && !OffMap.IsEmpty(),
        FString::Printf("the extractor is refused while it charges (\"%s\") and a spot off the map is refused when it "
                        "is ready (\"%s\"), the merged tower untouched",
                        *Charging, *OffMap));
    const FBwTakeApartPlan Plan = TakeApart(X->Spec, X->TotalSpent, *BlazeLook, Player);
    ABwTowerBase* Piece = nullptr;
    ABwTowerBase* Rest = nullptr;
    // Goes in with a ready-made plan, because TryExtractTower has just refused this very spot. The
    // controller is passed along so that the charge of its player is spent.
    const FString Text = GameMode->ExtractTowerPart(Controller, X, Plan, Spot, &Piece, &Rest);
    for (ABwTowerBase* const Made : {Piece, Rest})
    {
        if (Made)
        {
            Towers.push_back(Made);
        }
    }
    const int32 ToGo = Player->ExtractKillsToGo;
    // The counter stood at zero before the extraction, so finding the full number of kills from
    // the rules shows that the extraction itself set it.
    Check(Text.IsEmpty() && ToGo == LoadedRules->Powers.ExtractKills,
          FString::Printf("an extraction spends the player's charge (%d kills to go, %d expected; %s)", ToGo,
                          LoadedRules->Powers.ExtractKills, Text.IsEmpty() ? "done" : *Text));
    Player->SetExtractKillsToGo(Kept);
}
