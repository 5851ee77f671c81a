/*
 * Builds merged towers out of sight, moves them onto the map and logs how their hats stack. Begin
 * and BeginHatTowers take their kinds from the loaded rules and share the same spawning and
 * merging steps. Begin leaves a record of each tower on the game mode, and Step, called again and
 * again, checks them later; BeginHatTowers measures and logs each tower as soon as it stands. Step
 * keeps its waiting in the game mode's CheckTime, CheckTheme and QuitTime, so nothing in this
 * class survives between calls.
 */
#include "Match/BwHatShowcase.h"

#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Containers/Ticker.h"
#include "Engine/HitResult.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerStart.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwMergeTowerList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cstdlib>

namespace BwHatShowcasePrivate
{
// Below the map, where no camera looks.
const FVector HiddenSpot(0.0, 0.0, -100000.0);
constexpr int32 Merges = 3;
} // namespace BwHatShowcasePrivate

// The game mode is held by reference and must outlive the showcase; Begin and BeginHatTowers use
// one only as a local. A KindIndex is an index into the specs given here, so their order decides
// which partners come next.
BwHatShowcase::BwHatShowcase(ABwGameMode& InGameMode, TArray<FBwTowerSpec> InKinds)
    : GameMode(InGameMode), Kinds(std::move(InKinds))
{
}

ABwTowerBase* BwHatShowcase::SpawnTower(const FBwTowerSpec& Spec) const
{
    UWorld* const World = GameMode.GetWorld();
    if (!World)
    {
        return nullptr;
    }
    const FTransform Transform(FRotator::ZeroRotator, BwHatShowcasePrivate::HiddenSpot, FVector::OneVector);
    // Spawning is deferred so that Setup hands over the spec before FinishSpawning lets the actor
    // begin play. AlwaysSpawn is needed because a stack and its partner stand on the same hidden
    // spot at the same time, where a collision check could refuse the second.
    ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
        ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        return nullptr;
    }
    Tower->Setup(Spec, nullptr, Spec.Cost);
    Tower->FinishSpawning(Transform);
    return Tower;
}

// An impure tower takes the kinds that follow its own, wrapping at the end: with 5 kinds, kind 3
// is merged with 4, 0 and 1. With 3 kinds or fewer the wrap reaches the tower's own kind again.
ABwTowerBase* BwHatShowcase::MergeThrice(const int32 KindIndex, const bool bPure) const
{
    const int32 Count = static_cast<int32>(Kinds.size());
    if (KindIndex < 0 || KindIndex >= Count || !GameMode.LoadedRules)
    {
        return nullptr;
    }
    ABwTowerBase* Current = SpawnTower(Kinds[static_cast<size_t>(KindIndex)]);
    for (int32 Step = 1; Step <= BwHatShowcasePrivate::Merges && Current; ++Step)
    {
        ABwTowerBase* const Merged = MergeInto(Current, bPure ? KindIndex : (KindIndex + Step) % Count);
        // Getting the same tower back means no partner could be made, so the merging stops and the
        // tower is returned with the merges it has. A null result ends the loop through its
        // condition instead.
        if (Merged == Current)
        {
            break;
        }
        Current = Merged;
    }
    return Current;
}

ABwTowerBase* BwHatShowcase::MergeInto(ABwTowerBase* const Current, const int32 KindIndex) const
{
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    const bool bKnown = KindIndex >= 0 && KindIndex < static_cast<int32>(Kinds.size());
    ABwTowerBase* const Partner =
        Current && Rules && bKnown ? SpawnTower(Kinds[static_cast<size_t>(KindIndex)]) : nullptr;
    // One test covers a missing Current, missing rules, an unknown kind and a failed spawn.
    // Current is left alive here, and callers can tell that no merge took place by the unchanged
    // pointer.
    if (!Partner)
    {
        return Current;
    }
    // The merge reads both towers, so they are destroyed only after the result has been spawned
    // from the merged spec. If that spawn fails both are gone all the same and null is returned,
    // which is why the callers' loops test the tower before each step.
    ABwTowerBase* const Result = SpawnTower(BwMergeTowers(Current, Partner, Rules->Merge, Rules->Levels).Spec);
    Partner->Destroy();
    Current->Destroy();
    return Result;
}

