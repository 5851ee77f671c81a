/*
 * Runs a reflected function's parameter block operations and finds its return value by flag among
 * the block's properties. InitializeParms and DestroyParms do nothing for a function without a
 * block, so callers can put the pair around any call.
 */
#include "UObject/Function.h"

#include "UObject/Class.h"

// A null InParmsOps means there is no parameter block. Otherwise the operations are copied, so the
// caller's table need not outlive the constructor.
UFunction::UFunction(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData,
                     UClass* InOwner, EFunctionFlags InFlags, FInvoker InInvoker,
                     const BwReflection::FStructOps* InParmsOps, int32 InParmsSize, int32 InParmsAlignment)
    : UStruct(InName, InPackageName, InMetaData, nullptr, nullptr, InParmsSize, InParmsAlignment), Owner(InOwner),
      FunctionFlags(InFlags), Invoker(InInvoker), ParmsOps(InParmsOps ? *InParmsOps : BwReflection::FStructOps{}),
      bHasParms(InParmsOps != nullptr)
{
}

FProperty* UFunction::GetReturnProperty() const
{
    for (FProperty* Property : GetProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property;
        }
    }
    return nullptr;
}

void UFunction::InitializeParms(void* Parms) const
{
    if (bHasParms)
    {
        ParmsOps.Construct(Parms);
    }
}

void UFunction::DestroyParms(void* Parms) const
{
    if (bHasParms)
    {
        ParmsOps.Destruct(Parms);
    }
}
