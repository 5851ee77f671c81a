/*
 * Checks a delegate that holds one function: the ways to bind it, the order of its arguments, and
 * what happens when it is unbound or its owner is gone. A table of small factories puts several
 * kinds of binding through the same steps of bind, execute and unbind, while the tests after it
 * take up payload copies and owner lifetime. Executing an unbound delegate returns 0 here, so the
 * table's expected values are all other than 0 to show that a call took place.
 */
#include "Delegates/SinglecastDelegate.h"

#include "Containers/Containers.h"
#include "Text/String.h"

#include <gtest/gtest.h>

namespace BwSinglecastDelegateTest
{
using FIntDelegate = TDelegate<int32(int32)>;

struct FCounter
{
    // Total runs on between calls, so the result depends on earlier ones: from a new counter, 2
    // with a payload of 10 gives 12.
    int32 Add(const int32 Value, const int32 Extra) { return Total += Value + Extra; }
    int32 Scaled(const int32 Value) const { return Value * Scale; }
    void Remember(const FString& Text) { Heard = Text; }

    int32 Total = 0;
    int32 Scale = 3;
    FString Heard;
};

struct FSharedCounter : FCounter, std::enable_shared_from_this<FSharedCounter>
{
    // Binding through this works only while a shared pointer owns the object. For one that isn't
    // shared the delegate comes back unbound.
    FIntDelegate MakeSelfBound() { return FIntDelegate::CreateSP(this, &FSharedCounter::Scaled); }
};

// Drops the last outside reference to itself from inside its own method.
struct FSelfReleasing : std::enable_shared_from_this<FSelfReleasing>
{
    void Run(TSharedPtr<FSelfReleasing>* Holder, bool* bAlive)
    {
        // Taken before the holder is reset, so that it can tell afterwards whether something else
        // still keeps this object alive.
        const TWeakPtr<FSelfReleasing> Self = weak_from_this();
        // Holder is the test's own pointer. From here on the object lives only through what the
        // delegate holds for the length of the call.
        Holder->reset();
        *bAlive = !Self.expired();
    }
};

int32 AddPayload(const int32 Value, const int32 Payload)
{
    return Value + Payload;
}

struct FBindingCase
{
    const char* Name;
    // A factory and not a finished delegate, because the raw and shared kinds need objects that
    // are made anew for each case. A case ignores the argument it has no use for.
    TFunction<FIntDelegate(FCounter&, const TSharedPtr<FSharedCounter>&)> Make;
    int32 Expected;
};
} // namespace BwSinglecastDelegateTest

using namespace BwSinglecastDelegateTest;

TEST(SinglecastDelegateTest, EveryBindingKindCallsItsFunctionWithArgumentsThenPayload)
{
    // Expected is the result for an argument of 2: 2 + 1, 2 + 40, 0 + 2 + 10, and 2 * 3 for the
    // three that call Scaled.
    const FBindingCase Cases[] = {
        {"lambda",
         [](FCounter&, const TSharedPtr<FSharedCounter>&)
         { return FIntDelegate::CreateLambda([](const int32 Value) { return Value + 1; }); },
         3},
        {"static with payload",
         [](FCounter&, const TSharedPtr<FSharedCounter>&) { return FIntDelegate::CreateStatic(&AddPayload, 40); }, 42},
        {"raw with payload",
         [](FCounter& Counter, const TSharedPtr<FSharedCounter>&)
         { return FIntDelegate::CreateRaw(&Counter, &FCounter::Add, 10); },
         12},
        {"raw const method",
         [](FCounter& Counter, const TSharedPtr<FSharedCounter>&)
         { return FIntDelegate::CreateRaw(&Counter, &FCounter::Scaled); },
         6},
        {"shared pointer",
         [](FCounter&, const TSharedPtr<FSharedCounter>& Shared)
         { return FIntDelegate::CreateSP(Shared, &FSharedCounter::Scaled); },
         6},
        {"shared from this",
         [](FCounter&, const TSharedPtr<FSharedCounter>& Shared) { return Shared->MakeSelfBound(); }, 6},
    };
    for (const FBindingCase& Case : Cases)
    {
        // Made inside the loop, since Add's 12 holds only for a Total that starts at 0.
        FCounter Counter;
        const TSharedPtr<FSharedCounter> Shared = MakeShared<FSharedCounter>();
        FIntDelegate Delegate = Case.Make(Counter, Shared);
        EXPECT_TRUE(Delegate.IsBound()) << Case.Name;
        EXPECT_EQ(Delegate.Execute(2), Case.Expected) << Case.Name;
        // After this the delegate must call nothing and give back 0 instead of the case's value.
        Delegate.Unbind();
        EXPECT_FALSE(Delegate.IsBound()) << Case.Name;
        EXPECT_EQ(Delegate.Execute(2), 0) << Case.Name;
    }
}