int32 BwHatShowcase::ChooseStackKind(const int32 Place, const ABwTowerBase& Current) const
{
    const int32 Count = static_cast<int32>(Kinds.size());
    if (Count == 0)
    {
        return INDEX_NONE;
    }
    // With 5 kinds, places 0 to 3 take kinds 0 to 3, place 4 goes by the trait below, and place 5
    // is back at kind 0.
    if (Place == 0 || Place % 4 != 0)
    {
        return Place % Count;
    }
    // Every fourth merge takes a kind that leads with the stack's own primary trait, so crowns come up.
    const TOptional<EBwTrait> Leading = Current.Spec.GetPrimaryTrait();
    for (int32 Kind = 0; Kind < Count; ++Kind)
    {
        if (Kinds[static_cast<size_t>(Kind)].GetPrimaryTrait() == Leading)
        {
            return Kind;
        }
    }
    // No kind leads with the stack's trait, so the first one fills the place; the list is known
    // not to be empty by now.
    return 0;
}

namespace BwHatShowcasePrivate
{
// Kinds stand 450 apart along the row. The pure and the impure tower of a kind stand 225 to either
// side of it, so they too are 450 from each other.
constexpr double RowGap = 450.0;
constexpr double PureSide = 225.0;
constexpr double TraceReach = 5000.0;
constexpr double CheckDelay = 1.0;
// Seconds between asking for the screenshot and closing the game; the request is only queued and
// needs a later frame to be carried out.
constexpr double QuitDelay = 3.0;

// The kinds to show: every set definition but the earners, whose stacks nobody merges for.
TArray<const UBwTowerDefinition*> ShowcaseKinds(const UBwGameRules& Rules)
{
    TArray<const UBwTowerDefinition*> Kinds;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (Definition && !Definition->Spec.HasTrait(EBwTrait::Income))
        {
            Kinds.push_back(Definition.Get());
        }
    }
    return Kinds;
}

// Only the first player start found counts, as the loop returns in its first pass. Without a
// start, or when that start has no root component, the yaw is 0 and the layout stays aligned with
// the world axes.
double FirstStartYaw(UWorld& World)
{
    for (TActorIterator<APlayerStart> It(&World); It; ++It)
    {
        if (const USceneComponent* const Root = It->GetRootComponent())
        {
            return Root->GetComponentRotation().Yaw;
        }
        return 0.0;
    }
    return 0.0;
}

// The place on the ground below (or above) the spot, or the spot itself when nothing static is there.
FVector Grounded(const UWorld& World, const FVector& Spot)
{
    FHitResult Hit;
    // The trace starts well above the spot rather than at it, so ground higher than the spot is
    // found too. Ground more than 5000 away in height is not found.
    const FVector Top = Spot + FVector(0.0, 0.0, TraceReach);
    const FVector Bottom = Spot - FVector(0.0, 0.0, TraceReach);
    return World.LineTraceSingleByObjectType(Hit, Top, Bottom, FCollisionObjectQueryParams(ECC_WorldStatic))
               ? Hit.ImpactPoint
               : Spot;
}

bool ThemeIsOn(const UBwThemeSubsystem* const Themes)
{
    // An active theme is a theme that is on, its loading overlay or not.
    return Themes && Themes->ActiveTheme;
}

