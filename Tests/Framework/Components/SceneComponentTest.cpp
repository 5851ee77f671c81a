/*
 * Checks how scene components turn relative transforms into world ones and back, what attaching
 * and detaching keep, and when a move is announced. The fixture holds a test world and one actor
 * under which components are made by name; a test links them into a tree, moves one and reads the
 * others. Expected places are worked numbers or the relative transforms multiplied up the tree. In
 * the later tests the order of moves and reads matters, because reading a world transform makes a
 * component catch up with the moves above it.
 */
#include "Components/SceneComponent.h"

#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "LogCapture.h"
#include "Math/MathUtility.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace BwSceneComponentTest
{
// World is declared before Owner because Owner's initializer spawns the actor in it, and members
// are built in the order of their declaration. TearDown runs before the members are destroyed, so
// garbage is collected while the world and the owner still exist.
class SceneComponentTest : public ::testing::Test
{
protected:
    static constexpr double Tolerance = 1e-9;

    void TearDown() override { CollectGarbage(); }

    // The component gets Owner as its outer and is neither attached nor registered here. Tests
    // that need a name more than once either destroy and collect the earlier component first or
    // vary the name.
    USceneComponent* Make(const char* Name) { return NewObject<USceneComponent>(Owner.Get(), Name); }
    // At (100, 0, 0), turned a quarter to the left, twice the size.
    USceneComponent* MakeParent()
    {
        USceneComponent* const Parent = Make("Parent");
        // A direct child at (x, y, z) therefore lies at (100 - 2y, 2x, 2z) in the world. Turn,
        // offset and scale all differ from the identity, so leaving out any one of them changes
        // the result.
        Parent->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(2.0)));
        return Parent;
    }

    FTestWorld World;
    TStrongObjectPtr<ABwTestBareActor> Owner{World->SpawnActor<ABwTestBareActor>()};
};
} // namespace BwSceneComponentTest

using BwSceneComponentTest::SceneComponentTest;

TEST_F(SceneComponentTest, TheWorldTransformIsTheRelativeOneInTheParents)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    Child->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
    Child->SetupAttachment(Parent);
    // The child's x of 10 is doubled and turned onto the y axis, which gives (100, 20, 0). It has
    // no turn or scale of its own, so its world yaw and scale are the parent's.
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100.0, 20.0, 0.0), Tolerance));
    EXPECT_NEAR(Child->GetComponentRotation().Yaw, 90.0, Tolerance);
    EXPECT_TRUE(Child->GetComponentScale().Equals(FVector(2.0), Tolerance));

    // Children follow their parent's moves.
    Parent->SetWorldLocation(FVector(0.0, 0.0, 50.0));
    // The parent's turn and scale are unchanged, so the same offset of (0, 20, 0) is now added to
    // (0, 0, 50). The child's relative location must stay as it was set.
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(0.0, 20.0, 50.0), Tolerance));
    EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(10.0, 0.0, 0.0), Tolerance));
}

TEST_F(SceneComponentTest, WorldValuesBecomeRelativeOnes)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    Child->SetupAttachment(Parent);
    // Going back through the parent: (100, 100, 0) is (0, 100, 0) away from it, which is (100, 0,
    // 0) when turned back and (50, 0, 0) when halved.
    Child->SetWorldLocation(FVector(100.0, 100.0, 0.0));
    EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(50.0, 0.0, 0.0), Tolerance));
    // To face yaw 0 under a parent at 90 the child needs a relative yaw of -90. In the same way a
    // world scale of 1 under a scale of 2 needs 0.5.
    Child->SetWorldRotation(FRotator(0.0, 0.0, 0.0));
    EXPECT_NEAR(Child->GetRelativeRotation().Yaw, -90.0, Tolerance);
    Child->SetWorldScale3D(FVector(1.0));
    EXPECT_TRUE(Child->GetRelativeScale3D().Equals(FVector(0.5), Tolerance));
    const FTransform Wanted(FRotator(0.0, 30.0, 0.0), FVector(1.0, 2.0, 3.0), FVector(4.0));
    // All three parts are converted at once here. The relative location becomes (1, 49.5, 1.5) and
    // the relative scale 2; composing them with the parent again must give the wanted transform
    // back, with a wider tolerance for the rounding on the way there and back.
    Child->SetWorldTransform(Wanted);
    EXPECT_TRUE(Child->GetComponentTransform().Equals(Wanted, 1e-6));
}

