#include "UObject/GarbageCollection.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectArray.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwGarbageCollectionTest
{
class GarbageCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override { CollectGarbage(); }
    void TearDown() override { CollectGarbage(); }

    // An object that says when BeginDestroy ran on it.
    UBwTestObject* MakeWatched(bool& bDestroyed, UObject* Outer = nullptr)
    {
        UBwTestObject* Object = NewObject<UBwTestObject>(Outer);
        Object->DestroyedFlag = &bDestroyed;
        return Object;
    }
};

// The main loop's calls until one frees something; 0 when none does within twice the interval.
int32 CallsUntilCollected()
{
    for (int32 Call = 1; Call <= 2 * GarbageCollectionIntervalFrames; ++Call)
    {
        if (CollectGarbageIfDue() > 0)
        {
            return Call;
        }
    }
    return 0;
}
} // namespace BwGarbageCollectionTest

using BwGarbageCollectionTest::CallsUntilCollected;
using BwGarbageCollectionTest::GarbageCollectionTest;

TEST_F(GarbageCollectionTest, AnObjectNothingHoldsIsFreedAndItsWeakPointerReadsNull)
{
    bool bDestroyed = false;
    const TWeakObjectPtr<UBwTestObject> Weak(MakeWatched(bDestroyed));
    ASSERT_TRUE(Weak.IsValid());
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_TRUE(Weak.IsStale());
    // The place is taken by the next object, which the old pointer must not read.
    UBwTestObject* Next = NewObject<UBwTestObject>();
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_TRUE(TWeakObjectPtr<UBwTestObject>(Next).IsValid());
}

TEST_F(GarbageCollectionTest, StrongReferencesAndTheRootKeepObjects)
{
    bool bHeldDestroyed = false;
    bool bFieldDestroyed = false;
    bool bRootedDestroyed = false;
    bool bHiddenDestroyed = false;
    TStrongObjectPtr<UBwTestObject> Holder(MakeWatched(bHeldDestroyed));
    Holder->Strong = MakeWatched(bFieldDestroyed);
    Holder->HiddenStrong = MakeWatched(bHiddenDestroyed);
    UBwTestObject* Rooted = MakeWatched(bRootedDestroyed);
    Rooted->AddToRoot();
    EXPECT_EQ(CollectGarbage(), 0);
    EXPECT_FALSE(bHeldDestroyed || bFieldDestroyed || bRootedDestroyed || bHiddenDestroyed);

    Holder->Strong = nullptr;
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(bFieldDestroyed);
    Rooted->RemoveFromRoot();
    Holder.Reset();
    EXPECT_EQ(CollectGarbage(), 2);
    EXPECT_TRUE(bHeldDestroyed && bRootedDestroyed);
    // A plain C++ member is seen only as a holder; once its object is freed, what it held goes next time.
    EXPECT_FALSE(bHiddenDestroyed);
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(bHiddenDestroyed);
}

TEST_F(GarbageCollectionTest, ReferencesInsideStructuresAndContainersKeepObjects)
{
    TStrongObjectPtr<UBwTestObject> Holder(NewObject<UBwTestObject>());
    TWeakObjectPtr<UBwTestObject> InStruct = NewObject<UBwTestObject>();
    TWeakObjectPtr<UBwTestObject> InList = NewObject<UBwTestObject>();
    TWeakObjectPtr<UBwTestObject> InSet = NewObject<UBwTestObject>();
    TWeakObjectPtr<UBwTestObject> AsKey = NewObject<UBwTestObject>();
    Holder->Kinds.ObjectValue = InStruct.Get();
    Holder->StrongList.push_back(InList.Get());
    Holder->StrongSet.insert(InSet.Get());
    Holder->StrongKeys[AsKey.Get()] = 1;
    EXPECT_EQ(CollectGarbage(), 0);
    EXPECT_TRUE(InStruct.IsValid() && InList.IsValid() && InSet.IsValid() && AsKey.IsValid());
}

