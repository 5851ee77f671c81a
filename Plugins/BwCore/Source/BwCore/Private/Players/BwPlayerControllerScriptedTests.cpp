// The switches that script a headless player's moves, pauses, speeds, votes, panels, cards, showcases and watches,
// so that a run of the game proves each by its log lines.
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/PlatformTime.h"
#include "Misc/Parse.h"
#include "Particles/NiagaraComponent.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwNumberSwitch.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwPlanUpgradeAll.h"
#include "Waves/BwWaveLineUp.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwCosmeticBudget.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace BwScriptedTestsLocal
{
// Foliage is named and cleared once the match has run this long, for the host's scatter to have arrived.
constexpr double FoliageAfterSeconds = 2.0;
// A joiner has no game mode to ask how many enemies the showcase lines up; the showcase's usual count.
constexpr int32 JoinerShowcaseCount = 12;
// The line-up's enemies stand 260 apart from 0.45 of the way along the road; the camera frames its middle,
// zoomed out with the count, and the hats at the road's middle.
constexpr double ShowcaseStartShare = 0.45;
// Half of the 260 between neighbours, so the middle of the line lies (Count - 1) * 130 past its
// first enemy: 1430 for 12 of them.
constexpr double ShowcaseHalfSpacing = 130.0;
// Each enemy after the first adds this much zoom: 12 enemies give 11 * 260 = 2860.
constexpr double ShowcaseZoomPerEnemy = 260.0;
constexpr double ShowcaseMinZoom = 1500.0;
constexpr float HatShowcaseZoom = 2600.0f;
// The effects showcase plays again this often (game time); each effect lasts as long, under its key for a little
// less; they spread over the middle 70% of the road, scaled up to be seen.
constexpr double EffectsShowcaseEvery = 1.5;
constexpr float ShowcaseEffectLifetime = 1.5f;
constexpr float ShowcaseEffectScale = 1.5f;
constexpr float ShowcaseKeySeconds = 1.4f;
constexpr double ShowcaseKeyHeight = 200.0;
// The first key plays at 0.15 of the road and the last at 0.15 + 0.7 = 0.85.
constexpr double EffectsRoadStart = 0.15;
constexpr double EffectsRoadSpan = 0.7;
// The lifetime test checks this long (wall clock) after its play: past every effect's lifetime and the subsystem's
// release after it.
constexpr double EffectsLifetimeCheckAfter = 4.5;
// -BwShowEnemyCard=map waits for an enemy this far along its road, well into the map.
constexpr float MapEnemyWalkedAtLeast = 1500.0f;
// The pause test's second toggle comes this long after its first, so a run sees the game paused and resumed.
constexpr double PauseTestAgainSeconds = 35.0;
// A joiner asks for its speed once the match has run this long, so the host is surely there to hear it.
constexpr double AskSpeedAfterSeconds = 10.0;
// Counted on the world's real time from the moment this machine first sees the vote.
constexpr double AnswerVoteAfterSeconds = 2.0;
constexpr double WatchDamageNumbersEvery = 5.0;
constexpr double WatchShotsEvery = 5.0;
// Measured against the world's game time, unlike the vote's wait.
constexpr double OpenPanelsAfterSeconds = 3.0;
constexpr double WatchHealthSummaryEvery = 10.0;
// A rise of health smaller than this is a float's rounding, not a heal.
constexpr float HealthRiseTolerance = 0.0001f;

// The numbers of "x,y[,z...]" that read as numbers, in order, up to the first that doesn't.
TArray<double> ReadNumbers(const FString& Value)
{
    // Empty parts are kept, so a gap ends the reading and a later value can't slide into an
    // earlier one's place: "100,,300" gives 100 alone.
    TArray<FString> Parts;
    Value.ParseIntoArray(Parts, ",", false);
    TArray<double> Numbers;
    for (const FString& Part : Parts)
    {
        const FString Trimmed = Part.TrimStartAndEnd();
        // By itself atof would take "12abc" as 12 and a plain word as 0, so the part must be
        // numeric throughout as well. The finite check turns away digits too many for a double.
        const double Number = std::atof(*Trimmed);
        if (!Trimmed.IsNumeric() || !std::isfinite(Number))
        {
            break;
        }
        Numbers.push_back(Number);
    }
    return Numbers;
}

// Matches the player state itself, whatever the answer was, so a vote already answered by other
// means isn't answered again by the switch.
bool HasAnswered(const FBwVote& Vote, const APlayerState* const Player)
{
    return std::any_of(Vote.Answers.begin(), Vote.Answers.end(),
                       [Player](const FBwVoteAnswer& Answer) { return Answer.Player.Get() == Player; });
}
// -BwSelectKindTest's kind has at least this many towers standing: fewer are no test of a batch.
constexpr int32 SmallestKindSelected = 5;
} // namespace BwScriptedTestsLocal

