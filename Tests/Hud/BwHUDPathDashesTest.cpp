// The path dashes between waves: which segments of a path actor are drawn, cutting a polyline into dashes, the
// march of the pattern, and no dashes outside the building phase.
#include "BwHudRecordingMatch.h"

#include "Components/SplineComponent.h"
#include "Hud/BwPathDashes.h"
#include "WorldActors/BwEnemyPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwHUDPathDashesTest
{
class HudPathDashesTest : public FBwHudRecordingMatch
{
protected:
    // Lines in the dashes' colour and thickness.
    int32 Dashes() const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Line))
        {
            Count += Item->Color == FLinearColor(1.0f, 0.9f, 0.35f, 0.85f) &&
                             std::abs(Item->Value - 4.0f * Hud->UIScale) < 1e-3f
                         ? 1
                         : 0;
        }
        return Count;
    }
    ABwEnemyPath* AddPath(const double Length)
    {
        ABwEnemyPath* const Path = Match->GetWorld()->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints({FVector(0.0, 0.0, 0.0), FVector(Length, 0.0, 0.0)},
                                      ESplineCoordinateSpace::World);
        Path->Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Path->Spline->SetSplinePointType(1, ESplinePointType::Linear);
        return Path;
    }
};

TEST_F(HudPathDashesTest, APathShowsTwoDashesInThreeOverItsWholeSegmentsOnlyWhileBuilding)
{
    // The frozen world clock stands at 10 s: the pattern has marched on 40 segments, so of a path's segments
    // 0, 1, 2, 3 the second is the gap.
    ASSERT_EQ(BwPathDashMarch(10.0), 40);
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 1);
    FrameLookingAt(FVector::ZeroVector);
    const int32 Level = Dashes();
    EXPECT_GT(Level, 0) << "the map's own paths";

    struct FCase
    {
        double Length;
        int32 Added;
    };
    // Only whole segments of a path count: 100 has none; 240 and 300 have segments 0 and 1, 0 shown; 490 has 0 to 3
    // (the last 10 bare), 0, 2 and 3 shown.
    const FCase Cases[] = {{100.0, 0}, {240.0, 1}, {300.0, 1}, {490.0, 3}};
    for (const FCase& Case : Cases)
    {
        ABwEnemyPath* const Path = AddPath(Case.Length);
        FrameLookingAt(FVector::ZeroVector);
        EXPECT_EQ(Dashes() - Level, Case.Added) << Case.Length;
        Path->Destroy();
        Match->TickFrames(1);
    }

    for (const EBwMatchPhase Phase : {EBwMatchPhase::WaveInProgress, EBwMatchPhase::Won, EBwMatchPhase::Lost})
    {
        Match->State()->SetPhaseAndWave(Phase, 2);
        FrameLookingAt(FVector::ZeroVector);
        EXPECT_EQ(Dashes(), 0) << static_cast<int32>(Phase);
    }
}

TEST(PathDashes, APolylineIsCutIntoDashesNumberedAcrossItsPairs)
{
    TArray<double> Lengths;
    TArray<int32> Numbers;
    const TArray<FVector> Line = {FVector(0.0, 0.0, 0.0), FVector(250.0, 0.0, 0.0), FVector(250.0, 0.0, 0.0),
                                  FVector(250.0, 130.0, 0.0)};
    BwForEachLineDash(Line,
                      [&Lengths, &Numbers](const FVector& A, const FVector& B, const int32 Number)
                      {
                          Lengths.push_back(FVector::Dist(A, B));
                          Numbers.push_back(Number);
                      });
    // 250 as 120, 120 and 10; the pair of no length gives nothing; 130 as 120 and 10, numbered on.
    ASSERT_EQ(Lengths.size(), 5u);
    const double Expected[] = {120.0, 120.0, 10.0, 120.0, 10.0};
    for (size_t Index = 0; Index < Lengths.size(); ++Index)
    {
        EXPECT_NEAR(Lengths[Index], Expected[Index], 1e-9) << Index;
        EXPECT_EQ(Numbers[Index], static_cast<int32>(Index));
    }
}

// A line sampled a dash apart from a curve: pairs a hair over a dash long are one dash each, numbered on.
TEST(PathDashes, APairAHairOverADashIsOneDash)
{
    const TArray<FVector> Line = {FVector(0.0, 0.0, 0.0), FVector(120.000003, 0.0, 0.0), FVector(240.00002, 0.0, 0.0),
                                  FVector(300.0, 0.0, 0.0)};
    TArray<int32> Numbers;
    BwForEachLineDash(Line,
                      [&Numbers](const FVector&, const FVector&, const int32 Number) { Numbers.push_back(Number); });
    EXPECT_EQ(Numbers, (TArray<int32>{0, 1, 2}));
}

TEST(PathDashes, ThePatternMarchesOnASegmentEveryQuarterSecond)
{
    struct FCase
    {
        double Seconds;
        int32 March;
    };
    const FCase Cases[] = {{0.0, 0}, {0.24, 0}, {0.26, 1}, {1.0, 4}, {10.0, 40}, {10.3, 41}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwPathDashMarch(Case.Seconds), Case.March) << Case.Seconds;
    }
    // Segment numbers below the march count the same way: every third is a gap.
    EXPECT_FALSE(BwIsPathDashShown(40, 40));
    EXPECT_FALSE(BwIsPathDashShown(37, 40));
    EXPECT_TRUE(BwIsPathDashShown(0, 40));
    EXPECT_TRUE(BwIsPathDashShown(41, 40));
}
} // namespace BwHUDPathDashesTest
