/*
 * Checks how loud a tower is heard: at the lower of its own volume, stored by its id, and the
 * volume of its kind, which is its look with any second look. The first tests work on a bare
 * FBwTowerVolumes; the later ones spawn towers and ask through BwTowerSoundFactor or
 * GetTowerVolume, the latter using the player controller's volumes and selection. A merged tower
 * takes the lowest volume of its parts and keeps it under its own id. Full volume is stored as no
 * entry at all, which is why many checks count entries.
 */
#include "WorldActors/Audio/BwTowerVolumes.h"

#include "BwThemedWorldTest.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace BwTowerVolumesTest
{
constexpr float Near = 0.0001f;

// Without traits the spec has a look but counts as not yet arrived, which is how the tests get a
// tower that has no kind. One trait is enough to make it count, and it is Slow whatever the look.
FBwTowerSpec MakeSpec(const EBwTowerRole Look, const bool bTraits = true)
{
    FBwTowerSpec Spec;
    Spec.Look = Look;
    if (bTraits)
    {
        FBwTowerTrait Trait;
        Trait.Trait = EBwTrait::Slow;
        Spec.Traits.push_back(Trait);
    }
    return Spec;
}

// Towers in a world, and the local player's controller whose volumes and selection they play by.
class BwTowerVolumesWorldTest : public BwThemedWorldTest
{
protected:
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec) const { return SpawnTower(Spec); }
    // Until this is called a tower finds no controller and plays at full volume with no focus, so
    // when a test calls it matters.
    ABwPlayerController* AddPlayer() const { return (*World)->SpawnActor<ABwPlayerController>(); }
};
} // namespace BwTowerVolumesTest

using namespace BwTowerVolumesTest;

TEST(BwTowerVolumesTest, AKindIsALookWithItsSecondLook)
{
    const int32 Marksman = FBwTowerVolumes::KindOf(EBwTowerRole::SingleTarget);
    EXPECT_NE(FBwTowerVolumes::KindOf(EBwTowerRole::Slow), Marksman);
    // A second look equal to the first is still a kind of its own, apart from having no second
    // look.
    EXPECT_NE(FBwTowerVolumes::KindOf(EBwTowerRole::SingleTarget, true, EBwTowerRole::SingleTarget), Marksman);
    EXPECT_NE(FBwTowerVolumes::KindOf(EBwTowerRole::SingleTarget, true, EBwTowerRole::Slow),
              FBwTowerVolumes::KindOf(EBwTowerRole::Slow, true, EBwTowerRole::SingleTarget));
    // With the flag off the second look is ignored, whatever is passed.
    EXPECT_EQ(FBwTowerVolumes::KindOf(EBwTowerRole::Slow, false, EBwTowerRole::Gourmand),
              FBwTowerVolumes::KindOf(EBwTowerRole::Slow));
    // Worked by hand: Slow (2) with a second look Splash (1) is (1 + 1) x 16 + 2.
    EXPECT_EQ(FBwTowerVolumes::KindOf(EBwTowerRole::Slow, true, EBwTowerRole::Splash), 34);
    std::set<int32> Kinds;
    // 14 looks alone and 14 x 14 pairs make 210. A look must stay below 16 to fit under the second
    // look's part of the key; the largest key here is 13 + 14 x 16 = 237.
    for (int32 Look = 0; Look < 14; ++Look)
    {
        Kinds.insert(FBwTowerVolumes::KindOf(static_cast<EBwTowerRole>(Look)));
        for (int32 Second = 0; Second < 14; ++Second)
        {
            Kinds.insert(
                FBwTowerVolumes::KindOf(static_cast<EBwTowerRole>(Look), true, static_cast<EBwTowerRole>(Second)));
        }
    }
    EXPECT_EQ(Kinds.size(), 210u) << "every look, and every ordered pair of them, is its own kind";
}

