/*
 * Names the actor's replicated fields and gives its remote calls bodies that add what they
 * received to Heard. The sum mixes lengths, enum values and yes-or-no tests; it only has to depend
 * on the parameters, not mean anything.
 */
#include "BwFuzzNetTypes.h"

#include "Net/UnrealNetwork.h"

ABwFuzzNetActor::ABwFuzzNetActor()
{
    bReplicates = true;
}

void ABwFuzzNetActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // The base class adds its own replicated fields here; without the call they would be missing
    // from the list.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ABwFuzzNetActor, Health);
    DOREPLIFETIME(ABwFuzzNetActor, Label);
    DOREPLIFETIME(ABwFuzzNetActor, Mood);
    DOREPLIFETIME(ABwFuzzNetActor, Points);
    DOREPLIFETIME(ABwFuzzNetActor, Friend);
    DOREPLIFETIME(ABwFuzzNetActor, Counts);
    DOREPLIFETIME(ABwFuzzNetActor, Tree);
    DOREPLIFETIME(ABwFuzzNetActor, Precise);
    DOREPLIFETIME(ABwFuzzNetActor, List);
}

void ABwFuzzNetActor::ServerTakePoints_Implementation(const TArray<FVector_NetQuantize>& InPoints, AActor* About)
{
    // Three points and an actor add 4, three points and a null actor add 3.
    Heard += static_cast<int64>(InPoints.size()) + (About ? 1 : 0);
}

void ABwFuzzNetActor::ServerTakeTree_Implementation(const FBwFuzzTree& InTree, const FString& Text)
{
    // Counts the top level's children only, so a deep tree needs no recursion here.
    Heard += static_cast<int64>(InTree.Children.size()) + Text.Len();
}

void ABwFuzzNetActor::ServerTakeMood_Implementation(const EBwFuzzMood InMood, const float Amount)
{
    // Glad with 0.5 adds 2 + 1 = 3; a NaN amount compares false and adds nothing.
    Heard += static_cast<int64>(InMood) + (Amount > 0.0f ? 1 : 0);
}

void ABwFuzzNetActor::ClientTell_Implementation(const FString& Text, const TArray<FBwFuzzNetPoint>& InPoints)
{
    Heard += Text.Len() + static_cast<int64>(InPoints.size());
}

void ABwFuzzNetActor::MulticastPuff_Implementation(const FVector_NetQuantize10 Where, const FName What)
{
    Heard += (Where.X > 0.0 ? 1 : 0) + (What.IsNone() ? 0 : 1);
}

void ABwFuzzNetActor::OnRep_Health()
{
    ++Heard;
}

void ABwFuzzNetActor::OnRep_List()
{
    Heard += static_cast<int64>(List.Items.size());
}
