/*
 * Checks how an event adds, calls, removes and copies its bindings, also while a broadcast is
 * running. The bindings mostly write what they heard to one journal, so a single comparison shows
 * which of them ran, with what text and in what order. The fixture holds that journal and the
 * event, and listener objects are pointed at the same journal. gtest builds a new fixture for each
 * test, so nothing carries over from one to the next.
 */
#include "Delegates/MulticastDelegate.h"

#include "Containers/Containers.h"
#include "Text/String.h"

#include <gtest/gtest.h>

namespace BwMulticastDelegateTest
{
using FTextEvent = TMulticastDelegate<void(const FString&)>;

// Writes "<name>:<text>" to a journal the test reads.
struct FListener
{
    void Hear(const FString& Text) { Journal->push_back(Name + ":" + Text); }
    // Tag is given when the method is bound and arrives after the broadcast's own argument, so
    // "go" with the payload "tag" is written as "raw:go/tag".
    void HearTagged(const FString& Text, const FString& Tag) { Journal->push_back(Name + ":" + Text + "/" + Tag); }

    FString Name;
    // Not owned and not checked before use: it must be set, and the journal must outlive the
    // listener's calls.
    TArray<FString>* Journal = nullptr;
};

// A free function has no object to keep the journal in, so the pointer is bound as a payload.
void HearStatic(const FString& Text, TArray<FString>* Journal)
{
    Journal->push_back("static:" + Text);
}

class MulticastDelegateTest : public ::testing::Test
{
protected:
    // The lambda keeps its own copy of Name, since the parameter is gone by the time the event is
    // broadcast. It also holds this, which is sound because the event belongs to the same fixture.
    FDelegateHandle AddNamed(const FString& Name)
    {
        return Event.AddLambda([this, Name](const FString& Text) { Journal.push_back(Name + ":" + Text); });
    }

    // Declared before Event, so it is destroyed after the bindings that write to it.
    TArray<FString> Journal;
    FTextEvent Event;
};
} // namespace BwMulticastDelegateTest

using namespace BwMulticastDelegateTest;

TEST_F(MulticastDelegateTest, BroadcastCallsEveryKindInTheOrderAdded)
{
    FListener Raw{"raw", &Journal};
    const TSharedPtr<FListener> Shared = MakeShared<FListener>(FListener{"shared", &Journal});
    AddNamed("lambda");
    Event.AddSP(Shared, &FListener::Hear);
    Event.AddStatic(&HearStatic, &Journal);
    Event.AddRaw(&Raw, &FListener::HearTagged, FString("tag"));
    EXPECT_TRUE(Event.IsBound());
    Event.Broadcast("go");
    const TArray<FString> Expected = {"lambda:go", "shared:go", "static:go", "raw:go/tag"};
    EXPECT_EQ(Journal, Expected);
}

TEST_F(MulticastDelegateTest, ArgumentsTakenByValueReachEveryBinding)
{
    TMulticastDelegate<void(FString)> ByValue;
    TArray<FString> Heard;
    // A binding that moves its argument away must not empty it for the next one.
    ByValue.AddLambda([&Heard](FString Text) { Heard.push_back(std::move(Text)); });
    ByValue.AddLambda([&Heard](FString Text) { Heard.push_back(std::move(Text)); });
    // The text is long on purpose: moving a short string may leave the source looking untouched,
    // and the test would then pass for the wrong reason.
    ByValue.Broadcast(FString("a long enough text to live on the heap"));
    // Fatal, because the next line indexes both entries.
    ASSERT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard[0], Heard[1]);
}

TEST_F(MulticastDelegateTest, HandlesAreUniqueAndRemoveTheirOwnBindingOnly)
{
    const FDelegateHandle First = AddNamed("first");
    const FDelegateHandle Second = AddNamed("second");
    EXPECT_TRUE(First.IsValid());
    EXPECT_NE(First, Second);
    EXPECT_TRUE(Event.Remove(First));
    EXPECT_FALSE(Event.Remove(First));
    // A default handle names no binding, so Remove must find nothing rather than take the first
    // entry.
    EXPECT_FALSE(Event.Remove(FDelegateHandle()));
    Event.Broadcast("x");
    EXPECT_EQ(Journal, TArray<FString>{"second:x"});

    FDelegateHandle Copy = Second;
    Copy.Reset();
    EXPECT_FALSE(Copy.IsValid());
    // Adding a delegate with no function gives an invalid handle, which tells the caller that
    // there is nothing to remove later.
    EXPECT_FALSE(Event.Add(TDelegate<void(const FString&)>()).IsValid());
}