// Mostly arms the tests: the values are stored in Automation, which must exist by now, and the Run
// methods act on them in later calls. The exception is the speed, which a machine that isn't a
// client sets from here.
void ABwPlayerController::ReadScriptedTestSwitches(const FString& CommandLine)
{
    using namespace BwScriptedTestsLocal;
    // The false keeps the commas in the value. With the default the reading would stop at the
    // first one, and "100,200" would arrive as "100".
    FParse::Value(*CommandLine, "BwMoveTowerTo=", Automation->MoveTowerTo, false);
    Automation->bStartMoving = FParse::Param(*CommandLine, "BwStartMoving");
    if (double Cancel = 0.0; BwReadNumberSwitch(*CommandLine, "BwCancelMoveAt=", Cancel))
    {
        // A negative delay is raised to 0, because RunMoveAndCameraSwitches takes a negative one
        // to mean that no cancel is wanted.
        Automation->CancelMoveDelay = std::max(Cancel, 0.0);
    }
    FParse::Value(*CommandLine, "BwCameraAt=", Automation->CameraAt, false);
    Automation->bEnemyShowcase = FParse::Param(*CommandLine, "BwEnemyShowcase");
    Automation->bHatShowcase = FParse::Param(*CommandLine, "BwHatShowcase");
    Automation->bEffectsShowcase = FParse::Param(*CommandLine, "BwEffectsShowcase");
    Automation->bEffectsLifetimeTest = FParse::Param(*CommandLine, "BwEffectsLifetimeTest");
    // Both switches fill the same index. When both are given with valid numbers the show switch,
    // read last, wins, and nothing is cleared.
    for (const auto& [Switch, bShowOnly] : {std::pair("BwClearFoliage=", false), std::pair("BwShowFoliage=", true)})
    {
        // The range is checked on the double, since casting one that doesn't fit an int32 is
        // undefined. A fraction is cut off: 2.7 asks for foliage 2.
        if (double Index = 0.0; BwReadNumberSwitch(*CommandLine, Switch, Index) && Index >= 0.0 &&
                                Index <= static_cast<double>(std::numeric_limits<int32>::max()))
        {
            Automation->FoliageIndex = static_cast<int32>(Index);
            Automation->bFoliageShowOnly = bShowOnly;
        }
    }
    FParse::Value(*CommandLine, "BwShowCard=", Automation->ShowCard, false);
    FParse::Value(*CommandLine, "BwShowEnemyCard=", Automation->ShowEnemyCard, false);
    Automation->bFollowCardEnemy = FParse::Param(*CommandLine, "BwFollowCardEnemy");
    Automation->bShowPanel = FParse::Param(*CommandLine, "BwShowPanel");
    const double Now = FPlatformTime::Seconds();
    double PauseSeconds = 0.0;
    // The bare switch means no wait. With -BwTestPause=10 the toggles come 10 and 45 seconds from
    // now.
    const bool bPauseSeconds = BwReadNumberSwitch(*CommandLine, "BwTestPause=", PauseSeconds);
    if (bPauseSeconds || FParse::Param(*CommandLine, "BwTestPause"))
    {
        PauseSeconds = std::max(PauseSeconds, 0.0);
        Automation->PauseTestAt = Now + PauseSeconds;
        Automation->PauseTestAgainAt = Now + PauseSeconds + PauseTestAgainSeconds;
    }
    FParse::Value(*CommandLine, "BwAnswerVotes=", Automation->AnswerVotes, false);
    Automation->bOpenOptions =
        FParse::Param(*CommandLine, "BwOpenOptions") || FParse::Param(*CommandLine, "BwOpenLeaveMenu");
    Automation->bSpamPlayAgain = FParse::Param(*CommandLine, "BwSpamPlayAgain");
    Automation->bWatchForecast = FParse::Param(*CommandLine, "BwWatchForecast");
    // A time of 0 or more is what turns this watch on, as with the damage numbers and the shots
    // below; the Run methods skip a negative one.
    if (FParse::Param(*CommandLine, "BwWatchHealth"))
    {
        Automation->WatchHealthSummaryAt = Now + WatchHealthSummaryEvery;
    }
    Automation->bSellPendingTest = FParse::Param(*CommandLine, "BwSellPendingTest");
    if (double After = 0.0; BwReadNumberSwitch(*CommandLine, "BwCancelMergeAt=", After))
    {
        Automation->CancelMergeAfter = std::max(After, 0.0);
    }
    if (FParse::Param(*CommandLine, "BwWatchDamageNumbers"))
    {
        Automation->WatchDamageNumbersAt = Now + WatchDamageNumbersEvery;
    }
    if (FParse::Param(*CommandLine, "BwWatchShots"))
    {
        Automation->WatchShotsAt = Now + WatchShotsEvery;
    }
    double Speed = 0.0;
    // A run without a speed leaves here, so a new switch that has nothing to do with speed must be
    // read above this point.
    if (!BwReadNumberSwitch(*CommandLine, "BwSpeed=", Speed) || !IsLocalController())
    {
        return;
    }
    // The host sets its speed at once; a joiner asks once it has surely reached the host.
    const UWorld* const World = GetWorld();
    if (World && World->IsNetMode(NM_Client))
    {
        Automation->AskSpeed = Speed;
    }
    else
    {
        ServerSetGameSpeed(static_cast<float>(Speed));
    }
}

// Takes the first match in the registry's order, and gives null while this controller has no
// player state or no tower with a spec.
ABwTowerBase* ABwPlayerController::FindFirstOwnTower() const
{
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!Player)
    {
        return nullptr;
    }
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (Tower->HasSpec() && Tower->GetOwningPlayerState() == Player)
        {
            return Tower;
        }
    }
    return nullptr;
}

// Looks at every player's towers, not just this one's. The strict comparison keeps the first among
// equals: with 2, 4 and 4 traits the second tower is returned, and repeated calls agree as long as
// the towers stay the same.
ABwTowerBase* ABwPlayerController::FindTowerWithMostTraits() const
{
    ABwTowerBase* Most = nullptr;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (Tower->HasSpec() && !Tower->IsActorBeingDestroyed() &&
            (!Most || Tower->Spec.Traits.size() > Most->Spec.Traits.size()))
        {
            Most = Tower;
        }
    }
    return Most;
}