void CheckStacks(ABwGameMode& GameMode, const UBwThemeDataAsset& Theme, const double Now)
{
    int32 Passed = 0;
    int32 Tested = 0;
    for (const FBwHatShowcaseRecord& Record : GameMode.HatShowcaseRecords)
    {
        const ABwTowerBase* const Tower = Record.Tower.Get();
        // A tower that has gone since it was laid out counts neither as tested nor as passed.
        if (!Tower)
        {
            continue;
        }
        FString Report;
        const bool bPassed = Tower->CheckHatsFlush(Report);
        ++Tested;
        Passed += bPassed ? 1 : 0;
        UE_LOG(LogBwCore, Log, "HatShowcase: %s, %s (%s, %d hats): %s, %s.", *Record.KindName,
               Record.bPure ? "pure" : "impure", *BwGetTowerDisplayName(Tower->Spec, Tower),
               static_cast<int32>(Tower->Spec.Hats.size()), bPassed ? "PASS" : "FAIL", *Report);
    }
    // The overall verdict needs at least one tested tower, so 0 of 0 is logged as FAIL rather than
    // as an empty success.
    UE_LOG(LogBwCore, Log, "HatShowcase: %d of %d stacks sit flush on the theme %s (%s): %s.", Passed, Tested,
           *Theme.DisplayName.ToString(), *Theme.GetPathName(), Tested > 0 && Passed == Tested ? "PASS" : "FAIL");
    // Emptying the records is what ends the check: from the next call on, Step takes its other
    // branch and only watches QuitTime.
    GameMode.HatShowcaseRecords.clear();
    GameMode.CheckTime = 0.0;
    if (FParse::Param(FCommandLine::Get(), "BwHatShowcaseQuit"))
    {
        FScreenshotRequest::RequestScreenshot(false);
        GameMode.QuitTime = Now + QuitDelay;
    }
}
} // namespace BwHatShowcasePrivate

void BwHatShowcase::Begin(ABwGameMode& GameMode)
{
    using namespace BwHatShowcasePrivate;
    UWorld* const World = GameMode.GetWorld();
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    const ABwEnemyPath* const Path = GameMode.EnemyPath;
    if (!World || !Rules || !Path)
    {
        return;
    }
    const TArray<const UBwTowerDefinition*> Kinds = ShowcaseKinds(*Rules);
    if (Kinds.empty())
    {
        return;
    }
    TArray<FBwTowerSpec> Specs;
    for (const UBwTowerDefinition* const Kind : Kinds)
    {
        Specs.push_back(Kind->Spec);
    }
    const BwHatShowcase Showcase(GameMode, Specs);
    const FVector Centre = BwPathMiddle(*Path);
    const FRotator Turn(0.0, FirstStartYaw(*World), 0.0);
    const int32 Count = static_cast<int32>(Kinds.size());
    for (int32 Kind = 0; Kind < Count; ++Kind)
    {
        for (const bool bPure : {true, false})
        {
            ABwTowerBase* const Tower = Showcase.MergeThrice(Kind, bPure);
            if (!Tower)
            {
                continue;
            }
            // The row is centred on the route's middle: 3 kinds stand at -450, 0 and 450, pure
            // towers at -225 and impure ones at 225 across it. The offset is then turned by the
            // player start's yaw, so the layout keeps its direction relative to that start.
            const FVector Offset(bPure ? -PureSide : PureSide, (Kind - (Count - 1) * 0.5) * RowGap, 0.0);
            Tower->SetActorLocation(Grounded(*World, Centre + Turn.RotateVector(Offset)));
            // The record keeps the name of the kind the merging began with; CheckStacks logs it
            // beside the name of the merged tower.
            GameMode.HatShowcaseRecords.push_back(
                {Tower, Kinds[static_cast<size_t>(Kind)]->Spec.DisplayName.ToString(), bPure});
        }
    }
    UE_LOG(LogBwCore, Log,
           "HatShowcase: %d kinds, each merged three times pure and impure, by the route's middle; checking them "
           "once the theme is on.",
           Count);
}

