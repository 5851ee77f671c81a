/*
 * Counts the voters and how many are ready, and sets match state that only the authority may
 * change. Each setter does nothing on a machine without authority. Those for the vote, the pact
 * votes and the prompt holds also call ForceNetUpdate, so the change need not wait for the actor's
 * next scheduled update; the pause and forecast setters make no such call.
 */
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

#include <algorithm>

bool ABwGameState::IsVoter(const APlayerState* const Player) const
{
    const TArray<APlayerState*> Voters = GetVoters();
    return Player && std::find(Voters.begin(), Voters.end(), Player) != Voters.end();
}

// Both counts come from one list of voters, so OutReady never exceeds OutPlayers. A voter that is
// not an ABwPlayerState counts as a player but never as ready.
void ABwGameState::CountReady(int32& OutPlayers, int32& OutReady) const
{
    const TArray<APlayerState*> Voters = GetVoters();
    OutPlayers = static_cast<int32>(Voters.size());
    OutReady = static_cast<int32>(std::count_if(Voters.begin(), Voters.end(),
                                                [](const APlayerState* Player)
                                                {
                                                    const ABwPlayerState* const Own = Cast<ABwPlayerState>(Player);
                                                    return Own && Own->bReadyToStart;
                                                }));
}

void ABwGameState::SetVote(const FBwVote& InVote)
{
    if (HasAuthority())
    {
        Vote = InVote;
        ForceNetUpdate();
    }
}

void ABwGameState::SetGamePaused(const bool bPaused)
{
    if (HasAuthority())
    {
        bGamePaused = bPaused;
    }
}

void ABwGameState::SetPactVotes(const TArray<FBwPactVote>& Votes)
{
    if (HasAuthority())
    {
        PactVotes = Votes;
        ForceNetUpdate();
    }
}

void ABwGameState::SetPromptHolds(const uint8 Holds)
{
    if (HasAuthority())
    {
        PromptHolds = Holds;
        ForceNetUpdate();
    }
}

void ABwGameState::SetForecast(const TArray<FBwForecastWave>& Waves)
{
    if (HasAuthority())
    {
        Forecast = Waves;
    }
}
