/*
 * Runs the value operations of a reflected structure through the function pointers in Ops, and
 * compares two values through its properties.
 */
#include "UObject/ScriptStruct.h"

#include "UObject/NestedValues.h"

#include "UObject/TypeRegistry.h"

UScriptStruct::UScriptStruct(const char* InName, const char* InPackageName,
                             const BwReflection::FMetaDataParams& InMetaData, UScriptStruct* InSuperStruct,
                             BwReflection::FLinkFunction InLinkFunction, const BwReflection::FStructOps& InOps,
                             int32 InSize, int32 InAlignment)
    : UStruct(InName, InPackageName, InMetaData, InSuperStruct, InLinkFunction, InSize, InAlignment), Ops(InOps)
{
}

void UScriptStruct::DestroyStruct(void* Dest) const
{
    // Must run before Destruct: the nested values are reached through the fields of Dest, which
    // has to be a live value still.
    BwReflection::ReleaseNestedValues(*this, Dest);
    Ops.Destruct(Dest);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
    for (const FProperty* Property : GetProperties())
    {
        // Inherited fields are compared too, and the first difference ends the loop. A structure
        // without fields compares equal.
        if (!Property->Identical(Property->ContainerPtrToValuePtr(A), Property->ContainerPtrToValuePtr(B)))
        {
            return false;
        }
    }
    return true;
}

UScriptStruct* UScriptStruct::FindStruct(const FString& NameOrPath)
{
    return BwReflection::FTypeRegistry::Get().FindStruct(NameOrPath);
}
