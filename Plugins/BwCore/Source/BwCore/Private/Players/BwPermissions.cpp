/*
 * Decides whether a player may act on a tower or use a power, and words the refusal. A tower
 * action first meets the test for a human watching the AI, then CheckOwner, which lets exempt
 * players through and asks KindTable about the rest. Powers have a check of their own that looks
 * at the player and the game state, never at a tower. CheckSell uses the sell verdict to choose
 * between a request to the host and a message on the player's screen. No verdict is stored: each
 * call works it out again from the current state.
 */
#include "Players/BwPermissions.h"

#include "Engine/World.h"
#include "Misc/AssertionMacros.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Text/Text.h"
#include "WorldActors/BwTowerBase.h"

#include <array>

namespace BwPermissionsPrivate
{
using EKind = EBwPermissionKind;

// Columns: owner here with shared gold, owner here with own purses, owner left with shared gold, owner left with
// own purses. Rows in the order of EBwTowerAction.
constexpr std::array<std::array<EKind, 4>, 7> KindTable = {{
    {EKind::Allowed, EKind::BuilderOnly, EKind::Allowed, EKind::Refused},         // Upgrade
    {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Refused, EKind::Refused},     // ChooseWay
    {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused},     // SetTargeting
    {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused},     // Sell
    {EKind::NeedsApproval, EKind::NeedsApproval, EKind::Allowed, EKind::Refused}, // Merge
    {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused},     // Move
    {EKind::BuilderOnly, EKind::BuilderOnly, EKind::Allowed, EKind::Refused},     // Extract
}};

// A null tower gives a null state, which IsHumanWatching takes as nobody watching and
// CheckTowerAction as shared gold.
const ABwGameState* FindGameState(const ABwTowerBase* Tower)
{
    return Tower ? BwGetGameState(Tower->GetWorld()) : nullptr;
}

// Bots are let through because in a watched game they are the ones playing.
bool IsHumanWatching(const ABwGameState* State, const APlayerState* Player)
{
    return State && State->bWatching && Player && !Player->IsABot();
}
} // namespace BwPermissionsPrivate

const char* BwPermissions::GetVerb(const EBwTowerAction Action)
{
    switch (Action)
    {
    case EBwTowerAction::Upgrade:
        return "upgrade";
    case EBwTowerAction::ChooseWay:
        return "choose the way of";
    case EBwTowerAction::SetTargeting:
        return "change the targeting of";
    case EBwTowerAction::Sell:
        return "sell";
    case EBwTowerAction::Merge:
        return "merge";
    case EBwTowerAction::Move:
        return "move";
    case EBwTowerAction::Extract:
        return "take a tower out of";
    }
    // Reached only by a number outside the enum; the word still makes a readable message.
    return "use";
}

const char* BwPermissions::GetVerb(const EBwPower Power)
{
    switch (Power)
    {
    case EBwPower::MarkEnemies:
        return "mark enemies";
    case EBwPower::Surge:
        return "surge the Beacons";
    case EBwPower::Extract:
        return "extract towers";
    }
    return "use powers";
}

uint8 BwPermissions::LookUpRule(const uint8 Action, const bool bOwnPurses, const bool bOwnerGone)
{
    using namespace BwPermissionsPrivate;
    const size_t Row = ensure(Action < KindTable.size()) ? Action : 0;
    // The column is built from two bits: 2 when the owner is gone, 1 for own purses. Selling (row
    // 3) after the owner left reads column 2, Allowed, with shared gold, and column 3, Refused,
    // with own purses. The rows and columns of KindTable must keep this order.
    return static_cast<uint8>(KindTable[Row][(bOwnerGone ? 2 : 0) + (bOwnPurses ? 1 : 0)]);
}

FBwPermission BwPermissions::CheckTowerAction(const EBwTowerAction Action, const ABwTowerBase* Tower,
                                              const ABwPlayerState* Player)
{
    using namespace BwPermissionsPrivate;
    const ABwGameState* const State = FindGameState(Tower);
    if (IsHumanWatching(State, Player))
    {
        return {EBwPermissionKind::Refused, BwActionRefusals::Watching};
    }
    return CheckOwner(Action, Tower, Player, State && State->GoldMode != EBwGoldMode::Shared);
}