TEST_F(SceneComponentTest, AttachmentRulesDecideWhatStays)
{
    struct FCase
    {
        const char* Name;
        FAttachmentTransformRules Rules;
        FVector WorldLocation;
        double WorldYaw;
        FVector WorldScale;
    };
    // The child starts unattached at (10, 0, 0). Keeping the relative transform moves it to (100,
    // 20, 0). Keeping the world transform leaves it in place, so its relative location has to
    // become (0, 45, 0). Snapping puts it on the parent with the parent's turn, and the last two
    // cases differ only in scale: the parent's 2, or the child's own world scale of 1.
    const FCase Cases[] = {
        {"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(100.0, 20.0, 0.0), 90.0,
         FVector(2.0)},
        {"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(10.0, 0.0, 0.0), 0.0, FVector(1.0)},
        {"snap with scale", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(100.0, 0.0, 0.0), 90.0,
         FVector(2.0)},
        {"snap without scale", FAttachmentTransformRules::SnapToTargetNotIncludingScale, FVector(100.0, 0.0, 0.0), 90.0,
         FVector(1.0)},
    };
    for (const FCase& Case : Cases)
    {
        USceneComponent* const Parent = MakeParent();
        USceneComponent* const Child = Make("Child");
        Child->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
        // The remaining checks mean nothing without the attachment, so a refusal ends the test
        // here.
        ASSERT_TRUE(Child->AttachToComponent(Parent, Case.Rules)) << Case.Name;
        EXPECT_EQ(Child->GetAttachParent(), Parent) << Case.Name;
        EXPECT_TRUE(Child->GetComponentLocation().Equals(Case.WorldLocation, 1e-6)) << Case.Name;
        EXPECT_NEAR(Child->GetComponentRotation().Yaw, Case.WorldYaw, 1e-6) << Case.Name;
        EXPECT_TRUE(Child->GetComponentScale().Equals(Case.WorldScale, 1e-6)) << Case.Name;
        // The next pass makes a Parent and a Child under the same owner again, so this pair is
        // destroyed and collected first.
        Parent->DestroyComponent();
        Child->DestroyComponent();
        CollectGarbage();
    }
}

TEST_F(SceneComponentTest, DetachmentRulesDecideWhatStays)
{
    for (const bool bKeepWorld : {true, false})
    {
        USceneComponent* const Parent = MakeParent();
        USceneComponent* const Child = Make("Child");
        Child->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
        Child->SetupAttachment(Parent);
        // Keeping the world transform leaves the child at (100, 20, 0), where the parent had put
        // it. Keeping the relative one makes the stored (10, 0, 0) count as a world location.
        Child->DetachFromComponent(bKeepWorld ? FDetachmentTransformRules::KeepWorldTransform
                                              : FDetachmentTransformRules::KeepRelativeTransform);
        EXPECT_EQ(Child->GetAttachParent(), nullptr);
        // The link has two ends: the child's parent pointer and the parent's list of children.
        // Both must be cleared.
        EXPECT_TRUE(Parent->GetAttachChildren().empty());
        const FVector Expected = bKeepWorld ? FVector(100.0, 20.0, 0.0) : FVector(10.0, 0.0, 0.0);
        EXPECT_TRUE(Child->GetComponentLocation().Equals(Expected, 1e-6)) << bKeepWorld;
        Parent->DestroyComponent();
        Child->DestroyComponent();
        CollectGarbage();
    }
}

TEST_F(SceneComponentTest, AnAttachmentThatWouldMakeALoopIsRefused)
{
    USceneComponent* const Top = Make("Top");
    USceneComponent* const Middle = Make("Middle");
    USceneComponent* const Bottom = Make("Bottom");
    Middle->SetupAttachment(Top);
    Bottom->SetupAttachment(Middle);
    // The capture has to exist before the refused calls, so that it sees their warnings.
    FLogCapture Log;
    // The three refusals are a component's own descendant, the component itself, and null.
    // Accepting either of the first two would leave a walk up the parents without an end. Each
    // refusal logs one warning, which makes three.
    EXPECT_FALSE(Top->AttachToComponent(Bottom, FAttachmentTransformRules::KeepWorldTransform));
    EXPECT_FALSE(Top->AttachToComponent(Top, FAttachmentTransformRules::KeepWorldTransform));
    EXPECT_FALSE(Top->AttachToComponent(nullptr, FAttachmentTransformRules::KeepWorldTransform));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "AttachToComponent"), 3);
    EXPECT_EQ(Top->GetAttachParent(), nullptr);
    // The refused calls leave the tree as it was. Bottom is attached to Top by way of Middle, so
    // the question covers indirect parents too.
    EXPECT_TRUE(Bottom->IsAttachedTo(Top));
    EXPECT_FALSE(Top->IsAttachedTo(Bottom));

    // Moving a child to another parent takes it from the first.
    USceneComponent* const Other = Make("Other");
    // Bottom isn't detached by hand first: attaching it elsewhere must also take it off Middle's
    // list.
    EXPECT_TRUE(Bottom->AttachToComponent(Other, FAttachmentTransformRules::KeepWorldTransform));
    EXPECT_TRUE(Middle->GetAttachChildren().empty());
    EXPECT_EQ(Other->GetAttachChildren().size(), 1u);
}