// Waits, call after call, until some kind has enough towers standing. Then it selects that kind
// once, logs what upgrading all of it would cost, and asks for that upgrade.
void ABwPlayerController::RunSelectKindTest()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!Automation->bSelectKindTest || !State || !State->Rules)
    {
        return;
    }
    // The kinds in the order the registry first lists them, so a run picks the same kind every time.
    TArray<std::pair<ABwTowerBase*, int32>> Kinds;
    // Counts towers by display name, whoever owns them and whatever their tier. Towers A, B, A
    // leave two entries: the first A with 2, and B with 1.
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower->HasSpec() || Tower->IsActorBeingDestroyed())
        {
            continue;
        }
        const FText& Name = Tower->Spec.DisplayName;
        const auto Kind =
            std::find_if(Kinds.begin(), Kinds.end(),
                         [&Name](const auto& Each) { return Each.first->Spec.DisplayName.EqualTo(Name); });
        if (Kind == Kinds.end())
        {
            Kinds.emplace_back(Tower, 1);
            continue;
        }
        ++Kind->second;
    }
    // Takes the first kind listed that reaches the minimum, not the largest one: counts of 3, 5
    // and 9 pick the kind with 5.
    const auto Chosen =
        std::find_if(Kinds.begin(), Kinds.end(),
                     [](const auto& Each) { return Each.second >= BwScriptedTestsLocal::SmallestKindSelected; });
    if (Chosen == Kinds.end())
    {
        // The switch stays set here, so the test looks again on the next call.
        return;
    }
    ABwTowerBase* const First = Chosen->first;
    Automation->bSelectKindTest = false;
    SelectSameKind(First, true);
    TArray<FBwTowerAtLevel> Levels;
    // The entries point at the specs inside the towers, so the list is to be used up before
    // anything changes or removes a tower.
    for (const ABwTowerBase* const Tower : GetSelectedTowers())
    {
        Levels.push_back({&Tower->Spec, Tower->Tier});
    }
    const int64 Gold = GetSpendableGold();
    int64 Cost = 0;
    const TArray<int32> Plan = BwPlanUpgradeAll(Levels, Gold, true, State->Rules.Get(), Cost);
    UE_LOG(LogBwCore, Log, "SelectKindTest: %d %s selected; Upgrade all would buy %d levels for %lld gold (%lld gold).",
           static_cast<int32>(Levels.size()), *First->Spec.DisplayName.ToString(), static_cast<int32>(Plan.size()),
           static_cast<long long>(Cost), static_cast<long long>(Gold));
    // Comes after the log line on purpose of order: the plan, its cost and the gold in that line
    // are the figures from before the upgrade.
    UpgradeSelection(true, -1);
}

// Keeps looking on every call until the wait is over and foliage with the wanted index exists. An
// index that no foliage has is never reported; the search just goes on.
void ABwPlayerController::RunFoliageSwitch()
{
    using namespace BwScriptedTestsLocal;
    const UWorld* const World = GetWorld();
    if (Automation->FoliageIndex < 0 || !World || !BwGetPlayerState(this) ||
        World->GetTimeSeconds() <= FoliageAfterSeconds)
    {
        return;
    }
    ABwFoliage* Foliage = nullptr;
    // The loop stops at the first match. Foliage already being destroyed is passed over, as it can
    // no longer be cleared.
    for (TActorIterator<ABwFoliage> It(World); It && !Foliage; ++It)
    {
        Foliage = It->Index == Automation->FoliageIndex && !It->IsActorBeingDestroyed() ? *It : nullptr;
    }
    if (!Foliage)
    {
        return;
    }
    // Takes the index and disarms the switch in one step, so the log can still name the number and
    // the next call has nothing to do.
    const int32 Index = std::exchange(Automation->FoliageIndex, -1);
    const FVector At = Foliage->GetActorLocation();
    UE_LOG(LogBwCore, Log, "ClearFoliageTest: foliage %d is a %s at (%.0f, %.0f).", Index,
           *Foliage->GetThemedName().ToString(), At.X, At.Y);
    if (!Automation->bFoliageShowOnly)
    {
        ClearFoliage(Foliage);
    }
}

// Moves the view once for each showcase switch. If both are ready in the same call, the hats'
// framing is applied last and is the one that stays.
void ABwPlayerController::RunShowcaseSwitches()
{
    using namespace BwScriptedTestsLocal;
    APawn* const Pawn = GetPawn();
    if ((!Automation->bEnemyShowcase && !Automation->bHatShowcase) || !Pawn)
    {
        return;
    }
    const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(this);
    if (Paths.empty())
    {
        return;
    }
    const ABwEnemyPath& Path = *Paths.front();
    ABwCameraPawn* const Camera = Cast<ABwCameraPawn>(Pawn);
    // Moves the pawn over the point but keeps its own height. A pawn of another class is moved
    // too, only without a zoom.
    const auto Frame = [Pawn, Camera](const FVector& At, const float Zoom)
    {
        Pawn->SetActorLocation(FVector(At.X, At.Y, Pawn->GetActorLocation().Z));
        if (Camera)
        {
            Camera->SetZoom(Zoom);
        }
    };
    if (Automation->bEnemyShowcase)
    {
        const IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
        // Where the match actions can be reached, the count comes from there. While it is below 1
        // the switch stays set and is asked again on the next call.
        const int32 Count = GameMode ? GameMode->GetEnemyShowcaseCount() : JoinerShowcaseCount;
        if (Count >= 1)
        {
            Automation->bEnemyShowcase = false;
            // On a road 10000 long with 5 enemies the middle is at 4500 + 4 * 130 = 5020. Their
            // zoom would be 4 * 260 = 1040, which the minimum raises to 1500.
            const double Distance =
                Path.GetLength() * ShowcaseStartShare + static_cast<double>(Count - 1) * ShowcaseHalfSpacing;
            Frame(Path.GetLocationAtDistance(static_cast<float>(Distance)),
                  static_cast<float>(std::max(ShowcaseMinZoom, static_cast<double>(Count - 1) * ShowcaseZoomPerEnemy)));
        }
    }
    if (Automation->bHatShowcase)
    {
        Automation->bHatShowcase = false;
        Frame(BwPathMiddle(Path), HatShowcaseZoom);
    }
}

