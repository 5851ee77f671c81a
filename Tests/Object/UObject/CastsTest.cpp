/*
 * Checks that casts go by an object's runtime class and not by the pointer's static type, for raw,
 * const and TObjectPtr inputs and for interfaces. Cast and CastToInterface answer a mismatch or
 * null with null, whereas CastChecked stops the process. Objects are held by raw pointers only, so
 * each test collects garbage as its last step.
 */
#include "UObject/Casts.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

TEST(CastsTest, CastFollowsTheClassTree)
{
    UBwTestObject* Base = NewObject<UBwTestObject>();
    UBwTestObject* Derived = NewObject<UBwTestDerivedObject>();
    UObject* AsObject = Derived;

    EXPECT_EQ(Cast<UBwTestDerivedObject>(AsObject), Derived);
    EXPECT_EQ(Cast<UBwTestObject>(AsObject), Derived);
    EXPECT_EQ(Cast<UBwTestDerivedObject>(Base), nullptr);
    EXPECT_EQ(Cast<UPackage>(AsObject), nullptr);
    EXPECT_EQ(Cast<UBwTestObject>(static_cast<UObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Derived->IsA<UBwTestObject>());
    EXPECT_FALSE(Base->IsA<UBwTestDerivedObject>());
    EXPECT_TRUE(Base->IsA(UObject::StaticClass()));

    const UObject* Constant = Derived;
    const UBwTestDerivedObject* ConstantCast = Cast<UBwTestDerivedObject>(Constant);
    EXPECT_EQ(ConstantCast, Derived);

    const TObjectPtr<UObject> Pointer(Derived);
    EXPECT_EQ(Cast<UBwTestDerivedObject>(Pointer), Derived);
    EXPECT_EQ(CastChecked<UBwTestObject>(Pointer), Derived);
    EXPECT_EQ(CastChecked<UBwTestObject>(AsObject), Derived);
    CollectGarbage();
}

// The death checks run the cast in a child process, so this one carries on. Null is fatal here
// too, unlike with Cast.
TEST(CastsTest, CastCheckedStopsOnTheWrongClass)
{
    UObject* Object = NewObject<UBwTestObject>();
    EXPECT_DEATH(CastChecked<UBwTestDerivedObject>(Object), "CastChecked");
    EXPECT_DEATH(CastChecked<UBwTestObject>(static_cast<UObject*>(nullptr)), "CastChecked");
    CollectGarbage();
}

TEST(CastsTest, CastToInterfaceAnswersForTheObjectAskedEachTime)
{
    UBwTestSpeakingObject* const Speaking = NewObject<UBwTestSpeakingObject>();
    UObject* const Plain = NewObject<UBwTestObject>();
    // The compiler's own conversion supplies the expected address, which may differ from the
    // object's because an interface is a separate base.
    const IBwTestSpeaker* const SpeakingView = Speaking;

    // Asked in turn, so an answer kept for one object never serves another.
    EXPECT_EQ(CastToInterface<IBwTestSpeaker>(Speaking), SpeakingView);
    EXPECT_EQ(CastToInterface<IBwTestSpeaker>(Speaking), SpeakingView);
    EXPECT_EQ(CastToInterface<IBwTestSpeaker>(Plain), nullptr);
    EXPECT_EQ(CastToInterface<IBwTestSpeaker>(Speaking)->GetWord(), 7);
    EXPECT_EQ(CastToInterface<IBwTestSpeaker>(static_cast<UObject*>(nullptr)), nullptr);
    CollectGarbage();
}
