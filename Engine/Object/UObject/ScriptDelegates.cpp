/*
 * Supplies the parts of dynamic delegates that don't depend on the parameter types. When a handler
 * is added, the method text becomes a function name, the reflected function is looked up and
 * checked, and the object, name and native handle are recorded in FScriptBindings. On a broadcast,
 * each handler call builds an FParmsBlock, fills it, and reads reference parameters back before it
 * is destroyed. The records here mirror the native delegate's bindings, so handles given back by
 * Remove and RemoveGone must also be removed there.
 */
#include "UObject/ScriptDelegates.h"

#include "Log/Log.h"
#include "UObject/Class.h"
#include "UObject/Function.h"
#include "UObject/ObjectLog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

TFunction<bool()> BwDelegates::MakeObjectAliveCheck(const UObject* Object)
{
    // Captures a weak pointer instead of the raw one, so the check can outlive the object and
    // doesn't keep it alive.
    return [Weak = FWeakObjectPtr(Object)] { return Weak.IsValid(); };
}

FName BwScriptDelegates::GetFunctionNameFromText(const char* MethodText)
{
    std::string_view Text(MethodText ? MethodText : "");
    // The last scope separator counts, so nested scopes work too. In "&UBwClass::Run" it is at 9,
    // and dropping 11 characters leaves "Run".
    const SIZE_T Scope = Text.rfind("::");
    if (Scope != std::string_view::npos)
    {
        Text.remove_prefix(Scope + 2);
    }
    // Without a scope the ampersand is still in front, so "& Run " is trimmed to "Run" by the two
    // loops.
    const auto IsSpaceOrAmpersand = [](const char Character) { return Character == '&' || Character == ' '; };
    while (!Text.empty() && IsSpaceOrAmpersand(Text.front()))
    {
        Text.remove_prefix(1);
    }
    while (!Text.empty() && Text.back() == ' ')
    {
        Text.remove_suffix(1);
    }
    return FName(FString(Text));
}

UFunction* BwScriptDelegates::FindHandler(const UObject* Object, const FName FunctionName,
                                          const std::span<const int32> ParmSizes)
{
    UFunction* const Function = Object->FindFunction(FunctionName);
    if (!Function)
    {
        UE_LOG(LogObj, Error, "Cannot bind %s of %s to a dynamic delegate: it is not a reflected function (UFUNCTION)",
               *FunctionName.ToString(), *Object->GetFullName());
        return nullptr;
    }
    const std::span<FProperty* const> Parms = Function->GetProperties();
    // The four-iterator form also compares the counts, so sizes 4, 8 don't match a lone 4. Types
    // are not compared here; CheckHandler matches the C++ signature at compile time.
    const bool bSameSizes = std::equal(Parms.begin(), Parms.end(), ParmSizes.begin(), ParmSizes.end(),
                                       [](const FProperty* Parm, const int32 Size) { return Parm->GetSize() == Size; });
    if (!bSameSizes || Function->GetReturnProperty())
    {
        UE_LOG(LogObj, Error, "Cannot bind %s of %s to a dynamic delegate: its parameters differ from the delegate's",
               *FunctionName.ToString(), *Object->GetFullName());
        return nullptr;
    }
    return Function;
}

void BwScriptDelegates::WarnAlreadyBound(const UObject* Object, const FName FunctionName)
{
    UE_LOG(LogObj, Warning, "%s of %s is already bound to this dynamic delegate", *FunctionName.ToString(),
           *Object->GetFullName());
}

BwScriptDelegates::FParmsBlock::FParmsBlock(const UFunction& InFunction) : Function(InFunction)
{
    // Memory stays null without parameters, and the destructor then has nothing to undo.
    if (Function.GetParmsSize() == 0)
    {
        return;
    }
    Memory = ::operator new(static_cast<SIZE_T>(Function.GetParmsSize()),
                            std::align_val_t(static_cast<SIZE_T>(Function.GetMinAlignment())));
    Function.InitializeParms(Memory);
}

BwScriptDelegates::FParmsBlock::~FParmsBlock()
{
    if (!Memory)
    {
        return;
    }
    // Parameters are destroyed before their memory is released, and the release must name the same
    // alignment as the allocation.
    Function.DestroyParms(Memory);
    ::operator delete(Memory, std::align_val_t(static_cast<SIZE_T>(Function.GetMinAlignment())));
}

// Index is the position in the function's property list and is not checked. FindHandler has
// already matched the parameter count for bound handlers.
void* BwScriptDelegates::FParmsBlock::GetParm(const int32 Index) const
{
    return Function.GetProperties()[static_cast<SIZE_T>(Index)]->ContainerPtrToValuePtr(Memory);
}

FDelegateHandle BwScriptDelegates::FScriptBindings::Find(const UObject* Object, const FName FunctionName) const
{
    const FWeakObjectPtr Weak(Object);
    for (const FBinding& Binding : Bindings)
    {
        // The validity test keeps a binding whose object is gone from counting as bound.
        if (Binding.Object == Weak && Binding.FunctionName == FunctionName && Binding.Object.IsValid())
        {
            return Binding.Handle;
        }
    }
    return FDelegateHandle();
}

// Doesn't look for duplicates: the caller runs Find first and passes a valid handle.
void BwScriptDelegates::FScriptBindings::Add(const UObject* Object, const FName FunctionName,
                                             const FDelegateHandle Handle)
{
    Bindings.push_back({FWeakObjectPtr(Object), FunctionName, Handle});
}

// Unlike Find, this doesn't ask whether the object still exists. One match is enough, as a pair is
// bound at most once.
FDelegateHandle BwScriptDelegates::FScriptBindings::Remove(const UObject* Object, const FName FunctionName)
{
    const FWeakObjectPtr Weak(Object);
    const auto Found = std::find_if(Bindings.begin(), Bindings.end(),
                                    [&](const FBinding& Binding)
                                    { return Binding.Object == Weak && Binding.FunctionName == FunctionName; });
    if (Found == Bindings.end())
    {
        return FDelegateHandle();
    }
    const FDelegateHandle Handle = Found->Handle;
    Bindings.erase(Found);
    return Handle;
}

TArray<FDelegateHandle> BwScriptDelegates::FScriptBindings::RemoveGone()
{
    TArray<FDelegateHandle> Gone;
    std::erase_if(Bindings,
                  [&Gone](const FBinding& Binding)
                  {
                      if (Binding.Object.IsValid())
                      {
                          return false;
                      }
                      // The handle is saved before its record is erased, because the caller needs
                      // it to remove the native binding.
                      Gone.push_back(Binding.Handle);
                      return true;
                  });
    return Gone;
}