// First gives the verdict on an earlier lifetime play, if its wait is over, then starts a new play
// if one is due. The showcase goes on repeating while the lifetime test plays once. The verdict
// counts active effects across the whole world, so repeats of the showcase would count in it too.
void ABwPlayerController::RunEffectsSwitches()
{
    using namespace BwScriptedTestsLocal;
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    if (Automation->EffectsLifetimeCheckAt >= 0.0 && FPlatformTime::Seconds() >= Automation->EffectsLifetimeCheckAt)
    {
        Automation->EffectsLifetimeCheckAt = -1.0;
        int32 Running = 0;
        TArray<UNiagaraComponent*> Components;
        for (TActorIterator<AActor> It(World); It; ++It)
        {
            // GetComponents refills the array for each actor, so one array serves the whole loop
            // without counting a component twice.
            It->GetComponents(Components);
            Running += static_cast<int32>(std::count_if(Components.begin(), Components.end(),
                                                        [](const UNiagaraComponent* C) { return C->IsActive(); }));
        }
        // Counted apart from the running ones: an effect that has stopped but was not let go by
        // the subsystem shows up only here.
        const int32 Tracked = Effects ? static_cast<int32>(Effects->OneOffEffects.size()) : 0;
        const int32 Played = Automation->EffectsLifetimePlayed;
        // At least one effect must have been played, or a run that spawned nothing would pass with
        // 0 running and 0 tracked.
        UE_LOG(LogBwCore, Log, "EffectsLifetimeTest: %d effects played, %d still running, %d still tracked: %s.",
               Played, Running, Tracked, Played >= 1 && Running == 0 && Tracked == 0 ? "PASS" : "FAIL");
    }
    // Every controller comes here every frame: the road is looked up only when a play is due.
    if ((!Automation->bEffectsShowcase && !Automation->bEffectsLifetimeTest) ||
        World->GetTimeSeconds() < Automation->NextEffectsPlayAt)
    {
        return;
    }
    const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(this);
    if (Paths.empty())
    {
        return;
    }
    // Set only once a road was found, so a play that was due before there was a road happens as
    // soon as one exists.
    Automation->NextEffectsPlayAt = World->GetTimeSeconds() + EffectsShowcaseEvery;
    PlayEffectsAlongRoad(*Paths.front());
    if (Automation->bEffectsLifetimeTest)
    {
        Automation->bEffectsLifetimeTest = false;
        // This is everything the subsystem tracks right after the play, so one-off effects that
        // were already there are in the figure as well.
        Automation->EffectsLifetimePlayed = Effects ? static_cast<int32>(Effects->OneOffEffects.size()) : 0;
        UE_LOG(LogBwCore, Log, "EffectsLifetimeTest: played %d effects.", Automation->EffectsLifetimePlayed);
        Automation->EffectsLifetimeCheckAt = FPlatformTime::Seconds() + EffectsLifetimeCheckAfter;
    }
}

// Plays all of the active theme's effects at once, spread along the road, each with its key
// written above it so that it can be told from its neighbours.
void ABwPlayerController::PlayEffectsAlongRoad(const ABwEnemyPath& Path)
{
    using namespace BwScriptedTestsLocal;
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    if (!Theme)
    {
        return;
    }
    TArray<FName> Keys;
    for (const auto& Entry : Theme->Effects)
    {
        Keys.push_back(Entry.first);
    }
    // Sorted by name, so a key's place on the road doesn't depend on the order in which the theme
    // holds its effects.
    std::sort(Keys.begin(), Keys.end(),
              [](const FName A, const FName B) { return A.ToString().Compare(B.ToString()) < 0; });
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    UBwPopupSubsystem* const Popups = GetWorld() ? GetWorld()->GetSubsystem<UBwPopupSubsystem>() : nullptr;
    // Divides by the gaps between keys, not by the keys, so the last one lands on the end of the
    // span. With 8 keys the second is at 0.15 + 0.7 / 7 = 0.25. A lone key would divide by 0, so
    // it uses 1 and sits at 0.15.
    const double Last = Keys.size() > 1 ? static_cast<double>(Keys.size() - 1) : 1.0;
    for (size_t Index = 0; Index < Keys.size(); ++Index)
    {
        const double Share = EffectsRoadStart + EffectsRoadSpan * static_cast<double>(Index) / Last;
        const FVector At = Path.GetLocationAtDistance(static_cast<float>(Path.GetLength() * Share));
        // Effects and names don't depend on each other: where one subsystem is absent, the other
        // still shows its part.
        if (Effects)
        {
            Effects->SpawnEffect(Keys[Index], At, ShowcaseEffectScale, ShowcaseEffectLifetime);
        }
        if (Popups)
        {
            Popups->AddPopup(At + FVector(0.0, 0.0, ShowcaseKeyHeight), Keys[Index].ToString(), FLinearColor::White,
                             ShowcaseKeySeconds);
        }
    }
}

