#pragma once

#include "CoreTypes.h"
#include "Players/BwPermissionKind.h"
#include "Text/String.h"

class ABwPlayerController;
class ABwPlayerState;
class ABwTowerBase;
class APlayerState;

// A player's action on a tower, by its fixed number.
enum class EBwTowerAction : uint8
{
    Upgrade = 0,
    ChooseWay = 1,
    SetTargeting = 2,
    Sell = 3,
    Merge = 4,
    Move = 5,
    Extract = 6,
};

// A power a player may use, by its fixed number.
enum class EBwPower : uint8
{
    MarkEnemies = 0,
    Surge = 1,
    Extract = 2,
};

// A verdict on an action: a message means a refusal; kind NeedsApproval with no message means the owner must be
// asked first.
struct FBwPermission
{
    EBwPermissionKind Kind = EBwPermissionKind::Allowed;
    FString Message;

    // Callers that cannot ask an owner treat a message or a needed approval alike as a refusal.
    bool IsRefusal() const { return !Message.IsEmpty() || Kind == EBwPermissionKind::NeedsApproval; }
};

// Who may act on whose tower and who may use a power: the same verdict on the host, which refuses with its
// message, and on a client, which explains a refusal before sending anything.
namespace BwPermissions
{
// The verb of an action in messages: "upgrade", "choose the way of", ...
const char* GetVerb(EBwTowerAction Action);
const char* GetVerb(EBwPower Power);
// The table's verdict kind for an action by a player who neither built the tower nor merged into it (the fixed
// action numbers above); a number outside them is a fault and reads row 0.
uint8 LookUpRule(uint8 Action, bool bOwnPurses, bool bOwnerGone);
// The full check: a human in a watched game is refused, then the ownership rule.
FBwPermission CheckTowerAction(EBwTowerAction Action, const ABwTowerBase* Tower, const ABwPlayerState* Player);
// The ownership rule alone, for callers that know the gold mode.
FBwPermission CheckOwner(EBwTowerAction Action, const ABwTowerBase* Tower, const ABwPlayerState* Player,
                         bool bOwnPurses);
FBwPermission CheckPower(EBwPower Power, const APlayerState* Player);
// The sell verdict has no message and asks nobody.
bool MaySell(const ABwTowerBase* Tower, const ABwPlayerState* Player);
// A player's sale of one tower, on their own machine: asks the host to sell it when the player may, else shows the
// player why not (the builder's, or the one who left's) and sends nothing.
void CheckSell(ABwPlayerController* Controller, ABwTowerBase* Tower);
} // namespace BwPermissions