TEST_F(GarbageCollectionTest, ReferencesInListsOfStructuresKeepAndAreClearedAsInFields)
{
    TStrongObjectPtr<UBwTestListHolder> Holder(NewObject<UBwTestListHolder>());
    Holder->Entries.resize(2);
    Holder->Rings.resize(1);
    Holder->Rings[0].Seconds.resize(2);
    Holder->Rings[0].Seconds[1].Firsts.resize(1);
    FBwTestAllKinds& Entry = Holder->Entries[1];
    FBwTestRingFirst& Deepest = Holder->Rings[0].Seconds[1].Firsts[0];
    const TWeakObjectPtr<UBwTestObject> InEntry = NewObject<UBwTestObject>();
    const TWeakObjectPtr<UBwTestObject> InRing = NewObject<UBwTestObject>();
    const TWeakObjectPtr<UBwTestObject> Deep = NewObject<UBwTestObject>();
    UBwTestObject* const OnlyPlain = NewObject<UBwTestObject>();
    Entry.ObjectValue = InEntry.Get();
    Entry.RawObjectValue = OnlyPlain;
    Holder->Rings[0].Thing = InRing.Get();
    Deepest.Thing = Deep.Get();

    // A plain pointer keeps nothing, and is cleared as its object goes.
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(InEntry.IsValid() && InRing.IsValid() && Deep.IsValid());
    EXPECT_EQ(Entry.RawObjectValue, nullptr);

    // A reference to a marked object is cleared, however deep its list.
    Deep->MarkAsGarbage();
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_EQ(Deepest.Thing, nullptr);
    EXPECT_TRUE(InEntry.IsValid() && InRing.IsValid());

    Holder.Reset();
    EXPECT_EQ(CollectGarbage(), 3);
}

TEST_F(GarbageCollectionTest, PlainPointersKeepNothingAndAreClearedWhenTheirObjectGoes)
{
    TStrongObjectPtr<UBwTestObject> Holder(NewObject<UBwTestObject>());
    UBwTestObject* Target = NewObject<UBwTestObject>();
    Holder->Plain = Target;
    Holder->Kinds.RawObjectValue = Target;
    Holder->Weak = Target;
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_EQ(Holder->Plain, nullptr);
    EXPECT_EQ(Holder->Kinds.RawObjectValue, nullptr);
    EXPECT_EQ(Holder->Weak.Get(), nullptr);
}

TEST_F(GarbageCollectionTest, ObjectsThatOnlyHoldEachOtherAreFreed)
{
    bool bFirstDestroyed = false;
    bool bSecondDestroyed = false;
    UBwTestObject* First = MakeWatched(bFirstDestroyed);
    UBwTestObject* Second = MakeWatched(bSecondDestroyed);
    First->Strong = Second;
    Second->StrongList.push_back(First);
    First->StrongSet.insert(First);
    EXPECT_EQ(CollectGarbage(), 2);
    EXPECT_TRUE(bFirstDestroyed && bSecondDestroyed);
}

TEST_F(GarbageCollectionTest, AnObjectKeepsItsOuterButNotItsInners)
{
    UPackage* Package = CreatePackage("/Game/Collect/Kept");
    const TWeakObjectPtr<UPackage> WeakPackage(Package);
    TStrongObjectPtr<UBwTestObject> Asset(NewObject<UBwTestObject>(Package, FName("Kept")));
    const TWeakObjectPtr<UBwTestObject> Inner(NewObject<UBwTestObject>(Asset.Get()));
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(WeakPackage.IsValid());
    EXPECT_FALSE(Inner.IsValid());
    Asset.Reset();
    EXPECT_EQ(CollectGarbage(), 2);
    EXPECT_FALSE(WeakPackage.IsValid());
    EXPECT_EQ(FindObject<UPackage>(nullptr, "/Game/Collect/Kept"), nullptr);
}

