/*
 * Announces an enemy's ability with a word over each target and one ring around the enemy. The
 * sending half reduces the ability to a one-byte code and passes it with the target points to a
 * multicast; the receiving half turns that code back into a word, a colour and a ring radius. Both
 * halves must agree on the two codes declared here.
 */
#include "Engine/World.h"
#include "Math/LinearColor.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

namespace BwEnemyAbilityCosmeticsPrivate
{
constexpr uint8 ThrowAbility = 0;
constexpr uint8 CureAbility = 1;
const FLinearColor ThrowColour(1.0f, 0.45f, 0.15f, 1.0f);
const FLinearColor CureColour(0.45f, 1.0f, 0.55f, 1.0f);
constexpr double WordHeight = 150.0;
constexpr float WordSeconds = 1.1f;
constexpr float RingSeconds = 0.6f;
} // namespace BwEnemyAbilityCosmeticsPrivate

void ABwEnemy::SendAbilityCosmetics(const TArray<FVector>& Points, const bool bSecond)
{
    using namespace BwEnemyAbilityCosmeticsPrivate;
    const TArray<FVector_NetQuantize> Targets(Points.begin(), Points.end());
    MulticastAbilityCosmetics(Targets, bSecond ? ThrowAbility : CureAbility);
}

void ABwEnemy::MulticastAbilityCosmetics_Implementation(const TArray<FVector_NetQuantize>& Targets, const uint8 Ability)
{
    using namespace BwEnemyAbilityCosmeticsPrivate;
    UBwPopupSubsystem* const Popups = UWorld::GetSubsystem<UBwPopupSubsystem>(GetWorld());
    if (!Popups || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    const bool bThrow = Ability == ThrowAbility;
    const FLinearColor& Colour = bThrow ? ThrowColour : CureColour;
    // A code other than ThrowAbility shows as a cure, so a third ability would need its own case
    // here, in the colour and in the ring radius.
    const FString Word = bThrow ? "THROWN!" : "CURED";
    for (const FVector& Target : Targets)
    {
        Popups->AddPopup(Target + FVector(0.0, 0.0, WordHeight), Word, Colour, WordSeconds);
    }
    Popups->AddRingPopup(GetActorLocation(), bThrow ? Stats.Throw.Radius : Stats.Cure.Radius, Colour, RingSeconds);
}
