/*
 * Turns a vote into the words for its purpose; a speed of 1.5 reads "for 1.5x speed".
 */
#include "Players/BwVote.h"

FString BwDescribeVote(const FBwVote& Vote)
{
    switch (Vote.Kind)
    {
    case EBwVoteKind::Pause:
        return "to pause";
    case EBwVoteKind::Resume:
        return "to resume";
    case EBwVoteKind::Speed:
        return FString::Printf("for %gx speed", Vote.Speed);
    default:
        return FString();
    }
}