TEST_F(MulticastDelegateTest, RemoveAllTakesOnlyTheOwnersBindings)
{
    FListener Owner{"owner", &Journal};
    FListener Other{"other", &Journal};
    Event.AddRaw(&Owner, &FListener::Hear);
    Event.AddRaw(&Other, &FListener::Hear);
    // The owner is bound twice, with different methods and with another listener in between. A
    // count of 2 shows that RemoveAll goes by the object and doesn't stop at the first match.
    Event.AddRaw(&Owner, &FListener::HearTagged, FString("again"));
    AddNamed("lambda");
    // The lambda has no owner object, and a null argument must not be taken to mean such bindings.
    EXPECT_EQ(Event.RemoveAll(nullptr), 0);
    EXPECT_EQ(Event.RemoveAll(&Owner), 2);
    Event.Broadcast("x");
    const TArray<FString> Expected = {"other:x", "lambda:x"};
    EXPECT_EQ(Journal, Expected);
    Event.Clear();
    EXPECT_FALSE(Event.IsBound());
}

TEST_F(MulticastDelegateTest, BindingWhoseSharedOwnerIsGoneIsSkippedAndDropped)
{
    TSharedPtr<FListener> Shared = MakeShared<FListener>(FListener{"shared", &Journal});
    Event.AddSP(Shared, &FListener::Hear);
    // This was the only strong reference. The event holds the listener weakly, so its one binding
    // is dead and IsBound turns false without a Remove.
    Shared.reset();
    EXPECT_FALSE(Event.IsBound());
    AddNamed("lambda");
    Event.Broadcast("x");
    EXPECT_EQ(Journal, TArray<FString>{"lambda:x"});
}

TEST_F(MulticastDelegateTest, BindingRemovedDuringBroadcastIsNotCalledAfterwards)
{
    // Both handles are declared ahead and captured by reference, because their values are known
    // only after the adds below, when the lambda already exists.
    FDelegateHandle Later;
    FDelegateHandle Self;
    Self = Event.AddLambda(
        [&](const FString& Text)
        {
            Journal.push_back("remover:" + Text);
            Event.Remove(Later);
            // The lambda takes its own binding out while it runs. The first broadcast gives
            // "remover:1" and "last:1", with "later" skipped though it was added before the
            // broadcast began, and the second reaches "last" alone.
            Event.Remove(Self);
        });
    Later = AddNamed("later");
    AddNamed("last");
    Event.Broadcast("1");
    Event.Broadcast("2");
    const TArray<FString> Expected = {"remover:1", "last:1", "last:2"};
    EXPECT_EQ(Journal, Expected);
}

TEST_F(MulticastDelegateTest, ClearDuringBroadcastStopsTheRest)
{
    // The list is emptied from inside its first binding, so "after" must not be called even in the
    // broadcast already under way.
    Event.AddLambda([this](const FString&) { Event.Clear(); });
    AddNamed("after");
    Event.Broadcast("x");
    EXPECT_TRUE(Journal.empty());
    EXPECT_FALSE(Event.IsBound());
}

TEST_F(MulticastDelegateTest, BindingAddedDuringBroadcastWaitsForTheNextOne)
{
    bool bAdded = false;
    Event.AddLambda(
        [&](const FString&)
        {
            if (!bAdded)
            {
                bAdded = true;
                // Enough bindings to make the list grow under the running call.
                for (int32 Index = 0; Index < 64; ++Index)
                {
                    AddNamed(FString::Printf("new%d", Index));
                }
            }
        });
    // Only the adding lambda runs in this round, so the journal stays empty. The second broadcast
    // then reaches new0 to new63 in the order they were added.
    Event.Broadcast("1");
    EXPECT_TRUE(Journal.empty());
    Event.Broadcast("2");
    ASSERT_EQ(Journal.size(), 64u);
    EXPECT_EQ(Journal.front(), "new0:2");
    EXPECT_EQ(Journal.back(), "new63:2");
}

TEST_F(MulticastDelegateTest, NestedBroadcastWithRemovalKeepsTheOuterOneSound)
{
    int32 Depth = 0;
    FDelegateHandle Inner;
    Event.AddLambda(
        [&](const FString& Text)
        {
            // The nested broadcast calls this lambda again with Depth at 1, so it doesn't nest
            // further. Inner and tail hear "x+" first, then inner is removed, and the outer
            // broadcast goes on with "tail:x" only.
            if (Depth++ == 0)
            {
                Event.Broadcast(Text + "+");
                Event.Remove(Inner);
            }
        });
    Inner = AddNamed("inner");
    AddNamed("tail");
    Event.Broadcast("x");
    const TArray<FString> Expected = {"inner:x+", "tail:x+", "tail:x"};
    EXPECT_EQ(Journal, Expected);
}

TEST_F(MulticastDelegateTest, CopyHoldsTheLiveBindingsAndChangesApart)
{
    const FDelegateHandle First = AddNamed("first");
    AddNamed("second");
    FTextEvent Copy = Event;
    // A handle taken from the original finds the same binding in the copy, and removing it there
    // leaves the original with both. The copied lambdas still write to this fixture's journal.
    EXPECT_TRUE(Copy.Remove(First));
    Copy.Broadcast("copy");
    Event.Broadcast("original");
    const TArray<FString> Expected = {"second:copy", "first:original", "second:original"};
    EXPECT_EQ(Journal, Expected);
}
