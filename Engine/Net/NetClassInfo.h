#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Net/UnrealNetwork.h"

class FArrayProperty;
class FProperty;
class UClass;
class UFunction;

// One replicated field of a class, as the net layer sends it.
struct FNetFieldInfo
{
    const FProperty* Property = nullptr;
    ELifetimeCondition Condition = COND_None;
    // Run on the joiner when the field arrives changed; null for none.
    UFunction* RepNotify = nullptr;
    // The entries of a fast array (FFastArraySerializer) field, which travels as changes; null otherwise.
    const FArrayProperty* FastArrayItems = nullptr;
};

// What the net layer knows of a class of actors or components: its replicated fields in the order its
// GetLifetimeReplicatedProps lists them (the actor's roles left out: they travel apart), and its remote
// calls, the parent's first, in declaration order. Made once per class, from its default object.
class FNetClassInfo
{
public:
    // Null for a class that is neither an actor nor a component.
    static const FNetClassInfo* Get(const UClass* Class);

    const UClass* GetClass() const { return Class; }
    const TArray<FNetFieldInfo>& GetFields() const { return Fields; }
    const TArray<UFunction*>& GetRemoteFunctions() const { return RemoteFunctions; }
    // The function's place among the remote calls, or INDEX_NONE.
    int32 IndexOfFunction(const UFunction* Function) const;

private:
    explicit FNetClassInfo(const UClass* InClass);

    const UClass* Class;
    TArray<FNetFieldInfo> Fields;
    TArray<UFunction*> RemoteFunctions;
};

// A fingerprint of every replicated field and remote call of every class (names, types, flags, and the
// structures they hold): two builds that would read each other's packets wrongly differ in it.
uint32 BwComputeNetChecksum();
