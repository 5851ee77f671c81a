// The tower book at the start gate: while the match waits for its players, each playing human who isn't ready yet
// gets the book once, to pick the towers of the bar before the first wave.

#include "BwLog.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Theme/BwThemeSubsystem.h"

namespace BwPlayerControllerTowerBookPrivate
{
// The game state's PromptHolds bit of the start gate (BwPromptHold::StartGate).
constexpr uint8 StartGateHold = 0x40;

bool IsPlayingHuman(const ABwPlayerState& Player)
{
    return !Player.IsABot() && !Player.IsOnlyASpectator() && !Player.IsInactive();
}
} // namespace BwPlayerControllerTowerBookPrivate

TFunction<void(TArray<FName>& Into)> ABwPlayerController::GetTowerBookMutators() const
{
    const TWeakObjectPtr<const ABwGameState> WeakState(BwGetGameState(GetWorld()));
    return [WeakState](TArray<FName>& Into)
    {
        Into.clear();
        if (const ABwGameState* const State = WeakState.Get())
        {
            Into.assign(State->Mutators.begin(), State->Mutators.end());
        }
    };
}

TFunction<void(TArray<FBwTowerBookPlayer>& Into)> ABwPlayerController::GetTowerBookPlayers() const
{
    const TWeakObjectPtr<const ABwPlayerController> WeakThis(this);
    const TWeakObjectPtr<const ABwGameState> WeakState(BwGetGameState(GetWorld()));
    return [WeakThis, WeakState](TArray<FBwTowerBookPlayer>& Into)
    {
        size_t Count = 0;
        const ABwGameState* const State = WeakState.Get();
        const ABwPlayerController* const Controller = WeakThis.Get();
        const ABwPlayerState* const Mine = Controller ? Controller->GetPlayerState<ABwPlayerState>() : nullptr;
        const auto Add = [&Into, &Count, State](const ABwPlayerState& Player, const bool bMe)
        {
            FBwTowerBookPlayer& Entry = Count < Into.size() ? Into[Count] : Into.emplace_back();
            ++Count;
            Entry.Name = Player.GetPlayerName();
            Entry.bIsMe = bMe;
            Entry.bPure = State->bPureMode;
            if (Entry.bPure)
            {
                Entry.SkillRanks.clear();
            }
            else
            {
                Entry.SkillRanks = Player.SkillRanks;
            }
        };
        // Two passes over the player array: the own player first, then the others in their order.
        for (int32 Pass = 0; State && Pass < 2; ++Pass)
        {
            for (const TObjectPtr<APlayerState>& Slot : State->PlayerArray)
            {
                const ABwPlayerState* const Player = Cast<ABwPlayerState>(Slot.Get());
                if (Player && !Player->IsABot() && (Player == Mine) == (Pass == 0))
                {
                    Add(*Player, Pass == 0);
                }
            }
        }
        Into.resize(Count);
    };
}

void ABwPlayerController::UpdateTowerBookGate(const ABwGameState* const State)
{
    using namespace BwPlayerControllerTowerBookPrivate;
    const FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    if (!State || !Hooks.IsTowerBookOpen || !Hooks.CloseTowerBook || !Hooks.IsGateTowerBookOpen)
    {
        return;
    }
    if ((State->PromptHolds & StartGateHold) == 0)
    {
        // A book opened at the gate, by the gate or by the player, shows the gate's title and ready buttons until it
        // closes: it goes with the gate.
        if (Hooks.IsGateTowerBookOpen(*this))
        {
            Hooks.CloseTowerBook(*this);
        }
        bTowerBookAutoOpened = false;
        return;
    }
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (bTowerBookAutoOpened || !Player || !IsPlayingHuman(*Player) || Player->bReadyToStart || IsInMode() ||
        !BwGetActiveTheme(this))
    {
        return;
    }
    OpenTowerBook();
    bTowerBookAutoOpened = Hooks.IsTowerBookOpen(*this);
    if (bTowerBookAutoOpened)
    {
        UE_LOG(LogBwCore, Log, "Start gate: the tower book is open for %s.", *Player->GetPlayerName());
    }
}
