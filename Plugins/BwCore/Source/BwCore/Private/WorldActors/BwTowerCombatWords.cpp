/*
 * Shows the popups, rings, flashes, effects and sounds for crits, novas, fusions, income and extra
 * lives. Attack flags go through PlayAttackWords and fusion ids through PlayFusionCosmetics, while
 * the multicast bodies check their input and unpack the arrays they were sent. The popup, effects,
 * audio and shot-visual objects are looked up afresh on each call and may be missing, in which
 * case that part is skipped. Nothing here changes a tower's stats or the game's state; the numbers
 * are read only to size and time what is drawn.
 */
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwTowerVisuals.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwCosmeticColours.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <algorithm>

namespace BwTowerCombatWordsPrivate
{
using namespace BwCosmetic;
// Half-transparent Ice, used for the nova's popup ring; the shot ring in the same branch takes
// plain Ice.
const FLinearColor NovaRingColour(Ice.R, Ice.G, Ice.B, 0.5f);
const FLinearColor LifeColour(0.35f, 1.0f, 0.45f, 1.0f);
// Fusion effects are sized by their radius: 250 units to scale 1.
constexpr float EffectScalePerUnit = 0.004f;
constexpr double FusionWordHeight = 160.0;
// Spread evenly over the storm's life, so the last flash starts at seven eighths of it.
constexpr int32 FirestormFlashes = 8;
// The firestorm's flash points are cosmetic only, and need not repeat.
FRandomStream FirestormRandom(9157);

FVector Raised(const FVector& Point, const double Height)
{
    return Point + FVector(0.0, 0.0, Height);
}

UBwPopupSubsystem* PopupsOf(const AActor& Actor)
{
    return UWorld::GetSubsystem<UBwPopupSubsystem>(Actor.GetWorld());
}

// Passes a missing effects subsystem on as null, so callers need one test before drawing.
ABwShotVisuals* ShotsOf(UBwEffectsSubsystem* const Effects)
{
    return Effects ? Effects->GetShotVisuals() : nullptr;
}

// The sound is played at this tower's own volume, worked out by GetTowerVolume on each call.
// Without an audio subsystem nothing happens.
void PlayKeySound(const ABwTowerBase& Tower, const FName Key, const FVector& Location)
{
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(&Tower))
    {
        Audio->PlaySound(Key, Location, Tower.GetTowerVolume());
    }
}

void SpawnKeyEffect(UBwEffectsSubsystem* const Effects, const FName Key, const FVector& Location, const float Scale,
                    const float Lifetime)
{
    if (Effects)
    {
        Effects->SpawnEffect(Key, Location, Scale, Lifetime);
    }
}

// Falls back to 1, normal speed, when there is no world or no settings, so callers can divide real
// time by it.
float GameSpeedOf(const AActor& Actor)
{
    const UWorld* const World = Actor.GetWorld();
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    return Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
}

// A point uniform in the disc of the radius about the centre, in plan.
FVector PointInDisc(const FVector& Centre, const double Radius)
{
    // The square root keeps the points even over the area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the disc. Using the draw directly would crowd them at
    // the centre.
    const double Distance = Radius * FMath::Sqrt(static_cast<double>(FirestormRandom.FRand()));
    const double Angle = UE_TWO_PI * FirestormRandom.FRand();
    return Centre + FVector(Distance * FMath::Cos(Angle), Distance * FMath::Sin(Angle), 0.0);
}
} // namespace BwTowerCombatWordsPrivate

