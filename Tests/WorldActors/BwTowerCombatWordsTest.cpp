/*
 * Checks what a tower leaves on screen when it attacks, earns, eats or sets off a fusion. Words
 * and their rings land in the popup subsystem's list, while flashes, rings, bolts and shells land
 * in the lists of the shot visuals. A test spawns a tower, overwrites its cached stats where sizes
 * matter, calls one of its cosmetic methods and reads those lists. Entries from earlier calls
 * would spoil the counts, so the lists are cleared between steps that count them.
 */
#include "BwThemedWorldTest.h"
#include "GameFramework/WorldSettings.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwTowerStats.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwFusionTable.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

namespace BwTowerCombatWordsTestPrivate
{
// The checks compare colours for exact equality, and one test picks flashes out by Gold, so these
// must match the tower's own colours to the digit.
const FLinearColor Gold(1.0f, 0.85f, 0.2f, 1.0f);
const FLinearColor Ice(0.55f, 0.85f, 1.0f, 1.0f);
const FLinearColor Orange(1.0f, 0.42f, 0.08f, 1.0f);
// Crit and Nova are separate bits of one flags value, so an attack can carry both: Crit | Nova is
// 3.
constexpr uint8 Crit = 1;
constexpr uint8 Nova = 2;

// A themed game world without enemies (so hit points are the default heights), a tower at (100, 200, 0) whose
// stats the cases set, and the popups and shot pieces it leaves.
class BwTowerCombatWordsTest : public BwThemedWorldTest
{
protected:
    // The order matters: the base makes the world and theme, the effect is entered in the theme
    // before Activate, and the subsystems are fetched last. A missing subsystem ends the set-up
    // here rather than in a null access later.
    void SetUp() override
    {
        BwThemedWorldTest::SetUp();
        FNiagaraEmitterSpec Burst;
        Burst.BurstCount = 1;
        Firestorm->Emitters = {Burst};
        Theme->Effects[FName("Fusion.Firestorm")] = TSoftObjectPtr<UObject>(Firestorm.Get());
        Activate();
        Effects = UBwEffectsSubsystem::Get(World->Get());
        ASSERT_NE(Effects, nullptr);
        Popups = (*World)->GetSubsystem<UBwPopupSubsystem>();
        ASSERT_NE(Popups, nullptr);
    }
    // Setup runs before FinishSpawning so that the tower begins play with its traits and delivery.
    // An empty list of traits is allowed and gives a tower without a look.
    ABwTowerBase* Spawn(const TArray<EBwTrait>& Traits, const EBwDelivery Delivery)
    {
        FBwTowerSpec Spec;
        for (const EBwTrait Trait : Traits)
        {
            FBwTowerTrait Entry;
            Entry.Trait = Trait;
            Spec.Traits.push_back(Entry);
        }
        Spec.Delivery = Delivery;
        const FTransform Where(TowerAt);
        ABwTowerBase* const Tower = (*World)->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    // The tower's stats as the cases want them: the simulation's cache, filled once and then overwritten.
    FBwTowerStats& StatsOf(ABwTowerBase& Tower) const
    {
        // Called for its side effect of filling the cache. If the cache were still empty when a
        // case writes to it, the tower's first own lookup would fill it and wipe out the case's
        // numbers.
        Tower.GetStats();
        return UBwSimSubsystem::Get(World->Get())->Sim.FindTower(Tower.SimId)->CachedStats;
    }
    // Returns the first popup with exactly this text, or null when there is none. The pointer
    // leads into the subsystem's list, so it must not be used once that list is cleared or grows.
    const FBwPopup* FindWords(const char* Text) const
    {
        for (const FBwPopup& Popup : Popups->Popups)
        {
            if (Popup.Text.ToStdString() == Text)
            {
                return &Popup;
            }
        }
        return nullptr;
    }
    // Rings share the popup list with the words and are told apart by their empty text. The result
    // holds copies, which stay valid when the list is cleared.
    TArray<FBwPopup> Rings() const
    {
        TArray<FBwPopup> Result;
        for (const FBwPopup& Popup : Popups->Popups)
        {
            if (Popup.Text.IsEmpty())
            {
                Result.push_back(Popup);
            }
        }
        return Result;
    }
    ABwShotVisuals& Shots() const { return *Effects->GetShotVisuals(); }
    // Gives the point the visuals should aim at for a place on the ground; bTop asks for the
    // raised point that flashes and bolts of an arc use.
    FVector Hit(const FVector& Point, const bool bTop = false) const
    {
        return BwHitPointNear(World->Get(), Point, bTop);
    }

    const FVector TowerAt = FVector(100.0, 200.0, 0.0);
    const FVector Target = FVector(700.0, 200.0, 0.0);
    // The theme refers to this system through a soft pointer, which does not keep it alive, so the
    // strong pointer here protects it from garbage collection.
    TStrongObjectPtr<UNiagaraSystem> Firestorm{NewObject<UNiagaraSystem>()};
    UBwEffectsSubsystem* Effects = nullptr;
    UBwPopupSubsystem* Popups = nullptr;
};
} // namespace BwTowerCombatWordsTestPrivate

using namespace BwTowerCombatWordsTestPrivate;

TEST_F(BwTowerCombatWordsTest, ACritShowsItsWordAndARingThatDependsOnTheTower)
{
    struct FCase
    {
        const char* Name;
        TArray<EBwTrait> Traits;
        EBwDelivery Delivery;
        bool bRing;
        bool bRingAtTarget;
        float RingSeconds;
        bool bWordOverHitPoint;
    };
    // Splash puts its ring around the target, and a tower with no delivery puts it around itself
    // at its range. The pulse and single-target towers get a word without a ring. The word hangs
    // over the hit point for projectiles and over the bare target position otherwise.
    const FCase Cases[] = {
        {"splash", {EBwTrait::Splash}, EBwDelivery::Projectile, true, true, 0.6f, true},
        {"aura", {EBwTrait::Crit}, EBwDelivery::None, true, false, 0.8f, false},
        {"pulse", {EBwTrait::Crit}, EBwDelivery::Pulse, false, false, 0.0f, false},
        {"single", {EBwTrait::Crit}, EBwDelivery::Projectile, false, false, 0.0f, true},
    };
    for (const FCase& Case : Cases)
    {
        Popups->Popups.clear();
        ABwTowerBase* const Tower = Spawn(Case.Traits, Case.Delivery);
        // Applies to all four cases but shows just in the splash one, where a radius of 200 gives
        // a ring of 320.
        StatsOf(*Tower).SplashRadius = 200.0f;
        Tower->PlayAttackWords(Target, 0);
        EXPECT_TRUE(Popups->Popups.empty()) << Case.Name << ": no flags, no words";

        Tower->PlayAttackWords(Target, Crit);
        const FBwPopup* const Word = FindWords("CRIT!");
        ASSERT_NE(Word, nullptr) << Case.Name;
        const FVector Point = Case.bWordOverHitPoint ? Hit(Target) : Target;
        EXPECT_TRUE(Word->Location.Equals(Point + FVector(0.0, 0.0, 120.0))) << Case.Name;
        EXPECT_EQ(Word->Colour, Gold);
        EXPECT_FLOAT_EQ(Word->Duration, 1.0f);
        EXPECT_EQ(FindWords("FROST NOVA"), nullptr) << Case.Name;
        const TArray<FBwPopup> Ring = Rings();
        // The count is asserted, not just expected, because Ring[0] is read below and would be out
        // of bounds in an empty list.
        ASSERT_EQ(Ring.size(), Case.bRing ? 1u : 0u) << Case.Name;
        if (!Case.bRing)
        {
            continue;
        }
        EXPECT_TRUE(Ring[0].Location.Equals(Case.bRingAtTarget ? Target : TowerAt)) << Case.Name;
        EXPECT_FLOAT_EQ(Ring[0].RingRadius, Case.bRingAtTarget ? 320.0f : Tower->GetEffectiveRange()) << Case.Name;
        EXPECT_FLOAT_EQ(Ring[0].Duration, Case.RingSeconds) << Case.Name;
    }
}

// A pulse tower's nova takes the larger of its range and its nova radius, here 600 over 400, and a
// crit widens that by 1.25 to 750. Both the popup ring and the ring of the shot visuals must show
// that size.
TEST_F(BwTowerCombatWordsTest, ACriticalFrostNovaOfAPulseTowerReachesAtLeastItsRange)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::FrostNova}, EBwDelivery::Pulse);
    FBwTowerStats& Stats = StatsOf(*Tower);
    Stats.Range = 600.0f;
    Stats.NovaRadius = 400.0f;
    // Checks the premise of the test: nothing else in this world changes the range, so the 750
    // below comes from 600 alone.
    ASSERT_FLOAT_EQ(Tower->GetEffectiveRange(), 600.0f);
    Tower->PlayAttackWords(Target, Crit | Nova);
    const FBwPopup* const Word = FindWords("FROST NOVA");
    ASSERT_NE(Word, nullptr);
    EXPECT_TRUE(Word->Location.Equals(TowerAt + FVector(0.0, 0.0, 250.0)));
    EXPECT_EQ(Word->Colour, Ice);
    EXPECT_FLOAT_EQ(Word->Duration, 1.2f);
    ASSERT_NE(FindWords("CRIT!"), nullptr) << "the crit has its own word";
    const TArray<FBwPopup> Ring = Rings();
    // One ring for two flags: a crit of a pulse tower brings no ring of its own, so this one
    // belongs to the nova.
    ASSERT_EQ(Ring.size(), 1u);
    EXPECT_FLOAT_EQ(Ring[0].RingRadius, 750.0f) << "600 times the crit's 1.25";
    EXPECT_FLOAT_EQ(Ring[0].Colour.A, 0.5f);
    ASSERT_EQ(Shots().Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 750.0f);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Width, 110.0f);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Life, 0.6f);

    Popups->Popups.clear();
    ABwTowerBase* const Projectile = Spawn({EBwTrait::FrostNova}, EBwDelivery::Projectile);
    StatsOf(*Projectile).NovaRadius = 400.0f;
    // Asking for the stats again keeps the cache as it is, so the nova radius set just before
    // survives. The range is deliberately larger, to show that a shooting tower ignores it.
    StatsOf(*Projectile).Range = 600.0f;
    Projectile->PlayAttackWords(Target, Nova);
    ASSERT_EQ(Rings().size(), 1u);
    EXPECT_FLOAT_EQ(Rings()[0].RingRadius, 400.0f) << "a plain nova of a shooting tower keeps its own radius";
}

