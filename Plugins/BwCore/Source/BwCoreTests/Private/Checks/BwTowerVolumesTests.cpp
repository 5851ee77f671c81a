/*
 * Checks how loud a tower is heard, from the numbers that identify kinds, through the stored
 * volumes per tower and per kind, to the verdict a sound plays with. Most of it changes one
 * FBwTowerVolumes step by step, so each check depends on the calls before it, and Reset marks
 * where a new sequence starts. The stores hold only volumes below full, and a missing entry reads
 * as 1. The verdict checks at the end use plain numbers and none of that stored state.
 */
#include "AutomationTest.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/Audio/BwTowerVolumes.h"

#include <algorithm>
#include <set>

// A player's tower volumes: kinds, one tower or a whole kind turned down, merges carrying the quietest parent's
// volume, and how the selected tower's sounds stand out.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerVolumesTest, "Brambleward.Audio.TowerVolumes",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwTowerVolumesTest::RunTest(const FString& /*Parameters*/)
{
    using R = EBwTowerRole;
    // Records an error and carries on when two kind numbers that must differ turn out the same.
    const auto Differ = [this](const char* What, const int32 A, const int32 B)
    {
        if (A == B)
        {
            AddError(FString::Printf("%s: The two values are equal.", What));
        }
    };
    Differ("two looks are two kinds", FBwTowerVolumes::KindOf(R::Slow), FBwTowerVolumes::KindOf(R::SingleTarget));
    Differ("a Marksman is not a Marksman merged with itself", FBwTowerVolumes::KindOf(R::SingleTarget),
           FBwTowerVolumes::KindOf(R::SingleTarget, true, R::SingleTarget));
    Differ("a merged tower is a kind of its own", FBwTowerVolumes::KindOf(R::SingleTarget),
           FBwTowerVolumes::KindOf(R::SingleTarget, true, R::Slow));
    Differ("and which look is the first matters", FBwTowerVolumes::KindOf(R::SingleTarget, true, R::Slow),
           FBwTowerVolumes::KindOf(R::Slow, true, R::SingleTarget));
    // Without the merged flag the second look must not leak into the number, or equal plain towers
    // would fall into different kinds.
    TestEqual("the second look is ignored on a tower that has none",
              FBwTowerVolumes::KindOf(R::Slow, false, R::Gourmand), FBwTowerVolumes::KindOf(R::Slow));
    // Counts the looks as Boomerang's value plus one, so a look with a higher value would not be
    // covered by the loops below.
    constexpr uint8 Looks = static_cast<uint8>(R::Boomerang) + 1;
    // A set drops repeats, so its size matches the number of calls only if no two kinds share a
    // number. With 3 looks that would be 3 plain kinds and 9 ordered pairs, 12 in all.
    std::set<int32> Kinds;
    for (uint8 Look = 0; Look < Looks; ++Look)
    {
        Kinds.insert(FBwTowerVolumes::KindOf(static_cast<R>(Look)));
        for (uint8 Second = 0; Second < Looks; ++Second)
        {
            Kinds.insert(FBwTowerVolumes::KindOf(static_cast<R>(Look), true, static_cast<R>(Second)));
        }
    }
    TestEqual("every look, and every ordered pair of them, is its own kind", static_cast<int32>(Kinds.size()),
              Looks + Looks * Looks);

    FBwTowerVolumes Volumes;
    const int32 K = FBwTowerVolumes::KindOf(R::Slow);
    // What is heard is the lower of the kind's volume and the tower's own. The ids used here carry
    // no kind of their own: Heard treats each one as a Slow tower.
    const auto Heard = [&Volumes, K](const int32 Id)
    { return std::min(Volumes.GetKindVolume(K), Volumes.GetTowerVolume(Id)); };
    // Looks into the stores directly, because the getters return 1 both for a missing entry and
    // for one at full.
    const auto Empty = [&Volumes] { return Volumes.TowerVolumes.empty() && Volumes.KindVolumes.empty(); };
    TestTrue("every tower is at full volume at first", Heard(7) == 1.0f);
    Volumes.SetTowerVolume(7, 0.4f);
    TestEqual("a tower turned down is heard at that", Heard(7), 0.4f);
    TestEqual("another of its kind is not", Heard(8), 1.0f);
    // Tower 7 already has an entry, so a size of 1 means that id 0 added none.
    Volumes.SetTowerVolume(0, 0.0f);
    TestEqual("a tower with no id yet can't be set", static_cast<int32>(Volumes.TowerVolumes.size()), 1);
    // Tower 8 has no entry and takes the kind's 0.7, while tower 7 stays at its own lower 0.4.
    Volumes.SetKindVolume(K, 0.7f);
    TestEqual("a kind turned down is heard at that, those built later too", Heard(8), 0.7f);
    TestEqual("and no other kind",
              std::min(Volumes.GetKindVolume(FBwTowerVolumes::KindOf(R::SingleTarget)), Volumes.GetTowerVolume(8)),
              1.0f);
    TestEqual("the quieter of a tower and its kind is heard", Heard(7), 0.4f);
    Volumes.SetKindVolume(K, 0.2f);
    TestEqual("whichever it is", Heard(7), 0.2f);
    Volumes.SetKindVolume(K, 0.0f);
    TestTrue("muted at 0, the whole kind", Heard(8) < 0.001f && Heard(7) < 0.001f);
    // A kind's volume is kept apart from the towers' own, so raising it again uncovers the 0.4 of
    // tower 7, which was never overwritten.
    Volumes.SetKindVolume(K, 1.0f);
    TestEqual("hearing a kind again leaves the tower as it was", Heard(7), 0.4f);
    TestEqual("and the others at full", Heard(8), 1.0f);
    // The kind went back to 1 above, so removing tower 7's entry leaves both stores empty.
    Volumes.SetTowerVolume(7, 1.0f);
    TestTrue("full volume leaves no entry", Empty());
    // Values are limited to the range 0 to 1: 3 becomes full and leaves no entry, while -1 below
    // becomes 0.
    Volumes.SetTowerVolume(7, 3.0f);
    TestTrue("a volume past full is full", Empty());
    Volumes.SetTowerVolume(7, -1.0f);
    TestTrue("a volume under none is muted", Heard(7) == 0.0f);

    // Starts the merge checks from nothing, so only towers 10 and 11 have entries.
    Volumes.Reset();
    Volumes.SetTowerVolume(10, 0.5f);
    Volumes.SetTowerVolume(11, 0.25f);
    // InheritMerged takes the new tower's id and its parents' ids, returns the lowest parent
    // volume and stores it under the new id: min(0.5, 0.25) is 0.25.
    TestEqual("merged from a quiet tower and a quieter: the quietest", Volumes.InheritMerged(12, {10, 11}), 0.25f);
    TestEqual("and remembered by its own id", Volumes.GetTowerVolume(12), 0.25f);
    // Tower 13 was never set and counts as 1, so the result is min(0.5, 1).
    TestEqual("merged from one turned down and a heard one: the one turned down", Volumes.InheritMerged(14, {10, 13}),
              0.5f);
    TestEqual("merged from two heard towers: heard, with no entry", Volumes.InheritMerged(15, {16, 17}), 1.0f);
    TestEqual("nothing remembered for it", Volumes.GetTowerVolume(15), 1.0f);
    // Tower 12 got its 0.25 from a merge, not from the player. It passes to 20 and then to 21,
    // which works only because each merge stores its result at once.
    TestEqual("merged again before it was ever asked about: still the quietest", Volumes.InheritMerged(20, {12, 19}),
              0.25f);
    TestEqual("and again", Volumes.InheritMerged(21, {20, 22}), 0.25f);
    TestEqual("the id 0 of a tower never merged is nobody's parent", Volumes.InheritMerged(30, {0, 0}), 1.0f);
    // A volume of 0 is a real entry and must not be taken for a missing one, which would read as
    // full.
    Volumes.SetTowerVolume(10, 0.0f);
    TestEqual("a muted parent mutes what it was merged into", Volumes.InheritMerged(31, {10, 11}), 0.0f);
    Volumes.Reset();
    TestTrue("Reset volumes puts every tower and kind back at full",
             Empty() && Heard(21) == 1.0f && Volumes.GetTowerVolume(10) == 1.0f);

    struct FVerdictCase
    {
        const char* Message;
        float Own;
        bool bAnySelected;
        bool bThisSelected;
        float SelectedVolume;
        EBwSoundFocus Focus;
        float Volume;
    };
    using F = EBwSoundFocus;
    // Volume equals Own in each row: selection changes only Focus. A selected tower at 0 gives the
    // others None, since nothing could be heard over them, but at 0.1 it still makes them Other.
    const FVerdictCase Verdicts[] = {
        {"with none selected, towers play as made", 1.0f, false, false, 1.0f, F::None, 1.0f},
        {"the selected tower is heard over the others", 1.0f, true, true, 1.0f, F::Selected, 1.0f},
        {"and the others behind it", 1.0f, true, false, 1.0f, F::Other, 1.0f},
        {"a tower turned down plays at its volume, selected or not", 0.5f, true, true, 0.5f, F::Selected, 0.5f},
        {"a tower turned down plays at its volume, selected or not", 0.5f, true, false, 1.0f, F::Other, 0.5f},
        {"with the selected tower muted, the others are not turned down for it", 1.0f, true, false, 0.0f, F::None,
         1.0f},
        {"a quiet selected tower still stands out from the others", 1.0f, true, false, 0.1f, F::Other, 1.0f},
    };
    for (const FVerdictCase& Case : Verdicts)
    {
        const FBwTowerVolume Verdict(Case.Own, Case.bAnySelected, Case.bThisSelected, Case.SelectedVolume);
        TestTrue(Case.Message, Verdict.Focus == Case.Focus);
        TestEqual(Case.Message, Verdict.Volume, Case.Volume, 0.00000001f);
    }
    // Silence is judged against BwMinAudibleVolume and not by comparing with 0.
    TestTrue("a muted tower is silent, selected or not",
             FBwTowerVolume(0.0f, true, true, 0.0f).Volume < BwMinAudibleVolume &&
                 FBwTowerVolume(0.0f, true, false, 1.0f).Volume < BwMinAudibleVolume);
    // The verdict every sound that belongs to no tower plays with.
    TestFalse("a sound that isn't a tower's is never silent", FBwTowerVolume().Volume < BwMinAudibleVolume);
    return true;
}