// A valid switch is never cleared, so its card is opened again whenever nothing is selected and no
// card is shown.
void ABwPlayerController::RunShowCardSwitch()
{
    if (Automation->ShowCard.IsEmpty() || SelectedTower.IsValid() || IsCardShown())
    {
        return;
    }
    if (Automation->ShowCard.Equals("map", ESearchCase::IgnoreCase))
    {
        // With no tower standing yet nothing is selected, and the next call tries again.
        if (ABwTowerBase* const Most = FindTowerWithMostTraits())
        {
            SelectTowers({Most}, false);
        }
        return;
    }
    // Checked as a double before the cast, for the same reason as the foliage index. A bad value
    // is emptied, so its warning is logged once and not on every call.
    const double Card = std::atof(*Automation->ShowCard);
    if (!Automation->ShowCard.IsNumeric() || Card < 1.0 ||
        Card > static_cast<double>(std::numeric_limits<int32>::max()))
    {
        UE_LOG(LogBwCore, Warning, "-BwShowCard=%s is neither map nor a card's number: no card.",
               *Automation->ShowCard);
        Automation->ShowCard.Empty();
        return;
    }
    // Cards are counted from 1 and slots from 0: -BwShowCard=3 picks slot 2.
    PickBarSlot(static_cast<int32>(Card) - 1);
}

// True means the switch is done with; false means that what it asks for isn't there yet and the
// caller should try again. An unknown word also returns true, which keeps its warning to a single
// line.
bool ABwPlayerController::OpenSwitchEnemyCard(const ABwGameState& State)
{
    using namespace BwScriptedTestsLocal;
    const FString& Which = Automation->ShowEnemyCard;
    const auto OpenGroup = [this](const FBwForecastWave& Wave, const FBwWaveGroup& Group)
    { PickForecastEnemy(Group.Enemy, Wave.Wave.HealthMultiplier, Wave.WaveNumber, Group.bBoss, Group.Count); };
    if (Which.Equals("forecast", ESearchCase::IgnoreCase))
    {
        // The first forecast wave may be missing or have no groups yet, and front() on an empty
        // array is undefined, so both are checked before use.
        if (State.Forecast.empty() || State.Forecast.front().Wave.Groups.empty())
        {
            return false;
        }
        OpenGroup(State.Forecast.front(), State.Forecast.front().Wave.Groups.front());
        return true;
    }
    if (Which.Equals("boss", ESearchCase::IgnoreCase))
    {
        // Takes the first boss group in the forecast's order. If no wave in it has one, the switch
        // waits for a forecast that does.
        for (const FBwForecastWave& Wave : State.Forecast)
        {
            for (const FBwWaveGroup& Group : Wave.Wave.Groups)
            {
                if (Group.IsBossGroup())
                {
                    OpenGroup(Wave, Group);
                    return true;
                }
            }
        }
        return false;
    }
    if (Which.Equals("summon", ESearchCase::IgnoreCase))
    {
        // Any player's tower will do: the first one in the registry with a summon, and of its
        // summons the first.
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
        {
            if (!Tower->IsActorBeingDestroyed() && !Tower->Summons.empty())
            {
                PickSummon(Tower, Tower->Summons.front().Id);
                return true;
            }
        }
        return false;
    }
    if (Which.Equals("map", ESearchCase::IgnoreCase))
    {
        const UBwEnemyRegistry* const Registry = GetWorld() ? GetWorld()->GetSubsystem<UBwEnemyRegistry>() : nullptr;
        if (!Registry)
        {
            return false;
        }
        // Takes the first enemy in the registry's order that is far enough along, not the
        // farthest: of 1400, 1600 and 2900 the one at 1600 is picked.
        for (const TObjectPtr<AActor>& Entry : Registry->Enemies)
        {
            ABwEnemy* const Enemy = Cast<ABwEnemy>(Entry.Get());
            if (Enemy && !Enemy->bDied && !Enemy->IsActorBeingDestroyed() &&
                Enemy->ShownDistance > MapEnemyWalkedAtLeast)
            {
                PickObject(Enemy);
                return true;
            }
        }
        return false;
    }
    UE_LOG(LogBwCore, Warning, "-BwShowEnemyCard=%s is none of forecast, boss, summon or map: no card.", *Which);
    return true;
}

// Opens the asked card once, then keeps the pawn over the inspected enemy if following is on. The
// following works for whichever enemy is inspected, however its card was opened.
void ABwPlayerController::RunEnemyCardSwitches()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!Automation->ShowEnemyCard.IsEmpty() && State && OpenSwitchEnemyCard(*State))
    {
        Automation->ShowEnemyCard.Empty();
    }
    APawn* const Pawn = GetPawn();
    const ABwEnemy* const Enemy = InspectedEnemy.Get();
    // The pawn is also left where it is while bNumbersScreenshotDue is set, so following doesn't
    // shift the view in that time.
    if (!Automation->bFollowCardEnemy || Automation->bNumbersScreenshotDue || !Pawn || !Enemy || Enemy->bDied ||
        Enemy->IsActorBeingDestroyed())
    {
        return;
    }
    const FVector At = Enemy->GetActorLocation();
    Pawn->SetActorLocation(FVector(At.X, At.Y, Pawn->GetActorLocation().Z));
}