TEST_F(BwTowerCombatWordsTest, IncomeAndGoldShowTheirAmountsInTheThemesWord)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    // The flag marks a critical income, which adds the word CRIT and stays 1.6 s instead of 1.2 s.
    // Amounts from 1,000 up get a thousands separator.
    Tower->SendIncomeCosmetics(1500, false);
    Tower->SendIncomeCosmetics(25, true);
    const FBwPopup* const Plain = FindWords("+1,500 gold");
    const FBwPopup* const Critical = FindWords("CRIT +25 gold");
    ASSERT_NE(Plain, nullptr);
    ASSERT_NE(Critical, nullptr);
    EXPECT_FLOAT_EQ(Plain->Duration, 1.2f);
    EXPECT_FLOAT_EQ(Critical->Duration, 1.6f);
    EXPECT_TRUE(Plain->Location.Equals(TowerAt + FVector(0.0, 0.0, 220.0)));

    const FVector Where(300.0, -40.0, 10.0);
    const struct
    {
        const char* Resource;
        const char* Expected;
    } Cases[] = {{"", "+2,400 gold"}, {"Acorns", "+2,400 acorns"}, {"GLIMMER Dust", "+2,400 glimmer dust"}};
    // An empty resource name falls back to "gold", and any other name is shown in lower case,
    // whatever its spelling in the theme.
    for (const auto& Case : Cases)
    {
        Popups->Popups.clear();
        Theme->ResourceName = FText::FromString(Case.Resource);
        Tower->AddGoldEarned(2400, Where);
        ASSERT_EQ(Popups->Popups.size(), 1u) << Case.Resource;
        EXPECT_EQ(Popups->Popups[0].Text.ToStdString(), Case.Expected);
        EXPECT_TRUE(Popups->Popups[0].Location.Equals(Where + FVector(0.0, 0.0, 140.0)));
        EXPECT_FLOAT_EQ(Popups->Popups[0].Duration, 1.0f);
    }
    Popups->Popups.clear();
    Tower->AddGoldEarned(2400);
    Tower->AddGoldEarned(0, Where);
    EXPECT_TRUE(Popups->Popups.empty()) << "gold without a place, or none at all, shows nothing";
    // Three themed cases and the call without a place each add 2400, which makes 9600. The two
    // income popups at the top add nothing here, because they are display only.
    EXPECT_EQ(Tower->GoldEarned, 3 * 2400 + 2400);

    // Comes last because the cases above need the theme's resource name.
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(nullptr);
    Tower->AddGoldEarned(7, Where);
    ASSERT_EQ(Popups->Popups.size(), 1u);
    EXPECT_EQ(Popups->Popups[0].Text.ToStdString(), "+7 gold") << "without a theme";
}

