/*
 * Merges hits into batches on the sending side and keeps a short list of numbers to draw on the
 * receiving side. AddDamage collects into Pending, Tick calls Flush to send the batches old
 * enough, and ShowNumbers filters what arrives into Shown, which GetRecentNumbers trims when it is
 * read. Batch and display ages both use the world's real time, so they don't depend on game speed.
 */
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"
#include "Profile/BwPlayerSettings.h"
#include "WorldActors/BwMatchStateView.h"

#include <algorithm>

namespace BwDamageNumbersSubsystemPrivate
{
constexpr float Offsets[] = {0.0f, -18.0f, 18.0f, -36.0f, 36.0f};
} // namespace BwDamageNumbersSubsystemPrivate

TStatId UBwDamageNumbersSubsystem::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwDamageNumbersSubsystem, STATGROUP_Tickables);
}

double UBwDamageNumbersSubsystem::GetRealTime() const
{
    const UWorld* const World = GetWorld();
    return World ? World->GetRealTimeSeconds() : 0.0;
}

int32 UBwDamageNumbersSubsystem::GetLocalPlayerId() const
{
    const APlayerController* const Controller = UGameplayStatics::GetPlayerController(GetWorld(), 0);
    const APlayerState* const State = Controller ? Controller->PlayerState.Get() : nullptr;
    return State ? State->GetPlayerId() : -1;
}

void UBwDamageNumbersSubsystem::AddDamage(AActor* const Target, const float Amount, const EBwDamageNumberKind Kind,
                                          const int32 PlayerId, const TOptional<FVector>& Location)
{
    // Written as a negation so that NaN is turned away too.
    if (!(Amount > 0.0f))
    {
        return;
    }
    FBwPendingDamage& Entry = Pending[FBwDamageKey{FWeakObjectPtr(Target), Kind, PlayerId}];
    // Only positive amounts are ever added, so an amount of 0 marks a new entry. Later hits leave
    // FirstTime alone: 12 at 1.00 s and 8 at 1.10 s become one 20, due from 1.15 s and placed at
    // the second hit.
    if (!(Entry.Amount > 0.0f))
    {
        Entry.FirstTime = GetRealTime();
    }
    Entry.Amount += Amount;
    Entry.Location = Location ? *Location : Target ? Target->GetActorLocation() : FVector::ZeroVector;
    Entry.Location.Z += Rise;
}

void UBwDamageNumbersSubsystem::Flush()
{
    const UWorld* const World = GetWorld();
    IBwMatchStateView* const GameState = BwFindMatchState(World);
    const double Now = GetRealTime();
    TArray<FBwDamageNumber>& Due = DueScratch;
    Due.clear();
    for (auto It = Pending.begin(); It != Pending.end();)
    {
        if (Now - It->second.FirstTime < MergeSeconds)
        {
            ++It;
            continue;
        }
        FBwDamageNumber& Number = Due.emplace_back();
        Number.Location = It->second.Location;
        Number.Amount = It->second.Amount;
        Number.Kind = It->first.Kind;
        Number.PlayerId = It->first.PlayerId;
        // Taken out before the game state is checked, so batches that can't be sent don't pile up.
        It = Pending.erase(It);
    }
    if (!GameState || Due.empty())
    {
        return;
    }
    // Nearly always the numbers fit one multicast: they go without a copy.
    if (Due.size() <= static_cast<size_t>(MaxPerMulticast))
    {
        GameState->SendDamageNumbers(Due);
        return;
    }
    // 250 numbers go out as 100, 100 and 50.
    for (size_t First = 0; First < Due.size(); First += MaxPerMulticast)
    {
        const size_t Last = std::min(Due.size(), First + static_cast<size_t>(MaxPerMulticast));
        GameState->SendDamageNumbers(TArray<FBwDamageNumber>(Due.begin() + First, Due.begin() + Last));
    }
}

void UBwDamageNumbersSubsystem::ShowNumbers(const TArray<FBwDamageNumber>& Numbers)
{
    const FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    const int32 LocalId = Settings.bOnlyMyDamageNumbers ? GetLocalPlayerId() : -1;
    for (const FBwDamageNumber& Number : Numbers)
    {
        const bool bLeftOut =
            Settings.DamageNumbers == EBwDamageNumbersMode::Off ||
            (Settings.DamageNumbers == EBwDamageNumbersMode::CritsOnly && Number.Kind != EBwDamageNumberKind::Crit) ||
            (Settings.bOnlyMyDamageNumbers && Number.PlayerId != LocalId);
        if (bLeftOut)
        {
            ++LeftOutCount;
            continue;
        }
        if (static_cast<int32>(Shown.size()) >= MaxShown)
        {
            // Numbers are appended as they arrive, so the first is the oldest and makes room.
            Shown.erase(Shown.begin());
        }
        // Cycles through the five offsets, so the sixth number is centred again; the 5 must match
        // the length of Offsets.
        Shown.push_back({Number.Location, Number.Amount, Number.Kind, GetRealTime(),
                         BwDamageNumbersSubsystemPrivate::Offsets[ShownCount % 5]});
        ++ShownCount;
    }
}

const TArray<FBwShownDamageNumber>& UBwDamageNumbersSubsystem::GetRecentNumbers()
{
    const double Now = GetRealTime();
    // Expired numbers leave only here; between calls MaxShown is what bounds the list. The
    // returned reference is to the live list, which the next ShowNumbers may change.
    std::erase_if(Shown, [Now](const FBwShownDamageNumber& Number) { return Now - Number.SpawnTime > ShowSeconds; });
    return Shown;
}

void UBwDamageNumbersSubsystem::Tick(float /*DeltaSeconds*/)
{
    if (!Pending.empty())
    {
        Flush();
    }
}