TEST_F(SceneComponentTest, ChildrenAreListedInAttachmentOrderDepthFirst)
{
    USceneComponent* const Top = Make("Top");
    USceneComponent* const A = Make("A");
    USceneComponent* const A1 = Make("A1");
    USceneComponent* const B = Make("B");
    A->SetupAttachment(Top);
    B->SetupAttachment(Top);
    // A1 is attached last but must be listed between A and B, so the listing can't simply follow
    // the order in which the calls were made.
    A1->SetupAttachment(A);
    TArray<USceneComponent*> Children;
    Top->GetChildrenComponents(false, Children);
    EXPECT_EQ(Children, (TArray<USceneComponent*>{A, B}));
    // Children still holds A and B from the call before. The result has three entries and not
    // five, so the array is filled anew rather than appended to.
    Top->GetChildrenComponents(true, Children);
    EXPECT_EQ(Children, (TArray<USceneComponent*>{A, A1, B}));
}

TEST_F(SceneComponentTest, TheTransformUpdatedNoticeComesForEveryMoveChildrenFirst)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    Child->SetupAttachment(Parent);
    TArray<FString> Notices;
    for (USceneComponent* const Component : {Parent, Child})
    {
        Component->TransformUpdated.AddLambda(
            [&Notices](USceneComponent* Updated, const EUpdateTransformFlags Flags, ETeleportType) {
                // The mark is added only when the flags are exactly the propagation flag, which
                // tells a child carried by its parent from one that was moved itself.
                Notices.push_back(Updated->GetName() +
                                  (Flags == EUpdateTransformFlags::PropagateFromParent ? " (parent)" : ""));
            });
    }
    // This one move gives two notices, the child's before the parent's.
    Parent->SetRelativeLocation(FVector(1.0, 2.0, 3.0));
    // Setting what is already there moves nothing.
    Parent->SetRelativeLocation(FVector(1.0, 2.0, 3.0));
    // The parent doesn't move with its child, so this adds a single notice without the mark.
    Child->SetRelativeRotation(FRotator(0.0, 10.0, 0.0));
    EXPECT_EQ(Notices, (TArray<FString>{"Child (parent)", "Parent", "Child"}));
}