TEST_F(BwTowerCombatWordsTest, AnEatersExtraLifeShowsOverIt)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    Tower->SendEatCosmetics(Target, 3);
    const FBwPopup* const Word = FindWords("+1 life");
    ASSERT_NE(Word, nullptr);
    // The word hangs over the tower that ate, not over Target, which is where the meal took place.
    EXPECT_TRUE(Word->Location.Equals(TowerAt + FVector(0.0, 0.0, 220.0)));
    EXPECT_EQ(Word->Colour, FLinearColor(0.35f, 1.0f, 0.45f, 1.0f));
    EXPECT_FLOAT_EQ(Word->Duration, 1.3f);
    Popups->Popups.clear();
    // The same call with 2 instead of 3 earns no word, so the extra life is not announced at every
    // meal.
    Tower->SendEatCosmetics(Target, 2);
    EXPECT_TRUE(Popups->Popups.empty());
}

TEST_F(BwTowerCombatWordsTest, AnArcStrikeFlashesEachPointInTurnAndNamesItselfOverTheLast)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit, EBwTrait::Chain}, EBwDelivery::Projectile);
    const TArray<FVector> Points = {FVector(500.0, 0.0, 0.0), FVector(700.0, 100.0, 0.0), FVector(900.0, 0.0, 0.0)};
    Tower->PlayFusionCosmetics(BwFusionId::ArcStrike, Points, 0.0f);
    ASSERT_EQ(Shots().Flashes.size(), 3u);
    for (size_t Index = 0; Index < Points.size(); ++Index)
    {
        const FBwShotFlash& Flash = Shots().Flashes[Index];
        // Flashes sit on the raised hit point, while the word below is placed from the ordinary
        // one.
        EXPECT_TRUE(Flash.Location.Equals(Hit(Points[Index], true))) << Index;
        EXPECT_FLOAT_EQ(Flash.Size, 208.0f);
        EXPECT_EQ(Flash.Colour, Gold);
        // Subtracting the clock leaves the delay from now, which grows by 0.07 s a point: 0.07,
        // 0.14 and 0.21.
        EXPECT_NEAR(Flash.StartTime - Shots().Clock, 0.07 * (Index + 1), 1e-6) << "the first is 0.07 s late";
    }
    const FBwPopup* const Word = FindWords("ARC STRIKE");
    ASSERT_NE(Word, nullptr);
    EXPECT_TRUE(Word->Location.Equals(Hit(Points.back()) + FVector(0.0, 0.0, 160.0)));

    Shots().Flashes.clear();
    Tower->PlayFusionCosmetics(BwFusionId::ArcStrike, {}, 0.0f);
    // The points are valid here, so the fusion id 200 alone must keep the call from drawing.
    Tower->PlayFusionCosmetics(200, Points, 0.0f);
    EXPECT_TRUE(Shots().Flashes.empty()) << "no points, or no such fusion";
}

