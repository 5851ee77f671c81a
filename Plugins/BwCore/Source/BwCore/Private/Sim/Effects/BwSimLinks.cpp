#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

// Beacon beams sundering the enemies between linked support towers, and towers whose Sunder works on every enemy
// within their range.

namespace BwSimLinksPrivate
{
constexpr double BeamCellHalf = 250.0;
// Enemies up to this radius are found through the cell index; larger ones test every beam.
constexpr double IndexedEnemyRadius = 300.0;
// Half a cell's diagonal plus the indexed enemies' largest radius: 300 + 250 × sqrt(2).
constexpr double CellReachMargin = 653.55334;

// Ground-plane distance from the point to the beam's segment.
double DistanceToBeam(const FVector& Point, const FBwBeaconBeam& Beam)
{
    const FVector Flat(Point.X, Point.Y, 0.0);
    const FVector Nearest = FMath::ClosestPointOnSegment(Flat, FVector(Beam.EndA.X, Beam.EndA.Y, 0.0),
                                                         FVector(Beam.EndB.X, Beam.EndB.Y, 0.0));
    return FVector::Dist2D(Nearest, Flat);
}

// A beam whose box of cells is larger than this, or reaches the cells' int32 limits (only a tower far off the
// board or a reach without bound gives one), leaves the grid unindexed: every enemy then tests every beam, which
// finds the same beams without walking billions of cells or stepping past the limit.
constexpr double MaxBeamBoxCells = 65536.0;

// The cells of a beam's box widened by the margin, counted in 64 bits.
struct FBeamBox
{
    int64 MinX = 0;
    int64 MaxX = 0;
    int64 MinY = 0;
    int64 MaxY = 0;

    FBeamBox(const FBwBeaconBeam& Beam, const double Margin)
        : MinX(FMath::FloorToInt32((FMath::Min(Beam.EndA.X, Beam.EndB.X) - Margin) / BwBeamCellSize)),
          MaxX(FMath::FloorToInt32((FMath::Max(Beam.EndA.X, Beam.EndB.X) + Margin) / BwBeamCellSize)),
          MinY(FMath::FloorToInt32((FMath::Min(Beam.EndA.Y, Beam.EndB.Y) - Margin) / BwBeamCellSize)),
          MaxY(FMath::FloorToInt32((FMath::Max(Beam.EndA.Y, Beam.EndB.Y) + Margin) / BwBeamCellSize))
    {
    }

