#include "BwLog.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

int32 ABwPlayerController::GetSpendableSkillPoints()
{
    RefreshSkillPoints();
    return SpendableSkillPoints;
}

bool ABwPlayerController::GetSkillRanksRefitted()
{
    RefreshSkillPoints();
    return bSkillRanksRefitted;
}

void ABwPlayerController::RefreshSkillPoints()
{
    // Only the skills screen spends points during a match: once it has closed the figures may have changed.
    const bool bDue = SpendableSkillPoints < 0 || (bSkillsScreenWasOpen && !bSkillsScreenOpen);
    bSkillsScreenWasOpen = bSkillsScreenOpen;
    if (!bDue)
    {
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    if (!Rules)
    {
        SpendableSkillPoints = 0;
        bSkillRanksRefitted = false;
        return;
    }
    UBwPlayerProfile::SettleSkillPoints(*Rules);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // The end screen offers points to spend: a debt shows as none.
    SpendableSkillPoints = std::max(Profile->GetSkillPointsToSpend(*Rules), 0);
    bSkillRanksRefitted = Profile->FitSkillRanks(*Rules);
    if (bSkillRanksRefitted && !UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Skills: couldn't save the profile's ranks fitted to this game's skill tree.");
    }
}
