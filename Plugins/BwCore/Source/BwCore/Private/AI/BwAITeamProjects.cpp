#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTeamProjectView.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

namespace BwAITeamProjectsPrivate
{
// After a project ends, none starts for this long nor before this many waves have begun.
constexpr double ProjectRest = 30.0;
constexpr int32 ProjectRestWaves = 2;
} // namespace BwAITeamProjectsPrivate

void UBwAITeam::EndProject(const FString& Reason, const bool bMerged)
{
    using namespace BwAITeamProjectsPrivate;
    if (Project.LeadAI.IsValid() || Project.Anchor.IsValid() || Project.PartnerAI.IsValid() || Project.Person.IsValid())
    {
        UE_LOG(LogBwCore, Log, "AI team project (%s) is over: %s.", *BwWithArticle(Project.Merged), *Reason);
        ++(bMerged ? ProjectsMerged : ProjectsDropped);
    }
    Project = FBwTeamProject();
    NextProjectTime = GetMatchTime() + ProjectRest;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    NextProjectWave = (State ? State->WaveNumber : 0) + ProjectRestWaves;
    PublishProject();
}

void UBwAITeam::PublishProject()
{
    ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State)
    {
        return;
    }
    FBwTeamProjectView View;
    if (IsProjectAlive(Project))
    {
        const UBwGameRules* const Rules = BwGetRules(this);
        View.Anchor = Project.Anchor.Get();
        View.Part = Project.Part.Get();
        View.Owner = Project.LeadAI->GetAIPlayerState();
        View.Contributor = GetProjectPartner(Project);
        const int32 Kind = Project.PartDefIndex;
        if (!View.Part && Rules && Kind >= 0 && Kind < static_cast<int32>(Rules->Towers.size()) && Rules->Towers[Kind])
        {
            View.PartKind = BwGetTowerDisplayName(Rules->Towers[Kind]->Spec, this);
        }
        View.Merged = Project.Merged;
        View.Id = Project.Id;
        View.bPersonAgreed = Project.bPersonAgreed;
    }
    State->TeamProject = View;
}