TEST_F(SceneComponentTest, VisibilityCanPassToChildren)
{
    USceneComponent* const Parent = Make("Parent");
    USceneComponent* const Child = Make("Child");
    Child->SetupAttachment(Parent);
    // Without the second argument the change stays with the parent, and the child remains visible.
    Parent->SetVisibility(false);
    EXPECT_FALSE(Parent->IsVisible());
    EXPECT_TRUE(Child->IsVisible());
    // Both changes go down to the child. It ends with bVisible set but still hidden in game, so
    // IsVisible, which needs both to allow it, returns false.
    Parent->SetHiddenInGame(true, true);
    Parent->SetVisibility(true, true);
    EXPECT_TRUE(Child->bVisible);
    EXPECT_FALSE(Child->IsVisible());
}

TEST_F(SceneComponentTest, DestroyingAComponentLetsItsChildrenGoWhereTheyAre)
{
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>(FVector(5.0, 0.0, 0.0), FRotator());
    USceneComponent* const Child = NewObject<USceneComponent>(Actor, "Child");
    // The root is at (5, 0, 0), so the relative (1, 0, 0) puts the child at (6, 0, 0).
    Child->SetupAttachment(Actor->Root);
    Child->SetRelativeLocation(FVector(1.0, 0.0, 0.0));
    Child->RegisterComponent();
    // The child is let go with its world place kept, not its relative one, which would put it at
    // (1, 0, 0). It isn't made the actor's new root either.
    Actor->Root->DestroyComponent();
    EXPECT_EQ(Actor->GetRootComponent(), nullptr);
    EXPECT_EQ(Child->GetAttachParent(), nullptr);
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(6.0, 0.0, 0.0), Tolerance));
}

TEST_F(SceneComponentTest, ADestroyedActorLetsGoOfOtherActorsComponents)
{
    ABwTestActor* const Carrier = World->SpawnActor<ABwTestActor>(FVector(10.0, 0.0, 0.0), FRotator());
    ABwTestActor* const Rider = World->SpawnActor<ABwTestActor>(FVector(12.0, 0.0, 0.0), FRotator());
    // Keeping the world transform fixes the rider's offset at 12 - 10 = 2, so moving the carrier
    // to 20 takes the rider to 22.
    ASSERT_TRUE(Rider->Root->AttachToComponent(Carrier->Root, FAttachmentTransformRules::KeepWorldTransform));
    Carrier->SetActorLocation(FVector(20.0, 0.0, 0.0));
    EXPECT_TRUE(Rider->GetActorLocation().Equals(FVector(22.0, 0.0, 0.0), Tolerance));
    // The attachment crosses from one actor to another. Destroying the carrier must undo it
    // without destroying the rider or moving it from 22.
    Carrier->Destroy();
    EXPECT_EQ(Rider->Root->GetAttachParent(), nullptr);
    EXPECT_TRUE(Rider->GetActorLocation().Equals(FVector(22.0, 0.0, 0.0), Tolerance));
}