    bool FitsTheIndex() const
    {
        const auto Inside = [](const int64 Cell)
        { return Cell > std::numeric_limits<int32>::min() && Cell < std::numeric_limits<int32>::max(); };
        const double Columns = static_cast<double>(std::max<int64>(MaxX - MinX + 1, 0));
        const double Rows = static_cast<double>(std::max<int64>(MaxY - MinY + 1, 0));
        return Inside(MinX) && Inside(MaxX) && Inside(MinY) && Inside(MaxY) && Columns * Rows <= MaxBeamBoxCells;
    }
};

// Files every beam under each cell whose enemies (up to the indexed radius) it may reach, in beam order; or, when
// a beam does not fit the index, files none and marks the grid unindexed.
void IndexBeams(FBwBeamGrid& Grid, const double BeamWidth)
{
    const double Margin = BeamWidth * 0.5 + IndexedEnemyRadius;
    const double Reach = BeamWidth * 0.5 + CellReachMargin;
    Grid.bIndexed = std::all_of(Grid.Beams.begin(), Grid.Beams.end(),
                                [Margin](const FBwBeaconBeam& Beam) { return FBeamBox(Beam, Margin).FitsTheIndex(); });
    if (!Grid.bIndexed)
    {
        return;
    }
    for (size_t Index = 0; Index < Grid.Beams.size(); ++Index)
    {
        const FBwBeaconBeam& Beam = Grid.Beams[Index];
        const FBeamBox Box(Beam, Margin);
        for (int64 X = Box.MinX; X <= Box.MaxX; ++X)
        {
            for (int64 Y = Box.MinY; Y <= Box.MaxY; ++Y)
            {
                const FVector Centre(static_cast<double>(X) * BwBeamCellSize + BeamCellHalf,
                                     static_cast<double>(Y) * BwBeamCellSize + BeamCellHalf, 0.0);
                if (DistanceToBeam(Centre, Beam) <= Reach)
                {
                    Grid.Cells[FIntPoint(static_cast<int32>(X), static_cast<int32>(Y))].push_back(
                        static_cast<int32>(Index));
                }
            }
        }
    }
}

// The entry of the ordered pair, made (zeroed, then keyed) when the enemy has none yet.
FBwTowerSunder& FindOrAddPairEntry(FBwSimEnemy& Enemy, const int32 TowerA, const int32 TowerB, bool& bOutNew)
{
    for (FBwTowerSunder& Entry : Enemy.TowerSunders)
    {
        if (Entry.TowerA == TowerA && Entry.TowerB == TowerB)
        {
            bOutNew = false;
            return Entry;
        }
    }
    bOutNew = true;
    FBwTowerSunder& Entry = Enemy.AddTowerSunderEntry();
    Entry.TowerA = TowerA;
    Entry.TowerB = TowerB;
    return Entry;
}
// What each beam does: half the Sunder of each sundering end, surged; as long as the longer of the two.
void WeighBeams(const FBwSimState& State, const FBwBeamGrid& Grid, const float Surge, FBwCombatScratch& Scratch)
{
    Scratch.BeamAmounts.assign(Grid.Beams.size(), 0.0f);
    Scratch.BeamSeconds.assign(Grid.Beams.size(), 0.0f);
    for (size_t Index = 0; Index < Grid.Beams.size(); ++Index)
    {
        for (const int32 TowerId : {Grid.Beams[Index].TowerA, Grid.Beams[Index].TowerB})
        {
            const FBwSimTower* const Tower = State.FindTower(TowerId);
            if (!Tower || !Tower->Spec.HasTrait(EBwTrait::Sunder))
            {
                continue;
            }
            const FBwTowerStats& Stats = Tower->GetStats(State.Rules);
            Scratch.BeamAmounts[Index] += Stats.SunderArmor * 0.5f * Surge;
            Scratch.BeamSeconds[Index] = FMath::Max(Scratch.BeamSeconds[Index], Stats.SunderDuration);
        }
    }
}

// An enemy standing in a beam that sunders takes its pair's entry: the beam's amount through the poison's
// amplification, lasting at least the beam's seconds. A new entry is noted as a contact. Whether it stood in.
bool SunderInBeam(const FBwSimState& State, const FBwBeamGrid& Grid, FBwCombatScratch& Scratch, FBwSimEnemy& Enemy,
                  const int32 BeamIndex, const int32 WalkingIndex)
{
    const size_t Index = static_cast<size_t>(BeamIndex);
    const FBwBeaconBeam& Beam = Grid.Beams[Index];
    const double HalfWidth = State.Rules->Merge.BeamWidth * 0.5;
    const double Radius = static_cast<double>(Enemy.GetRadius());
    // A distance of NaN (a beam with an end at infinity) is no contact.
    if (!(Scratch.BeamAmounts[Index] > 0.0f) || !(DistanceToBeam(Enemy.Location, Beam) <= HalfWidth + Radius))
    {
        return false;
    }
    bool bNew = false;
    FBwTowerSunder& Entry = FindOrAddPairEntry(Enemy, Beam.TowerA, Beam.TowerB, bNew);
    if (bNew)
    {
        Scratch.BeamContacts.push_back(FBwBeamContact{BeamIndex, WalkingIndex, Enemy.Id});
    }
    Entry.Amount = Scratch.BeamAmounts[Index] * Enemy.GetPoisonAmp(State.Settings.StatusCurve);
    Entry.EndTime = FMath::Max(Entry.EndTime, State.SimTime + Scratch.BeamSeconds[Index]);
    return true;
}

// Every walking enemy tests the beams its cell lists (or, a large one or on an unindexed grid, every beam), and one
// that stood in any has its combined sunder recomputed.
void SunderEnemiesInBeams(FBwSimState& State, const FBwBeamGrid& Grid, FBwCombatScratch& Scratch)
{
    Scratch.BeamContacts.clear();
    // Nothing here kills or spawns, so the id list holds still while it is walked.
    for (size_t Walking = 0; Walking < State.WalkingIds.size(); ++Walking)
    {
        FBwSimEnemy* const Enemy = State.FindEnemy(State.WalkingIds[Walking]);
        if (!Enemy || !Enemy->IsAlive())
        {
            continue;
        }
        const int32 WalkingIndex = static_cast<int32>(Walking);
        bool bInBeam = false;
        if (!Grid.bIndexed || static_cast<double>(Enemy->GetRadius()) > IndexedEnemyRadius)
        {
            for (size_t Index = 0; Index < Grid.Beams.size(); ++Index)
            {
                bInBeam |= SunderInBeam(State, Grid, Scratch, *Enemy, static_cast<int32>(Index), WalkingIndex);
            }
        }
        else
        {
            const TArray<int32>* const Cell = Grid.FindCell(BwBeamCellOf(Enemy->Location));
            if (!Cell)
            {
                continue;
            }
            for (const int32 Index : *Cell)
            {
                bInBeam |= SunderInBeam(State, Grid, Scratch, *Enemy, Index, WalkingIndex);
            }
        }
        if (bInBeam)
        {
            RecomputeTowerSunder(State, *Enemy);
        }
    }
}

// The new contacts by beam, then by the enemy's place among the walking: both ends raise the Sunder trigger,
// TowerA first.
void RaiseContactTriggers(FBwSimState& State, const FBwBeamGrid& Grid, TArray<FBwBeamContact>& Contacts)
{
    std::sort(Contacts.begin(), Contacts.end(),
              [](const FBwBeamContact& A, const FBwBeamContact& B)
              { return A.BeamIndex != B.BeamIndex ? A.BeamIndex < B.BeamIndex : A.WalkingIndex < B.WalkingIndex; });
    for (const FBwBeamContact& Contact : Contacts)
    {
        const FBwBeaconBeam& Beam = Grid.Beams[static_cast<size_t>(Contact.BeamIndex)];
        for (const int32 TowerId : {Beam.TowerA, Beam.TowerB})
        {
            if (FBwSimTower* const Tower = State.FindTower(TowerId))
            {
                RaiseFusionTrigger(State, *Tower, BwFusionKind::Sunder, Contact.EnemyId);
            }
        }
    }
}

// Whether the tower sunders every enemy within its range each step.
inline bool PulsesSunder(const FBwSimState& State, const FBwSimTower* const Tower)
{
    if (!Tower || !Tower->Spec.HasTrait(EBwTrait::Sunder))
    {
        return false;
    }
    const FBwTowerStats& Stats = Tower->GetStats(State.Rules);
    return Stats.bSunderInRange && Stats.SunderArmor > 0.0f;
}

// The towers that pulse sunder, in tower id list order, gathered again only when the towers or rules changed.
const TArray<int32>& GetSunderPulseTowerIds(const FBwSimState& State)
{
    if (State.SunderPulseTowerIdsVersion == State.TowerVersion && State.SunderPulseTowerIdsRules == State.Rules)
    {
        return State.SunderPulseTowerIds;
    }
    State.SunderPulseTowerIds.clear();
    for (const int32 TowerId : State.TowerIds)
    {
        if (PulsesSunder(State, State.FindTower(TowerId)))
        {
            State.SunderPulseTowerIds.push_back(TowerId);
        }
    }
    State.SunderPulseTowerIdsVersion = State.TowerVersion;
    State.SunderPulseTowerIdsRules = State.Rules;
    return State.SunderPulseTowerIds;
}
} // namespace BwSimLinksPrivate