// Runs the scripted moves in a fixed order: the direct request to the host, the pick-up, the
// cancel of that pick-up, and last the camera. Each part disarms itself once it has run.
void ABwPlayerController::RunMoveAndCameraSwitches()
{
    // The tower is looked up only while one of the two move switches is waiting, which spares the
    // other calls a search of the registry.
    ABwTowerBase* const Own =
        !Automation->MoveTowerTo.IsEmpty() || Automation->bStartMoving ? FindFirstOwnTower() : nullptr;
    if (Own && !Automation->MoveTowerTo.IsEmpty())
    {
        FString X;
        FString Y;
        // Splits at the first comma only, so "100,200,5" leaves "200,5" for Y, of which atof reads
        // 200. Text that isn't a number becomes 0.
        if (Automation->MoveTowerTo.Split(",", &X, &Y))
        {
            UE_LOG(LogBwCore, Log, "MoveTest: asking to move %s to (%s, %s).", *Own->Spec.DisplayName.ToString(), *X,
                   *Y);
            ServerMoveTower(Own, FVector(std::atof(*X), std::atof(*Y), 0.0));
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "BwMoveTowerTo= wants x,y: \"%s\" is left alone.", *Automation->MoveTowerTo);
        }
        // Emptied whether or not the value could be read, so the request or the warning comes
        // once.
        Automation->MoveTowerTo.Empty();
    }
    if (Own && Automation->bStartMoving)
    {
        Automation->bStartMoving = false;
        // Kept apart from MovingTower, which may be empty by the time of the cancel, so that the
        // log can still tell where the tower stands.
        Automation->MoveTestTower = Own;
        BeginMoveTower(Own);
        UE_LOG(LogBwCore, Log, "MoveTest: moving %s: %s.", *Own->Spec.DisplayName.ToString(),
               MovingTower.Get() == Own ? "picked up" : "refused");
        // The delay runs from the pick-up, not from the start of the match: picked up at 12 s with
        // a delay of 3, the move is cancelled from 15 s on.
        if (Automation->CancelMoveDelay >= 0.0 && GetWorld())
        {
            Automation->CancelMoveAt = GetWorld()->GetRealTimeSeconds() + Automation->CancelMoveDelay;
        }
    }
    if (Automation->CancelMoveAt >= 0.0 && GetWorld() && GetWorld()->GetRealTimeSeconds() >= Automation->CancelMoveAt)
    {
        Automation->CancelMoveAt = -1.0;
        // Read before the next call puts an end to the move. The log then tells whether there was
        // still a move to cancel or the tower had already been put down.
        const bool bStillMoving = MovingTower.IsValid();
        KeepTowerAsItIs();
        const ABwTowerBase* const Tower = Automation->MoveTestTower.Get();
        const FVector At = Tower ? Tower->GetActorLocation() : FVector::ZeroVector;
        UE_LOG(LogBwCore, Log, "MoveTest: cancelled the move: %s, still at (%.0f, %.0f).",
               bStillMoving ? "still moving" : "put down", At.X, At.Y);
    }
    APawn* const Pawn = GetPawn();
    if (!Automation->CameraAt.IsEmpty() && Pawn)
    {
        // Two numbers move the pawn and a third sets the zoom; fewer than two change nothing. The
        // switch waits for a pawn, then is emptied whatever it held.
        const TArray<double> Numbers = BwScriptedTestsLocal::ReadNumbers(Automation->CameraAt);
        if (Numbers.size() >= 2)
        {
            Pawn->SetActorLocation(FVector(Numbers[0], Numbers[1], Pawn->GetActorLocation().Z));
        }
        if (ABwCameraPawn* const Camera = Cast<ABwCameraPawn>(Pawn); Camera && Numbers.size() >= 3)
        {
            Camera->SetZoom(static_cast<float>(Numbers[2]));
        }
        Automation->CameraAt.Empty();
    }
}

