/*
 * Writes and reads object, soft object and class references through their reflected properties,
 * and checks what they accept, refuse and resolve. A test finds a property by name, has it turn
 * the container's address into the value's address, then makes typed calls on that address and
 * compares the outcome with the native member or getter. The fixture gives each test a fresh
 * container, but objects, packages and the object loader are global, so teardown has to undo them.
 */
#include "UObject/ObjectProperties.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

namespace BwObjectPropertiesTest
{
// T may be a base class of the property, so FObjectPropertyBase serves strong, raw and weak fields
// alike. The name must belong to a field whose property is a T.
template <class T>
const T* ReferenceField(const char* Name)
{
    return CastFieldChecked<T>(FBwTestAllKinds::StaticStruct()->FindPropertyByName(Name));
}

class ObjectPropertiesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // One test installs a loader that captures a local array by reference. The array is gone
        // once the test body ends, so a loader left in place could write to dead memory during a
        // later load.
        SetObjectLoader(nullptr);
        // Objects made by one test must not be found by another: the soft path test expects its
        // path to resolve to nothing at first.
        CollectGarbage();
    }
    FBwTestAllKinds Value;
};
} // namespace BwObjectPropertiesTest

using BwObjectPropertiesTest::ObjectPropertiesTest;
using BwObjectPropertiesTest::ReferenceField;

TEST_F(ObjectPropertiesTest, ObjectReferencesTakeOnlyObjectsOfTheirClass)
{
    UBwTestObject* Object = NewObject<UBwTestObject>();
    for (const char* Name : {"ObjectValue", "RawObjectValue", "WeakValue"})
    {
        SCOPED_TRACE(Name);
        const FObjectPropertyBase* Reference = ReferenceField<FObjectPropertyBase>(Name);
        void* Address = Reference->ContainerPtrToValuePtr(&Value);
        EXPECT_EQ(Reference->GetPropertyClass(), UBwTestObject::StaticClass());
        EXPECT_TRUE(Reference->SetObjectPropertyValue(Address, Object));
        EXPECT_EQ(Reference->GetObjectPropertyValue(Address), Object);
        // A package is a UObject but not a UBwTestObject, so the call returns false and leaves the
        // earlier object in place.
        EXPECT_FALSE(Reference->SetObjectPropertyValue(Address, GetTransientPackage()));
        EXPECT_EQ(Reference->GetObjectPropertyValue(Address), Object);
        EXPECT_TRUE(Reference->SetObjectPropertyValue(Address, nullptr));
        EXPECT_EQ(Reference->GetObjectPropertyValue(Address), nullptr);
    }
    EXPECT_TRUE(ReferenceField<FObjectProperty>("ObjectValue")->IsStrongReference());
    EXPECT_FALSE(ReferenceField<FObjectProperty>("RawObjectValue")->IsStrongReference());
    // A weak reference shares only the base type, so the cast to FObjectProperty gives null.
    EXPECT_EQ(CastField<FObjectProperty>(ReferenceField<FObjectPropertyBase>("WeakValue")), nullptr);
}

TEST_F(ObjectPropertiesTest, SoftReferencesHoldAPathAndFindTheObjectOnceItExists)
{
    const FSoftObjectProperty* Soft = ReferenceField<FSoftObjectProperty>("SoftValue");
    void* Address = Soft->ContainerPtrToValuePtr(&Value);
    EXPECT_STREQ(*Soft->GetSoftObjectPath(Address).ToString(), "/Game/Test/Thing.Thing");
    EXPECT_EQ(Soft->GetObjectPropertyValue(Address), nullptr);

    UPackage* Package = CreatePackage("/Game/Test/Thing");
    UBwTestObject* Thing = NewObject<UBwTestObject>(Package, FName("Thing"));
    EXPECT_EQ(Soft->GetObjectPropertyValue(Address), Thing);

    UBwTestObject* Other = NewObject<UBwTestObject>();
    EXPECT_TRUE(Soft->SetObjectPropertyValue(Address, Other));
    EXPECT_EQ(Value.SoftValue.ToString(), Other->GetPathName());
    EXPECT_EQ(Value.SoftValue.Get(), Other);
    // Changing the path must also drop whatever was found for Other.
    Soft->SetSoftObjectPath(Address, FSoftObjectPath("/Game/Test/Thing.Thing"));
    EXPECT_EQ(Value.SoftValue.Get(), Thing);

    // A plain path refers to any object.
    const FSoftObjectProperty* Path = ReferenceField<FSoftObjectProperty>("PathValue");
    EXPECT_EQ(Path->GetPropertyClass(), UObject::StaticClass());
    EXPECT_TRUE(Path->SetObjectPropertyValue(Path->ContainerPtrToValuePtr(&Value), Package));
    EXPECT_STREQ(*Value.PathValue.ToString(), "/Game/Test/Thing");
}