TEST_F(SceneComponentTest, AChildFollowsEveryMoveOfItsParentToTheBit)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    Child->SetRelativeTransform(FTransform(FRotator(10.0, 20.0, 0.0), FVector(10.0, 5.0, 1.0), FVector(0.5)));
    Child->SetupAttachment(Parent);
    struct FStep
    {
        const char* Name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*Apply)(USceneComponent& Parent, USceneComponent& Child);
    };
    // In order: most steps move the parent without turning it, as a walking actor does.
    const FStep Steps[] = {
        {"moved", [](USceneComponent& P, USceneComponent&) { P.SetWorldLocation(FVector(140.0, 3.0, 0.0)); }},
        {"moved again", [](USceneComponent& P, USceneComponent&) { P.SetWorldLocation(FVector(150.0, 4.5, 0.0)); }},
        {"turned", [](USceneComponent& P, USceneComponent&) { P.SetWorldRotation(FRotator(0.0, 91.0, 0.0)); }},
        {"scaled", [](USceneComponent& P, USceneComponent&) { P.SetWorldScale3D(FVector(2.0, 2.0, 3.0)); }},
        {"the child moved", [](USceneComponent&, USceneComponent& C) { C.SetRelativeLocation(FVector(-4.0)); }},
        {"the child turned",
         [](USceneComponent&, USceneComponent& C) { C.SetRelativeRotation(FRotator(0.0, -30.0, 5.0)); }},
        {"the child scaled", [](USceneComponent&, USceneComponent& C) { C.SetRelativeScale3D(FVector(1.25)); }},
        {"moved and turned", [](USceneComponent& P, USceneComponent&)
         { P.SetWorldLocationAndRotation(FVector(0.0, 0.0, 9.0), FRotator(0.0, -45.0, 0.0)); }},
    };
    // The steps add up: each starts from the transforms the one before it left, so changing their
    // order changes what is being compared.
    for (const FStep& Step : Steps)
    {
        Step.Apply(*Parent, *Child);
        // The left transform is applied first, so this is the child's relative transform inside
        // the parent's world transform. The comparison is on bits and without a tolerance:
        // whatever path the component takes to its world transform must round exactly as this
        // product does.
        const FTransform Want = Child->GetRelativeTransform() * Parent->GetComponentTransform();
        const FTransform& Got = Child->GetComponentTransform();
        EXPECT_TRUE(FMath::SameBits(Got.GetRotation(), Want.GetRotation())) << Step.Name;
        EXPECT_TRUE(FMath::SameBits(Got.GetTranslation(), Want.GetTranslation()))
            << Step.Name << ": " << *Got.GetTranslation().ToString() << " for " << *Want.GetTranslation().ToString();
        EXPECT_TRUE(FMath::SameBits(Got.GetScale3D(), Want.GetScale3D())) << Step.Name;
    }
}

TEST_F(SceneComponentTest, TheSameWorldRotationUnderAnotherParentIsAnotherRelativeOne)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    const FRotator Heading(0.0, 30.0, 0.0);
    // Turns a world heading into the relative rotation under a given parent. The quaternion order
    // matters: the parent's inverse goes on the left.
    const auto RelativeUnder = [&Heading](const FQuat& ParentRotation)
    { return (ParentRotation.Inverse() * Heading.Quaternion()).Rotator(); };
    Child->SetWorldLocationAndRotation(FVector(1.0), Heading);
    EXPECT_TRUE(FMath::SameBits(Child->GetRelativeRotation(), RelativeUnder(FQuat::Identity)));
    Child->SetupAttachment(Parent);
    // The heading is the same in every call while what lies above the child changes, so a relative
    // rotation remembered for the heading alone would be wrong. The relative yaw here is 30 - 90 =
    // -60; after the parent turns to -60 it is 30 + 60 = 90.
    Child->SetWorldLocationAndRotation(FVector(2.0), Heading);
    EXPECT_TRUE(FMath::SameBits(Child->GetRelativeRotation(), RelativeUnder(Parent->GetComponentQuat())))
        << *Child->GetRelativeRotation().ToString();
    Parent->SetWorldRotation(FRotator(0.0, -60.0, 0.0));
    Child->SetWorldLocationAndRotation(FVector(3.0), Heading);
    EXPECT_TRUE(FMath::SameBits(Child->GetRelativeRotation(), RelativeUnder(Parent->GetComponentQuat())))
        << *Child->GetRelativeRotation().ToString();
    // With an absolute rotation the parent's turn doesn't count.
    Child->SetUsingAbsoluteRotation(true);
    Child->SetWorldLocationAndRotation(FVector(4.0), Heading);
    // The heading is compared after its own trip through a quaternion, because that trip may
    // change the last bits.
    EXPECT_TRUE(FMath::SameBits(Child->GetRelativeRotation(), Heading.Quaternion().Rotator()))
        << *Child->GetRelativeRotation().ToString();
}

