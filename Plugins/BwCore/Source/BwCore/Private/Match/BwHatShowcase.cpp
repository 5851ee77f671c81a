#include "Match/BwHatShowcase.h"

#include "BwLog.h"
#include "Components/SceneComponent.h"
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
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"

namespace BwHatShowcasePrivate
{
// Below the map, where no camera looks.
const FVector HiddenSpot(0.0, 0.0, -100000.0);
constexpr int32 Merges = 3;
} // namespace BwHatShowcasePrivate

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

ABwTowerBase* BwHatShowcase::MergeThrice(const int32 KindIndex, const bool bPure) const
{
    const int32 Count = static_cast<int32>(Kinds.size());
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    if (KindIndex < 0 || KindIndex >= Count || !Rules)
    {
        return nullptr;
    }
    ABwTowerBase* Current = SpawnTower(Kinds[static_cast<size_t>(KindIndex)]);
    for (int32 Step = 1; Step <= BwHatShowcasePrivate::Merges && Current; ++Step)
    {
        const int32 PartnerKind = bPure ? KindIndex : (KindIndex + Step) % Count;
        ABwTowerBase* const Partner = SpawnTower(Kinds[static_cast<size_t>(PartnerKind)]);
        if (!Partner)
        {
            break;
        }
        ABwTowerBase* const Result = SpawnTower(BwMergeTowers(Current, Partner, Rules->Merge, Rules->Levels).Spec);
        Partner->Destroy();
        Current->Destroy();
        Current = Result;
    }
    return Current;
}

namespace BwHatShowcasePrivate
{
constexpr double RowGap = 450.0;
constexpr double PureSide = 225.0;
constexpr double TraceReach = 5000.0;
constexpr double CheckDelay = 1.0;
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
    const FVector Top = Spot + FVector(0.0, 0.0, TraceReach);
    const FVector Bottom = Spot - FVector(0.0, 0.0, TraceReach);
    return World.LineTraceSingleByObjectType(Hit, Top, Bottom, FCollisionObjectQueryParams(ECC_WorldStatic))
               ? Hit.ImpactPoint
               : Spot;
}

bool ThemeIsOn(const UBwThemeSubsystem* const Themes)
{
    // The theme subsystem has no loading overlay yet: an active theme is a theme that is on.
    return Themes && Themes->ActiveTheme;
}

void CheckStacks(ABwGameMode& GameMode, const UBwThemeDataAsset& Theme, const double Now)
{
    int32 Passed = 0;
    int32 Tested = 0;
    for (const FBwHatShowcaseRecord& Record : GameMode.HatShowcaseRecords)
    {
        const ABwTowerBase* const Tower = Record.Tower.Get();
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
    UE_LOG(LogBwCore, Log, "HatShowcase: %d of %d stacks sit flush on the theme %s (%s): %s.", Passed, Tested,
           *Theme.DisplayName.ToString(), *Theme.GetPathName(), Tested > 0 && Passed == Tested ? "PASS" : "FAIL");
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
    const FVector Centre = Path->GetLocationAtDistance(Path->GetLength() * 0.5f);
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
            const FVector Offset(bPure ? -PureSide : PureSide, (Kind - (Count - 1) * 0.5) * RowGap, 0.0);
            Tower->SetActorLocation(Grounded(*World, Centre + Turn.RotateVector(Offset)));
            GameMode.HatShowcaseRecords.push_back(
                {Tower, Kinds[static_cast<size_t>(Kind)]->Spec.DisplayName.ToString(), bPure});
        }
    }
    UE_LOG(LogBwCore, Log,
           "HatShowcase: %d kinds, each merged three times pure and impure, by the route's middle; checking them "
           "once the theme is on.",
           Count);
}

void BwHatShowcase::Step(ABwGameMode& GameMode)
{
    using namespace BwHatShowcasePrivate;
    const UWorld* const World = GameMode.GetWorld();
    if (!World)
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    if (GameMode.HatShowcaseRecords.empty())
    {
        if (GameMode.QuitTime > 0.0 && Now >= GameMode.QuitTime)
        {
            GameMode.QuitTime = 0.0;
            UE_LOG(LogBwCore, Log, "HatShowcase: closing the game.");
            RequestEngineExit("BwHatShowcaseQuit");
        }
        return;
    }
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&GameMode);
    if (!ThemeIsOn(Themes))
    {
        GameMode.CheckTime = 0.0;
        return;
    }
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