TEST_F(ObjectPropertiesTest, SoftReferencesLoadThroughTheObjectLoader)
{
    TArray<FString> Asked;
    SetObjectLoader(
        [&Asked](const FString& Path) -> UObject*
        {
            Asked.push_back(Path);
            // For /Game/Test/Loaded.Loaded this makes the package /Game/Test/Loaded and in it the
            // object Loaded, so the result sits at the path that was asked for.
            UPackage* Package = CreatePackage(FSoftObjectPath(Path).GetLongPackageName());
            return NewObject<UBwTestObject>(Package, FName(FSoftObjectPath(Path).GetAssetName()));
        });
    const FSoftObjectProperty* Soft = ReferenceField<FSoftObjectProperty>("SoftValue");
    Value.SoftValue = FSoftObjectPath("/Game/Test/Loaded.Loaded");
    UObject* Loaded = Soft->LoadObjectPropertyValue(Soft->ContainerPtrToValuePtr(&Value));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetPathName(), "/Game/Test/Loaded.Loaded");
    // The object exists by now, so the second load finds it and Asked keeps its single entry.
    EXPECT_EQ(Soft->LoadObjectPropertyValue(Soft->ContainerPtrToValuePtr(&Value)), Loaded);
    EXPECT_EQ(Asked, (TArray<FString>{"/Game/Test/Loaded.Loaded"}));

    // A path that is not valid never reaches the loader.
    Value.SoftValue = FSoftObjectPath("/Game/../../etc/passwd.passwd");
    EXPECT_EQ(Soft->LoadObjectPropertyValue(Soft->ContainerPtrToValuePtr(&Value)), nullptr);
    EXPECT_EQ(Asked.size(), 1u);
}

TEST_F(ObjectPropertiesTest, ClassReferencesTakeOnlyClassesDerivedFromTheirs)
{
    UBwTestObject* Holder = NewObject<UBwTestObject>();
    const FClassProperty* Class =
        CastFieldChecked<FClassProperty>(UBwTestObject::StaticClass()->FindPropertyByName("TestClass"));
    void* Address = Class->ContainerPtrToValuePtr(Holder);
    EXPECT_EQ(Class->GetMetaClass(), UBwTestObject::StaticClass());
    EXPECT_STREQ(*Class->GetCPPType(), "TSubclassOf<UBwTestObject>");
    EXPECT_TRUE(Class->SetClassValue(Address, UBwTestDerivedObject::StaticClass()));
    EXPECT_EQ(Holder->TestClass.Get(), UBwTestDerivedObject::StaticClass());
    EXPECT_FALSE(Class->SetClassValue(Address, UPackage::StaticClass()));
    EXPECT_EQ(Class->GetClassValue(Address), UBwTestDerivedObject::StaticClass());
    EXPECT_TRUE(Class->SetClassValue(Address, nullptr));
    EXPECT_EQ(Holder->TestClass.Get(), nullptr);

    const FSoftClassProperty* SoftClass = ReferenceField<FSoftClassProperty>("SoftClassValue");
    void* SoftAddress = SoftClass->ContainerPtrToValuePtr(&Value);
    EXPECT_EQ(SoftClass->GetClassValue(SoftAddress), UBwTestObject::StaticClass());
    // Setting the path does not check the class it names. The typed getters then give null because
    // UPackage does not derive from UBwTestObject, while GetClass returns it unfiltered.
    SoftClass->SetSoftObjectPath(SoftAddress, FSoftObjectPath("/Script/CoreUObject.Package"));
    EXPECT_EQ(SoftClass->GetClassValue(SoftAddress), nullptr);
    EXPECT_EQ(Value.SoftClassValue.Get(), nullptr);
    EXPECT_EQ(Value.SoftClassValue.GetClass(), UPackage::StaticClass());
}
