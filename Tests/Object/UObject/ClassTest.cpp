/*
 * Checks what the reflected classes report about themselves: names, flags, the class tree, default
 * objects and functions. It then calls functions by name through ProcessEvent, with FParms
 * supplying the parameter block that the call reads from and writes its results into. Expected
 * values come from the fixture classes, so a change there has to be matched here.
 */
#include "UObject/Class.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/Function.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace BwClassTest
{
// A function's parameter block in raw memory, made and destroyed through the function.
class FParms
{
public:
    // The function must not be null and has to outlive this block, since its layout is needed
    // again for the destruction. The memory is raw until InitializeParms has constructed the
    // parameters in it.
    explicit FParms(const UFunction* InFunction) : Function(InFunction)
    {
        Memory = ::operator new(Function->GetParmsSize(), std::align_val_t(Function->GetMinAlignment()));
        Function->InitializeParms(Memory);
    }
    ~FParms()
    {
        // Parameters such as an FString may own memory, so they are destroyed before the block is
        // freed. The delete must be given the same alignment as the new.
        Function->DestroyParms(Memory);
        ::operator delete(Memory, std::align_val_t(Function->GetMinAlignment()));
    }
    // A copy would destroy and free the same block twice.
    FParms(const FParms&) = delete;
    FParms& operator=(const FParms&) = delete;

    // Name must be a parameter of the function and T its exact C++ type, as neither is checked.
    // The reference is good only as long as this block lives.
    template <class T>
    T& Parm(const char* Name)
    {
        return *Function->FindPropertyByName(Name)->ContainerPtrToValuePtr<T>(Memory);
    }
    // Ownership stays here; the caller only lends the pointer to ProcessEvent.
    void* Get() { return Memory; }

private:
    const UFunction* Function;
    void* Memory;
};

class ClassTest : public ::testing::Test
{
protected:
    // Tests hold their objects by raw pointers, so this collection clears them away before the
    // next test.
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwClassTest

using BwClassTest::ClassTest;
using BwClassTest::FParms;

TEST_F(ClassTest, NamesPathsAndLookUp)
{
    const UClass* Class = UBwTestObject::StaticClass();
    EXPECT_STREQ(*Class->GetName(), "BwTestObject");
    EXPECT_STREQ(Class->GetPrefixCPP(), "U");
    EXPECT_STREQ(*Class->GetPathName(), "/Script/BwTestObject.BwTestObject");
    EXPECT_STREQ(*UObject::StaticClass()->GetPathName(), "/Script/CoreUObject.Object");
    EXPECT_EQ(StaticClass<UBwTestObject>(), Class);
    // The look-up takes the name with or without its prefix, in another case, or as a full path.
    for (const char* Name : {"UBwTestObject", "BwTestObject", "ubwtestobject", "/Script/BwTestObject.BwTestObject"})
    {
        EXPECT_EQ(UClass::FindClass(Name), Class) << Name;
    }
    EXPECT_EQ(UClass::FindClass("UBwNoSuchClass"), nullptr);
    // A reflected structure, not a class, so the class look-up must not return it.
    EXPECT_EQ(UClass::FindClass("FBwTestInner"), nullptr);
}

TEST_F(ClassTest, FlagsAndConfigurationPassToDerivedClasses)
{
    const UClass* Base = UBwTestObject::StaticClass();
    const UClass* Derived = UBwTestDerivedObject::StaticClass();
    EXPECT_TRUE(Base->HasAnyClassFlags(CLASS_Config));
    EXPECT_EQ(Base->GetConfigName(), FName("Game"));
    EXPECT_TRUE(Derived->HasAnyClassFlags(CLASS_Config));
    EXPECT_EQ(Derived->GetConfigName(), FName("Game"));
    EXPECT_TRUE(UBwTestAbstractObject::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_FALSE(Derived->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_TRUE(UBwTestOwner::StaticClass()->HasAllClassFlags(CLASS_Transient));
    EXPECT_TRUE(UObject::StaticClass()->GetConfigName().IsNone());
}

TEST_F(ClassTest, TheClassTreeAnswersIsChildOf)
{
    const UClass* Object = UObject::StaticClass();
    const UClass* Base = UBwTestObject::StaticClass();
    const UClass* Derived = UBwTestDerivedObject::StaticClass();
    EXPECT_EQ(Derived->GetSuperClass(), Base);
    EXPECT_EQ(Base->GetSuperClass(), Object);
    EXPECT_EQ(Object->GetSuperClass(), nullptr);
    // A class counts as a child of itself, so IsChildOf can't be used to ask for a strictly
    // derived class.
    EXPECT_TRUE(Derived->IsChildOf(Derived));
    EXPECT_TRUE(Derived->IsChildOf(Base));
    EXPECT_TRUE(Derived->IsChildOf(Object));
    EXPECT_FALSE(Base->IsChildOf(Derived));
    EXPECT_FALSE(Base->IsChildOf(UPackage::StaticClass()));
    EXPECT_FALSE(Base->IsChildOf(nullptr));
}

TEST_F(ClassTest, DerivedClassesComeInPathOrder)
{
    TArray<UClass*> Derived;
    GetDerivedClasses(UBwTestObject::StaticClass(), Derived);
    // An exact match, so another class derived from UBwTestObject would have to be added here.
    EXPECT_EQ(Derived, (TArray<UClass*>{UBwTestDerivedObject::StaticClass()}));

    TArray<UClass*> All;
    GetDerivedClasses(UObject::StaticClass(), All);
    // Only looked for, not compared as a whole list, because the classes under UObject depend on
    // what the test program registers.
    for (UClass* Expected : {UBwTestObject::StaticClass(), UBwTestDerivedObject::StaticClass(),
                             UBwTestAbstractObject::StaticClass(), UPackage::StaticClass()})
    {
        EXPECT_NE(std::find(All.begin(), All.end(), Expected), All.end()) << *Expected->GetName();
    }
    // The order is that of the lower-case paths, so the comparison has to lower both sides as
    // well.
    EXPECT_TRUE(std::is_sorted(All.begin(), All.end(),
                               [](const UClass* A, const UClass* B) {
                                   return A->GetPathName().ToLower().ToStdString() <
                                          B->GetPathName().ToLower().ToStdString();
                               }));

    TArray<UClass*> Children;
    // With false only direct children are listed, which leaves out UBwTestDerivedObject, two steps
    // below UObject.
    GetDerivedClasses(UObject::StaticClass(), Children, false);
    EXPECT_EQ(std::find(Children.begin(), Children.end(), UBwTestDerivedObject::StaticClass()), Children.end());
    EXPECT_NE(std::find(Children.begin(), Children.end(), UBwTestObject::StaticClass()), Children.end());
}

TEST_F(ClassTest, TheDefaultObjectIsMadeOnceWithTheDefaults)
{
    const UBwTestObject* Default = GetDefault<UBwTestObject>();
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Default, UBwTestObject::StaticClass()->GetDefaultObject());
    EXPECT_EQ(Default->Gold, 650);
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_TRUE(Default->IsTemplate());
    EXPECT_TRUE(Default->IsRooted());
    EXPECT_STREQ(*Default->GetPathName(), "/Script/BwTestObject.Default__BwTestObject");
    // A derived class has a default object of its own and doesn't share its parent's.
    EXPECT_NE(GetDefault<UBwTestDerivedObject>(), static_cast<const UObject*>(Default));

    // The default object is rooted, so marking it must have no effect: it outlives the collection
    // at the same address and isn't garbage afterwards.
    GetMutableDefault<UBwTestObject>()->MarkAsGarbage();
    CollectGarbage();
    EXPECT_EQ(GetDefault<UBwTestObject>(), Default);
    EXPECT_FALSE(Default->IsGarbage());
}

TEST_F(ClassTest, FunctionsRecordTheirSpecifiersAndParameters)
{
    const UClass* Class = UBwTestObject::StaticClass();
    const UFunction* Server = Class->FindFunctionByName("ServerAdd");
    ASSERT_NE(Server, nullptr);
    EXPECT_TRUE(Server->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_Native));
    EXPECT_FALSE(Server->HasAnyFunctionFlags(FUNC_NetClient | FUNC_NetMulticast | FUNC_Static));
    EXPECT_EQ(Server->GetOwnerClass(), Class);
    ASSERT_EQ(Server->NumParms(), 2);
    EXPECT_STREQ(*Server->GetProperties()[0]->GetName(), "Amount");
    EXPECT_STREQ(*Server->GetProperties()[1]->GetCPPType(), "const FString&");
    // A const reference is an input, but still carries the reference flag next to the const one.
    EXPECT_TRUE(Server->GetProperties()[1]->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
    EXPECT_EQ(Server->GetReturnProperty(), nullptr);

    const UFunction* Doubled = Class->FindFunctionByName("GetDoubled");
    EXPECT_TRUE(Doubled->HasAllFunctionFlags(FUNC_BlueprintPure | FUNC_BlueprintCallable | FUNC_Const));
    ASSERT_NE(Doubled->GetReturnProperty(), nullptr);
    EXPECT_TRUE(Doubled->GetReturnProperty()->HasAllPropertyFlags(CPF_ReturnParm | CPF_OutParm));

    const UFunction* Split = Class->FindFunctionByName("Split");
    EXPECT_TRUE(Split->HasAnyFunctionFlags(FUNC_HasOutParms));
    EXPECT_TRUE(Split->FindPropertyByName("OutHalf")->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm));

    EXPECT_TRUE(Class->FindFunctionByName("Triple")->HasAnyFunctionFlags(FUNC_Static));
    // Without parameters the block has no size, which is why such a function can be called with a
    // null block.
    EXPECT_EQ(Class->FindFunctionByName("OnRep_Gold")->GetParmsSize(), 0);
    // The look-up climbs to the parent class and returns the very same function object; passing
    // false keeps it to the class itself.
    EXPECT_EQ(UBwTestDerivedObject::StaticClass()->FindFunctionByName("OnRep_Gold"),
              Class->FindFunctionByName("OnRep_Gold"));
    EXPECT_EQ(UBwTestDerivedObject::StaticClass()->FindFunctionByName("OnRep_Gold", false), nullptr);
    EXPECT_EQ(Class->FindFunctionByName("NoSuchFunction"), nullptr);
}

TEST_F(ClassTest, FunctionsAreCalledByName)
{
    // Made from the derived class, so the functions found by name below are inherited ones.
    UBwTestObject* Object = NewObject<UBwTestDerivedObject>();
    Object->ProcessEvent(Object->FindFunction("OnRep_Gold"), nullptr);
    EXPECT_EQ(Object->CallCount, 1);

    const UFunction* Server = Object->FindFunction("ServerAdd");
    FParms ServerParms(Server);
    ServerParms.Parm<int32>("Amount") = 10;
    ServerParms.Parm<FString>("Why") = "four";
    Object->ProcessEvent(const_cast<UFunction*>(Server), ServerParms.Get());
    // 10 and "four" must give 14, so the result depends on both arguments arriving.
    EXPECT_EQ(Object->LastArgument, 14);

    const UFunction* Doubled = Object->FindFunction("GetDoubled");
    FParms DoubledParms(Doubled);
    DoubledParms.Parm<int32>("Value") = 21;
    // The result is written into the block as ReturnValue, so it must be read while DoubledParms
    // still exists.
    Object->ProcessEvent(const_cast<UFunction*>(Doubled), DoubledParms.Get());
    EXPECT_EQ(DoubledParms.Parm<int32>("ReturnValue"), 42);

    const UFunction* Split = Object->FindFunction("Split");
    FParms SplitParms(Split);
    SplitParms.Parm<int32>("Value") = 9;
    Object->ProcessEvent(const_cast<UFunction*>(Split), SplitParms.Get());
    // The out parameter comes back through the same block; half of 9 is 4 in integers.
    EXPECT_EQ(SplitParms.Parm<int32>("OutHalf"), 4);

    const UFunction* Triple = Object->FindFunction("Triple");
    FParms TripleParms(Triple);
    TripleParms.Parm<int32>("Value") = 5;
    // A static function still goes through an object here, and its block is used like the others.
    Object->ProcessEvent(const_cast<UFunction*>(Triple), TripleParms.Get());
    EXPECT_EQ(TripleParms.Parm<int32>("ReturnValue"), 15);
}

TEST_F(ClassTest, CallsThatCantBeMadeAreRefused)
{
    UBwTestObject* Object = NewObject<UBwTestObject>();
    UFunction* Server = Object->FindFunction("ServerAdd");
    // ServerAdd has parameters, so a null block means there is nothing to read them from. The call
    // is dropped and LastArgument keeps its 0.
    Object->ProcessEvent(Server, nullptr);
    EXPECT_EQ(Object->LastArgument, 0);
    // A function of another class is never called on an object that has none of it.
    GetTransientPackage()->ProcessEvent(Object->FindFunction("OnRep_Gold"), nullptr);
    Object->ProcessEvent(nullptr, nullptr);
    EXPECT_EQ(Object->CallCount, 0);
}
