/*
 * Writes a remote call to the wire on one side, and reads it back and runs it on the other.
 * WriteCall and FReceivedCall share one field order and one parameter filter, so the two must
 * change together. A receiver goes through ReadTarget, ReadParameters and Invoke in that order:
 * the target decides which function's block is allocated, and the filled block is what Invoke
 * passes on.
 */
#include "NetRemoteCalls.h"

#include "GameFramework/Actor.h"
#include "NetClassInfo.h"
#include "NetLimits.h"
#include "NetObjectMap.h"
#include "NetPropertySerializer.h"
#include "NetWire.h"
#include "UObject/Function.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"

#include <new>

namespace BwNetRemoteCallsPrivate
{
// Both ends pick parameters through this test, so neither needs a count on the wire; the return
// value has room in the block but is never sent.
bool IsSentParameter(const FProperty& Property)
{
    return Property.HasAnyPropertyFlags(CPF_Parm) && !Property.HasAnyPropertyFlags(CPF_ReturnParm);
}
} // namespace BwNetRemoteCallsPrivate

bool BwNetRemoteCalls::WriteCall(FNetWriter& Out, FNetObjectMap& ObjectMap, AActor& Actor, UObject& Object,
                                 UFunction& Function, const void* Parameters, uint32& OutNetId)
{
    const FNetClassInfo* const Info = FNetClassInfo::Get(Object.GetClass());
    const int32 FunctionIndex = Info ? Info->IndexOfFunction(&Function) : INDEX_NONE;
    OutNetId = ObjectMap.GetOrAssignNetId(&Actor);
    // Checked before the first write, so a refused call leaves the writer untouched, though
    // OutNetId may already be set.
    if (OutNetId == 0 || FunctionIndex == INDEX_NONE)
    {
        return false;
    }
    Out.WriteVarUInt(OutNetId);
    Out.WriteString(&Object == &Actor ? FString() : Object.GetName());
    Out.WriteVarUInt(static_cast<uint64>(FunctionIndex));
    for (const FProperty* const Property : Function.GetProperties())
    {
        if (BwNetRemoteCallsPrivate::IsSentParameter(*Property))
        {
            BwNetSerialization::WriteValue(Out, *Property, Property->ContainerPtrToValuePtr(Parameters), ObjectMap);
        }
    }
    return true;
}

BwNetRemoteCalls::FReceivedCall::~FReceivedCall()
{
    if (Parameters)
    {
        // The values are destroyed before their memory goes, and the alignment must match the one
        // ReadParameters allocated with.
        Function->DestroyParms(Parameters);
        ::operator delete(Parameters, std::align_val_t(static_cast<size_t>(Function->GetMinAlignment())));
    }
}

bool BwNetRemoteCalls::FReceivedCall::ReadTarget(FNetReader& Reader, FNetObjectMap& ObjectMap)
{
    const uint32 NetId = static_cast<uint32>(Reader.ReadVarUIntInRange(1, UINT32_MAX, "a net id"));
    FString SubObjectName;
    if (Reader.IsError() || !Reader.ReadString(SubObjectName, BwNetLimits::MaxNameBytes, "a component's name"))
    {
        return false;
    }
    const int64 FunctionIndex = Reader.ReadVarUIntInRange(0, INT32_MAX, "a remote call");
    Actor = ObjectMap.FindActor(NetId);
    // A read error comes first; an unknown actor alone returns true, with Object and Function
    // still null.
    if (Reader.IsError() || !Actor)
    {
        return !Reader.IsError();
    }
    // Only a plain name is looked up, so the search stays with objects directly inside the actor.
    if (SubObjectName.Contains(".") || SubObjectName.Contains(":") || SubObjectName.Contains("/"))
    {
        Reader.SetError("a component's name is a path");
        return false;
    }
    Object = SubObjectName.IsEmpty() ? static_cast<UObject*>(Actor) : StaticFindObject(nullptr, Actor, SubObjectName);
    const FNetClassInfo* const Info = Object ? FNetClassInfo::Get(Object->GetClass()) : nullptr;
    if (!Info || FunctionIndex >= static_cast<int64>(Info->GetRemoteFunctions().size()))
    {
        Reader.SetError(FString::Printf("call %lld names no remote call of %s", static_cast<long long>(FunctionIndex),
                                        Object ? *Object->GetName() : *SubObjectName));
        Object = nullptr;
        return false;
    }
    Function = Info->GetRemoteFunctions()[static_cast<size_t>(FunctionIndex)];
    return true;
}

bool BwNetRemoteCalls::FReceivedCall::ReadParameters(FNetReader& Reader, FNetObjectMap& ObjectMap,
                                                     FNetNameAllowance& Names)
{
    if (!Function || Parameters)
    {
        Reader.SetError("a call's parameters read without its target");
        return false;
    }
    if (Function->GetParmsSize() > 0)
    {
        Parameters =
            static_cast<uint8*>(::operator new(static_cast<size_t>(Function->GetParmsSize()),
                                               std::align_val_t(static_cast<size_t>(Function->GetMinAlignment()))));
        // Every parameter is initialised before any is read, so the destructor can destroy the
        // block even after a read that failed halfway.
        Function->InitializeParms(Parameters);
    }
    FNetReadState State(ObjectMap, Names);
    for (const FProperty* const Property : Function->GetProperties())
    {
        if (BwNetRemoteCallsPrivate::IsSentParameter(*Property) &&
            !BwNetSerialization::ReadValue(Reader, *Property, Property->ContainerPtrToValuePtr(Parameters), State))
        {
            return false;
        }
    }
    if (!Reader.AtEnd())
    {
        Reader.SetError("a call holds more than its parameters");
        return false;
    }
    return true;
}

void BwNetRemoteCalls::FReceivedCall::Invoke() const
{
    // A function with a parameter size of 0 never gets a block, so a null Parameters is right for
    // it; with a size of 16, null means ReadParameters hasn't run.
    const bool bParametersRead = Function && (Parameters || Function->GetParmsSize() == 0);
    if (IsValid(Object) && bParametersRead)
    {
        Function->Invoke(Object, Parameters);
    }
}