TEST(BwTowerVolumesTest, ATowerOrAKindTurnedDownIsHeardAtTheQuieterOfTheTwo)
{
    FBwTowerVolumes Volumes;
    const int32 Frost = FBwTowerVolumes::KindOf(EBwTowerRole::Slow);
    // FBwTowerVolumes keeps the two volumes apart, so the lower is taken here. It holds Volumes by
    // reference and so sees what each step changed.
    const auto Heard = [&Volumes, Frost](const int32 Id)
    { return std::min(Volumes.GetKindVolume(Frost), Volumes.GetTowerVolume(Id)); };
    struct FStep
    {
        const char* Name;
        std::function<void()> Change;
        int32 Tower;
        float Expected;
    };
    // The steps share one Volumes and build on each other, so they can't be reordered. Tower 7
    // stays at 0.4 while its kind goes 0.7, 0.2, 0 and 1, and is heard at 0.4, 0.2, 0 and 0.4
    // again.
    const FStep Steps[] = {
        {"every tower is at full volume at first", [] {}, 7, 1.0f},
        {"a tower turned down is heard at that", [&] { Volumes.SetTowerVolume(7, 0.4f); }, 7, 0.4f},
        {"another of its kind is not", [] {}, 8, 1.0f},
        {"a tower without an id can't be set", [&] { Volumes.SetTowerVolume(0, 0.0f); }, 0, 1.0f},
        {"a kind turned down is heard at that", [&] { Volumes.SetKindVolume(Frost, 0.7f); }, 8, 0.7f},
        {"the quieter of a tower and its kind", [] {}, 7, 0.4f},
        {"whichever it is", [&] { Volumes.SetKindVolume(Frost, 0.2f); }, 7, 0.2f},
        {"a kind muted at 0", [&] { Volumes.SetKindVolume(Frost, 0.0f); }, 8, 0.0f},
        {"hearing the kind again leaves the tower as it was", [&] { Volumes.SetKindVolume(Frost, 1.0f); }, 7, 0.4f},
        {"a volume under none is muted", [&] { Volumes.SetTowerVolume(7, -1.0f); }, 7, 0.0f},
    };
    for (const FStep& Step : Steps)
    {
        Step.Change();
        EXPECT_NEAR(Heard(Step.Tower), Step.Expected, Near) << Step.Name;
    }
    // The one entry left is tower 7, whose -1 was stored as 0: muted needs an entry, full volume
    // doesn't.
    EXPECT_EQ(Volumes.TowerVolumes.size(), 1u) << "id 0 is never stored";
    EXPECT_TRUE(Volumes.KindVolumes.empty()) << "full volume leaves no entry";
    Volumes.SetTowerVolume(7, 3.0f);
    EXPECT_TRUE(Volumes.TowerVolumes.empty()) << "a volume past full is full";
    // Puts an entry in both maps, so Reset has something to clear in each.
    Volumes.SetTowerVolume(9, 0.5f);
    Volumes.SetKindVolume(Frost, 0.5f);
    Volumes.Reset();
    EXPECT_TRUE(Volumes.TowerVolumes.empty() && Volumes.KindVolumes.empty());
}

