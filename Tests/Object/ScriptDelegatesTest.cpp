/*
 * Checks how native and dynamic delegates bind, call and let go of handlers on listener objects.
 * Listeners made by the fixture write what they hear to one shared journal, and the tests compare
 * its entries and their order. The fixture also holds each of them strongly, so that a listener
 * goes when a test releases it and not at some chance collection.
 */
#include "UObject/ScriptDelegates.h"

#include "Delegates/Delegate.h"
#include "LogCapture.h"
#include "ScriptDelegatesTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwScriptDelegatesTest
{
// Two ways for a bound object to go: its memory is freed by a collection, or it is marked as
// garbage and still there. A binding has to end in both, so tests loop over the two.
enum class EBwGoneBy : uint8
{
    Collected,
    Marked,
};

class ScriptDelegatesTest : public ::testing::Test
{
protected:
    // Held is a member, so it is still full during TearDown. Listeners a test didn't release lose
    // their holders when the fixture is destroyed, and the collection in the next SetUp can take
    // them.
    void SetUp() override { CollectGarbage(); }
    void TearDown() override { CollectGarbage(); }

    // Kept alive by the test until Release; named so the journal says who heard what.
    UBwDelegateListener* MakeListener(const char* Name)
    {
        UBwDelegateListener* Listener =
            NewObject<UBwDelegateListener>(nullptr, UBwDelegateListener::StaticClass(), Name);
        // Points into the fixture, so a listener must not be called once its test is over.
        Listener->Journal = &Journal;
        Held.emplace_back(Listener);
        return Listener;
    }

    void Release(UBwDelegateListener* Listener, const EBwGoneBy GoneBy)
    {
        // The holder has to go first, or the collection below would keep the object. Erasing it
        // frees nothing by itself, so the raw pointer can still be marked afterwards. After a
        // collection the caller must not use the pointer again.
        std::erase_if(Held, [Listener](const TStrongObjectPtr<UBwDelegateListener>& Holder)
                      { return Holder.Get() == Listener; });
        if (GoneBy == EBwGoneBy::Marked)
        {
            Listener->MarkAsGarbage();
        }
        else
        {
            CollectGarbage();
        }
    }

    TArray<FString> Journal;
    TArray<TStrongObjectPtr<UBwDelegateListener>> Held;
};
} // namespace BwScriptDelegatesTest

using namespace BwScriptDelegatesTest;

TEST_F(ScriptDelegatesTest, NativeBindingsToAnObjectEndWithIt)
{
    for (const EBwGoneBy GoneBy : {EBwGoneBy::Collected, EBwGoneBy::Marked})
    {
        Journal.clear();
        UBwDelegateListener* Listener = MakeListener("Weak");
        TMulticastDelegate<void(const FString&)> Event;
        Event.AddUObject(Listener, &UBwDelegateListener::HandleText);
        // The lambda touches only the fixture, never the listener. Its silence after the release
        // therefore comes from the weak binding and not from a call that failed.
        Event.AddWeakLambda(Listener, [this](const FString& Text) { Journal.push_back("lambda:" + Text); });
        TDelegate<int32(int32)> Single;
        Single.BindUObject(Listener, &UBwDelegateListener::Twice);
        Event.Broadcast("alive");
        EXPECT_EQ(Single.Execute(4), 8);

        Release(Listener, GoneBy);
        EXPECT_FALSE(Event.IsBound());
        EXPECT_FALSE(Single.IsBound());
        // Running an unbound delegate gives the zero of its return type, where the bound one gave
        // 8.
        EXPECT_EQ(Single.Execute(4), 0);
        // An object taking the freed place is not the one that was bound.
        MakeListener("Next");
        Event.Broadcast("gone");
        const TArray<FString> Expected = {"Weak:alive", "lambda:alive"};
        EXPECT_EQ(Journal, Expected);
        // The newest holder is the one for "Next". Releasing it leaves Held empty for the second
        // pass.
        Release(Held.back().Get(), EBwGoneBy::Collected);
    }
}

TEST_F(ScriptDelegatesTest, RemoveAllTakesAnObjectsNativeBindings)
{
    UBwDelegateListener* First = MakeListener("First");
    UBwDelegateListener* Second = MakeListener("Second");
    TMulticastDelegate<void(const FString&)> Event;
    Event.AddUObject(First, &UBwDelegateListener::HandleText);
    Event.AddWeakLambda(First, [this](const FString& Text) { Journal.push_back("lambda:" + Text); });
    // A native binding keeps a member pointer and needs no reflected name, so this handler works
    // here though AddDynamic refuses it in a later test.
    Event.AddUObject(Second, &UBwDelegateListener::NotReflected);
    // The count covers both kinds of binding to First: the member function and the weak lambda.
    EXPECT_EQ(Event.RemoveAll(First), 2);
    Event.Broadcast("x");
    EXPECT_EQ(Journal, TArray<FString>{"Second:x"});
}

TEST_F(ScriptDelegatesTest, DynamicDelegateCallsReflectedHandlersByNameInOrder)
{
    UBwDelegateListener* First = MakeListener("First");
    UBwDelegateListener* Second = MakeListener("Second");
    FBwTestPairSignature Event;
    EXPECT_FALSE(Event.IsBound());
    // Second is bound before First, against the order they were made in, so the journal shows that
    // calls follow the order of binding.
    Event.AddDynamic(Second, &UBwDelegateListener::HandlePair);
    Event.AddDynamic(First, &UBwDelegateListener::HandlePair);
    EXPECT_TRUE(Event.IsBound());
    EXPECT_TRUE(Event.IsAlreadyBound(First, &UBwDelegateListener::HandlePair));
    Event.Broadcast(7, "seven");
    const TArray<FString> Expected = {"Second:7 seven", "First:7 seven"};
    EXPECT_EQ(Journal, Expected);

    Event.RemoveDynamic(Second, &UBwDelegateListener::HandlePair);
    EXPECT_FALSE(Event.IsAlreadyBound(Second, &UBwDelegateListener::HandlePair));
    Journal.clear();
    Event.Broadcast(1, "one");
    EXPECT_EQ(Journal, TArray<FString>{"First:1 one"});
}