namespace BwHatShowcasePrivate
{
// Hats drawn within this of the top of the one below sit on it; deeper, they overlap it.
constexpr double StackSlack = 0.01;

// The kinds of one entry of -BwHatTowerAt=: N + 1 places for a number N, else the kinds named, those named by no
// kind left out with a warning.
TArray<int32> StackOfNames(const TArray<const UBwTowerDefinition*>& Kinds, const FString& What)
{
    TArray<int32> Stack;
    TArray<FString> Names;
    // Empty pieces are dropped, so a doubled or trailing "+" adds no place. A name given twice
    // yields its kind twice.
    What.ParseIntoArray(Names, "+", true);
    for (const FString& Name : Names)
    {
        const auto Found =
            std::find_if(Kinds.begin(), Kinds.end(),
                         [&Name](const UBwTowerDefinition* const Kind)
                         { return Kind->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase); });
        if (Found == Kinds.end())
        {
            UE_LOG(LogBwCore, Warning, "HatTower: no tower called '%s'.", *Name);
            continue;
        }
        // The position in Kinds also serves as the index into the specs, because BeginHatTowers
        // builds those from the same list in the same order.
        Stack.push_back(static_cast<int32>(Found - Kinds.begin()));
    }
    return Stack;
}

// The layers drawn, the ones that sink into the one below, and the stack's height from the lowest bottom to the
// last top.
void MeasureHats(const ABwTowerBase& Tower, int32& OutLayers, int32& OutOverlapping, double& OutTall)
{
    const TArray<FVector2D> Spans = Tower.GetDrawnHatSpans();
    OutLayers = static_cast<int32>(Spans.size());
    OutOverlapping = 0;
    for (size_t Index = 1; Index < Spans.size(); ++Index)
    {
        // X is a span's bottom and Y its top. Over a hat whose top is at 10, a bottom at 9.995
        // counts as resting on it and one at 9.98 as overlapping. The loop begins at 1, as the
        // lowest layer has nothing below it.
        OutOverlapping += Spans[Index].X < Spans[Index - 1].Y - StackSlack ? 1 : 0;
    }
    OutTall = Spans.empty() ? 0.0 : Spans.back().Y - Spans.front().X;
}
} // namespace BwHatShowcasePrivate