// Works with three clocks, so a new wait must be compared with the one it was set from: the wall
// clock for the pause test and the damage numbers, the world's real time for speed and votes, and
// its game time for the panels.
void ABwPlayerController::RunPlaySwitches()
{
    using namespace BwScriptedTestsLocal;
    UWorld* const World = GetWorld();
    ABwGameState* const State = BwGetGameState(World);
    ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!World || !State)
    {
        return;
    }
    if (Automation->bShowPanel)
    {
        ABwTowerBase* const Most = FindTowerWithMostTraits();
        const ABwTowerBase* const Shown = SelectedTower.Get();
        // A selected tower with as many traits as the best is left alone. Without the strict
        // comparison the same tower would be selected again on every call.
        if (Most && (!Shown || !Shown->HasSpec() || Shown->Spec.Traits.size() < Most->Spec.Traits.size()))
        {
            SelectTowers({Most}, false);
        }
    }
    const double Now = FPlatformTime::Seconds();
    // Both toggles pass through the same lines, each cleared after its turn. They wait on the wall
    // clock, so the second still comes due while the game stands paused by the first.
    for (double* const At : {&Automation->PauseTestAt, &Automation->PauseTestAgainAt})
    {
        if (*At < 0.0 || Now < *At)
        {
            continue;
        }
        *At = -1.0;
        // Logged before the request is sent, so the line shows the state that the toggle is about
        // to change. A hold for an open prompt is reported as paused too.
        UE_LOG(LogBwCore, Log, "PauseTest: toggling pause (paused: %s, next wave in %.0f s, gold %lld).",
               State->bGamePaused || State->PromptHolds != 0 ? "yes" : "no",
               State->Phase == EBwMatchPhase::Building ? State->SecondsUntilNextWave : 0.0f,
               static_cast<long long>(State->GetGoldFor(Player)));
        ServerTogglePause();
    }
    // Only a joiner has a speed waiting here. It is set back to -1 after the request, so the host
    // is asked once.
    if (Automation->AskSpeed >= 0.0 && World->GetRealTimeSeconds() > AskSpeedAfterSeconds)
    {
        UE_LOG(LogBwCore, Log, "AskSpeed: asking everyone for %gx.", Automation->AskSpeed);
        ServerSetGameSpeed(static_cast<float>(Automation->AskSpeed));
        Automation->AskSpeed = -1.0;
    }
    if (!Automation->AnswerVotes.IsEmpty() && State->Vote.Kind != EBwVoteKind::None)
    {
        // A new id restarts the wait and forgets the earlier answer, so one switch serves all the
        // votes of a run. A vote first seen at 30 s is answered from 32 s on.
        if (State->Vote.Id != Automation->SeenVoteId)
        {
            Automation->SeenVoteId = State->Vote.Id;
            Automation->SeenVoteAt = World->GetRealTimeSeconds();
            Automation->bVoteAnswered = false;
        }
        if (!Automation->bVoteAnswered &&
            World->GetRealTimeSeconds() >= Automation->SeenVoteAt + AnswerVoteAfterSeconds)
        {
            // Set even if the player turns out to have answered already, so the list of answers
            // isn't searched again for this vote.
            Automation->bVoteAnswered = true;
            if (!HasAnswered(State->Vote, Player))
            {
                UE_LOG(LogBwCore, Log, "AnswerVotes: saying %s to vote %d.", *Automation->AnswerVotes, State->Vote.Id);
                // Only "yes", in upper or lower case, counts as yes; every other word answers no.
                ServerAnswerVote(State->Vote.Id, Automation->AnswerVotes.Equals("yes", ESearchCase::IgnoreCase));
            }
        }
    }
    if (World->GetTimeSeconds() > OpenPanelsAfterSeconds)
    {
        if (Automation->bOpenOptions)
        {
            Automation->bOpenOptions = false;
            bOptionsOpen = true;
        }
        // This switch is not cleared, so past the wait a restart is asked for on every call.
        if (Automation->bSpamPlayAgain)
        {
            RestartWithNewWaves();
        }
    }
    if (Automation->WatchDamageNumbersAt >= 0.0 && Now >= Automation->WatchDamageNumbersAt)
    {
        // The next time is counted from now and not from the time that was due, so a long stall is
        // followed by one line and not by a burst of them.
        Automation->WatchDamageNumbersAt = Now + WatchDamageNumbersEvery;
        if (const UBwDamageNumbersSubsystem* const Numbers = World->GetSubsystem<UBwDamageNumbersSubsystem>())
        {
            UE_LOG(LogBwCore, Log, "WatchDamageNumbers: %d shown, %d left out by the settings.", Numbers->ShownCount,
                   Numbers->LeftOutCount);
        }
    }
}

// Runs two tests on merges that are still pending: withdrawing one that this player asked for, and
// selling a tower of this player's that is a partner in one.
void ABwPlayerController::RunPendingMergeSwitches()
{
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!World || !State || !Player)
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    for (const FBwPendingMergeView& Merge : State->PendingMerges)
    {
        // Checked inside the loop, because a withdrawal made in this pass must end it as well: no
        // more than one merge is withdrawn in a run.
        if (Automation->CancelMergeAfter < 0.0 || Automation->bMergeWithdrawn)
        {
            break;
        }
        if (Merge.Requester.Get() != Player)
        {
            continue;
        }
        // Timed on this machine's clock from the first sight: the host sends a fresh SecondsLeft with every
        // answer, so a wait measured against that figure is never reached.
        const double WithdrawAt =
            Automation->MergeWithdrawAt.try_emplace(Merge.Id, Now + Automation->CancelMergeAfter).first->second;
        // The map keeps the time from the first sight, and later calls don't move it: a merge
        // first seen at 20 s with a delay of 3 is withdrawn from 23 s on.
        if (Now >= WithdrawAt)
        {
            UE_LOG(LogBwCore, Log, "CancelTest: withdrawing merge %d.", Merge.Id);
            ServerCancelMerge(Merge.Id);
            Automation->bMergeWithdrawn = true;
        }
    }
    if (!Automation->bSellPendingTest)
    {
        return;
    }
    // Here it doesn't matter who asked for the merge, only that one of its partners belongs to
    // this player.
    for (const FBwPendingMergeView& Merge : State->PendingMerges)
    {
        for (const TObjectPtr<ABwTowerBase>& Partner : Merge.Partners)
        {
            ABwTowerBase* const Tower = Partner.Get();
            if (Tower && Tower->HasSpec() && Tower->GetOwningPlayerState() == Player)
            {
                UE_LOG(LogBwCore, Log, "SellPendingTest: asking to sell my %s while it waits on a merge.",
                       *Tower->Spec.DisplayName.ToString());
                ServerSellTower(Tower);
                // Cleared only after a tower was found and the sale asked for, so the test waits
                // as long as it takes for such a merge to appear.
                Automation->bSellPendingTest = false;
                return;
            }
        }
    }
}