TEST_F(SceneComponentTest, AGrandchildReadAloneFollowsItsGrandparentsMoves)
{
    USceneComponent* const Parent = MakeParent();
    USceneComponent* const Child = Make("Child");
    USceneComponent* const Grandchild = Make("Grandchild");
    Child->SetRelativeTransform(FTransform(FRotator(0.0, 20.0, 0.0), FVector(10.0, 0.0, 0.0), FVector(0.5)));
    Grandchild->SetRelativeLocation(FVector(0.0, 4.0, 0.0));
    Child->SetupAttachment(Parent);
    Grandchild->SetupAttachment(Child);
    // Nobody reads the child in between: the grandchild alone must see each move.
    const FVector Places[] = {FVector(140.0, 3.0, 0.0), FVector(150.0, 4.5, 0.0), FVector(-20.0, 0.0, 7.0)};
    for (const FVector& Place : Places)
    {
        // Asking for the version brings the grandchild up to date, so each pass starts from a
        // version that is known.
        const uint32 Before = Grandchild->GetTransformVersion();
        EXPECT_TRUE(Grandchild->IsKnownTransformVersion(Before)) << *Place.ToString();
        Parent->SetWorldLocation(Place);
        // Behind the move, the grandchild can't tell its version without catching up.
        EXPECT_FALSE(Grandchild->IsKnownTransformVersion(Before)) << *Place.ToString();
        // The product uses the child's relative transform and not its world one, so building the
        // expected value doesn't make the child catch up. For the first place the child lies at
        // (140, 23, 0) with yaw 110 and scale 1, and the grandchild at about (136.24, 21.63, 0).
        const FTransform Want =
            Grandchild->GetRelativeTransform() * (Child->GetRelativeTransform() * Parent->GetComponentTransform());
        // This read makes the grandchild catch up through the child, so the check that its old
        // version is unknown has to come before it.
        EXPECT_TRUE(Grandchild->GetComponentLocation().Equals(Want.GetLocation(), Tolerance))
            << *Place.ToString() << ": " << *Grandchild->GetComponentLocation().ToString();
        EXPECT_NE(Grandchild->GetTransformVersion(), Before) << *Place.ToString();
        EXPECT_TRUE(Grandchild->IsKnownTransformVersion(Grandchild->GetTransformVersion())) << *Place.ToString();
    }
}

TEST_F(SceneComponentTest, AMovedRootCarriesItsChildrenWhoeverListens)
{
    struct FCase
    {
        const char* Name;
        // Which of root, child and grandchild binds the notice; none past the end.
        int32 Listener;
    };
    const FCase Cases[] = {
        {"nobody listens", 3}, {"the root listens", 0}, {"the child listens", 1}, {"the grandchild listens", 2}};
    const FVector Places[] = {FVector(140.0, 3.0, 0.0), FVector(150.0, 4.5, 0.0), FVector(-20.0, 0.0, 7.0)};
    // The second facing repeats the first, so the second move only shifts the tree; the third also
    // turns and tilts it.
    const FRotator Facings[] = {FRotator(0.0, 30.0, 0.0), FRotator(0.0, 30.0, 0.0), FRotator(5.0, -75.0, 0.0)};
    for (const FCase& Case : Cases)
    {
        // The names must differ from case to case under the one owner.
        const std::string Of = std::string(" of ") + Case.Name;
        // The index in this array is the number that Listener refers to.
        USceneComponent* const Chain[] = {Make(("Root" + Of).c_str()), Make(("Child" + Of).c_str()),
                                          Make(("Grandchild" + Of).c_str())};
        Chain[1]->SetRelativeTransform(FTransform(FRotator(0.0, 20.0, 0.0), FVector(10.0, 0.0, 0.0), FVector(0.5)));
        Chain[2]->SetRelativeLocation(FVector(0.0, 4.0, 0.0));
        Chain[1]->SetupAttachment(Chain[0]);
        Chain[2]->SetupAttachment(Chain[1]);
        int32 Notices = 0;
        if (Case.Listener < 3)
        {
            Chain[Case.Listener]->TransformUpdated.AddLambda(
                [&Notices](USceneComponent*, EUpdateTransformFlags, ETeleportType) { ++Notices; });
        }
        for (int32 Move = 0; Move < 3; ++Move)
        {
            // Place and facing are set in one call, and a listener must hear of that once, not
            // twice.
            Chain[0]->SetWorldLocationAndRotation(Places[Move], Facings[Move]);
            // A listener hears of the move as it happens, before anybody reads a transform.
            EXPECT_EQ(Notices, Case.Listener < 3 ? Move + 1 : 0) << Case.Name << ", move " << Move;
            EXPECT_TRUE(Chain[0]->GetComponentLocation().Equals(Places[Move], Tolerance)) << Case.Name;
            EXPECT_TRUE(Chain[0]->GetComponentQuat().Equals(Facings[Move].Quaternion(), Tolerance)) << Case.Name;
            const FTransform Want = Chain[2]->GetRelativeTransform() *
                                    (Chain[1]->GetRelativeTransform() * Chain[0]->GetComponentTransform());
            EXPECT_TRUE(Chain[2]->GetComponentLocation().Equals(Want.GetLocation(), Tolerance))
                << Case.Name << ", move " << Move << ": " << *Chain[2]->GetComponentLocation().ToString();
        }
    }
}

