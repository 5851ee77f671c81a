/*
 * Checks how a dynamic material instance answers when asked for a parameter: its own value first,
 * then its parent's, and on up to the base material. A read that finds nothing returns false. The
 * tests go from one instance to a chain of two, then to an instance with no parent, and last to a
 * chain bent into a loop. Instances are held by strong pointers, since nothing else would keep
 * them from garbage collection.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "Assets/AssetTestTypes.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectProperties.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(MaterialInstanceDynamicTest, AnInstanceShowsItsParentUntilItSetsItsOwnValues)
{
    UMaterialInterface* const Basic = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
    ASSERT_NE(Basic, nullptr);
    const TStrongObjectPtr<UMaterialInstanceDynamic> Instance(UMaterialInstanceDynamic::Create(Basic, nullptr));
    ASSERT_TRUE(Instance);
    EXPECT_EQ(Instance->GetParent(), Basic);
    EXPECT_EQ(Instance->GetMaterial(), Basic->GetMaterial());

    FLinearColor Color;
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Set as "color" and read back as "Color": FName compares without regard to case, so both
    // spellings reach one parameter.
    Instance->SetVectorParameterValue(FName("color"), FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
    // The parent is not changed by its instance.
    ASSERT_TRUE(Basic->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

    // The -1 shows that a failed read leaves the caller's variable as it was.
    float Scalar = -1.0f;
    EXPECT_FALSE(Instance->GetScalarParameterValue(FName("Roughness"), Scalar));
    EXPECT_EQ(Scalar, -1.0f);
    Instance->SetScalarParameterValue(FName("Roughness"), 0.75f);
    ASSERT_TRUE(Instance->GetScalarParameterValue(FName("Roughness"), Scalar));
    EXPECT_EQ(Scalar, 0.75f);

    UBwAssetTestTexture* const Texture = NewObject<UBwAssetTestTexture>(Instance.Get());
    UTexture* Found = nullptr;
    EXPECT_FALSE(Instance->GetTextureParameterValue(FName("Albedo"), Found));
    Instance->SetTextureParameterValue(FName("Albedo"), Texture);
    ASSERT_TRUE(Instance->GetTextureParameterValue(FName("Albedo"), Found));
    EXPECT_EQ(Found, Texture);

    // Clearing drops only the instance's own values: Color goes back to the parent's white, while
    // Roughness, which the parent never had, can't be found again.
    Instance->ClearParameterValues();
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Instance->GetScalarParameterValue(FName("Roughness"), Scalar));
}

// Base has Gloss 0.1 and Bump 0.2, and Middle sets Gloss to 0.5. Top sets nothing, so it reads
// Gloss 0.5 from the nearest holder and Bump 0.2 from two levels up.
TEST(MaterialInstanceDynamicTest, InstancesOfInstancesReadThroughTheWholeChain)
{
    UMaterial* const Base = NewObject<UMaterial>();
    Base->Parameters.Scalars[FName("Gloss")] = 0.1f;
    Base->Parameters.Scalars[FName("Bump")] = 0.2f;
    const TStrongObjectPtr<UMaterial> KeepBase(Base);
    const TStrongObjectPtr<UMaterialInstanceDynamic> Middle(UMaterialInstanceDynamic::Create(Base, nullptr));
    Middle->SetScalarParameterValue(FName("Gloss"), 0.5f);
    // Middle is passed twice, as the parent to read from and as the outer object. The two roles
    // are separate; the outer is checked below.
    const TStrongObjectPtr<UMaterialInstanceDynamic> Top(
        UMaterialInstanceDynamic::Create(Middle.Get(), Middle.Get(), FName("Top")));
    ASSERT_TRUE(Top);
    EXPECT_EQ(Top->GetOuter(), Middle.Get());
    float Value = 0.0f;
    ASSERT_TRUE(Top->GetScalarParameterValue(FName("Gloss"), Value));
    EXPECT_EQ(Value, 0.5f);
    ASSERT_TRUE(Top->GetScalarParameterValue(FName("Bump"), Value));
    EXPECT_EQ(Value, 0.2f);
    // GetMaterial goes past the instance in between to the base material.
    EXPECT_EQ(Top->GetMaterial(), Base);
}

TEST(MaterialInstanceDynamicTest, AnInstanceWithoutAParentShowsOnlyWhatIsSetOnIt)
{
    // A null parent still gives a usable instance, one whose chain ends at itself.
    const TStrongObjectPtr<UMaterialInstanceDynamic> Instance(UMaterialInstanceDynamic::Create(nullptr, nullptr));
    ASSERT_TRUE(Instance);
    EXPECT_EQ(Instance->GetMaterial(), nullptr);
    FLinearColor Color;
    EXPECT_FALSE(Instance->GetVectorParameterValue(FName("Color"), Color));
    Instance->SetVectorParameterValue(FName("Color"), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Instance->GetVectorParameterValue(FName("Color"), Color));
}

TEST(MaterialInstanceDynamicTest, ParentsWrittenIntoALoopFromOutsideAreReadAsAChainThatEnds)
{
    const TStrongObjectPtr<UMaterialInstanceDynamic> First(UMaterialInstanceDynamic::Create(nullptr, nullptr));
    // Second already reads from First, so pointing First at Second closes the loop.
    const TStrongObjectPtr<UMaterialInstanceDynamic> Second(UMaterialInstanceDynamic::Create(First.Get(), nullptr));
    // What a file or a copy could do: the field set past SetParent.
    const FObjectPropertyBase* const Parent =
        CastField<FObjectPropertyBase>(UMaterialInstance::StaticClass()->FindPropertyByName(FName("Parent")));
    ASSERT_NE(Parent, nullptr);
    // Writes the Parent field inside First through reflection, so none of SetParent's code runs.
    ASSERT_TRUE(Parent->SetObjectPropertyValue(Parent->ContainerPtrToValuePtr(First.Get()), Second.Get()));

    // The chain lists each instance once and ends before First would come round again. The two
    // reads below must return for the same reason; following the parents without such an end would
    // never finish.
    EXPECT_EQ(First->GetChain(), (TArray<const UMaterialInterface*>{First.Get(), Second.Get()}));
    float Value = 0.0f;
    EXPECT_FALSE(First->GetScalarParameterValue(FName("Gloss"), Value));
    // Neither member of the loop is a base material, so there is none to give.
    EXPECT_EQ(First->GetMaterial(), nullptr);
}