// Goes through the subsystem's OnTowerFired, the way a shot in the simulation reaches its actor,
// instead of calling the tower directly. The fusion needs both the crit flag and more than one
// hit.
TEST_F(BwTowerCombatWordsTest, ACriticalChainOfAnArcStrikeTowerStrikesEveryHitButTheFirst)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit, EBwTrait::Chain}, EBwDelivery::Projectile);
    const FBwSimTower& Record = *UBwSimSubsystem::Get(World->Get())->Sim.FindTower(Tower->SimId);
    const TArray<FVector> Hits = {FVector(500.0, 0.0, 0.0), FVector(700.0, 0.0, 0.0), FVector(900.0, 0.0, 0.0)};
    UBwSimSubsystem::Get(World->Get())->OnTowerFired(Record, Hits, 0);
    EXPECT_EQ(FindWords("ARC STRIKE"), nullptr) << "not without a crit";
    EXPECT_EQ(FindWords("CRIT!"), nullptr);
    UBwSimSubsystem::Get(World->Get())->OnTowerFired(Record, Hits, Crit);
    ASSERT_NE(FindWords("CRIT!"), nullptr);
    const FBwPopup* const Word = FindWords("ARC STRIKE");
    ASSERT_NE(Word, nullptr);
    EXPECT_TRUE(Word->Location.Equals(Hit(Hits.back()) + FVector(0.0, 0.0, 160.0)));
    TArray<FVector> Struck;
    for (const FBwShotFlash& Flash : Shots().Flashes)
    {
        // The shot itself may leave flashes in the same list, so the arc's are picked out by
        // colour and size. If either value changes in the tower, Struck comes out empty and the
        // count below fails.
        if (Flash.Colour == Gold && Flash.Size == 208.0f)
        {
            Struck.push_back(Flash.Location);
        }
    }
    ASSERT_EQ(Struck.size(), 2u) << "the two later hits";
    EXPECT_TRUE(Struck[0].Equals(Hit(Hits[1], true)));
    EXPECT_TRUE(Struck[1].Equals(Hit(Hits[2], true)));
}