TEST_F(GarbageCollectionTest, AnObjectMarkedForDestructionLosesItsReflectedReferences)
{
    bool bDestroyed = false;
    TStrongObjectPtr<UBwTestObject> Holder(NewObject<UBwTestObject>());
    UBwTestObject* Doomed = MakeWatched(bDestroyed);
    Holder->Strong = Doomed;
    Holder->StrongList = {Doomed, Holder.Get()};
    Holder->StrongSet = {Doomed};
    Holder->StrongKeys[Doomed] = 5;
    const TWeakObjectPtr<UBwTestObject> Weak(Doomed);
    Doomed->MarkAsGarbage();
    EXPECT_FALSE(IsValid(Doomed));
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_EQ(Weak.Get(true), Doomed);

    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(Holder->Strong, nullptr);
    EXPECT_EQ(Holder->StrongList, (TArray<TObjectPtr<UBwTestObject>>{nullptr, Holder.Get()}));
    EXPECT_TRUE(Holder->StrongSet.empty());
    EXPECT_TRUE(Holder->StrongKeys.empty());
}

// While references to a marked object are cleared, the others must still be counted: otherwise what only a dropped
// object holds would look held from outside the tables, and stay.
TEST_F(GarbageCollectionTest, ACollectionThatClearsMarkedReferencesStillFreesWhatOnlyDroppedObjectsHold)
{
    TStrongObjectPtr<UBwTestObject> Holder(NewObject<UBwTestObject>());
    UBwTestObject* Marked = NewObject<UBwTestObject>();
    const TWeakObjectPtr<UBwTestObject> Kept = NewObject<UBwTestObject>();
    Holder->Strong = Marked;
    Holder->Plain = Marked;
    Holder->StrongList = {Marked, Kept.Get()};
    UBwTestObject* Dropped = NewObject<UBwTestObject>();
    const TWeakObjectPtr<UBwTestObject> HeldByDropped = NewObject<UBwTestObject>();
    Dropped->Strong = HeldByDropped.Get();
    Dropped->StrongList = {Marked, HeldByDropped.Get()};
    Dropped->Kinds.RawObjectValue = Marked;
    Marked->MarkAsGarbage();

    EXPECT_EQ(CollectGarbage(), 3);
    EXPECT_TRUE(Kept.IsValid());
    EXPECT_FALSE(HeldByDropped.IsValid());
    EXPECT_EQ(Holder->Strong, nullptr);
    EXPECT_EQ(Holder->Plain, nullptr);
    EXPECT_EQ(Holder->StrongList, (TArray<TObjectPtr<UBwTestObject>>{nullptr, Kept.Get()}));
}

TEST_F(GarbageCollectionTest, AHolderOutsideTheTablesKeepsAMarkedObjectInMemory)
{
    bool bDestroyed = false;
    TStrongObjectPtr<UBwTestObject> Outside(MakeWatched(bDestroyed));
    Outside->MarkAsGarbage();
    EXPECT_EQ(CollectGarbage(), 0);
    EXPECT_FALSE(bDestroyed);
    EXPECT_EQ(TWeakObjectPtr<UBwTestObject>(Outside.Get()).Get(), nullptr);
    Outside.Reset();
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_TRUE(bDestroyed);
}

TEST_F(GarbageCollectionTest, ConditionalBeginDestroyRunsOnceAndMarks)
{
    bool bDestroyed = false;
    UBwTestObject* Object = MakeWatched(bDestroyed);
    EXPECT_TRUE(Object->ConditionalBeginDestroy());
    EXPECT_TRUE(bDestroyed);
    EXPECT_TRUE(Object->IsGarbage());
    EXPECT_TRUE(Object->HasAnyFlags(RF_BeginDestroyed));
    bDestroyed = false;
    EXPECT_FALSE(Object->ConditionalBeginDestroy());
    EXPECT_EQ(CollectGarbage(), 1);
    EXPECT_FALSE(bDestroyed);
}

TEST_F(GarbageCollectionTest, DefaultObjectsAndRootedPackagesStay)
{
    const UBwTestObject* Default = GetDefault<UBwTestObject>();
    EXPECT_EQ(CollectGarbage(), 0);
    EXPECT_EQ(GetDefault<UBwTestObject>(), Default);
    EXPECT_TRUE(IsValid(GetTransientPackage()));
    EXPECT_EQ(FindObject<UPackage>(nullptr, "/Engine/Transient"), GetTransientPackage());
}

