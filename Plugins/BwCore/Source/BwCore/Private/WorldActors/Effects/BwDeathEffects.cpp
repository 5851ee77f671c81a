/*
 * Shows and sounds the death of one enemy. SpawnDeathEffect looks up the enemy's visuals in the
 * active theme, then works in a fixed order: confetti, thinning, the theme's own effect and sound,
 * the keyed extras for frozen, burning or critical kills, and last the drawn accents. Thinning
 * works by setting the local Effects pointer to null, so everything visual after that point tests
 * it while the audio goes on. The helpers draw their random details from one shared stream.
 */
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwTowerVolume.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <cmath>

namespace BwDeathEffectsPrivate
{
const FLinearColor Ice(0.6f, 0.88f, 1.0f, 1.0f);
const FLinearColor Ember(1.0f, 0.45f, 0.1f, 1.0f);
const FLinearColor CritGold(1.0f, 0.85f, 0.2f, 1.0f);
const FLinearColor BossRed(1.0f, 0.35f, 0.15f, 1.0f);
const FLinearColor ConfettiPink(1.0f, 0.55f, 0.85f, 1.0f);
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float EffectLifetime = 1.5f;

// The look's own random details; presentation only, so it never touches the match's streams.
FRandomStream& Random()
{
    // Seeded once per process and shared by every death, so one more or one fewer draw anywhere
    // shifts the details of all later deaths.
    static FRandomStream Stream(0x0DEA7);
    return Stream;
}

float Between(const float Min, const float Max)
{
    return Random().FRandRange(Min, Max);
}

// A uniformly random point of a horizontal disc.
FVector InDisc(const double Radius)
{
    const double Angle = 2.0 * UE_DOUBLE_PI * Random().GetFraction();
    // The square root spreads the points evenly over the area; without it they would crowd the
    // centre. A fraction of 0.25 lands at half the radius, inside which lies a quarter of the
    // disc.
    const double Reach = Radius * std::sqrt(Random().GetFraction());
    return FVector(Reach * std::cos(Angle), Reach * std::sin(Angle), 0.0);
}

// Gives a pointer into the theme's own map, so use it at once and don't keep it. Null when there
// is no theme, no definition or no entry for the VisualId, and the death then has neither picture
// nor sound.
const FBwEnemyVisuals* FindEnemyVisuals(const ABwEnemy& Enemy)
{
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(&Enemy);
    if (!Theme || !Enemy.Definition)
    {
        return nullptr;
    }
    const auto Found = Theme->EnemyVisuals.find(Enemy.Definition->VisualId);
    return Found != Theme->EnemyVisuals.end() ? &Found->second : nullptr;
}

bool HasConfetti(const ABwEnemy& Enemy)
{
    const IBwMatchStateView* const State = BwFindMatchState(&Enemy);
    // The rules are checked here because PlayConfetti dereferences them without a test of its own;
    // call that one only after this gave true.
    return State && BwGetRules(&Enemy) && State->HasConfettiMutator();
}

void PlayConfetti(UBwEffectsSubsystem& Effects, ABwShotVisuals& Shots, const ABwEnemy& Enemy, const FVector& Root,
                  const FVector& At, const float Display, const bool bAlways)
{
    const FBwMutatorRules& Mutator = BwGetRules(&Enemy)->MutatorRules;
    const AWorldSettings* const Settings = Enemy.GetWorld()->GetWorldSettings();
    // Game speed shortens the ring's life but slow motion doesn't lengthen it: at a dilation of 4
    // the ring gets a quarter of ConfettiSeconds, at 0.5 the full value.
    const float Speed = FMath::Max(Settings ? Settings->GetEffectiveTimeDilation() : 1.0f, 1.0f);
    Shots.AddRing(Root, Mutator.ConfettiRadius,
                  {ConfettiPink, Mutator.ConfettiSeconds / Speed, 0.0f, 10.0f, 1.0f, 0.6f});
    // The ring is already added, so thinning drops only the ten pieces. With bAlways set
    // ShouldPlay isn't asked and its accumulator stays as it was.
    if (!bAlways && !Effects.ShouldPlay(Enemy.Definition, FName("Death")))
    {
        return;
    }
    for (int32 Piece = 0; Piece < 10; ++Piece)
    {
        // At a Display of 1 the pieces lie up to 80 units out and from 10 below to 50 above the
        // body's centre.
        const FVector Where = At + InDisc(80.0 * Display) + FVector(0.0, 0.0, Between(-0.2f, 1.0f) * 50.0 * Display);
        const uint8 Hue = static_cast<uint8>(Random().RandHelper(256));
        Shots.AddFlash(Where, FLinearColor::MakeFromHSV8(Hue, 200, 255), Between(0.1f, 0.2f) * 50.0f * Display, 0.6f,
                       Between(0.0f, 0.15f));
    }
}

void PlayAccents(ABwShotVisuals& Shots, const ABwEnemy& Enemy, const FVector& Root, const FVector& At,
                 const float Display)
{
    const double Unit = 50.0 * Display;
    // Frozen wins over burning, so a death shows shards or sparks but not both. The critical and
    // boss accents below are separate tests and add to whichever was drawn.
    if (Enemy.bFrozen)
    {
        Shots.AddFlash(At, Ice, 60.0f * Display, 0.25f, 0.0f);
        for (int32 Shard = 0; Shard < 8; ++Shard)
        {
            // Shards start 45 degrees apart and turn by at most 0.4712 radians, about 27 degrees.
            // That is less than the spacing, so no shard overtakes its neighbour and the burst
            // stays spread all round.
            const double Angle = Shard * UE_DOUBLE_PI / 4.0 + Between(0.0f, 0.4712f);
            const FVector Raw(std::cos(Angle), std::sin(Angle), Between(-0.2f, 0.9f));
            const FVector Direction = Raw.SizeSquared() < 1.0e-8 ? FVector::ZeroVector : Raw.GetSafeNormal();
            FBwShotBoltStyle Style;
            Style.CoreColour = White;
            Style.GlowColour = Ice;
            // The floor keeps the shards of small enemies visible: a Display of 1 gives 8 rather
            // than 6, a Display of 2 gives 12.
            Style.Width = FMath::Max(6.0f * Display, 8.0f);
            Style.Life = 0.35f;
            // At a Display of 1 a shard begins 15 units from the centre and ends 60 to 90 units
            // from it.
            Shots.AddBolt(At + Direction * (Unit * 0.3), At + Direction * (Unit * Between(1.2f, 1.8f)), Style);
        }
    }
    else if (Enemy.BurnStacks > 0)
    {
        Shots.AddFlash(At, Ember, 55.0f * Display, 0.3f, 0.0f);
        for (int32 Spark = 0; Spark < 8; ++Spark)
        {
            const FVector Where = At + InDisc(35.0 * Display) + FVector(0.0, 0.0, Between(0.3f, 1.4f) * Unit);
            Shots.AddFlash(Where, Ember, static_cast<float>(Between(0.12f, 0.22f) * Unit), 0.45f,
                           Between(0.105f, 0.49f));
        }
    }
    if (Enemy.bCritKill)
    {
        Shots.AddFlash(At, CritGold, 80.0f * Display, 0.3f, 0.0f);
        Shots.AddRing(Root, 100.0f * Display, {CritGold, 0.35f, 0.0f, 50.0f, 0.2f, 2.0f});
    }
    if (Enemy.Stats.bBoss)
    {
        Shots.AddFlash(At, White, 150.0f * Display, 0.5f, 0.0f);
        // The radius is fixed and doesn't follow Display, unlike that of the critical ring.
        Shots.AddRing(Root, 1200.0f, {BossRed, 1.1f, 0.0f, 150.0f, 0.05f, 2.5f});
    }
}
} // namespace BwDeathEffectsPrivate

