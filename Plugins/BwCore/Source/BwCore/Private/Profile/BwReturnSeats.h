#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwReturnSeats.generated.h"

// The return secret a host gave this machine's player in a match. The host hands a player who comes back what was
// theirs (seat, towers, purse) only for that secret; kept in the profile, it brings a player whose game ended
// without leaving (a crash, a power cut) back to their seat. It is a credential: never logged or shown.
USTRUCT()
struct FBwReturnSeat
{
    GENERATED_BODY()

    // The host's address as the link names it ("192.168.1.5:7777").
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Host;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString MatchId;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Secret;
};

// The seats a profile keeps at once, one a host: a new one pushes out the oldest.
inline constexpr size_t BwMostReturnSeats = 4;

// A fresh return secret: "return-" and 32 hexadecimal digits from the system's random source.
FString BwMakeReturnSecret();
// Whether the text has the form BwMakeReturnSecret gives (letter case aside).
bool BwIsReturnSecret(const FString& Text);

// Keeps the seat's secret for its host and match, in place of whatever the list held for that host (a host plays
// one match at a time), as the newest entry; false, the list untouched, for a seat without a host, with a match id
// or host address of more than 64 characters, or whose secret isn't one.
bool BwKeepReturnSeat(TArray<FBwReturnSeat>& Seats, const FBwReturnSeat& Seat);
// The secret kept for the host: for that match, or, with an empty match id (a match not known yet), the host's own;
// empty when there is none.
FString BwFindReturnSecret(const TArray<FBwReturnSeat>& Seats, const FString& Host, const FString& MatchId);
// Forgets the host's secret for that match; whether one went.
bool BwDropReturnSeat(TArray<FBwReturnSeat>& Seats, const FString& Host, const FString& MatchId);
// What a read list may hold: well-formed seats, one a host (the later), the newest BwMostReturnSeats; whether
// anything went.
bool BwBoundReturnSeats(TArray<FBwReturnSeat>& Seats);