const FBwBeamGrid& FBwSimState::GetBeamGrid() const
{
    if (BeamGrid.TowerVersion == TowerVersion && BeamGrid.Rules == Rules)
    {
        return BeamGrid;
    }
    BeamGrid.TowerVersion = TowerVersion;
    BeamGrid.Rules = Rules;
    BeamGrid.Cells.clear();
    BeamGrid.bIndexed = true;
    if (!Rules)
    {
        BeamGrid.Beams.clear();
        return BeamGrid;
    }
    BeamGrid.Beams = BwBuildBeaconBeams(GetTowerContext(), Rules->Merge);
    BwSimLinksPrivate::IndexBeams(BeamGrid, Rules->Merge.BeamWidth);
    return BeamGrid;
}

void StepTowerLinks(FBwSimState& State, const float /*StepSeconds*/)
{
    using namespace BwSimLinksPrivate;
    if (!State.Rules)
    {
        return;
    }
    const FBwBeamGrid& Grid = State.GetBeamGrid();
    if (Grid.Beams.empty())
    {
        return;
    }
    const float Surge = State.SimTime < State.SurgeUntil ? State.SurgeMultiplier : 1.0f;
    FBwCombatScratch& Scratch = BwCombatScratchOf(State);
    WeighBeams(State, Grid, Surge, Scratch);
    SunderEnemiesInBeams(State, Grid, Scratch);
    RaiseContactTriggers(State, Grid, Scratch.BeamContacts);
}

void StepSunderPulses(FBwSimState& State, const float /*StepSeconds*/)
{
    using namespace BwSimLinksPrivate;
    const TArray<int32>& Pulsing = GetSunderPulseTowerIds(State);
    if (Pulsing.empty())
    {
        return;
    }
    const double Now = State.SimTime;
    // A pulse changes no tower, so the list holds while it is walked.
    for (const int32 TowerId : Pulsing)
    {
        FBwSimTower* const Tower = State.FindTower(TowerId);
        if (!PulsesSunder(State, Tower))
        {
            continue;
        }
        const FBwTowerStats& Stats = Tower->GetStats(State.Rules);
        // Taken before the range look-up, which may refill the tower's stats cache.
        const float Armor = Stats.SunderArmor;
        const double EndTime = Now + Stats.SunderDuration;
        const float Reach = State.GetTowerRange(*Tower);
        FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
        State.FindEnemiesInRadius(Tower->Location, Reach, *Around);
        for (const int32 EnemyId : *Around)
        {
            State.ApplyTowerSunder(EnemyId, Tower->Id, Tower->Id, Armor, EndTime, false);
        }
    }
}