TEST_F(SceneComponentTest, ARootThatMovedUnheardIsHeardOnceSomethingBelowListens)
{
    struct FCase
    {
        const char* Name;
        // Makes a listener at or below the tree's root, after the tree has moved with nobody listening.
        void (*Listen)(USceneComponent* const (&Chain)[3], USceneComponent& Spare, int32& Notices);
    };
    const FCase Cases[] = {
        {"the grandchild binds the notice",
         [](USceneComponent* const(&Chain)[3], USceneComponent&, int32& Notices)
         {
             Chain[2]->TransformUpdated.AddLambda([&Notices](USceneComponent*, EUpdateTransformFlags, ETeleportType)
                                                  { ++Notices; });
         }},
        {"a listening component is attached below the grandchild",
         [](USceneComponent* const(&Chain)[3], USceneComponent& Spare, int32&) { Spare.SetupAttachment(Chain[2]); }},
        {"the child's notice is copied from a bound one",
         [](USceneComponent* const(&Chain)[3], USceneComponent&, int32& Notices)
         {
             // Bound ends with this lambda, so the child's delegate must hold a copy of the
             // binding. The listener arrives by assignment here, without a call to AddLambda on
             // the child's delegate.
             FTransformUpdated Bound;
             Bound.AddLambda([&Notices](USceneComponent*, EUpdateTransformFlags, ETeleportType) { ++Notices; });
             Chain[1]->TransformUpdated = Bound;
         }},
    };
    for (const FCase& Case : Cases)
    {
        const std::string Of = std::string(" of ") + Case.Name;
        USceneComponent* const Chain[] = {Make(("Root" + Of).c_str()), Make(("Child" + Of).c_str()),
                                          Make(("Grandchild" + Of).c_str())};
        USceneComponent* const Spare = Make(("Spare" + Of).c_str());
        Chain[1]->SetupAttachment(Chain[0]);
        Chain[2]->SetupAttachment(Chain[1]);
        int32 Notices = 0;
        // The spare listens from the start, outside the tree.
        Spare->TransformUpdated.AddLambda([&Notices](USceneComponent*, EUpdateTransformFlags, ETeleportType)
                                          { ++Notices; });
        // Moves with nobody listening wait for a reading; these leave the root known to be unheard.
        Chain[0]->SetWorldLocation(FVector(10.0, 0.0, 0.0));
        Chain[0]->SetWorldLocation(FVector(20.0, 0.0, 0.0));
        Case.Listen(Chain, *Spare, Notices);
        // Only the next move should count, not anything announced while the listener was being put
        // in place.
        Notices = 0;
        // Exactly one delegate inside the tree is bound in each case. The spare shares the
        // counter, but it adds to it only in the case that attaches it.
        Chain[0]->SetWorldLocation(FVector(30.0, 0.0, 0.0));
        // Heard as it happens, before anybody reads a transform.
        EXPECT_EQ(Notices, 1) << Case.Name;
        EXPECT_TRUE(Chain[2]->GetComponentLocation().Equals(FVector(30.0, 0.0, 0.0), Tolerance)) << Case.Name;
    }
}