// With the game at four times its speed, the ring and flashes are timed in real seconds and must
// last a quarter as long. The particle effect keeps the full length, since it is timed in game
// seconds.
TEST_F(BwTowerCombatWordsTest, AFirestormsRingFollowsTheGameSpeedAndItsEffectKeepsTheStormsLength)
{
    (*World)->GetWorldSettings()->TimeDilation = 4.0f;
    ABwTowerBase* const Tower = Spawn({EBwTrait::Splash, EBwTrait::Burn}, EBwDelivery::Projectile);
    const FVector Centre(400.0, 400.0, 0.0);
    Tower->PlayFusionCosmetics(BwFusionId::Firestorm, {Centre}, 250.0f);
    // The length is read from the fusion rules instead of being written out, so tuning the storm
    // does not break the test.
    const float Seconds = FBwSignatureFusions().FirestormSeconds;
    ASSERT_EQ(Shots().Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Life, Seconds / 4.0f);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 250.0f);
    ASSERT_EQ(Shots().Flashes.size(), 8u);
    for (size_t Index = 0; Index < 8; ++Index)
    {
        const FBwShotFlash& Flash = Shots().Flashes[Index];
        // 0.8 of 250 is 200; the small extra allows for rounding.
        EXPECT_LE(FVector::Dist2D(Flash.Location, Centre), 200.0 + 1e-3) << "within 0.8 of the radius";
        EXPECT_DOUBLE_EQ(Flash.Location.Z, 30.0);
        EXPECT_EQ(Flash.Colour, Orange);
        // The eight flashes spread evenly over the ring's life: flash 0 starts at once and flash 4
        // halfway through.
        EXPECT_NEAR(Flash.StartTime - Shots().Clock, Index * Seconds / 4.0 / 8.0, 1e-5);
    }
    ASSERT_EQ(Effects->OneOffEffects.size(), 1u);
    EXPECT_FLOAT_EQ(Effects->OneOffEffects[0].Lifetime, Seconds) << "the effect lasts the storm's game time";
    EXPECT_EQ(Effects->OneOffEffects[0].Component->GetAsset(), Firestorm.Get());
    // 250 times 0.004 gives a scale of exactly 1.
    EXPECT_NEAR(Effects->OneOffEffects[0].Component->GetComponentScale().X, 1.0, 1e-6) << "0.004 of the radius";
}

