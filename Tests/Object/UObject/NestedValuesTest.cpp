/*
 * Checks that values nested a million levels deep are freed without using up the stack, whether by
 * a staging scope, DestroyStruct, the array property or the garbage collector. The helpers build
 * and measure the trees with loops, since recursion there would overflow before the tested code
 * ran. In the deep tests, getting past the free without a crash is the main result.
 */
#include "UObject/NestedValues.h"

#include "Fixtures/BwTextTestTypes.h"
#include "UObject/ContainerProperties.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <new>

namespace BwNestedValuesTest
{
// Far deeper than the stack could free one level inside another; only code makes such a tree, never a file.
constexpr int32 DeepLevels = 1'000'000;

// Adds one node per level, each inside the one before. Called on an array that already has nodes,
// it starts another branch beside them.
void GrowChain(TArray<FBwTextTestNode>& Children, const int32 Levels)
{
    TArray<FBwTextTestNode>* Level = &Children;
    for (int32 Index = 0; Index < Levels; ++Index)
    {
        Level->emplace_back();
        // The array just left isn't grown again, so the pointer into its last node stays valid.
        Level = &Level->back().Children;
    }
}

// Follows the first child at each level, so other branches aren't counted.
int32 CountLevels(const TArray<FBwTextTestNode>& Children)
{
    int32 Levels = 0;
    for (const TArray<FBwTextTestNode>* Level = &Children; !Level->empty(); Level = &Level->front().Children)
    {
        ++Levels;
    }
    return Levels;
}

const FArrayProperty& ChildrenProperty()
{
    return *CastFieldChecked<FArrayProperty>(FBwTextTestNode::StaticStruct()->FindPropertyByName("Children"));
}
} // namespace BwNestedValuesTest

TEST(NestedValuesTest, TheEnginesFreesTakeDeepTreesApartWithoutRecursion)
{
    using namespace BwNestedValuesTest;
    {
        // A staging value, as the readers make them.
        const FPropertyValueScope Staged(ChildrenProperty());
        // The tree is freed as Staged leaves this block.
        GrowChain(*static_cast<TArray<FBwTextTestNode>*>(Staged.Get()), DeepLevels);
    }
    {
        const UScriptStruct& Struct = *FBwTextTestNode::StaticStruct();
        // Raw memory, so that construction and destruction go through the struct's reflection
        // alone.
        void* const Node = ::operator new(sizeof(FBwTextTestNode), std::align_val_t(alignof(FBwTextTestNode)));
        Struct.InitializeStruct(Node);
        GrowChain(static_cast<FBwTextTestNode*>(Node)->Children, DeepLevels);
        Struct.DestroyStruct(Node);
        ::operator delete(Node, std::align_val_t(alignof(FBwTextTestNode)));
    }
    FBwTextTestNode Root;
    GrowChain(Root.Children, DeepLevels);
    // Must run before Root goes out of scope, so that Root's own destructor finds no deep tree
    // left to free.
    ChildrenProperty().Empty(&Root.Children);
    EXPECT_TRUE(Root.Children.empty());
}

TEST(NestedValuesTest, TheCollectorFreesAnObjectHoldingADeepTree)
{
    using namespace BwNestedValuesTest;
    UBwTextTestForest* const Forest = NewObject<UBwTextTestForest>();
    ASSERT_NE(Forest, nullptr);
    GrowChain(Forest->Root.Children, BwNestedValuesTest::DeepLevels);
    const TWeakObjectPtr<UBwTextTestForest> Watch(Forest);
    Forest->MarkAsGarbage();
    CollectGarbage();
    EXPECT_FALSE(Watch.IsValid());
}

TEST(NestedValuesTest, ReleasingEmptiesATreeAndLeavesBoundedTypesAlone)
{
    using namespace BwNestedValuesTest;
    FBwTextTestNode Root;
    GrowChain(Root.Children, 3);
    // A second branch, 1 + 2 = 3 levels deep, so releasing has to deal with siblings as well as
    // depth.
    Root.Children.emplace_back();
    GrowChain(Root.Children.back().Children, 2);
    ASSERT_EQ(CountLevels(Root.Children), 3);
    BwReflection::ReleaseNestedValues(*FBwTextTestNode::StaticStruct(), &Root);
    EXPECT_TRUE(Root.Children.empty());

    // A type whose nesting is bounded is left as it is.
    FBwTextTestRules Rules;
    Rules.Waves.resize(2);
    Rules.Waves[0].Groups.resize(3);
    BwReflection::ReleaseNestedValues(*FBwTextTestRules::StaticStruct(), &Rules);
    EXPECT_EQ(Rules.Waves.size(), 2u);
    EXPECT_EQ(Rules.Waves[0].Groups.size(), 3u);
}
