/*
 * Samples where the walking enemies and their health are during a wave, and on the Valley map
 * turns a finished wave into a front: for each road point, the share of enemy health that got that
 * far. SampleFront drives it: it closes the old wave through FinishFront, then renews FrontSamples
 * and adds to HealthByPoint. FinishFront takes those sums and hands them to BwSpreadAIFront.
 * HealthWave and SampledWave hold the wave that the sums and the samples belong to, with -1 for
 * none.
 */
#include "AI/BwAITeam.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwAITeamFrontPrivate
{
// Samples are renewed at most this often in match seconds; a finished wave's front fades old ones by the decay.
constexpr double SampleGap = 0.5;
constexpr float FrontDecay = 0.6f;
// The window spreads each sum over about this much road to either side.
constexpr double WindowReach = 300.0;

double DistSq2D(const FVector& A, const FVector& B)
{
    return FVector::DistSquared2D(A, B);
}
} // namespace BwAITeamFrontPrivate

// Looks at each fourth point first, then at the three points to either side of the best one, so it
// measures far fewer distances than a full scan. With ten points it tries 0, 4 and 8; if 8 wins,
// it then tries 5 to 9. An empty road gives 0, which is no valid index there, so callers must
// check the size.
int32 BwNearestRoadPoint(const TArray<FVector>& Road, const FVector& Location)
{
    using namespace BwAITeamFrontPrivate;
    const int32 Count = static_cast<int32>(Road.size());
    if (Count == 0)
    {
        return 0;
    }
    int32 Best = 0;
    double BestSq = DistSq2D(Road[0], Location);
    for (int32 Point = 4; Point < Count; Point += 4)
    {
        if (const double Sq = DistSq2D(Road[static_cast<size_t>(Point)], Location); Sq < BestSq)
        {
            Best = Point;
            BestSq = Sq;
        }
    }
    const int32 Coarse = Best;
    for (int32 Point = std::max(0, Coarse - 3); Point <= std::min(Count - 1, Coarse + 3); ++Point)
    {
        if (const double Sq = DistSq2D(Road[static_cast<size_t>(Point)], Location); Sq < BestSq)
        {
            Best = Point;
            BestSq = Sq;
        }
    }
    return Best;
}

void BwSpreadAIFront(const TArray<float>& Values, const int32 HalfWindow, const float Decay, TArray<float>& Front)
{
    const int32 Count = static_cast<int32>(Values.size());
    TArray<float> Sums(Values.size(), 0.0f);
    for (int32 Point = 0; Point < Count; ++Point)
    {
        for (int32 Near = std::max(0, Point - HalfWindow); Near <= std::min(Count - 1, Point + HalfWindow); ++Near)
        {
            Sums[static_cast<size_t>(Point)] += Values[static_cast<size_t>(Near)];
        }
    }
    // Running the maximum from the end makes the sums never rise along the road, so Sums[0] is the
    // largest and can scale the rest. Values of 0, 10, 0, 0 with a half window of 1 give sums of
    // 10, 10, 10, 0 and shares of 1, 1, 1, 0.
    for (int32 Point = Count - 2; Point >= 0; --Point)
    {
        Sums[static_cast<size_t>(Point)] =
            std::max(Sums[static_cast<size_t>(Point)], Sums[static_cast<size_t>(Point) + 1]);
    }
    // A wave with no health recorded leaves the old front as it is, without decay; this also keeps
    // the division below from dividing by zero.
    if (Sums.empty() || Sums[0] <= 0.0f)
    {
        return;
    }
    if (Front.size() != Values.size())
    {
        Front.assign(Values.size(), 0.0f);
    }
    for (size_t Point = 0; Point < Sums.size(); ++Point)
    {
        Front[Point] = std::max(Sums[Point] / Sums[0], Decay * Front[Point]);
    }
}

void UBwAITeam::SampleFront()
{
    using namespace BwAITeamFrontPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    if (!State || !Placement)
    {
        return;
    }
    const int32 Wave = State->WaveNumber;
    const bool bValley = State->MapType == EBwMapType::Valley;
    const bool bInWave = State->Phase == EBwMatchPhase::WaveInProgress;
    // This must come before the sums are reset for a new wave below, or the finished wave's health
    // would be lost.
    if (bValley && HealthWave != -1 && (!bInWave || Wave != HealthWave))
    {
        FinishFront();
    }
    if (!bInWave)
    {
        FrontSamples.clear();
        SampledWave = -1;
        return;
    }
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    if (SampledWave == Wave && Now < LastSampleTime + SampleGap)
    {
        return;
    }
    const TArray<FVector>& Road = Placement->GetPathPoints();
    const bool bSums = bValley && Road.size() >= 2;
    if (bSums && HealthWave != Wave)
    {
        HealthByPoint.assign(Road.size(), 0.0f);
        HealthWave = Wave;
    }
    SampledWave = Wave;
    LastSampleTime = Now;
    FrontSamples.clear();
    const UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this);
    if (!Simulation)
    {
        return;
    }
    const FBwSimState& Sim = Simulation->Sim;
    for (const int32 Id : Sim.WalkingIds)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(Id);
        if (!Enemy || Enemy->bDead || !Enemy->Definition)
        {
            continue;
        }
        FBwFrontSample& Sample = FrontSamples.emplace_back();
        Sample.Location = Enemy->Location;
        Sample.Health = Enemy->Health;
        if (bSums && HealthByPoint.size() == Road.size())
        {
            Sample.Point = BwNearestRoadPoint(Road, Enemy->Location);
            // The sums grow with each sample, so an enemy of 100 health seen at the same point
            // three times adds 300 there.
            HealthByPoint[static_cast<size_t>(Sample.Point)] += Enemy->Health;
        }
    }
}

void UBwAITeam::FinishFront()
{
    using namespace BwAITeamFrontPrivate;
    const TArray<float> Sums = std::move(HealthByPoint);
    HealthByPoint.clear();
    const int32 Wave = HealthWave;
    // With no wave noted, SampleFront can't finish the same sums twice.
    HealthWave = -1;
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    const TArray<FVector>* const Road = Placement ? &Placement->GetPathPoints() : nullptr;
    if (!Road || Road->size() != Sums.size() || Sums.size() < 2)
    {
        return;
    }
    const double Step = std::max(1.0, FVector::Dist2D((*Road)[0], (*Road)[1]));
    // Points 50 apart give a half window of 6; points 1000 apart round to 0 and are raised to 1.
    const int32 HalfWindow = std::max(1, static_cast<int32>(std::floor(WindowReach / Step + 0.5)));
    BwSpreadAIFront(Sums, HalfWindow, FrontDecay, Front);
    if (Front.empty())
    {
        return;
    }
    const int32 Count = static_cast<int32>(Front.size());
    const int32 Half = static_cast<int32>(std::count_if(Front.begin(), Front.end(), [](float V) { return V >= 0.5f; }));
    const int32 Tenth =
        static_cast<int32>(std::count_if(Front.begin(), Front.end(), [](float V) { return V >= 0.1f; }));
    UE_LOG(LogBwCore, Log, "AI front after wave %d: half the enemies' health gets %d%% of the way, a tenth %d%%.", Wave,
           Half * 100 / Count, Tenth * 100 / Count);
}
