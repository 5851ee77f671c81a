#pragma once

// Objects that listen to delegates, for the delegate tests: reflected handlers, a plain method, and a hook
// that lets a test act from inside a handler.
#include "Containers/Containers.h"
#include "Text/String.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ScriptDelegates.h"

#include "ScriptDelegatesTestTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBwTestTextSignature, const FString&, Text);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FBwTestPairSignature, int32, Number, const FString&, Text);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBwTestOutSignature, int32&, Value);

UCLASS()
class UBwDelegateListener : public UObject
{
    GENERATED_BODY()
public:
    UFUNCTION()
    void HandleText(const FString& Text) { Record(Text); }
    UFUNCTION()
    void HandlePair(int32 Number, const FString& Text) { Record(FString::Printf("%d %s", Number, *Text)); }
    // Doubles what it is given.
    UFUNCTION()
    void HandleOut(int32& Value)
    {
        Value *= 2;
        Record(FString::Printf("%d", Value));
    }
    UFUNCTION()
    void HandleLength(int64 Length) { Record(FString::Printf("%lld", Length)); }
    void NotReflected(const FString& Text) { Record(Text); }
    int32 Twice(int32 Value) const { return Value * 2; }

    // "<object name>:<what it heard>" for every call, shared by the listeners of one test.
    TArray<FString>* Journal = nullptr;
    // Runs after the record, inside the call.
    TFunction<void()> OnHeard;

private:
    void Record(const FString& Heard)
    {
        if (Journal)
        {
            Journal->push_back(GetName() + ":" + Heard);
        }
        if (OnHeard)
        {
            OnHeard();
        }
    }
};

// Hides the reflected HandleLength of its parent with a plain method of another signature.
UCLASS()
class UBwDelegateHidingListener : public UBwDelegateListener
{
    GENERATED_BODY()
public:
    void HandleLength(const FString& Text) { HandleText(Text); }
};