// Only reads the match and logs what it sees. The forecast and the health are looked at on every
// call, while the shots and the health summary keep to their own times.
void ABwPlayerController::RunWatchSwitches()
{
    using namespace BwScriptedTestsLocal;
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    if (!World || !State)
    {
        return;
    }
    if (Automation->bWatchForecast)
    {
        TArray<FString> Parts;
        for (const FBwForecastWave& Wave : State->Forecast)
        {
            Parts.push_back(FString::Printf("Wave %d (health x%.2f): %s.", Wave.WaveNumber, Wave.Wave.HealthMultiplier,
                                            *BwDescribeWaveGroups(Wave.Wave.Groups)));
        }
        const FString Text = FString::Join(Parts, " | ");
        // The text is put together on every call but logged only when it differs from the last
        // one, so the log shows the changes and not every frame.
        if (Text != Automation->LastForecastText)
        {
            Automation->LastForecastText = Text;
            UE_LOG(LogBwCore, Log, "WatchForecast: %s", *Text);
        }
    }
    // Called ahead of the health watch's early return, so the shots can be watched without the
    // health.
    RunWatchShots(*World, *State);
    if (Automation->WatchHealthSummaryAt < 0.0)
    {
        return;
    }
    if (const UBwEnemyRegistry* const Registry = World->GetSubsystem<UBwEnemyRegistry>())
    {
        for (const TObjectPtr<AActor>& Entry : Registry->Enemies)
        {
            const ABwEnemy* const Enemy = Cast<ABwEnemy>(Entry.Get());
            if (!Enemy || Enemy->IsActorBeingDestroyed() || !Enemy->Definition)
            {
                continue;
            }
            ++Automation->HealthReadings;
            // A first sight stores the health and reports it as new, which can't be a rise. For an
            // enemy seen before, try_emplace leaves the old reading in place, and that is what the
            // new one is compared with.
            const auto [Last, bNew] =
                Automation->LastHealth.try_emplace(TWeakObjectPtr<AActor>(Entry.Get()), Enemy->Health);
            if (!bNew && Enemy->Health > Last->second + HealthRiseTolerance)
            {
                ++Automation->HealthRises;
                UE_LOG(LogBwCore, Warning, "WatchHealth: %s's health went UP, from %.1f to %.1f (max %.1f).",
                       *BwGetEnemyDisplayName(*Enemy->Definition, this), Last->second, Enemy->Health,
                       Enemy->Stats.MaxHealth);
            }
            // Stored after falls too, so a rise is measured from the last reading and not from the
            // highest: an enemy that went from 100 to 40 and then to 50 counts as one rise.
            Last->second = Enemy->Health;
        }
    }
    const double Now = FPlatformTime::Seconds();
    if (Now >= Automation->WatchHealthSummaryAt)
    {
        Automation->WatchHealthSummaryAt = Now + WatchHealthSummaryEvery;
        // Enemies gone since are let go, so the map holds only the living.
        std::erase_if(Automation->LastHealth, [](const auto& Seen) { return !Seen.first.IsValid(); });
        UE_LOG(LogBwCore, Log, "WatchHealth: %d enemies seen, %d health readings, %d rises.",
               static_cast<int32>(Automation->LastHealth.size()), Automation->HealthReadings, Automation->HealthRises);
    }
}

// Does nothing until the watch is armed and its time has come, then logs one line and sets the
// next time.
void ABwPlayerController::RunWatchShots(const UWorld& World, const ABwGameState& State)
{
    using namespace BwScriptedTestsLocal;
    const double Now = FPlatformTime::Seconds();
    if (Automation->WatchShotsAt < 0.0 || Now < Automation->WatchShotsAt)
    {
        return;
    }
    Automation->WatchShotsAt = Now + WatchShotsEvery;
    const UBwEnemyRegistry* const Enemies = World.GetSubsystem<UBwEnemyRegistry>();
    // A run that never draws has no effects subsystem: nothing shows and nothing runs there.
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    const ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    // Adds up the six kinds of piece that the shot visuals hold; without them the count is 0.
    const size_t Pieces = Shots ? Shots->Flashes.size() + Shots->Segments.size() + Shots->Rings.size() +
                                      Shots->Projectiles.size() + Shots->Boomerangs.size() + Shots->Tethers.size()
                                : 0;
    const UBwCosmeticBudget* const Budget = World.GetSubsystem<UBwCosmeticBudget>();
    // A subsystem that is absent contributes zeros and doesn't suppress the line, so the lines of
    // every run can be compared.
    UE_LOG(LogBwCore, Log,
           "WatchShots: wave %d, %d enemies, %d shot pieces showing, %d effects running; shots sent to joined "
           "players %lld, kept to the host %lld past 1x and %lld by the budget.",
           State.WaveNumber, Enemies ? static_cast<int32>(Enemies->Enemies.size()) : 0, static_cast<int32>(Pieces),
           Effects ? static_cast<int32>(Effects->OneOffEffects.size()) : 0,
           static_cast<long long>(Budget ? Budget->AllowedCount : 0),
           static_cast<long long>(Budget ? Budget->ThinnedCount : 0),
           static_cast<long long>(Budget ? Budget->OverBudgetCount : 0));
}