// AttackFlags is a set of bits, so one attack can show both its crit and its nova. A projectile's
// landing callback calls this on arrival; other attacks call it straight from their multicast
// body.
void ABwTowerBase::PlayAttackWords(const FVector& TargetLocation, const uint8 AttackFlags)
{
    using namespace BwTowerCombatWordsPrivate;
    UBwPopupSubsystem* const Popups = PopupsOf(*this);
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (AttackFlags == 0 || !Popups || !Effects)
    {
        return;
    }
    // Kept apart from the ShouldPlay test below, because a crit still widens the nova when its own
    // words are held back.
    const bool bCrit = (AttackFlags & CritFlag) != 0;
    const FBwTowerStats& Stats = GetStats();
    const FVector Here = GetActorLocation();
    if (bCrit && Effects->ShouldPlay(this, FName("Crit")))
    {
        if (Spec.HasTrait(EBwTrait::Splash))
        {
            // Shows the area a crit's splash reaches, the same radius that PlayHitFlash uses: a
            // scatter of 0.5 on a splash of 200 gives 300.
            Popups->AddRingPopup(TargetLocation, (GetCritVariants().SplashScatter + 1.0f) * Stats.SplashRadius, Gold,
                                 0.6f);
        }
        else if (Spec.Delivery == EBwDelivery::None)
        {
            // A tower without a delivery has no burst to mark, so the ring shows its whole range
            // around itself.
            Popups->AddRingPopup(Here, GetEffectiveRange(), Gold, 0.8f);
        }
        // Only projectile towers move the word to the hit point near the target; the sound stays
        // at the target location in either case.
        const FVector WordPoint =
            Spec.Delivery == EBwDelivery::Projectile ? BwHitPointNear(this, TargetLocation, false) : TargetLocation;
        Popups->AddPopup(Raised(WordPoint, 120.0), "CRIT!", Gold, 1.0f);
        PlayKeySound(*this, FName("Combat.Crit"), TargetLocation);
        Effects->SpawnEffect(FName("Combat.Crit"), WordPoint, 2.0f, EffectLifetime);
    }
    if ((AttackFlags & NovaFlag) != 0 && Effects->ShouldPlay(this, FName("Nova")))
    {
        float Radius = Stats.NovaRadius;
        if (Spec.Delivery == EBwDelivery::Pulse)
        {
            // A pulse covers the tower's range, so its nova is drawn no smaller: a nova of 300 on
            // a range of 450 becomes 450.
            Radius = std::max(Radius, GetEffectiveRange());
        }
        // Applied after the range floor, so a crit scale above 1 carries a pulse's nova past the
        // range.
        Radius *= bCrit ? GetCritVariants().NovaRadiusScale : 1.0f;
        Popups->AddRingPopup(Here, Radius, NovaRingColour, 0.8f);
        Popups->AddPopup(Raised(Here, 250.0), "FROST NOVA", Ice, 1.2f);
        PlayKeySound(*this, FName("Combat.Nova"), Here);
        // A radius of 500 gives an effect scale of 2.
        Effects->SpawnEffect(FName("Combat.Nova"), Here, EffectScalePerUnit * Radius, EffectLifetime);
        if (ABwShotVisuals* const Shots = Effects->GetShotVisuals())
        {
            Shots->AddRing(Here, Radius, {Ice, 0.6f, 0.0f, 110.0f, 0.05f, 0.8f});
        }
    }
}

