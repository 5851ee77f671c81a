/*
 * Places foliage beside the enemy route and takes it away again, keeping each actor and its
 * blocker in the simulation in step through a shared index. ScatterFoliage draws spots from a
 * stream seeded by the match seed, and SpawnFoliage makes the actor and its blocker. A piece goes
 * when a player clears it, when an enemy breaks through it, or when ClearFoliageAgain is given its
 * index; each of these ways records the index in ClearedFoliage and removes the blocker.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Hash/TypeHash.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Savings/BwSavings.h"
#include "Math/Quat.h"
#include "Math/RandomStream.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwAchievementTracker.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwGameModeFoliage
{
// Keeps the scatter's draws apart from every other stream of the match seed.
constexpr uint32 ScatterSalt = 1592594177;
// Bounds the search: for 50 pieces at most 2000 spots are tried, so a crowded map ends with fewer
// pieces and not with an endless loop.
constexpr int32 AttemptsPerPiece = 40;
constexpr float LayoutRouteClearance = 150.0f;
constexpr float ValleyRouteClearance = 40.0f;
constexpr float BlockerMargin = 25.0f;
constexpr int32 Looks = 1024;
constexpr float SmallestSize = 0.8f;
// Added to the smallest size in proportion to a draw, so sizes run from 0.8 up to about 1.25.
constexpr float SizeSpread = 0.45f;

FVector2D Ground(const FVector& Point)
{
    return FVector2D(Point.X, Point.Y);
}

// The unit direction a right angle from the one between the two points; zero when they nearly coincide.
FVector SidewaysBetween(const FVector& From, const FVector& To)
{
    const double X = To.X - From.X;
    const double Y = To.Y - From.Y;
    const double Length = std::sqrt(X * X + Y * Y);
    // Turns the direction by a quarter: from (0, 0) to (10, 0) gives (0, 1). Height plays no part,
    // and the length test avoids a division by zero.
    return Length < 1e-4 ? FVector::ZeroVector : FVector(-Y / Length, X / Length, 0.0);
}

// A point beside the route and the way sideways from it, on a map with a layout: a point of the sampled route
// after the first, across the route as it runs there.
void PickLayoutRoutePoint(const TArray<FVector>& Points, const FRandomStream& Stream, FVector& OutPoint,
                          FVector& OutSide)
{
    const int32 Count = static_cast<int32>(Points.size());
    // The route must have at least two points, which ScatterFoliage makes sure of before it draws.
    if (Count < 3)
    {
        // Two points have no point after the chosen one: the route's only stretch gives the way across.
        OutPoint = Points[1];
        OutSide = SidewaysBetween(Points[0], Points[1]);
        return;
    }
    // Neither end of the route is ever chosen, since the point needs a neighbour on both sides.
    // With 10 points and a draw of 0.5 the index is 4: point 5 is taken, and points 4 and 6 give
    // the way across.
    const int32 Index = static_cast<int32>(Stream.GetFraction() * static_cast<float>(Count - 2));
    OutPoint = Points[Index + 1];
    OutSide = SidewaysBetween(Points[Index], Points[Index + 2]);
}

// Compares distances on the ground only, so height does not help two pieces stand closer. An empty
// list passes, and a distance of exactly Spacing is enough.
bool IsSpaced(const TArray<FVector>& Placed, const FVector& Spot, const float Spacing)
{
    return std::all_of(Placed.begin(), Placed.end(),
                       [&](const FVector& Other)
                       { return FVector2D::Distance(Ground(Other), Ground(Spot)) >= Spacing; });
}
} // namespace BwGameModeFoliage

// Picks a random distance along one of the enemy paths. Without a path both results are zero
// vectors.
void ABwGameMode::PickValleyRoutePoint(FVector& OutPoint, FVector& OutSide)
{
    // The stream advances even through a const reference, so these draws move FoliageStream on for
    // the caller as well.
    const FRandomStream& Stream = FoliageStream;
    const ABwEnemyPath* Path = EnemyPath;
    if (EnemyLanes.size() >= 2)
    {
        // This extra draw is made only with two or more lanes, so the number of lanes also shapes
        // the sequence of draws.
        const int32 Lane = static_cast<int32>(Stream.GetFraction() * static_cast<float>(EnemyLanes.size()));
        // The clamp keeps the index inside the array even if the multiplication rounds up to the
        // number of lanes.
        Path = EnemyLanes[std::min<size_t>(static_cast<size_t>(Lane), EnemyLanes.size() - 1)];
    }
    const float Distance = Stream.GetFraction() * (Path ? Path->GetLength() : 0.0f);
    OutPoint = Path ? Path->GetLocationAtDistance(Distance) : FVector::ZeroVector;
    OutSide =
        Path ? Path->GetRotationAtDistance(Distance).Quaternion().GetAxisY().GetSafeNormal() : FVector::ZeroVector;
}

// The stream is seeded afresh on each run, so the same seed, rules and map give the same draws.
// Adding, removing or reordering a draw changes the pieces that come after it.
void ABwGameMode::ScatterFoliage()
{
    using namespace BwGameModeFoliage;
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    if (!LoadedRules || !Placement || LoadedRules->Foliage.Count <= 0)
    {
        return;
    }
    const TArray<FVector> Route = Placement->GetPathPoints();
    if (Route.size() < 2)
    {
        return;
    }
    const FBwFoliageRules& Rules = LoadedRules->Foliage;
    const bool bLayout = MapLayout && MapLayout->MapType != EBwMapType::Valley;
    // Distances count from the route point. On a layout map a footprint of 50 gives 50 + 150 =
    // 200; in a valley with a path clearance of 100 it gives 100 + 50 + 40 = 190.
    const float Nearest = bLayout ? Rules.FootprintRadius + LayoutRouteClearance
                                  : LoadedRules->PathClearance + Rules.FootprintRadius + ValleyRouteClearance;
    // Keeps the range from turning inside out: if the rules allow less than Nearest, the pieces
    // are tried at exactly Nearest.
    const float Farthest = std::max(Rules.MaxDistanceFromPath, Nearest);
    FoliageStream.Initialize(static_cast<int32>(HashCombine(static_cast<uint32>(Seed), ScatterSalt)));
    FBwTowerSpec Probe;
    // A tower spec with just a footprint and no delivery lets the ordinary tower placement check
    // judge foliage spots too.
    Probe.Delivery = EBwDelivery::None;
    Probe.FootprintRadius = Rules.FootprintRadius;

    TArray<FVector> Placed;
    // Widened before multiplying, so a large count cannot overflow 32 bits.
    const int64 MostAttempts = static_cast<int64>(Rules.Count) * AttemptsPerPiece;
    int64 Attempts = 0;
    while (static_cast<int32>(Placed.size()) < Rules.Count && Attempts < MostAttempts)
    {
        ++Attempts;
        FVector Point;
        FVector Side;
        if (bLayout)
        {
            PickLayoutRoutePoint(Route, FoliageStream, Point, Side);
        }
        else
        {
            PickValleyRoutePoint(Point, Side);
        }
        const double Sign = FoliageStream.GetFraction() >= 0.5f ? 1.0 : -1.0;
        // With Nearest 200, Farthest 600 and a draw of 0.25, the piece is tried 300 away from the
        // route point.
        const float Away = Nearest + (Farthest - Nearest) * FoliageStream.GetFraction();
        const int32 Look = static_cast<int32>(FoliageStream.GetFraction() * static_cast<float>(Looks));
        const float Size = SmallestSize + SizeSpread * FoliageStream.GetFraction();
        const FBwPlacementCheck Check =
            Placement->CheckPlacement(LoadedRules, Probe, Point + Side * (Sign * Away), nullptr);
        // Look and size are drawn before this test, so a rejected spot uses up its draws as well;
        // only the turn is drawn afterwards, for accepted spots.
        if (Check.Result != EBwPlacement::Ok || !IsSpaced(Placed, Check.Location, Rules.Spacing))
        {
            continue;
        }
        const float Yaw = FoliageStream.GetFraction() * 360.0f;
        // The number of pieces so far serves as the index, so indices run from 0 without gaps. A
        // failed spawn ends the scatter and keeps the pieces already made.
        if (!SpawnFoliage(Check.Location, Yaw, static_cast<int32>(Placed.size()), Look, Size))
        {
            break;
        }
        // The checked location is kept, not the drawn one, because spacing is measured between the
        // places where pieces really stand.
        Placed.push_back(Check.Location);
    }
    UE_LOG(LogBwCore, Log, "Foliage: %d of %d pieces scattered beside the route (%d spots tried).",
           static_cast<int32>(Placed.size()), Rules.Count, static_cast<int32>(Attempts));
}

bool ABwGameMode::SpawnFoliage(const FVector& Spot, const float Yaw, const int32 Index, const int32 Look,
                               const float Size)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return false;
    }
    const FTransform Transform(FRotator(0.0, Yaw, 0.0), Spot);
    // Spawning is deferred so that index, kind and size are set before the actor begins play in
    // FinishSpawning.
    ABwFoliage* const Foliage = World->SpawnActorDeferred<ABwFoliage>(ABwFoliage::StaticClass(), Transform);
    if (!Foliage)
    {
        return false;
    }
    Foliage->Index = Index;
    Foliage->Kind = Look;
    Foliage->Size = Size;
    Foliage->FinishSpawning(Transform);
    if (FBwSimState* const Sim = BwGetSimState(this))
    {
        // The blocker reaches 25 beyond the footprint and is filed under the same index that later
        // removes it.
        Sim->AddFoliageBlocker(Index, BwGameModeFoliage::Ground(Spot),
                               BwFoliageFootprintRadius(this) + BwGameModeFoliage::BlockerMargin);
    }
    return true;
}

// Clears one piece for a player and takes the price. Returns the refusal, or an empty string once
// the piece is gone.
FString ABwGameMode::TryClearFoliage(AController* Requester, ABwFoliage* Foliage)
{
    // Passing this also means that LoadedRules and the game state exist, which the code below
    // relies on without testing.
    if (FString Refusal = GetMatchOverRefusal(); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    ABwGameState* const State = GetBwGameState();
    // A cleared patch stands hidden a moment longer, for its puff to reach every machine.
    if (!IsValid(Foliage) || Foliage->IsActorBeingDestroyed() || Foliage->IsHidden())
    {
        return "It's already been cleared.";
    }
    const int32 Cost = LoadedRules->Foliage.ClearCost;
    // Clearing that costs nothing skips the hold on savings, since no gold would leave the purse.
    if (Cost > 0)
    {
        if (FString Hold = GetSavings().GetSavingHoldRefusal(Requester, nullptr); !Hold.IsEmpty())
        {
            return Hold;
        }
    }
    ABwPlayerState* const PurseOwner = GetPurses().GetPurseOwner(Requester);
    // Without a purse owner the gold on the game state is what counts. Having exactly the price is
    // enough.
    if ((PurseOwner ? PurseOwner->Gold : State->Gold) < Cost)
    {
        return FString::Printf("Clearing the %s costs %d gold.", *Foliage->GetThemedName().ToString(), Cost);
    }
    GetPurses().AddGold(PurseOwner, -Cost, EBwGoldSource::Spending);
    ClearFoliagePiece(*Foliage);
    const ABwPlayerState* const Player = BwGetPlayerState(Requester);
    UE_LOG(LogBwCore, Log, "%s cleared foliage %d for %d gold.", Player ? *Player->GetPlayerName() : "The host",
           Foliage->Index, Cost);
    SendGameEvent("Game.Sell", Foliage->GetActorLocation());
    if (ABwPlayerController* const Controller = Cast<ABwPlayerController>(Requester))
    {
        Controller->ClientDeed(static_cast<uint8>(EBwDeed::ClearedFoliage));
    }
    return FString();
}

// The shared last step of a paid clearing and a break-through: no gold, sound or message is
// handled here, so each caller adds its own.
void ABwGameMode::ClearFoliagePiece(ABwFoliage& Foliage)
{
    ClearedFoliage.push_back(Foliage.Index);
    Foliage.Clear();
    if (FBwSimState* const Sim = BwGetSimState(this))
    {
        Sim->RemoveFoliageBlocker(Foliage.Index);
    }
}

// Returns the name of the piece that was broken, or an empty string if no standing piece has that
// index; OutPlace is then left as it was.
FString ABwGameMode::BreakThroughFoliage(const uint64 TargetId, FVector& OutPlace)
{
    // The low 32 bits of the key are the index: a key of 2^40 + 7 means piece 7.
    const int32 Index = static_cast<int32>(static_cast<uint32>(TargetId));
    for (TActorIterator<ABwFoliage> It(GetWorld()); It; ++It)
    {
        ABwFoliage& Foliage = **It;
        if (Foliage.Index == Index && !Foliage.IsActorBeingDestroyed() && !Foliage.IsHidden())
        {
            const FString Name = Foliage.GetThemedName().ToString();
            OutPlace = Foliage.GetActorLocation();
            ClearFoliagePiece(Foliage);
            return Name;
        }
    }
    return FString();
}

// Removes the listed pieces without payment, sound or puff and returns how many were found.
// Indices that match no piece are passed over.
int32 ABwGameMode::ClearFoliageAgain(const TArray<int32>& Indices)
{
    // The pieces are gathered first, so no actor is destroyed while the iterator is still walking
    // over them.
    TArray<ABwFoliage*> Gone;
    for (TActorIterator<ABwFoliage> It(GetWorld()); It; ++It)
    {
        if (std::find(Indices.begin(), Indices.end(), It->Index) != Indices.end())
        {
            Gone.push_back(*It);
        }
    }
    FBwSimState* const Sim = BwGetSimState(this);
    for (ABwFoliage* const Foliage : Gone)
    {
        ClearedFoliage.push_back(Foliage->Index);
        if (Sim)
        {
            Sim->RemoveFoliageBlocker(Foliage->Index);
        }
        Foliage->Destroy();
    }
    return static_cast<int32>(Gone.size());
}
