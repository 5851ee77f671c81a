#include "BwLog.h"
#include "GameFramework/Controller.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwTowerSpec.h"
#include "Text/Text.h"
#include "WorldActors/BwTowerBase.h"

namespace BwGameModeUpgrade
{
FString RequesterName(const AController* Controller)
{
    const APlayerState* const Player = Controller ? Controller->PlayerState.Get() : nullptr;
    return Player ? Player->GetPlayerName() : FString("AutoPlay");
}
} // namespace BwGameModeUpgrade

FString ABwGameMode::CheckUpgrade(AController* Controller, ABwTowerBase* Tower, const int32 BranchIndex) const
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    if (bWatch && Player && !Player->IsABot())
    {
        return "You're watching the AI play: they build, you watch.";
    }
    if (!LoadedRules || !GetBwGameState() || IsMatchOver())
    {
        return "The match is over.";
    }
    if (!IsValid(Tower) || Tower->IsActorBeingDestroyed() || !Tower->HasSpec())
    {
        return "There's no tower there.";
    }
    const FString Name = Tower->Spec.DisplayName.ToString();
    if (!Tower->HasNextLevel())
    {
        return FString::Printf("%s can't be upgraded yet.", *Name);
    }
    if (FString Refusal = GetPendingMergeRefusal(Tower); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    // Who may upgrade whose tower comes with the permissions; until then every player may.
    const bool bBranchPoint = Tower->IsChoosingBranch();
    if (!bBranchPoint || (BranchIndex >= 0 && BranchIndex < static_cast<int32>(Tower->Spec.Branches.size())))
    {
        return GetSavingHoldRefusal(Controller);
    }
    return FString::Printf("Choose which way %s goes first.", *Name);
}

FString ABwGameMode::TryUpgradeTower(AController* Controller, ABwTowerBase* Tower, const int32 BranchIndex)
{
    if (FString Refusal = CheckUpgrade(Controller, Tower, BranchIndex); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    const int64 Price = Tower->GetNextLevelCost(BranchIndex);
    const bool bBranchPoint = Tower->IsChoosingBranch();
    const ABwPlayerState* const Payer = GetPurseOwner(Controller);
    const auto PurseGold = [this, Payer] { return Payer ? Payer->Gold : GetBwGameState()->Gold; };
    if (PurseGold() < Price)
    {
        return FString::Printf("Not enough gold: the upgrade costs %s.", *FText::AsNumber(Price).ToString());
    }
    PayAndLevelUpTower(Controller, Tower, Price, bBranchPoint ? BranchIndex : -1);
    SendGameEvent("Game.Upgrade", Tower->GetActorLocation());
    const FString Way =
        bBranchPoint && Tower->Branch >= 0 && Tower->Branch < static_cast<int32>(Tower->Spec.Branches.size())
            ? ", the " + Tower->Spec.Branches[Tower->Branch].Name.ToString() + " way"
            : FString();
    UE_LOG(LogBwCore, Log, "%s upgraded %s to level %d%s (%lld gold left).",
           *BwGameModeUpgrade::RequesterName(Controller), *Tower->Spec.DisplayName.ToString(), Tower->Tier, *Way,
           static_cast<long long>(PurseGold()));
    return FString();
}