// The blocks share one tower, so rings and flashes are cleared before each new fusion. Words may
// pile up until the last block, since until then they are looked up by their text.
TEST_F(BwTowerCombatWordsTest, TheSignatureFusionsEachShowTheirOwnLook)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    const FVector A(300.0, 0.0, 0.0);
    const FVector B(600.0, 0.0, 0.0);

    Tower->PlayFusionCosmetics(BwFusionId::ChainNova, {A, B}, 180.0f);
    ASSERT_EQ(Shots().Rings.size(), 2u);
    EXPECT_FLOAT_EQ(Shots().Rings[1].Radius, 180.0f);
    // The second point's ring follows the first by one step of 0.07 s.
    EXPECT_FLOAT_EQ(Shots().Rings[1].Delay, 0.07f);
    ASSERT_EQ(Shots().Flashes.size(), 2u);
    // Half of 180 is 90.
    EXPECT_FLOAT_EQ(Shots().Flashes[0].Size, 90.0f) << "half the radius";
    ASSERT_NE(FindWords("CHAIN NOVA"), nullptr);
    EXPECT_TRUE(FindWords("CHAIN NOVA")->Location.Equals(Hit(A) + FVector(0.0, 0.0, 160.0)));

    Shots().Rings.clear();
    Shots().Flashes.clear();
    Tower->PlayFusionCosmetics(BwFusionId::Plaguefire, {A}, 50.0f);
    ASSERT_EQ(Shots().Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 120.0f) << "never narrower than 120";
    ASSERT_EQ(Shots().Flashes.size(), 2u);
    EXPECT_EQ(FindWords("PLAGUEFIRE")->Colour, Orange);

    Shots().Rings.clear();
    Shots().Flashes.clear();
    Tower->PlayFusionCosmetics(BwFusionId::ThermalShock, {A}, 0.0f);
    ASSERT_EQ(Shots().Rings.size(), 1u);
    // The radius passed in is 0, so the 160 is the fusion's own size.
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 160.0f);
    EXPECT_EQ(Shots().Flashes.size(), 2u);

    Shots().Rings.clear();
    Shots().Flashes.clear();
    // The words of the three fusions above are still in the list and would fail the check that
    // this one has none.
    Popups->Popups.clear();
    // A fusion without a look of its own still gets a gold ring, 220 wide in radius when none is
    // given.
    Tower->PlayFusionCosmetics(5, {A}, 0.0f);
    ASSERT_EQ(Shots().Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 220.0f);
    EXPECT_EQ(Shots().Rings[0].Colour, Gold);
    EXPECT_TRUE(Popups->Popups.empty()) << "the other fusions have no word";
}

// The first list holds blast centres, which get a ring and a flash each; the second holds arc
// ends, read two at a time as start and end of a bolt. Either list may be empty.
TEST_F(BwTowerCombatWordsTest, ANovaFusionRingsItsBlastsAndJoinsItsArcsInPairs)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Splash, EBwTrait::FrostNova}, EBwDelivery::Projectile);
    StatsOf(*Tower).SplashRadius = 300.0f;
    const FVector A(300.0, 0.0, 0.0);
    const FVector B(600.0, 0.0, 0.0);
    Tower->SendNovaFusionCosmetics({A, B}, {});
    ASSERT_EQ(Shots().Rings.size(), 2u);
    // 0.6 of 300 is 180, and the 72 of the flash is in turn 0.4 of that ring.
    EXPECT_FLOAT_EQ(Shots().Rings[0].Radius, 180.0f) << "0.6 of the splash";
    ASSERT_EQ(Shots().Flashes.size(), 2u);
    EXPECT_FLOAT_EQ(Shots().Flashes[0].Size, 72.0f);
    EXPECT_TRUE(Shots().Segments.empty());

    Shots().Rings.clear();
    Shots().Flashes.clear();
    Tower->SendNovaFusionCosmetics({}, {A, B});
    // One bolt can consist of several segments, so the count for a single pair is measured here
    // and used as the yardstick below.
    const size_t OneBolt = Shots().Segments.size();
    ASSERT_GT(OneBolt, 0u);
    EXPECT_LE(FVector::Dist(Shots().Segments.front().Start, Hit(A, true)), 30.0) << "from the raised hit point";
    Shots().Segments.clear();
    // A and B form a pair and the third point has no partner, so the result must match a single
    // bolt.
    Tower->SendNovaFusionCosmetics({}, {A, B, FVector(900.0, 0.0, 0.0)});
    EXPECT_EQ(Shots().Segments.size(), OneBolt) << "an odd last point draws nothing";
    EXPECT_TRUE(Shots().Rings.empty());
}

