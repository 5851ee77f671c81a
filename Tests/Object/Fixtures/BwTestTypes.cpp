/*
 * Gives the owner its inner object at construction and registers the one replicated field of
 * UBwTestObject.
 */
#include "Fixtures/BwTestTypes.h"

#include "Net/UnrealNetwork.h"
#include "UObject/ObjectGlobals.h"

UBwTestOwner::UBwTestOwner()
{
    Part = NewObject<UBwTestObject>(this, FName("Part"));
}

void UBwTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    DOREPLIFETIME(UBwTestObject, ReplicatedGold);
}
