#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Controller.h"
#include "Profile/BwCrewMember.h"
#include "Rules/BwAITypes.h"
#include "UObject/ObjectMacros.h"

#include "BwAIPlayer.generated.h"

class ABwPlayerState;
class ABwTowerBase;
struct FBwMergeReason;

// An AI seat of the match: a computer player with a player state of its own (a teammate from the "AI=" option or
// an understudy keeping a leaver's seat), its personality, seat number, seed and crew record. How it plays,
// judges merges and talks is the AI's own; the seat answers the match flow's calls.
UCLASS(NotPlaceable)
class ABwAIPlayer : public AController
{
    GENERATED_BODY()
public:
    ABwAIPlayer();

    // Makes the seat's player state on the host.
    void PostInitializeComponents() override;

    // The seat's set-up: its personality, seat number from 1 and the match's seed.
    void SetUp(const FBwAIPersonality& InPersonality, int32 InSeat, int32 InSeed);
    void SetCrewMember(const FBwCrewMember& Member);

    // A request to merge into the seat's towers: the answer comes later through the game mode's
    // AnswerMergeApproval. Until the AI judges requests, it gives none and the request runs out.
    void JudgeMergeRequest(int32 MergeId, AController* Requester, ABwTowerBase* First,
                           const TArray<ABwTowerBase*>& Partners);
    // A teammate's merge worth remarking on; the parts were worth PartsWorth.
    void PraiseMerge(ABwPlayerState* Merger, ABwTowerBase* Merged, double PartsWorth);
    // The outcome of the seat's own merge request.
    void ExplainMergeRefusal(bool bMerged, ABwPlayerState* DeclinedBy, const FBwMergeReason& Reason);

    FBwAIPersonality Personality;
    int32 Seat = 0;
    int32 Seed = 0;
    FBwCrewMember CrewMember;
    bool bHasCrewMember = false;
    // The merge requests the seat was asked about and has not answered, oldest first.
    TArray<int32> AskedMerges;
};