TEST(BwTowerVolumesTest, AMergedTowerIsHeardAtItsQuietestPart)
{
    FBwTowerVolumes Volumes;
    Volumes.SetTowerVolume(10, 0.5f);
    Volumes.SetTowerVolume(11, 0.25f);
    struct FCase
    {
        const char* Name;
        int32 Id;
        TArray<int32> Parts;
        float Expected;
    };
    // Order matters here too: 12 stores 0.25, which 20 takes from its part 12, and 21 then takes
    // from 20. Parts with no entry, such as 13 or 19, count as full volume.
    const FCase Cases[] = {
        {"a quiet part and a quieter", 12, {10, 11}, 0.25f},
        {"one part turned down, one heard", 14, {10, 13}, 0.5f},
        {"two heard parts", 15, {16, 17}, 1.0f},
        {"merged again before anyone asked", 20, {12, 19}, 0.25f},
        {"and again", 21, {20, 22}, 0.25f},
        {"id 0 is nobody's part", 30, {0, 0}, 1.0f},
        {"no parts", 31, {}, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(Volumes.InheritMerged(Case.Id, Case.Parts), Case.Expected, Near) << Case.Name;
        // Asked again by id alone, to show that InheritMerged stored the result as well as
        // returning it.
        EXPECT_NEAR(Volumes.GetTowerVolume(Case.Id), Case.Expected, Near) << Case.Name << ", remembered";
    }
    EXPECT_EQ(Volumes.TowerVolumes.count(15), 0u) << "a tower heard at full keeps no entry";
    Volumes.SetTowerVolume(10, 0.0f);
    EXPECT_EQ(Volumes.InheritMerged(32, {10, 11}), 0.0f) << "a muted part mutes what it was merged into";
}

TEST_F(BwTowerVolumesWorldTest, ATowersSoundFactorIsItsOwnOrItsKindsVolumeWhicheverIsQuieter)
{
    ABwTowerBase* const First = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const Second = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const Merged = Spawn(MakeSpec(EBwTowerRole::Slow));
    Merged->SetMergedFromIds({First->SimId, Second->SimId});
    ABwTowerBase* const Unarrived = Spawn(MakeSpec(EBwTowerRole::Slow, false));
    // Id 0 can't hold a volume, so the settings below would have no effect on such a tower.
    ASSERT_NE(First->SimId, 0);

    FBwTowerVolumes Volumes;
    // Nothing is stored for the merged tower at full volume, so this early ask doesn't stop it
    // from taking its parts' volumes below.
    EXPECT_EQ(BwTowerSoundFactor(Volumes, *Merged), 1.0f) << "nothing turned down";
    Volumes.SetTowerVolume(First->SimId, 0.4f);
    Volumes.SetTowerVolume(Second->SimId, 0.7f);
    EXPECT_NEAR(BwTowerSoundFactor(Volumes, *Merged), 0.4f, Near) << "the quietest part";
    EXPECT_NEAR(Volumes.GetTowerVolume(Merged->SimId), 0.4f, Near) << "stored under its own id on first asking";
    // Only the second part's 0.7 is left now. Working it out afresh would give 0.7, so 0.4 shows
    // that the stored entry is used.
    Volumes.SetTowerVolume(First->SimId, 1.0f);
    EXPECT_NEAR(BwTowerSoundFactor(Volumes, *Merged), 0.4f, Near) << "its own entry from then on";

    Volumes.SetKindVolume(BwTowerKindOf(*Second), 0.0f);
    EXPECT_EQ(BwTowerSoundFactor(Volumes, *Second), 0.0f) << "a muted kind silences a tower set at 0.7";
    // This tower's look is Slow too, the kind just muted, yet it is heard in full because its spec
    // hasn't arrived.
    EXPECT_EQ(BwTowerSoundFactor(Volumes, *Unarrived), 1.0f) << "a tower without its spec yet has no kind";
}

TEST_F(BwTowerVolumesWorldTest, ATowerLeavingPlayLeavesTheVolumeItWasHeardAtForItsMerge)
{
    ABwPlayerController* const Player = AddPlayer();
    ABwTowerBase* const Quiet = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const OfMutedKind = Spawn(MakeSpec(EBwTowerRole::Splash));
    ABwTowerBase* const Heard = Spawn(MakeSpec(EBwTowerRole::SingleTarget));
    // The ids are read before Destroy, since the towers mustn't be touched after it.
    const int32 QuietId = Quiet->SimId;
    const int32 MutedId = OfMutedKind->SimId;
    const int32 HeardId = Heard->SimId;
    Player->TowerVolumes.SetTowerVolume(QuietId, 0.3f);
    Player->TowerVolumes.SetKindVolume(FBwTowerVolumes::KindOf(EBwTowerRole::Splash), 0.0f);
    Quiet->Destroy();
    OfMutedKind->Destroy();
    Heard->Destroy();
    EXPECT_NEAR(Player->TowerVolumes.GetTowerVolume(QuietId), 0.3f, Near);
    // The merged tower may be of another kind, which the mute on Splash wouldn't reach, so the
    // volume has to be kept by id.
    EXPECT_EQ(Player->TowerVolumes.TowerVolumes.count(MutedId), 1u) << "its kind's volume, kept by its id";
    EXPECT_EQ(Player->TowerVolumes.GetTowerVolume(MutedId), 0.0f);
    EXPECT_EQ(Player->TowerVolumes.TowerVolumes.count(HeardId), 0u) << "a tower heard at full leaves nothing";

    ABwTowerBase* const Merged = Spawn(MakeSpec(EBwTowerRole::SingleTarget));
    Merged->SetMergedFromIds({QuietId, HeardId});
    // Both parts are gone by now; their ids still give the lower of 0.3 and full volume.
    EXPECT_NEAR(Merged->GetTowerVolume().Volume, 0.3f, Near) << "the merged tower is heard as its quiet part was";
}

TEST_F(BwTowerVolumesWorldTest, ATowersSoundsPlayByThePlayersVolumesAndSelection)
{
    ABwTowerBase* const Tower = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const Other = Spawn(MakeSpec(EBwTowerRole::SingleTarget));
    // Asked before AddPlayer on purpose, to get the answer without a controller.
    const FBwTowerVolume Alone = Tower->GetTowerVolume();
    EXPECT_EQ(Alone.Focus, EBwSoundFocus::None) << "without the game's controller";
    EXPECT_EQ(Alone.Volume, 1.0f);

    ABwPlayerController* const Player = AddPlayer();
    Player->TowerVolumes.SetTowerVolume(Tower->SimId, 0.5f);
    struct FCase
    {
        const char* Name;
        ABwTowerBase* Selected;
        float OtherVolume;
        EBwSoundFocus Focus;
    };
    // Other holds a tower back in favour of the selected one. A muted selection has nothing to
    // make room for, so the focus is None again.
    const FCase Cases[] = {
        {"none selected", nullptr, 1.0f, EBwSoundFocus::None},
        {"itself selected", Tower, 1.0f, EBwSoundFocus::Selected},
        {"another selected", Other, 1.0f, EBwSoundFocus::Other},
        {"another selected but muted turns nobody down", Other, 0.0f, EBwSoundFocus::None},
    };
    for (const FCase& Case : Cases)
    {
        Player->SelectedTower = Case.Selected;
        Player->TowerVolumes.SetTowerVolume(Other->SimId, Case.OtherVolume);
        const FBwTowerVolume Verdict = Tower->GetTowerVolume();
        EXPECT_EQ(Verdict.Focus, Case.Focus) << Case.Name;
        // The focus is reported beside the volume and doesn't change it, so 0.5 holds in each
        // case.
        EXPECT_NEAR(Verdict.Volume, 0.5f, Near) << Case.Name;
    }
}

TEST_F(BwTowerVolumesWorldTest, SettingAMergedTowerByItselfKeepsItsInheritanceOrForgetsItAtFullVolume)
{
    ABwTowerBase* const First = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const Second = Spawn(MakeSpec(EBwTowerRole::Slow));
    ABwTowerBase* const Merged = Spawn(MakeSpec(EBwTowerRole::Slow));
    Merged->SetMergedFromIds({First->SimId, Second->SimId});
    ABwTowerBase* const Unarrived = Spawn(MakeSpec(EBwTowerRole::Splash, false));
    FBwTowerVolumes Volumes;
    Volumes.SetTowerVolume(First->SimId, 0.4f);
    Volumes.SetTowerVolume(Second->SimId, 0.7f);

    // Turning the merged tower down by a little first stores what it inherited, then the new value over it.
    Volumes.SetTowerVolume(*Merged, 0.6f);
    // The first part is still at 0.4: parts decide only what is inherited, and don't cap a value
    // set later.
    EXPECT_NEAR(Volumes.GetTowerVolume(Merged->SimId), 0.6f, Near);
    // Back at full volume: its own entry and its parts' go, so it doesn't inherit 0.4 again.
    Volumes.SetTowerVolume(*Merged, 1.0f);
    EXPECT_TRUE(Volumes.TowerVolumes.empty());
    EXPECT_EQ(BwTowerSoundFactor(Volumes, *Merged), 1.0f);

    // A kind is set through a tower only once its spec has arrived.
    Volumes.SetKindVolume(*Unarrived, 0.0f);
    EXPECT_TRUE(Volumes.KindVolumes.empty());
    Volumes.SetKindVolume(*First, 0.0f);
    // Set through one tower and read by the kind of the other: both are plain Slow and share one
    // entry.
    EXPECT_EQ(BwTowerKindVolumeSetting(Volumes, BwTowerKindOf(*Second)), 0.0f);
    // Slow with Slow as second look has the key 2 + 3 x 16 = 50, not 2, so the mute on plain Slow
    // doesn't reach it.
    EXPECT_EQ(BwTowerKindVolumeSetting(Volumes, BwTowerKindKey(EBwTowerRole::Slow, true, EBwTowerRole::Slow)), 1.0f);
    // A key is Look | ((second look + 1) << 4): Slow (2) with Splash (1) is 34.
    EXPECT_EQ(BwTowerKindKey(EBwTowerRole::Slow, true, EBwTowerRole::Splash), 34);
}
