/*
 * Traces segments against a collision body, first as a plain box and then as a triangle mesh, with
 * moved, turned, stretched and flattened transforms. The box tests list their segments as cases
 * with the expected answer and hand them to one checking function. The body keeps its shape in its
 * own space and the expected times and normals are in the world, so each case also tests the way
 * through the transform.
 */
#include "Collision/CollisionBody.h"

#include "Math/Rotator.h"

#include <gtest/gtest.h>

namespace BwCollisionBodyTest
{
// Time is the share of the way from Start to End, from 0 to 1. Time, Normal and bStartPenetrating
// are compared just for cases that hit, so a miss may hold anything there.
struct FBoxCase
{
    const char* Name;
    FVector Start;
    FVector End;
    bool bHits;
    double Time;
    FVector Normal;
    bool bStartPenetrating;
};

void CheckCases(const FCollisionBody& Body, std::initializer_list<FBoxCase> Cases)
{
    for (const FBoxCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FShapeHit Hit;
        // A wrong answer leaves this function at once, so the cases after it aren't tried.
        ASSERT_EQ(Body.LineTrace(Case.Start, Case.End, Hit), Case.bHits);
        if (Case.bHits)
        {
            EXPECT_NEAR(Hit.Time, Case.Time, 1e-12);
            EXPECT_TRUE(Hit.Normal.Equals(Case.Normal, 1e-12)) << *Hit.Normal.ToString();
            EXPECT_EQ(Hit.bStartPenetrating, Case.bStartPenetrating);
        }
    }
}
} // namespace BwCollisionBodyTest

TEST(CollisionBodyTest, ABoxIsMetOnTheFaceTheSegmentEnters)
{
    FCollisionBody Body;
    Body.LocalBox = FBox(FVector(-50.0), FVector(50.0));
    // The cube now spans 50 to 150 in Z. Falling from 1000 to 0 it is met at 150, after 850 of
    // 1000, which is 0.85. A start inside gives time 0 and a normal against the direction of
    // travel. A segment lying on a face counts as a hit, while one a unit beside it misses.
    Body.BodyToWorld = FTransform(FVector(0.0, 0.0, 100.0));
    BwCollisionBodyTest::CheckCases(Body,
                                    {
                                        {"down onto the top", FVector(0.0, 0.0, 1000.0), FVector(0.0, 0.0, 0.0), true,
                                         0.85, FVector::UpVector, false},
                                        {"along X into the side", FVector(-150.0, 0.0, 100.0),
                                         FVector(150.0, 0.0, 100.0), true, 1.0 / 3.0, FVector(-1.0, 0.0, 0.0), false},
                                        {"from inside", FVector(0.0, 0.0, 100.0), FVector(0.0, 0.0, 1000.0), true, 0.0,
                                         FVector(0.0, 0.0, -1.0), true},
                                        {"parallel beside it", FVector(-150.0, 51.0, 100.0),
                                         FVector(150.0, 51.0, 100.0), false, 0.0, FVector::ZeroVector, false},
                                        {"parallel along a face", FVector(-150.0, 50.0, 100.0),
                                         FVector(150.0, 50.0, 100.0), true, 1.0 / 3.0, FVector(-1.0, 0.0, 0.0), false},
                                        {"stops short", FVector(0.0, 0.0, 1000.0), FVector(0.0, 0.0, 151.0), false, 0.0,
                                         FVector::ZeroVector, false},
                                        {"starts past it", FVector(0.0, 0.0, 149.0) + FVector(0.0, 0.0, 2.0),
                                         FVector(0.0, 0.0, 1000.0), false, 0.0, FVector::ZeroVector, false},
                                    });
}

TEST(CollisionBodyTest, AFlatBoxIsAPlaneThatIsNeverMetEdgeOn)
{
    // The engine's plane: 100 across, no height; here scaled to 1000 by 1000 at height 20.
    FCollisionBody Body;
    Body.LocalBox = FBox(FVector(-50.0, -50.0, 0.0), FVector(50.0, 50.0, 0.0));
    // Scaled by 10, the plane reaches 500 each way, so x = 501 is just past its edge. From -80 to
    // 120 height 20 is met after 100 of 200, at 0.5, and the normal points to the side the segment
    // came from.
    Body.BodyToWorld = FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, 20.0), FVector(10.0, 10.0, 1.0));
    BwCollisionBodyTest::CheckCases(
        Body,
        {
            {"from above", FVector(400.0, -400.0, 50000.0), FVector(400.0, -400.0, -50000.0), true,
             (50000.0 - 20.0) / 100000.0, FVector::UpVector, false},
            {"from below", FVector(0.0, 0.0, -80.0), FVector(0.0, 0.0, 120.0), true, 0.5, FVector::DownVector, false},
            {"past its edge", FVector(501.0, 0.0, 100.0), FVector(501.0, 0.0, -100.0), false, 0.0, FVector::ZeroVector,
             false},
            {"edge-on in its plane", FVector(-900.0, 0.0, 20.0), FVector(900.0, 0.0, 20.0), false, 0.0,
             FVector::ZeroVector, false},
            {"slanting through", FVector(-100.0, 0.0, 120.0), FVector(100.0, 0.0, -80.0), true, 0.5, FVector::UpVector,
             false},
        });
}