TEST_F(BwTowerCombatWordsTest, CascadeLinksFlashInQuickSuccession)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    const TArray<FVector> Links = {FVector(300.0, 0.0, 0.0), FVector(400.0, 0.0, 0.0), FVector(500.0, 0.0, 0.0)};
    Tower->SendCascadeCosmetics(5, FVector::ZeroVector, {}, {}, Links);
    // The cascade's start is a fusion of its own at the origin (one gold flash), then the three links.
    ASSERT_EQ(Shots().Flashes.size(), 4u);
    for (size_t Index = 0; Index < Links.size(); ++Index)
    {
        // Index + 1 steps over the flash of the cascade's start.
        const FBwShotFlash& Flash = Shots().Flashes[Index + 1];
        EXPECT_TRUE(Flash.Location.Equals(Hit(Links[Index])));
        EXPECT_FLOAT_EQ(Flash.Size, 70.0f);
        // The links start at 0, 0.035 and 0.07 s, half the step used between the points of an arc
        // strike.
        EXPECT_NEAR(Flash.StartTime - Shots().Clock, 0.035 * Index, 1e-6);
    }
}

TEST_F(BwTowerCombatWordsTest, AFusionPastTheTableShowsNothing)
{
    ABwTowerBase* const Tower = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    // The table's size is the first id past its end and size - 1 the last valid one, so the two
    // calls pin the limit from both sides. 255 is the largest id that fits in the type.
    Tower->SendFusionCosmetics(static_cast<uint8>(BwFusionTable().size()), {Target}, 100.0f);
    Tower->SendFusionCosmetics(255, {Target}, 100.0f);
    EXPECT_TRUE(Shots().Flashes.empty() && Shots().Rings.empty());
    Tower->SendFusionCosmetics(static_cast<uint8>(BwFusionTable().size() - 1), {Target}, 100.0f);
    EXPECT_EQ(Shots().Rings.size(), 1u) << "the last row plays";
}

// Shells fly once the attack's own look has played: 0.4 s for a splash tower without a chain, 0.1 s for any other;
// one to each point after the first, arcing at least 150 high (a quarter of the way when longer).
TEST_F(BwTowerCombatWordsTest, ShellsLeaveAfterTheAttacksLookOneToEachPoint)
{
    struct FCase
    {
        const char* What;
        TArray<EBwTrait> Traits;
        float Delay;
    };
    const FCase Cases[] = {
        {"a splash tower", {EBwTrait::Splash}, 0.4f},
        {"a splash tower that chains", {EBwTrait::Splash, EBwTrait::Chain}, 0.1f},
        {"a crit tower", {EBwTrait::Crit}, 0.1f},
    };
    const FVector Origin(0.0, 0.0, 0.0);
    const FVector Near(200.0, 0.0, 0.0);
    const FVector Far(0.0, 1000.0, 0.0);
    for (const FCase& Case : Cases)
    {
        // Shells of the previous case can still be in the list and would break the check that
        // nothing flies at once.
        Shots().Projectiles.clear();
        ABwTowerBase* const Tower = Spawn(Case.Traits, EBwDelivery::Projectile);
        // The first point is where the shells leave from, so three points make two shells.
        Tower->SendShellsCosmetics({Origin, Near, Far});
        EXPECT_TRUE(Shots().Projectiles.empty()) << Case.What << ": not at once";
        // The two ticks stop 0.05 s before the delay and 0.05 s after it: 0.35 and 0.45 s for a
        // delay of 0.4 s.
        World->TickFrames(1, Case.Delay - 0.05f);
        EXPECT_TRUE(Shots().Projectiles.empty()) << Case.What << ": not before " << Case.Delay << " s";
        World->TickFrames(1, 0.1f);
        ASSERT_EQ(Shots().Projectiles.size(), 2u) << Case.What;
        EXPECT_TRUE(Shots().Projectiles[0].Target.Equals(Near));
        // Near is 200 away and a quarter of that is 50, so the minimum of 150 applies. Far is 1000
        // away and gets 250.
        EXPECT_FLOAT_EQ(Shots().Projectiles[0].Style.ArcHeight, 150.0f);
        EXPECT_TRUE(Shots().Projectiles[1].Target.Equals(Far));
        EXPECT_FLOAT_EQ(Shots().Projectiles[1].Style.ArcHeight, 250.0f);
    }

    // A tower gone before its shells leave sends none, and fewer than two points send none at all.
    Shots().Projectiles.clear();
    // The shells are still waiting when the tower is destroyed, so the delayed launch must cope
    // with a tower that no longer exists.
    ABwTowerBase* const Gone = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    Gone->SendShellsCosmetics({Origin, Near});
    Gone->Destroy();
    World->TickFrames(1);
    World->TickFrames(1, 0.2f);
    EXPECT_TRUE(Shots().Projectiles.empty());
    Spawn({EBwTrait::Crit}, EBwDelivery::Projectile)->SendShellsCosmetics({Origin});
    World->TickFrames(1, 0.2f);
    EXPECT_TRUE(Shots().Projectiles.empty());

    // The wait is the match's: shells wait while it is paused, however long the pause.
    AWorldSettings* const Settings = (*World)->GetWorldSettings();
    ASSERT_NE(Settings, nullptr);
    ABwTowerBase* const Paused = Spawn({EBwTrait::Crit}, EBwDelivery::Projectile);
    // Any non-null pauser pauses the world, so the tower itself can take that part.
    Settings->SetPauserPlayerState(Paused);
    Paused->SendShellsCosmetics({Origin, Near});
    // Ten frames of 0.5 s are 5 s, far beyond the 0.1 s wait, so a timer that ran on through the
    // pause would show here.
    World->TickFrames(10, 0.5f);
    EXPECT_TRUE(Shots().Projectiles.empty()) << "not during a pause";
    Settings->SetPauserPlayerState(nullptr);
    // After the pause the wait still has to run, and 0.2 s covers its 0.1 s.
    World->TickFrames(1, 0.2f);
    EXPECT_EQ(Shots().Projectiles.size(), 1u) << "once the match goes on";
}

