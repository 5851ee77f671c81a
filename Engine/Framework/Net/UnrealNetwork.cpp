/*
 * Appends one field to a class's list of replicated fields once reflection knows it and it carries
 * the net flag. A refused field is logged and skipped, and the list stays as it was.
 */
#include "Net/UnrealNetwork.h"

#include "Engine/EngineLogs.h"
#include "UObject/Class.h"
#include "UObject/Property.h"

#include <algorithm>

void BwNetPrivate::AddLifetimeProperty(const UClass* Class, const char* PropertyName,
                                       const ELifetimeCondition Condition, TArray<FLifetimeProperty>& OutLifetimeProps)
{
    const FProperty* const Property = Class->FindPropertyByName(FName(PropertyName));
    if (!Property || !Property->HasAnyPropertyFlags(CPF_Net))
    {
        UE_LOG(LogActor, Error, "DOREPLIFETIME: %s.%s is no field marked Replicated", *Class->GetName(), PropertyName);
        return;
    }
    // Compared by property alone, so a field listed again under another condition is refused too,
    // and its first condition stands.
    const bool bListed =
        std::any_of(OutLifetimeProps.begin(), OutLifetimeProps.end(),
                    [Property](const FLifetimeProperty& Listed) { return Listed.Property == Property; });
    if (bListed)
    {
        UE_LOG(LogActor, Error, "DOREPLIFETIME: %s.%s is listed twice", *Class->GetName(), PropertyName);
        return;
    }
    OutLifetimeProps.push_back(FLifetimeProperty{Property, Condition});
}