TEST_F(ScriptDelegatesTest, SamePairBoundTwiceIsCalledOnce)
{
    UBwDelegateListener* Listener = MakeListener("Twice");
    FBwTestTextSignature Event;
    // The capture has to exist before the bindings, since the warning is logged while the second
    // one is added.
    const FLogCapture Log;
    Event.AddDynamic(Listener, &UBwDelegateListener::HandleText);
    Event.AddDynamic(Listener, &UBwDelegateListener::HandleText);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "already bound"), 1);
    Event.Broadcast("x");
    EXPECT_EQ(Journal, TArray<FString>{"Twice:x"});
}

TEST_F(ScriptDelegatesTest, HandlersTheTableCannotCallAreRefused)
{
    UBwDelegateListener* Plain = MakeListener("Plain");
    UBwDelegateHidingListener* Hiding = NewObject<UBwDelegateHidingListener>();
    // MakeListener makes only the base listener, so this object isn't in Held and needs a strong
    // holder of its own.
    const TStrongObjectPtr<UBwDelegateHidingListener> HoldHiding(Hiding);
    FBwTestTextSignature Event;
    const FLogCapture Log;
    // Not a UFUNCTION, and a name whose reflected function takes other parameters.
    Event.AddDynamic(Plain, &UBwDelegateListener::NotReflected);
    Event.AddDynamic(Hiding, &UBwDelegateHidingListener::HandleLength);
    // Each message is expected once, which shows that the two handlers are refused for different
    // reasons.
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "not a reflected function"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "parameters differ"), 1);
    EXPECT_FALSE(Event.IsBound());
    EXPECT_FALSE(Event.IsAlreadyBound(Plain, &UBwDelegateListener::NotReflected));
}

TEST_F(ScriptDelegatesTest, DynamicBindingEndsWithItsObject)
{
    for (const EBwGoneBy GoneBy : {EBwGoneBy::Collected, EBwGoneBy::Marked})
    {
        Journal.clear();
        UBwDelegateListener* Gone = MakeListener("Gone");
        UBwDelegateListener* Stays = MakeListener("Stays");
        FBwTestTextSignature Event;
        Event.AddDynamic(Gone, &UBwDelegateListener::HandleText);
        Event.AddDynamic(Stays, &UBwDelegateListener::HandleText);
        // Stays is still in Held, so it survives the collection and must go on hearing the event.
        Release(Gone, GoneBy);
        Event.Broadcast("x");
        EXPECT_EQ(Journal, TArray<FString>{"Stays:x"});
        Release(Stays, EBwGoneBy::Collected);
        // Nothing was removed by hand: bindings whose objects are gone don't count as bound.
        EXPECT_FALSE(Event.IsBound());
    }
}

TEST_F(ScriptDelegatesTest, ReferenceParametersComeBackToTheCaller)
{
    FBwTestOutSignature Event;
    Event.AddDynamic(MakeListener("A"), &UBwDelegateListener::HandleOut);
    Event.AddDynamic(MakeListener("B"), &UBwDelegateListener::HandleOut);
    int32 Value = 3;
    // Both handlers work on the caller's own variable, one after the other: A turns 3 into 6, then
    // B turns 6 into 12. With a copy for each, B would log 6 and Value would stay 3.
    Event.Broadcast(Value);
    EXPECT_EQ(Value, 12);
    const TArray<FString> Expected = {"A:6", "B:12"};
    EXPECT_EQ(Journal, Expected);
}

TEST_F(ScriptDelegatesTest, HandlerRemovedDuringBroadcastIsNotCalled)
{
    UBwDelegateListener* First = MakeListener("First");
    UBwDelegateListener* Second = MakeListener("Second");
    FBwTestTextSignature Event;
    Event.AddDynamic(First, &UBwDelegateListener::HandleText);
    Event.AddDynamic(Second, &UBwDelegateListener::HandleText);
    // Runs inside First's handler, in the middle of the broadcast. It removes Second, whose turn
    // hasn't come, and then First, whose call is still running. First must be bound before Second,
    // or Second would have heard the text already.
    First->OnHeard = [&Event, First, Second]
    {
        Event.RemoveDynamic(Second, &UBwDelegateListener::HandleText);
        Event.RemoveDynamic(First, &UBwDelegateListener::HandleText);
    };
    Event.Broadcast("x");
    EXPECT_EQ(Journal, TArray<FString>{"First:x"});
    EXPECT_FALSE(Event.IsBound());
}

TEST_F(ScriptDelegatesTest, FunctionNameIsTheTextAfterTheLastScope)
{
    EXPECT_EQ(BwScriptDelegates::GetFunctionNameFromText("&UBwDelegateListener::HandleText"), FName("HandleText"));
    // Spaces around the ampersand, the scope and the name are no part of the result. Without any
    // scope, as in the last case, the name starts after the ampersand.
    EXPECT_EQ(BwScriptDelegates::GetFunctionNameFromText("& ThisClass :: HandleText "), FName("HandleText"));
    EXPECT_EQ(BwScriptDelegates::GetFunctionNameFromText("&HandleText"), FName("HandleText"));
}
