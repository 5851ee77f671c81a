#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Players/BwMatchActions.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

class ABwGameMode;
class APlayerController;
class APlayerState;
class FArchive;

// The players' votes on the host: a vote one player asks for (a game speed, pausing, a restart), which runs for a
// while in the world's real time and carries with more than half of the voters, and the pacts a wave offers, which
// every voter picks from until the deadline (or at once, when nobody can vote). The vote itself and the pact
// offer are the game state's, which replicates them; what is kept here is the host's bookkeeping: when the vote
// ends, who may not ask again yet, and for which wave the pacts were offered and until when.
//
//   BwVotes.cpp      asking, answering and ending a vote
//   BwPactVotes.cpp  offering the wave's pacts, the votes on them, choosing one
class FBwVotes : public IBwVoteActions
{
public:
    explicit FBwVotes(ABwGameMode& InGameMode);

    // ---- Votes (refusal texts, empty when done or when nothing needs saying)
    FString AskVote(APlayerController* Requester, EBwVoteKind Kind, float Speed);
    void AnswerVote(APlayerController* Requester, int32 VoteId, bool bYes) override;
    // Each frame: the answers of voters still seated are counted; the vote carries, or ends once it can no longer
    // carry or its time is up.
    void UpdateVotes();
    void EndVote(bool bCarried, const FString& Message);

    // ---- Pacts (BwPactVotes.cpp)
    // Puts the wave's pacts to the players' vote (true), or takes the first at once when nobody can vote.
    bool OfferPacts(int32 WaveNumber);
    // Takes the pact for the rest of the game; Who is the chooser the log line names.
    void ChoosePact(FName PactId, const FString& Who);
    // Chooses the pact once every voter (less the one leaving) has voted.
    void ResolvePactVote(const APlayerState* Leaving);
    // Each frame: the pact vote's deadline passing chooses.
    void UpdatePactVote();
    void EndPactVoteNow(const FString& Reason);
    FString TryVotePact(APlayerController* Requester, FName PactId) override;

    // ---- The pact counter, as the match save and a resume point keep it
    // The wave whose pacts were offered last; 0 before any.
    int32 GetPactOfferedFor() const { return PactOfferedFor; }
    void SetPactOfferedFor(int32 Wave) { PactOfferedFor = Wave; }
    void SerializePactOfferedFor(FArchive& Ar);

private:
    ABwGameMode& GameMode;
    // The world's real time at which the running vote ends.
    double VoteEndsAt = 0.0;
    // For each player whose last vote didn't carry, the time before which they may not ask again.
    TArray<std::pair<TWeakObjectPtr<APlayerState>, double>> VoteCooldowns;
    int32 PactOfferedFor = 0;
    // The world's real time at which the pact vote is decided.
    double PactDeadline = 0.0;
};
