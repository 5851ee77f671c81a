#include "Fixtures/BwTestTypes.h"

#include "UObject/ObjectGlobals.h"

UBwTestOwner::UBwTestOwner()
{
    Part = NewObject<UBwTestObject>(this, FName("Part"));
}