FBwPermission BwPermissions::CheckOwner(const EBwTowerAction Action, const ABwTowerBase* Tower,
                                        const ABwPlayerState* Player, const bool bOwnPurses)
{
    using namespace BwPermissionsPrivate;
    // A null player or tower gives the default verdict, Allowed with no message, so an allowed
    // verdict doesn't show that either exists.
    if (!Player || !Tower)
    {
        return {};
    }
    const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
    // A name without an owning player means the builder has left. With neither, the tower belongs
    // to nobody and the next test lets anyone act on it.
    const bool bLeft = !Owner && !Tower->OwnerName.IsEmpty();
    const bool bWays = Action == EBwTowerAction::Upgrade || Action == EBwTowerAction::ChooseWay;
    // Three cases skip the table: the tower's own player, a tower that belongs to nobody, and, for
    // Upgrade and ChooseWay only, a player who merged it. That last player still goes to the table
    // for a sale or a move.
    if (Owner == Player || (!Owner && Tower->OwnerName.IsEmpty()) || (bWays && Tower->IsMergedBy(Player)))
    {
        return {};
    }
    const EKind Kind = static_cast<EKind>(LookUpRule(static_cast<uint8>(Action), bOwnPurses, bLeft));
    const FString Name = Tower->Spec.DisplayName.ToString();
    switch (Kind)
    {
    case EKind::BuilderOnly:
        return {Kind,
                FString::Printf("%s was built by %s: only they can %s it.", *Name, *Tower->OwnerName, GetVerb(Action))};
    case EKind::Refused:
        // In the table as it stands, Refused appears only in the owner-left columns; the second
        // wording serves a row that would refuse with the owner here.
        return {Kind, bLeft ? FString::Printf("%s left the game: their %s waits for them.", *Tower->OwnerName, *Name)
                            : FString::Printf("Nobody can %s %s.", GetVerb(Action), *Name)};
    // Allowed and NeedsApproval both leave without a message, so a caller has to read Kind to tell
    // them apart.
    default:
        return {Kind, FString()};
    }
}

FBwPermission BwPermissions::CheckPower(const EBwPower Power, const APlayerState* Player)
{
    using namespace BwPermissionsPrivate;
    if (!Player)
    {
        return {};
    }
    // Must follow the null test: Cast gives null for a null player too, which would turn the
    // allowed verdict above into a refusal.
    if (!Cast<ABwPlayerState>(Player))
    {
        return {EBwPermissionKind::Refused, FString::Printf("Only players can %s.", GetVerb(Power))};
    }
    // Asked before the spectator test, so a person who is both gets the message that explains the
    // watched game.
    if (IsHumanWatching(BwGetGameState(Player->GetWorld()), Player))
    {
        return {EBwPermissionKind::Refused,
                FString::Printf("You're watching the AI play: only they %s.", GetVerb(Power))};
    }
    if (Player->IsSpectator() || Player->IsOnlyASpectator())
    {
        return {EBwPermissionKind::Refused, FString::Printf("Only players can %s.", GetVerb(Power))};
    }
    return {};
}

bool BwPermissions::MaySell(const ABwTowerBase* Tower, const ABwPlayerState* Player)
{
    return !CheckTowerAction(EBwTowerAction::Sell, Tower, Player).IsRefusal();
}

void BwPermissions::CheckSell(ABwPlayerController* const Controller, ABwTowerBase* const Tower)
{
    using namespace BwPermissionsPrivate;
    if (!Controller)
    {
        return;
    }
    if (!Tower || MaySell(Tower, BwGetPlayerState(Controller)))
    {
        // The selection is dropped without waiting for the host's answer, and only when it is this
        // tower; another selected tower stays selected.
        if (Tower && Controller->SelectedTower.Get() == Tower)
        {
            Controller->SelectedTower.Reset();
        }
        Controller->ServerSellTower(Tower);
        return;
    }
    // Said before anything is sent: the host would refuse it the same way. A person watching the AI play is told
    // so, as the host would tell them, rather than who built the tower.
    if (IsHumanWatching(FindGameState(Tower), BwGetPlayerState(Controller)))
    {
        Controller->ShowMessage(BwActionRefusals::Watching);
        return;
    }
    const FString Name = Tower->Spec.DisplayName.ToString();
    // The opposite of bLeft in CheckOwner. The two wordings below repeat that function's messages
    // for a sale, so a change to one belongs in the other as well.
    const bool bOwnerHere = Tower->GetOwningPlayer() != nullptr || Tower->OwnerName.IsEmpty();
    Controller->ShowMessage(
        bOwnerHere ? FString::Printf("%s was built by %s: only they can sell it.", *Name, *Tower->OwnerName)
                   : FString::Printf("%s left the game: their %s waits for them.", *Tower->OwnerName, *Name));
}