void UBwEffectsSubsystem::SpawnDeathEffect(ABwEnemy* const Enemy)
{
    using namespace BwDeathEffectsPrivate;
    const UWorld* const World = Enemy ? Enemy->GetWorld() : nullptr;
    if (!World || World->IsNetMode(NM_DedicatedServer) || BwIsBatchRun())
    {
        return;
    }
    const FBwEnemyVisuals* const Visuals = FindEnemyVisuals(*Enemy);
    if (!Visuals)
    {
        return;
    }
    const FVector Root = Enemy->GetRootComponent() ? Enemy->GetActorLocation() : FVector::ZeroVector;
    const FVector At = Root + FVector(0.0, 0.0, Enemy->BodyCentreHeight);
    UBwEffectsSubsystem* Effects = Get(Enemy);
    UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(Enemy);
    const UBwGameRules* const Rules = BwGetRules(Enemy);
    const float Display = Enemy->GetDisplayScale();
    // Without match rules the class defaults supply DeathFxPerSize, so a death can still be sized.
    const float Size =
        Display * (Rules ? Rules : UBwGameRules::StaticClass()->GetDefaultObject<UBwGameRules>())->DeathFxPerSize;
    const bool bMinimal = FBwPlayerSettings::Get().EffectsDetail == EBwEffectsDetail::Minimal;
    // Bosses and minibosses are exempt from thinning; a critical kill is exempt only at the test
    // further down.
    const bool bAlways = Enemy->Stats.bBoss || (Enemy->Definition && Enemy->Definition->bMiniboss);

    if (Effects && !bMinimal && HasConfetti(*Enemy))
    {
        if (ABwShotVisuals* const Shots = Effects->GetShotVisuals())
        {
            PlayConfetti(*Effects, *Shots, *Enemy, Root, At, Display, bAlways);
        }
    }
    // The order of the tests matters: a boss, miniboss or critical kill ends the condition before
    // ShouldPlay, so it takes no turn from the ordinary deaths of its kind.
    if (Effects && !(bAlways || Enemy->bCritKill) && !Effects->ShouldPlay(Enemy->Definition, FName("Death")))
    {
        // A thinned death still sounds.
        Effects = nullptr;
    }
    if (Effects)
    {
        // The half extra for a critical kill goes through the soft size limit of the spawn: a Size
        // of 4 asks for 6 and is drawn at about 5.79.
        Effects->SpawnSystemPooled(BwLoadEffectSystem(Visuals->DeathEffect), At, FRotator::ZeroRotator,
                                   Enemy->bCritKill ? Size * 1.5f : Size, EffectLifetime);
    }
    if (Audio)
    {
        if (USoundBase* const Sound = BwResolveSoundAsset(Visuals->DeathSound))
        {
            Audio->PlaySlotSound(Sound, At, FBwTowerVolume());
        }
    }
    // At most two keys come out, one for the status and one for the critical hit. A frozen
    // critical kill plays Death.Shatter and then Death.Crit; a plain kill has two empty names and
    // the loop skips both.
    const FName First = Enemy->bFrozen          ? FName("Death.Shatter")
                        : Enemy->BurnStacks > 0 ? FName("Death.Ash")
                                                : NAME_None;
    const FName Second = Enemy->bCritKill ? FName("Death.Crit") : NAME_None;
    for (const FName Key : {First, Second})
    {
        if (Key.IsNone())
        {
            continue;
        }
        if (Effects)
        {
            Effects->SpawnSystemPooled(Effects->FindThemeEffect(Key), At, FRotator::ZeroRotator, Size, EffectLifetime);
        }
        if (Audio)
        {
            Audio->PlaySound(Key, At, FBwTowerVolume());
        }
    }
    // Minimal detail leaves out confetti and accents, while the theme's effects above still spawn.
    if (Effects && !bMinimal)
    {
        if (ABwShotVisuals* const Shots = Effects->GetShotVisuals())
        {
            PlayAccents(*Shots, *Enemy, Root, At, Display);
        }
    }
}