void BwHatShowcase::BeginHatTowers(ABwGameMode& GameMode)
{
    FString Asked;
    // The last argument stops the value from being cut at a comma, since commas separate the parts
    // of each entry.
    if (!FParse::Value(FCommandLine::Get(), "BwHatTowerAt=", Asked, false))
    {
        return;
    }
    // The hats are measured as the theme the game starts in draws them: until it is in force, wait for it.
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&GameMode);
    if (Themes && (Themes->bStarting || Themes->bLoading))
    {
        // The ticker belongs to the engine core and can outlast the match, so the lambda holds the
        // game mode weakly and gives up once it is gone. Returning true keeps it waiting for
        // another tick; returning false removes it.
        const TWeakObjectPtr<ABwGameMode> Weak(&GameMode);
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
            [Weak](float)
            {
                ABwGameMode* const Mode = Weak.Get();
                if (!Mode)
                {
                    return false;
                }
                const UBwThemeSubsystem* const Waited = UBwThemeSubsystem::Get(Mode);
                if (Waited && (Waited->bStarting || Waited->bLoading))
                {
                    return true;
                }
                // The whole function runs again from its start. The theme is neither starting nor
                // loading now, so this call goes past the wait and builds the towers.
                BeginHatTowers(*Mode);
                return false;
            }));
        return;
    }
    using namespace BwHatShowcasePrivate;
    FString Switch;
    UWorld* const World = GameMode.GetWorld();
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    if (!World || !Rules || !FParse::Value(FCommandLine::Get(), "BwHatTowerAt=", Switch, false))
    {
        return;
    }
    const TArray<const UBwTowerDefinition*> Kinds = ShowcaseKinds(*Rules);
    TArray<FBwTowerSpec> Specs;
    for (const UBwTowerDefinition* const Kind : Kinds)
    {
        Specs.push_back(Kind->Spec);
    }
    const BwHatShowcase Showcase(GameMode, Specs);
    TArray<FString> Entries;
    Switch.ParseIntoArray(Entries, ";", true);
    for (const FString& Entry : Entries)
    {
        TArray<FString> Parts;
        Entry.ParseIntoArray(Parts, ",", true);
        // An entry needs exactly three parts; any other is passed over without a message and the
        // rest still go ahead.
        if (Parts.size() != 3 || Kinds.empty())
        {
            continue;
        }
        const double X = std::atof(*Parts[0]);
        const double Y = std::atof(*Parts[1]);
        const bool bCounted = Parts[2].IsNumeric();
        const TArray<int32> Named = bCounted ? TArray<int32>() : StackOfNames(Kinds, Parts[2]);
        // Places counts the starting tower as well as the merges: "5" gives 6 places and 5 merges,
        // "0" a single unmerged tower, and two known names 2 places and 1 merge. If no name was
        // known there are 0 places and the entry is skipped.
        const int32 Places = bCounted ? std::atoi(*Parts[2]) + 1 : static_cast<int32>(Named.size());
        if (Places <= 0)
        {
            continue;
        }
        ABwTowerBase* Tower = Showcase.SpawnTower(Specs[static_cast<size_t>(bCounted ? 0 : Named.front())]);
        for (int32 Place = 1; Place < Places && Tower; ++Place)
        {
            // When a partner can't be spawned MergeInto returns the same tower, so the stack
            // misses that layer and goes on with the next place; MergeThrice stops there instead.
            Tower = Showcase.MergeInto(Tower, bCounted ? Showcase.ChooseStackKind(Place, *Tower) : Named[Place]);
        }
        if (!Tower)
        {
            continue;
        }
        Tower->SetActorLocation(Grounded(*World, FVector(X, Y, 0.0)));
        int32 Layers = 0;
        int32 Overlapping = 0;
        double Tall = 0.0;
        MeasureHats(*Tower, Layers, Overlapping, Tall);
        UE_LOG(LogBwCore, Log,
               "HatTower: %s with %d hats (%d layers stacked, %d overlapping, %.0f tall) at (%.0f, %.0f).",
               *BwGetTowerDisplayName(Tower->Spec, Tower), static_cast<int32>(Tower->Spec.Hats.size()), Layers,
               Overlapping, Tall, X, Y);
    }
}

void BwHatShowcase::Step(ABwGameMode& GameMode)
{
    using namespace BwHatShowcasePrivate;
    const UWorld* const World = GameMode.GetWorld();
    if (!World)
    {
        return;
    }
    // Real time goes on while the game is paused and ignores time dilation, so the check and the
    // closing still come due.
    const double Now = World->GetRealTimeSeconds();
    if (GameMode.HatShowcaseRecords.empty())
    {
        if (GameMode.QuitTime > 0.0 && Now >= GameMode.QuitTime)
        {
            // Cleared before the exit is requested, so that later ticks don't request it again.
            GameMode.QuitTime = 0.0;
            UE_LOG(LogBwCore, Log, "HatShowcase: closing the game.");
            RequestEngineExit("BwHatShowcaseQuit");
        }
        return;
    }
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&GameMode);
    if (!ThemeIsOn(Themes))
    {
        // Without a theme the wait is forgotten, so the full delay starts afresh when one comes
        // on.
        GameMode.CheckTime = 0.0;
        return;
    }
    // The delay starts when a theme comes on and starts over when it changes. A theme on at 10.0 s
    // is checked at 11.0 s, but if another replaces it at 10.6 s the check moves to 11.6 s.
    if (GameMode.CheckTime <= 0.0 || GameMode.CheckTheme.Get() != Themes->ActiveTheme.Get())
    {
        GameMode.CheckTime = Now + CheckDelay;
        GameMode.CheckTheme = Themes->ActiveTheme.Get();
    }
    if (Now < GameMode.CheckTime)
    {
        return;
    }
    CheckStacks(GameMode, *Themes->ActiveTheme, Now);
}
