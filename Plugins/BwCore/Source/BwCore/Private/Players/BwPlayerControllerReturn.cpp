// A joiner's return secret: kept in the profile for the host's match, sent back in place of the player's id when
// the player joins that host again, forgotten once the match is over.
#include "BwLog.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwReturnSeats.h"

namespace BwPlayerControllerReturnLocal
{
// The address of the host a joiner's controller is connected to; empty on the host itself.
FString HostOf(const APlayerController& Controller)
{
    const UNetConnection* const Connection = Controller.GetNetConnection();
    return Connection ? Connection->LowLevelGetRemoteAddress(true) : FString();
}

bool IsOver(const ABwGameState& State)
{
    return State.Phase == EBwMatchPhase::Won || State.Phase == EBwMatchPhase::Lost;
}

void SaveSeats(UBwPlayerProfile* const Profile)
{
    // Written before the game goes on: a seat left to the background writer is lost to a crash in the meantime.
    if (!UBwPlayerProfile::SaveAndWait(Profile))
    {
        UE_LOG(LogBwCore, Warning,
               "Couldn't save the profile's return seats: should this game close without leaving, it can't take its "
               "seat back.");
    }
}
} // namespace BwPlayerControllerReturnLocal

void ABwPlayerController::ClientReturnSecret_Implementation(const FString& Secret, const FString& MatchId)
{
    using namespace BwPlayerControllerReturnLocal;
    const FString Host = HostOf(*this);
    if (Host.IsEmpty())
    {
        ReturnSecret = Secret;
        ReturnMatchId = MatchId;
        return;
    }
    // Kept before anything else can happen to this game: a crash a moment later must still find it.
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (!BwKeepReturnSeat(Profile->ReturnSeats, {Host, MatchId, Secret}))
    {
        UE_LOG(LogBwCore, Warning, "The host's proof of who you are isn't one this game takes: it isn't kept.");
        return;
    }
    ReturnSecret = Secret;
    ReturnMatchId = MatchId;
    bReturnSeatDropped = false;
    SaveSeats(Profile);
}

FString ABwPlayerController::GetIdToSend() const
{
    using namespace BwPlayerControllerReturnLocal;
    // Before the game state has come the match is not known: the host's one secret is sent.
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const FString Secret =
        BwFindReturnSecret(UBwPlayerProfile::Get()->ReturnSeats, HostOf(*this), State ? State->MatchId : FString());
    return Secret.IsEmpty() ? UBwPlayerProfile::GetPlayerId() : Secret;
}

void ABwPlayerController::FollowMatchWithReturnSeat()
{
    using namespace BwPlayerControllerReturnLocal;
    // Asked every frame: only a joiner given a seat to come back to has anything to follow.
    if (ReturnSecret.IsEmpty())
    {
        return;
    }
    const FString Host = HostOf(*this);
    if (Host.IsEmpty())
    {
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || State->MatchId != ReturnMatchId || IsOver(*State) == bReturnSeatDropped)
    {
        return;
    }
    bReturnSeatDropped = IsOver(*State);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    const bool bChanged = bReturnSeatDropped
                              ? BwDropReturnSeat(Profile->ReturnSeats, Host, ReturnMatchId)
                              : BwKeepReturnSeat(Profile->ReturnSeats, {Host, ReturnMatchId, ReturnSecret});
    if (bChanged)
    {
        SaveSeats(Profile);
    }
}
