#pragma once

#include "UObject/ScriptStruct.h"
#include "UObject/Struct.h"

class UClass;

// A reflected function (UFUNCTION) of a class: its specifiers as flags, its parameters as properties of a
// parameter block (declaration order, then "ReturnValue"), and the call itself. The net layer and dynamic
// delegates call through it by name.
class UFunction final : public UStruct
{
public:
    using FInvoker = void (*)(UObject* Object, void* Parameters);

    UFunction(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData,
              UClass* InOwner, EFunctionFlags InFlags, FInvoker InInvoker, const BwReflection::FStructOps* InParmsOps,
              int32 InParmsSize, int32 InParmsAlignment);

    const char* GetPrefixCPP() const override { return ""; }
    UClass* GetOwnerClass() const { return Owner; }
    EFunctionFlags GetFunctionFlags() const { return FunctionFlags; }
    bool HasAnyFunctionFlags(EFunctionFlags Mask) const { return (FunctionFlags & Mask) != 0; }
    bool HasAllFunctionFlags(EFunctionFlags Mask) const { return (FunctionFlags & Mask) == Mask; }

    // The parameter block's size; 0 for a function that takes and gives nothing.
    int32 GetParmsSize() const { return bHasParms ? GetStructureSize() : 0; }
    int32 NumParms() const { return static_cast<int32>(GetProperties().size()); }
    // The "ReturnValue" parameter, or null for a function that gives nothing.
    FProperty* GetReturnProperty() const;
    // A parameter block in memory of GetParmsSize() bytes at GetMinAlignment(): constructed with every
    // parameter's defaults, destroyed after the call.
    void InitializeParms(void* Parms) const;
    void DestroyParms(void* Parms) const;

    // Calls the function on the object (any object for a static one) with the parameter block; out
    // parameters and the return value are written back into the block. UObject::ProcessEvent checks first.
    void Invoke(UObject* Object, void* Parms) const { Invoker(Object, Parms); }

private:
    friend class BwReflection::FFunctionBuilder;

    UClass* Owner;
    EFunctionFlags FunctionFlags;
    FInvoker Invoker;
    BwReflection::FStructOps ParmsOps;
    bool bHasParms;
};