// A fan of shells opens with a flash where they leave, in the look's colour, and flies one crit-sized shell to
// each point; with no points, or from a tower without traits, nothing shows at all, not even the flash.
TEST_F(BwTowerCombatWordsTest, AFanOfShellsFlashesWhereItLeavesAndFliesOneShellToEachPoint)
{
    const FVector Origin(0.0, 0.0, 0.0);
    const FVector Near(200.0, 0.0, 0.0);
    const FVector Far(0.0, 1000.0, 0.0);
    ABwTowerBase* const Tower = Spawn({EBwTrait::Splash}, EBwDelivery::Projectile);
    // The return value tells the caller whether anything was drawn, so both refusals must give
    // false as well as leave the lists empty.
    EXPECT_FALSE(Tower->PlayShotVisual(Origin, {}));
    ABwTowerBase* const Plain = Spawn({}, EBwDelivery::Projectile);
    EXPECT_FALSE(Plain->PlayShotVisual(Origin, {Near}));
    EXPECT_TRUE(Shots().Flashes.empty() && Shots().Projectiles.empty());

    ASSERT_TRUE(Tower->PlayShotVisual(Origin, {Near, Far}));
    // Two shells leave together, yet the flash appears once, at the place they share.
    ASSERT_EQ(Shots().Flashes.size(), 1u);
    const FBwShotFlash& Flash = Shots().Flashes[0];
    EXPECT_TRUE(Flash.Location.Equals(Hit(Origin)));
    EXPECT_FLOAT_EQ(Flash.Size, 208.0f);
    EXPECT_FLOAT_EQ(Flash.Duration, 0.25f);
    ASSERT_EQ(Shots().Projectiles.size(), 2u);
    for (const FBwShotProjectile& Shell : Shots().Projectiles)
    {
        EXPECT_TRUE(Shell.From.Equals(Hit(Origin)));
        // Target keeps the point as it was passed in, while End is the hit point above it where
        // the shell comes down.
        EXPECT_TRUE(Shell.End.Equals(Hit(Shell.Target)));
        EXPECT_FLOAT_EQ(Shell.Style.Size, 52.8f);
        EXPECT_FLOAT_EQ(Shell.Style.FlightSeconds, 0.3f);
        EXPECT_EQ(Shell.Style.GlowColour, Flash.Colour) << "the flash and the shells' glow share the look's colour";
    }
}
