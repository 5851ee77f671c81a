/*
 * Provides the actor, component, list and game mode that the network tests drive. Their remote
 * functions and handlers do little beyond recording that they ran, as lines in Heard or as
 * counters, in the order of the calls. The tests compare these lines exactly, so a change of
 * wording or number format here breaks them. GetLifetimeReplicatedProps decides which properties
 * travel and to whom.
 */
#include "NetTestTypes.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"
#include "Text/Name.h"

#include <algorithm>

void FNetTestList::PostReplicatedAdd(const TArray<int32>& AddedIndices, int32)
{
    for (const int32 Index : AddedIndices)
    {
        Heard.push_back("add " + Items[static_cast<size_t>(Index)].Name);
    }
}

void FNetTestList::PostReplicatedChange(const TArray<int32>& ChangedIndices, int32)
{
    for (const int32 Index : ChangedIndices)
    {
        Heard.push_back("change " + Items[static_cast<size_t>(Index)].Name);
    }
}

// Runs before the entries are taken out, so the indices still lead to the names of those about to
// go.
void FNetTestList::PreReplicatedRemove(const TArray<int32>& RemovedIndices, int32)
{
    for (const int32 Index : RemovedIndices)
    {
        Heard.push_back("remove " + Items[static_cast<size_t>(Index)].Name);
    }
}

UNetTestComponent::UNetTestComponent()
{
    SetIsReplicatedByDefault(true);
}

void UNetTestComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // The parent's properties come first; without this call they would not be registered.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UNetTestComponent, Theme);
}

void UNetTestComponent::ServerSetTheme_Implementation(const FString& NewTheme)
{
    Theme = NewTheme;
}

void UNetTestComponent::OnRep_Theme()
{
    ++ThemeNotifies;
}

ANetTestActor::ANetTestActor()
{
    bReplicates = true;
    // Default subobjects are made by the constructor on either machine under the same names, so
    // the joiner's copy has its own Part from the start.
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    Part = CreateDefaultSubobject<UNetTestComponent>(FName("Part"));
}

void ANetTestActor::BeginPlay()
{
    Super::BeginPlay();
    // A snapshot, so a test can tell state that was there when play began from state that came
    // later.
    HealthAtBeginPlay = Health;
}

void ANetTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestActor, Health);
    DOREPLIFETIME(ANetTestActor, Label);
    DOREPLIFETIME(ANetTestActor, Mood);
    DOREPLIFETIME(ANetTestActor, Points);
    DOREPLIFETIME(ANetTestActor, Friend);
    DOREPLIFETIME(ANetTestActor, Asset);
    DOREPLIFETIME(ANetTestActor, Fine);
    DOREPLIFETIME(ANetTestActor, Big);
    DOREPLIFETIME(ANetTestActor, Precise);
    DOREPLIFETIME(ANetTestActor, Counts);
    DOREPLIFETIME(ANetTestActor, Maybe);
    DOREPLIFETIME_CONDITION(ANetTestActor, InitialOnly, COND_InitialOnly);
    DOREPLIFETIME_CONDITION(ANetTestActor, OwnerOnly, COND_OwnerOnly);
    DOREPLIFETIME_CONDITION(ANetTestActor, SkipOwner, COND_SkipOwner);
    DOREPLIFETIME(ANetTestActor, List);
}

void ANetTestActor::ServerSetHealth_Implementation(const int32 NewHealth)
{
    // Runs on the host, where setting the property calls no OnRep_Health. The joiner's handler
    // runs when the new value arrives.
    Health = NewHealth;
    Heard.push_back(FString::Printf("ServerSetHealth %d", NewHealth));
}

void ANetTestActor::ServerAddPoints_Implementation(const TArray<FVector_NetQuantize>& NewPoints, AActor* About)
{
    // Only the number of points and the class of About are kept: two points and an ANetTestActor
    // give "ServerAddPoints 2 NetTestActor".
    Heard.push_back(FString::Printf("ServerAddPoints %d %s", static_cast<int32>(NewPoints.size()),
                                    About ? *About->GetClass()->GetName() : "none"));
}

void ANetTestActor::ClientTell_Implementation(const FString& Text)
{
    Heard.push_back("ClientTell " + Text);
}

void ANetTestActor::MulticastShout_Implementation(const FString& Text, const ENetTestMood InMood)
{
    Heard.push_back(FString::Printf("MulticastShout %s %d", *Text, static_cast<int32>(InMood)));
}

void ANetTestActor::MulticastPuff_Implementation(const FVector_NetQuantize Where)
{
    // One decimal is enough to tell an unrounded 3.6 from a received 4.0.
    Heard.push_back(FString::Printf("MulticastPuff %.1f", Where.X));
}

void ANetTestActor::ServerTakeNames_Implementation(const TArray<FName>& InNames)
{
    // Counts the None names apart: three names with one None among them give "ServerTakeNames 3, 1
    // None".
    const auto Nones = std::count_if(InNames.begin(), InNames.end(), [](const FName Name) { return Name.IsNone(); });
    Heard.push_back(
        FString::Printf("ServerTakeNames %d, %d None", static_cast<int32>(InNames.size()), static_cast<int32>(Nones)));
}

bool ANetTestActor::AcceptsRemoteCall(const UFunction&)
{
    return !bRefuseCalls;
}

void ANetTestActor::OnRep_Health()
{
    ++HealthNotifies;
    // Shares Heard with the remote calls, so a change of Health adds a line on the joiner's copy.
    Heard.push_back(FString::Printf("OnRep_Health %d", Health));
}

void ANetTestActor::OnRep_List()
{
    ++ListNotifies;
}

void ANetTestGameMode::PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage)
{
    Super::PreLogin(Options, Address, ErrorMessage);
    // A message that isn't empty is what refuses the player. Its text is what the joiner is told.
    if (UGameplayStatics::ParseOption(Options, "Name") == "Refused")
    {
        ErrorMessage = "The game is full.";
    }
}

void ANetTestGameMode::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
    // A player without a player state is still recorded, as "?", so the number of logins stays
    // right.
    Logins.push_back(NewPlayer->PlayerState ? NewPlayer->PlayerState->GetPlayerName() : FString("?"));
}

void ANetTestGameMode::Logout(AController* Exiting)
{
    Super::Logout(Exiting);
    // The name is stored and not the pointer, because the tests read it after the controller has
    // gone.
    Logouts.push_back(Exiting->GetName());
}
