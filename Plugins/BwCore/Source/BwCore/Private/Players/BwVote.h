#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwVote.generated.h"

class APlayerState;

USTRUCT()
struct FBwVoteAnswer
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<APlayerState> Player;
    UPROPERTY() bool bYes = false;
};

// The running vote on pausing, resuming or the game speed; Kind None when none runs.
USTRUCT()
struct FBwVote
{
    GENERATED_BODY()

    // Rises through the match: a cleared vote keeps its id.
    UPROPERTY() int32 Id = 0;
    UPROPERTY() EBwVoteKind Kind = EBwVoteKind::None;
    // The speed a Speed vote asks for; 0 for pause and resume votes; 1 in a cleared vote.
    UPROPERTY() float Speed = 1.0f;
    UPROPERTY() TObjectPtr<APlayerState> Asker;
    // The asker's own yes first.
    UPROPERTY() TArray<FBwVoteAnswer> Answers;
    UPROPERTY() int32 Needed = 0;
    UPROPERTY() int32 SecondsLeft = 0;
};

// A player's choice in the pact vote.
USTRUCT()
struct FBwPactVote
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<APlayerState> Player;
    UPROPERTY() FName Pact;
};

// The words that name what a vote is for: "to pause", "to resume", "for 2x speed"; empty for no vote.
FString BwDescribeVote(const FBwVote& Vote);