// The main loop's collection leaves frames that only copy references alone, and collects sure garbage in
// batches: after a set number of its calls, so a frame that destroys an actor doesn't pay for reading every object.
TEST_F(GarbageCollectionTest, TheLoopsCollectionBatchesSureGarbageAndIgnoresCopiedReferences)
{
    bool bHeldDestroyed = false;
    TStrongObjectPtr<UBwTestObject> Holder(MakeWatched(bHeldDestroyed));
    CollectGarbage();
    const int64 Before = GetGarbageCollectionCount();
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        // A copy of a reference made and let go, as a frame's snapshot of a list does.
        const TStrongObjectPtr<UBwTestObject> Copy(Holder.Get());
        EXPECT_EQ(CollectGarbageIfDue(), 0);
    }
    EXPECT_EQ(GetGarbageCollectionCount(), Before);

    // The last holder letting go, a mark and an unrooting are each collected once the interval has passed
    // since the last full collection, and not before.
    Holder.Reset();
    EXPECT_EQ(CallsUntilCollected(), GarbageCollectionIntervalFrames - 3);
    EXPECT_TRUE(bHeldDestroyed);
    bool bMarkedDestroyed = false;
    bool bOwnerDestroyed = false;
    TStrongObjectPtr<UBwTestObject> Owner(MakeWatched(bOwnerDestroyed));
    UBwTestObject* const Marked = MakeWatched(bMarkedDestroyed);
    Owner->Strong = Marked;
    CollectGarbage();
    Marked->MarkAsGarbage();
    EXPECT_EQ(CallsUntilCollected(), GarbageCollectionIntervalFrames);
    EXPECT_TRUE(bMarkedDestroyed);
    EXPECT_EQ(Owner->Strong, nullptr);
    bool bRootedDestroyed = false;
    UBwTestObject* const Rooted = MakeWatched(bRootedDestroyed);
    Rooted->AddToRoot();
    CollectGarbage();
    Rooted->RemoveFromRoot();
    EXPECT_EQ(CallsUntilCollected(), GarbageCollectionIntervalFrames);
    EXPECT_TRUE(bRootedDestroyed);
    EXPECT_EQ(GetGarbageCollectionCount(), Before + 5);
    // The owner goes while its flag is still in scope.
    Owner.Reset();
    CollectGarbage();
    EXPECT_TRUE(bOwnerDestroyed);
}

// A long run that marks objects every frame, a few or a crowd at a time, holds no more garbage than a batch: the
// live count never passes what the interval or the cap on marked objects lets wait.
TEST_F(GarbageCollectionTest, GarbageHeldByTheLoopStaysBoundedOverALongRun)
{
    struct FCase
    {
        const char* Name;
        int32 MarkedPerFrame;
        int32 Frames;
    };
    const FCase Cases[] = {{"an enemy's actor and components a frame", 3, 4 * GarbageCollectionIntervalFrames},
                           {"a crowd a frame", 100, GarbageCollectionIntervalFrames / 2}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The first object of the class makes its default object too: made before counting.
        NewObject<UBwTestObject>()->MarkAsGarbage();
        CollectGarbage();
        const int32 LiveAtStart = GUObjectArray.GetObjectCount();
        const int32 Bound = std::min(GarbageCollectionIntervalFrames * Case.MarkedPerFrame,
                                     GarbageCollectionMaxMarkedObjects + Case.MarkedPerFrame);
        int32 MostLive = 0;
        for (int32 Frame = 0; Frame < Case.Frames; ++Frame)
        {
            for (int32 Index = 0; Index < Case.MarkedPerFrame; ++Index)
            {
                NewObject<UBwTestObject>()->MarkAsGarbage();
            }
            MostLive = std::max(MostLive, GUObjectArray.GetObjectCount() - LiveAtStart);
            CollectGarbageIfDue();
        }
        EXPECT_LE(MostLive, Bound);
        EXPECT_GT(MostLive, 0);
    }
}
