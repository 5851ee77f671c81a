/*
 * Describes reflected classes at run time: their inherited settings, default object, functions and
 * place among the registered classes. The constructor copies flags and configuration from the
 * parent, which must therefore be built first. PostLink then checks the class's replication
 * callbacks, while the default object waits for its first request. Searches across classes go
 * through FTypeRegistry.
 */
#include "UObject/Class.h"

#include "UObject/Function.h"
#include "UObject/ObjectLifetime.h"
#include "UObject/ObjectLog.h"
#include "UObject/Package.h"
#include "UObject/TypeRegistry.h"

UClass::UClass(const char* InName, char InPrefix, const char* InPackageName,
               const BwReflection::FMetaDataParams& InMetaData, UClass* InSuperClass,
               BwReflection::FLinkFunction InLinkFunction, EClassFlags InFlags, const char* InConfigName,
               FClassConstructor InConstructor, int32 InSize, int32 InAlignment)
    : UStruct(InName, InPackageName, InMetaData, InSuperClass, InLinkFunction, InSize, InAlignment), Prefix{InPrefix,
                                                                                                            '\0'},
      ClassFlags(InFlags), Constructor(InConstructor)
{
    if (InSuperClass)
    {
        // One step up is enough, since the parent's flags already hold what it inherited. They are
        // added, so a child can't clear them.
        ClassFlags |= InSuperClass->GetClassFlags() & CLASS_Inherit;
        ConfigName = InSuperClass->GetConfigName();
    }
    // Comes after the parent's name is copied, so that the class's own name wins.
    if (InConfigName)
    {
        ConfigName = FName(InConfigName);
    }
}

UClass::~UClass() = default;

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    // With bCreateIfNeeded false this only reports an object that already exists, and may return
    // null.
    if (!DefaultObject && bCreateIfNeeded && CanConstruct())
    {
        UPackage* Package = CreatePackage(GetPackageName());
        Package->AddToRoot();
        DefaultObject = BwObjectPrivate::ConstructDefaultObject(this, Package, FName("Default__" + GetName()));
    }
    return DefaultObject;
}

UFunction* UClass::FindFunctionByName(FName Name, bool bIncludeSuper) const
{
    // Goes from the class upwards, so a function redeclared in a child hides the parent's.
    for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
    {
        for (UFunction* Function : Class->GetFunctions())
        {
            if (Function->GetFName() == Name)
            {
                return Function;
            }
        }
    }
    return nullptr;
}

UClass* UClass::FindClass(const FString& NameOrPath)
{
    return BwReflection::FTypeRegistry::Get().FindClass(NameOrPath);
}

void UClass::PostLink()
{
    // ReplicatedUsing names a reflected function of the class (or its parents): the net layer calls it.
    for (const FProperty* Property : GetOwnProperties())
    {
        // Own fields suffice here, as a parent's fields belong to the parent's own PostLink. A
        // missing function is logged and linking continues.
        const FName Notify = Property->GetRepNotifyFunc();
        if (!Notify.IsNone() && !FindFunctionByName(Notify))
        {
            UE_LOG(LogObj, Error, "%s%s::%s is ReplicatedUsing %s, which is no UFUNCTION() of the class", Prefix,
                   *GetName(), *Property->GetName(), *Notify.ToString());
        }
    }
}

namespace BwReflection
{
int32 CompareClassPaths(const UClass* A, const UClass* B)
{
    if (!A || !B)
    {
        // Null against a class gives 0 - 1 = -1, and two nulls give 0.
        return (A ? 1 : 0) - (B ? 1 : 0);
    }
    return A->GetPathName().Compare(B->GetPathName(), ESearchCase::IgnoreCase);
}
} // namespace BwReflection

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
    Results.clear();
    if (!ClassToLookFor)
    {
        return;
    }
    for (UClass* Class : BwReflection::FTypeRegistry::Get().GetClasses())
    {
        // IsChildOf also holds for the class itself, hence the separate exclusion. Results keep
        // the registry's order.
        if (Class != ClassToLookFor &&
            (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
        {
            Results.push_back(Class);
        }
    }
}
