#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class AActor;
class FNetObjectMap;
class FNetReader;
class FNetWriter;
class UFunction;
class UObject;
struct FNetNameAllowance;

// A remote call on the wire: the actor's net id, the name of the component it is for (empty for the actor
// itself), the function's place among the class's remote calls, then each parameter in its wire form.
namespace BwNetRemoteCalls
{
// False (and nothing written) when the actor has no net id or the function is no remote call of the object.
bool WriteCall(FNetWriter& Out, FNetObjectMap& ObjectMap, AActor& Actor, UObject& Object, UFunction& Function,
               const void* Parameters, uint32& OutNetId);

// A call as read, with its parameter block, which it owns.
class FReceivedCall
{
public:
    FReceivedCall() = default;
    ~FReceivedCall();
    FReceivedCall(const FReceivedCall&) = delete;
    FReceivedCall& operator=(const FReceivedCall&) = delete;

    // What the call is for: its actor, object and function, read before anything of its parameters so that the
    // call can be refused unread. False, with the reader's error set, for bytes that name no call (the
    // connection closes); true with no object for a call on an actor this side doesn't have (it went, or never
    // came).
    bool ReadTarget(FNetReader& Reader, FNetObjectMap& ObjectMap);
    // Then its parameters, which must end the message; names past the peer's allowance read as None. False,
    // with the reader's error set, for bytes that are no parameters of the call.
    bool ReadParameters(FNetReader& Reader, FNetObjectMap& ObjectMap, FNetNameAllowance& Names);
    AActor* GetActor() const { return Actor; }
    UObject* GetObject() const { return Object; }
    UFunction* GetFunction() const { return Function; }
    // Runs the function's body here.
    void Invoke() const;

private:
    AActor* Actor = nullptr;
    UObject* Object = nullptr;
    UFunction* Function = nullptr;
    uint8* Parameters = nullptr;
};
} // namespace BwNetRemoteCalls