TEST(SinglecastDelegateTest, PayloadIsCopiedWhenBound)
{
    FCounter Counter;
    FString Payload = "first";
    TDelegate<void()> Delegate;
    Delegate.BindRaw(&Counter, &FCounter::Remember, Payload);
    // The delegate took its copy of the text at the bind above, so Remember still hears "first".
    Payload = "changed";
    Delegate.Execute();
    EXPECT_EQ(Counter.Heard, "first");
}

TEST(SinglecastDelegateTest, SharedOwnerIsHeldWeakly)
{
    TSharedPtr<FSharedCounter> Shared = MakeShared<FSharedCounter>();
    const FIntDelegate Scaled = FIntDelegate::CreateSP(Shared, &FSharedCounter::Scaled);
    // The delegate doesn't count as an owner: dropping this pointer destroys the counter, and
    // Execute then returns 0 instead of the 6 it would have given.
    Shared.reset();
    EXPECT_FALSE(Scaled.IsBound());
    EXPECT_EQ(Scaled.Execute(2), 0);
}

TEST(SinglecastDelegateTest, SharedOwnerLivesUntilItsMethodReturns)
{
    TSharedPtr<FSelfReleasing> Releasing = MakeShared<FSelfReleasing>();
    bool bAliveDuringCall = false;
    TDelegate<void()> Delegate;
    // The payload points at this test's locals, so Run can drop the very pointer the delegate was
    // bound from and report back without touching its own object.
    Delegate.BindSP(Releasing, &FSelfReleasing::Run, &Releasing, &bAliveDuringCall);
    EXPECT_TRUE(Delegate.ExecuteIfBound());
    EXPECT_TRUE(bAliveDuringCall);
    // The call's temporary hold has ended and Run has emptied Releasing, so the object is gone and
    // a second call is turned down.
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_FALSE(Delegate.ExecuteIfBound());
}

TEST(SinglecastDelegateTest, OwnersThatCannotBeCalledBindNothing)
{
    // This one lives on the stack and no shared pointer owns it, so there is nothing to hold
    // weakly.
    FSharedCounter NotShared;
    EXPECT_FALSE(NotShared.MakeSelfBound().IsBound());
    // The null is cast because the object's type can't be deduced from a bare nullptr.
    EXPECT_FALSE(FIntDelegate::CreateRaw(static_cast<FCounter*>(nullptr), &FCounter::Scaled).IsBound());
    EXPECT_FALSE(FIntDelegate::CreateSP(TSharedPtr<FCounter>(), &FCounter::Scaled).IsBound());
    EXPECT_FALSE(FIntDelegate().IsBound());
}

TEST(SinglecastDelegateTest, IsBoundToObjectNamesTheOwnerOnly)
{
    FCounter Owner;
    FCounter Other;
    const FIntDelegate Raw = FIntDelegate::CreateRaw(&Owner, &FCounter::Scaled);
    const FIntDelegate Lambda = FIntDelegate::CreateLambda([](const int32 Value) { return Value; });
    EXPECT_TRUE(Raw.IsBoundToObject(&Owner));
    EXPECT_FALSE(Raw.IsBoundToObject(&Other));
    // A lambda has no owner, and that must not count as a match for null.
    EXPECT_FALSE(Lambda.IsBoundToObject(nullptr));
}