// Plays one fusion's look at the given points. The first point carries the sound, and most looks
// are centred on it; Chain Nova and Arc Strike also draw at every other point. Radius matters only
// to Chain Nova, Firestorm and Plaguefire, so callers may pass 0 for the rest.
void ABwTowerBase::PlayFusionCosmetics(const uint8 Fusion, const TArray<FVector>& Points, const float Radius)
{
    using namespace BwTowerCombatWordsPrivate;
    const FBwFusionRow* const Row = BwFusionRow(Fusion);
    // Points.front() is read below without another test, so an empty list has to leave here.
    if (!Row || Points.empty() || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    // The row's cue serves three lookups: the sound, the spawned effect and the ShouldPlay test.
    const FName Key(*Row->SoundCue);
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    // A firestorm burns for seconds; it always shows.
    if (Fusion != BwFusionId::Firestorm && Effects && !Effects->ShouldPlay(this, Key))
    {
        return;
    }
    PlayKeySound(*this, Key, Points.front());
    ABwShotVisuals* const Shots = ShotsOf(Effects);
    UBwPopupSubsystem* const Popups = PopupsOf(*this);
    const float Scale = EffectScalePerUnit * Radius;
    const FVector First = Points.front();
    const FVector FirstHit = BwHitPointNear(this, First, false);
    // Holds the popup pointer by value and tests it on each use, so the cases can call it without
    // a check.
    const auto Word = [Popups](const FVector& Over, const char* Text, const FLinearColor& Colour)
    {
        if (Popups)
        {
            Popups->AddPopup(Raised(Over, FusionWordHeight), Text, Colour, 1.2f);
        }
    };
    switch (Fusion)
    {
    case BwFusionId::ChainNova:
        for (size_t Index = 0; Index < Points.size(); ++Index)
        {
            // The blasts ripple outward in list order, 0.07 seconds apart, so the third starts
            // after 0.14. The spawned effects take no delay and start together.
            const float Delay = 0.07f * Index;
            if (Shots)
            {
                Shots->AddRing(Points[Index], Radius, {Ice, 0.4f, Delay, 60.0f, 0.15f, 2.0f});
                Shots->AddFlash(BwHitPointNear(this, Points[Index], false), Ice, 0.5f * Radius, 0.3f, Delay);
            }
            SpawnKeyEffect(Effects, Key, Points[Index], Scale, EffectLifetime);
        }
        Word(FirstHit, "CHAIN NOVA", Ice);
        return;
    // Sizes are fixed here. The orange flash is larger and lasts longer than the ice one, so it is
    // still seen after the ice has gone.
    case BwFusionId::ThermalShock:
        if (Shots)
        {
            Shots->AddFlash(FirstHit, Orange, 170.0f, 0.3f, 0.0f);
            Shots->AddFlash(FirstHit, Ice, 110.0f, 0.2f, 0.0f);
            Shots->AddRing(First, 160.0f, {Orange, 0.35f, 0.0f, 45.0f, 0.2f, 2.0f});
        }
        SpawnKeyEffect(Effects, Key, FirstHit, 2.0f, EffectLifetime);
        return;
    case BwFusionId::Firestorm:
    {
        // Given in game seconds. At double speed a storm of 6 seconds gets a Life of 3 real
        // seconds, and the floor of 0.01 keeps the division finite when the speed is zero.
        const float Seconds = BwGetSignatureFusions(BwGetRules(this)).FirestormSeconds;
        // The ring lasts the storm's game time, shown in real time.
        const float Life = Seconds / std::max(GameSpeedOf(*this), 0.01f);
        if (Shots)
        {
            Shots->AddRing(First, Radius, {Orange, Life, 0.0f, 40.0f, 0.85f, 1.2f});
            for (int32 Index = 0; Index < FirestormFlashes; ++Index)
            {
                // Centres stay within 80 percent of the radius, inside the ring. With a Life of 4
                // the flashes start half a second apart, the last at 3.5.
                const FVector At = Raised(PointInDisc(First, 0.8 * Radius), 30.0);
                Shots->AddFlash(At, Orange, 0.35f * Radius, 0.35f, Index * Life / FirestormFlashes);
            }
        }
        // Takes the undivided Seconds, where the ring and the flashes take Life.
        SpawnKeyEffect(Effects, Key, First, Scale, Seconds);
        return;
    }
    case BwFusionId::ArcStrike:
        for (size_t Index = 0; Index < Points.size(); ++Index)
        {
            const FVector Top = BwHitPointNear(this, Points[Index], true);
            if (Shots)
            {
                // The count starts at one because MulticastChainCosmetics leaves out the chain's
                // first hit. The first point here is the chain's second, whose bolt also waits
                // 0.07 seconds, so flash and bolt fall together.
                Shots->AddFlash(Top, Gold, 208.0f, 0.3f, 0.07f * (Index + 1));
            }
            SpawnKeyEffect(Effects, Key, Top, 2.0f, EffectLifetime);
        }
        Word(BwHitPointNear(this, Points.back(), false), "ARC STRIKE", Gold);
        return;
    case BwFusionId::Plaguefire:
    {
        // Keeps a small or zero radius visible: the ring is never under 120, and the effect's
        // scale never under 0.48.
        const float Wide = std::max(Radius, 120.0f);
        if (Shots)
        {
            Shots->AddFlash(FirstHit, Orange, 190.0f, 0.35f, 0.0f);
            Shots->AddFlash(FirstHit, Green, 120.0f, 0.25f, 0.0f);
            Shots->AddRing(First, Wide, {Orange, 0.45f, 0.0f, 50.0f, 0.1f, 2.0f});
        }
        SpawnKeyEffect(Effects, Key, FirstHit, EffectScalePerUnit * Wide, EffectLifetime);
        Word(FirstHit, "PLAGUEFIRE", Orange);
        return;
    }
    // Serves every table row without a case of its own, with fixed sizes that ignore Radius.
    default:
        if (Shots)
        {
            Shots->AddFlash(FirstHit, Gold, 160.0f, 0.3f, 0.0f);
            Shots->AddRing(First, 220.0f, {Gold, 0.4f, 0.0f, 45.0f, 0.15f, 2.0f});
        }
        SpawnKeyEffect(Effects, Key, FirstHit, 2.0f, EffectLifetime);
        return;
    }
}

// ---- The multicast bodies of the fusions, gold and lives

void ABwTowerBase::MulticastFusionCosmetics_Implementation(const uint8 Fusion, const TArray<FVector_NetQuantize>& Where,
                                                           const float Radius)
{
    // An id beyond the table is dropped before the points are copied out of their network form.
    if (Fusion < BwFusionTable().size())
    {
        PlayFusionCosmetics(Fusion, TArray<FVector>(Where.begin(), Where.end()), Radius);
    }
}

// Blasts are single points, while Arcs is a flat list of pairs, each a start followed by its end.
// Either may be empty; SendCascadeCosmetics sends arcs alone.
void ABwTowerBase::MulticastNovaFusionCosmetics_Implementation(const TArray<FVector_NetQuantize>& Blasts,
                                                               const TArray<FVector_NetQuantize>& Arcs)
{
    using namespace BwTowerCombatWordsPrivate;
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = ShotsOf(Effects);
    if (!Shots)
    {
        return;
    }
    const UBwGameRules* const Rules = BwGetRules(this);
    // Without rules, a default-constructed FBwNovaFusions supplies the share.
    const float Share = Rules ? Rules->NovaFusions.ShatterRadiusShare : FBwNovaFusions().ShatterRadiusShare;
    // A share of 0.5 on a splash of 200 draws shatter rings of 100.
    const float Radius = GetStats().SplashRadius * Share;
    for (const FVector& Blast : Blasts)
    {
        Shots->AddRing(Blast, Radius, {Ice, 0.35f, 0.0f, 40.0f, 0.2f, 2.0f});
        Shots->AddFlash(BwHitPointNear(this, Blast, false), Ice, 0.4f * Radius, 0.25f, 0.0f);
    }
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    const FBwTowerVisuals* const Role = FindRoleVisuals();
    FBwShotBoltStyle Bolt;
    Bolt.CoreColour = Visuals ? Visuals->UIPrimaryColor : Ice;
    // The glow falls back to the core colour, which itself falls back to Ice, so a tower of one
    // look draws bolts in a single colour.
    Bolt.GlowColour = Role ? Role->UIPrimaryColor : Bolt.CoreColour;
    Bolt.Width = 20.0f;
    Bolt.Life = 0.35f;
    Bolt.Jitter = 30.0f;
    // Testing Index + 1 skips a last point without a partner, so five points give two bolts. It
    // also avoids subtracting from an unsigned size, which would wrap on an empty list.
    for (size_t Index = 0; Index + 1 < Arcs.size(); Index += 2)
    {
        Shots->AddBolt(BwHitPointNear(this, Arcs[Index], true), BwHitPointNear(this, Arcs[Index + 1], true), Bolt);
    }
}

void ABwTowerBase::MulticastCascadeLinkCosmetics_Implementation(const TArray<FVector_NetQuantize>& Where)
{
    using namespace BwTowerCombatWordsPrivate;
    static const FName Cue("Fusion.CascadeLink");
    if (Where.empty() || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    // Asked once for the whole list, so the links show together or not at all.
    if (!Effects || !Effects->ShouldPlay(this, Cue))
    {
        return;
    }
    PlayKeySound(*this, Cue, Where.front());
    ABwShotVisuals* const Shots = Effects->GetShotVisuals();
    for (size_t Index = 0; Index < Where.size(); ++Index)
    {
        const FVector Point = BwHitPointNear(this, Where[Index], false);
        if (Shots)
        {
            // Each link lights 0.035 seconds after the one before, so the fifth waits 0.14.
            Shots->AddFlash(Point, Gold, 70.0f, 0.2f, 0.035f * Index);
        }
        Effects->SpawnEffect(Cue, Point, 1.0f, EffectLifetime);
    }
}

// A crit changes the prefix and the popup's last argument, but not the sound, which plays even
// when there is no popup subsystem.
void ABwTowerBase::MulticastIncomeCosmetics_Implementation(const int64 Amount, const bool bCrit)
{
    using namespace BwTowerCombatWordsPrivate;
    if (IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    if (UBwPopupSubsystem* const Popups = PopupsOf(*this))
    {
        // An amount of 50 reads "+50 gold", or "CRIT +50 gold" on a crit. The cast to double is
        // exact up to 2 to the power 53.
        const FString Text = FString(bCrit ? "CRIT +" : "+") +
                             FString::Printf("%s gold", *BwWholeNumberString(static_cast<double>(Amount)));
        Popups->AddPopup(Raised(GetActorLocation(), 220.0), Text, Gold, bCrit ? 1.6f : 1.2f);
    }
    PlayKeySound(*this, FName("Game.Income"), GetActorLocation());
}

void ABwTowerBase::MulticastGoldEarnedCosmetics_Implementation(const FVector_NetQuantize Where, const int64 Amount)
{
    using namespace BwTowerCombatWordsPrivate;
    UBwPopupSubsystem* const Popups = PopupsOf(*this);
    if (!Popups || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    // The theme may rename the resource; its name is put in lower case to sit in the phrase. A
    // missing theme or an empty name gives "gold".
    const FString Word =
        Theme && !Theme->ResourceName.IsEmpty() ? Theme->ResourceName.ToString().ToLower() : FString("gold");
    Popups->AddPopup(Raised(Where, 140.0),
                     FString::Printf("+%s %s", *BwWholeNumberString(static_cast<double>(Amount)), *Word), Gold, 1.0f);
}

// Reached from MulticastEatCosmetics when its code is 3. It shows words only and plays no sound.
void ABwTowerBase::PlayExtraLifeWords()
{
    using namespace BwTowerCombatWordsPrivate;
    if (UBwPopupSubsystem* const Popups = PopupsOf(*this))
    {
        Popups->AddPopup(Raised(GetActorLocation(), 220.0), "+1 life", LifeColour, 1.3f);
    }
}
