// The tower extractor on the player's machine: its pick mode, the merged tower inspected for its chooser, and the
// take-apart that the next world click sends to the host.

#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwPlayerControllerExtractPrivate
{
// The power's own refusal for the player; empty when they may use it.
FString GetPowerRefusal(const ABwPlayerState& Player)
{
    return BwPermissions::CheckPower(EBwPower::Extract, &Player).Message;
}

// While the extractor charges, the kills it still needs; empty once it is ready.
FString GetChargingText(const ABwPlayerState& Player)
{
    const int32 Kills = Player.ExtractKillsToGo;
    return Kills >= 1 ? FString::Printf("The tower extractor is charging: %d more kill%s by your towers.", Kills,
                                        Kills == 1 ? "" : "s")
                      : FString();
}
} // namespace BwPlayerControllerExtractPrivate

void ABwPlayerController::TryUsePower()
{
    using namespace BwPlayerControllerExtractPrivate;
    if (IsInMode())
    {
        return;
    }
    // The key toggles: a second press puts the extractor away, its chooser too.
    if (bExtractPickMode || IsExtractPickerOpen())
    {
        ClearInspected();
        bExtractPickMode = false;
        return;
    }
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!Player)
    {
        return;
    }
    if (const FString Refusal = GetPowerRefusal(*Player); !Refusal.IsEmpty())
    {
        ShowMessage(Refusal);
        return;
    }
    if (const FString Charging = GetChargingText(*Player); !Charging.IsEmpty())
    {
        ShowMessage(Charging);
        return;
    }
    CancelBuild();
    CancelMergeSetup();
    CancelMoveState();
    bFocusMarkMode = false;
    bExtractPickMode = true;
    ShowMessage("Tower extractor: click a merged tower to take a tower out of  |  right-click or Esc puts it away");
}

void ABwPlayerController::StartExtract(ABwTowerBase* const Tower, const FVector2D& ScreenPoint)
{
    using namespace BwPlayerControllerExtractPrivate;
    bExtractPickMode = false;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!Tower || !Tower->HasSpec() || !GameState || !GameState->Rules || !Player)
    {
        return;
    }
    if (const FString Refusal = GetPowerRefusal(*Player); !Refusal.IsEmpty())
    {
        ShowMessage(Refusal);
        return;
    }
    // Another player's tower says so at once, before the player picks a part the host would refuse.
    if (const FBwPermission Verdict = BwPermissions::CheckTowerAction(EBwTowerAction::Extract, Tower, Player);
        !Verdict.Message.IsEmpty())
    {
        ShowMessage(Verdict.Message);
        return;
    }
    TakeOutOptions = BwPlanTakeOutOptions(*Tower, *GameState->Rules, Player);
    // A tower nothing can come out of says why, as the chooser would close at once.
    const bool bAnyOption = std::any_of(TakeOutOptions.begin(), TakeOutOptions.end(),
                                        [](const FBwTakeOutOption& Option) {
                                            return Option.Why.IsEmpty() && Option.PartCount > 0 && Option.RestCount > 0;
                                        });
    if (!bAnyOption)
    {
        const auto Refused = std::find_if(TakeOutOptions.begin(), TakeOutOptions.end(),
                                          [](const FBwTakeOutOption& Option) { return !Option.Why.IsEmpty(); });
        ShowMessage(Refused != TakeOutOptions.end() ? Refused->Why : FString("It can't be taken apart."));
        ClearInspected();
        return;
    }
    // The tower's own answer comes first: charging says only when the tower could give a part.
    if (const FString Charging = GetChargingText(*Player); !Charging.IsEmpty())
    {
        ShowMessage(Charging);
        ClearInspected();
        return;
    }
    // The chooser takes over: what the player held, set up or was moving is put down first.
    CancelBuild();
    CancelMergeSetup();
    CancelMoveState();
    SelectedTower = Tower;
    InspectedTower = Tower;
    InspectedAt = ScreenPoint;
}

bool ABwPlayerController::IsExtractPickerOpen() const
{
    return InspectedTower.IsValid() || !TakeOutOptions.empty();
}

void ABwPlayerController::ClearInspected()
{
    InspectedTower.Reset();
    TakeOutOptions.clear();
}

void ABwPlayerController::BeginTakeApart(ABwTowerBase* const Tower, const uint8 Part)
{
    ClearInspected();
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    if (!Tower || !Tower->HasSpec() || !GameState || !GameState->Rules)
    {
        return;
    }
    FBwTakeOutOption Plan =
        BwPlanTakeOut(*Tower, static_cast<EBwTowerRole>(Part), *GameState->Rules, BwGetPlayerState(this));
    if (!Plan.Why.IsEmpty())
    {
        ShowMessage(Plan.Why);
        return;
    }
    if (Plan.PartCount < 1 || Plan.RestCount < 1)
    {
        ShowMessage("It can't be taken apart.");
        return;
    }
    CancelBuild();
    ClearMergeState();
    MovingTower = Tower;
    bTakingApart = true;
    TakeApartPart = Part;
    TakeApartPlan = std::move(Plan);
    ShowMessage(FString::Printf("Click where %s should stand  |  right-click or Esc keeps it as it is",
                                *BwGetTowerDisplayName(TakeApartPlan.Part, this)));
}