TEST(CollisionBodyTest, ATurnedAndStretchedBoxIsMetWhereItStands)
{
    // A cube 100 across, stretched to 300 along its own X and turned a quarter, so it lies along world Y.
    FCollisionBody Body;
    Body.LocalBox = FBox(FVector(-50.0), FVector(50.0));
    // Scale applies first, then the turn, then the move: local X of -50 to 50 becomes -150 to 150
    // along world Y, and world X runs from 950 to 1050. So y = 140 meets the side at 950 of 2000,
    // y = 160 passes the end, and travel along Y from -1000 meets it at -150, after 850 of 1000.
    Body.BodyToWorld = FTransform(FRotator(0.0, 90.0, 0.0), FVector(1000.0, 0.0, 0.0), FVector(3.0, 1.0, 1.0));
    BwCollisionBodyTest::CheckCases(
        Body, {
                  {"along world Y into its end", FVector(1000.0, -1000.0, 0.0), FVector(1000.0, 0.0, 0.0), true, 0.85,
                   FVector(0.0, -1.0, 0.0), false},
                  {"along world X into its side", FVector(0.0, 140.0, 0.0), FVector(2000.0, 140.0, 0.0), true,
                   950.0 / 2000.0, FVector(-1.0, 0.0, 0.0), false},
                  {"beyond its end", FVector(0.0, 160.0, 0.0), FVector(2000.0, 160.0, 0.0), false, 0.0,
                   FVector::ZeroVector, false},
              });
}

TEST(CollisionBodyTest, TrianglesAnswerInTheWorldThroughTheBodysTransform)
{
    // A slope in the body's space, rising 1 in Z for each unit of X; stretched twice as tall in the world.
    FTriangleMeshCollision Mesh;
    Mesh.Build({FVector(0.0, -100.0, 0.0), FVector(100.0, -100.0, 100.0), FVector(100.0, 100.0, 100.0),
                FVector(0.0, 100.0, 0.0)},
               {0, 1, 2, 0, 2, 3});
    FCollisionBody Body;
    // The body holds a plain pointer, so the mesh has to outlive it, as it does here by being
    // declared first.
    Body.Mesh = &Mesh;
    // The box is set beside the mesh because the body falls back on it when its scale flattens an
    // axis, as at the end of this test.
    Body.LocalBox = Mesh.GetBounds();
    Body.BodyToWorld = FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, 10.0), FVector(1.0, 1.0, 2.0));

    FShapeHit Hit;
    // The segment is 2000 long and starts at 1000, so the height of a hit is 1000 - 2000 x Time;
    // height 110 is time 0.445.
    ASSERT_TRUE(Body.LineTrace(FVector(50.0, 0.0, 1000.0), FVector(50.0, 0.0, -1000.0), Hit));
    // Height 10 + 2 x 50 at x = 50.
    EXPECT_NEAR(1000.0 - 2000.0 * Hit.Time, 110.0, 1e-9);
    // The stretched slope rises 2 for each unit: its normal is (-2, 0, 1) made unit.
    EXPECT_TRUE(Hit.Normal.Equals(FVector(-2.0, 0.0, 1.0).GetSafeNormal(), 1e-12)) << *Hit.Normal.ToString();

    // Flattened on an axis, the triangles answer as their box.
    Body.BodyToWorld = FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, 10.0), FVector(1.0, 1.0, 0.0));
    // A Z scale of 0 can't be undone to bring the segment into the body's space. The box lies flat
    // at height 10, so the expected time is 0.495.
    ASSERT_TRUE(Body.LineTrace(FVector(50.0, 0.0, 1000.0), FVector(50.0, 0.0, -1000.0), Hit));
    EXPECT_NEAR(1000.0 - 2000.0 * Hit.Time, 10.0, 1e-6);
}
