// The switches that let a headless player act as a person would: ask the host to build, watch the gold. They make
// the joiners of the network tests play.
#include "BwLog.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwNumberSwitch.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace BwControllerAutomationLocal
{
// A joiner's automatic player waits this long after its begin play before its first build.
constexpr double AutoPlayDelaySeconds = 5.0;
// Counted from the frame the first step ran, not from begin play: with the delay above, the steps
// come at 5, 11 and 26 seconds at the earliest, and a late first step moves the other two along
// with it.
constexpr double AutoPlaySecondStepSeconds = 6.0;
constexpr double AutoPlayThirdStepSeconds = 15.0;
// The scripted panels open once the match has run this long.
constexpr double OpenPanelsAfterSeconds = 3.0;
// What a flooding player sends at once: far past the action budget's burst.
constexpr int32 FloodRequests = 200;

// One entry of -BwBuildAt=: a tower (or a combo of towers joined by "/"), its level, and the spot: x and y, or a
// fraction of the way along the first road (RoadFraction, below 0 for x and y).
struct FBuildAtEntry
{
    // Holds the whole part before the level, so a combination keeps its "/" here and is only taken
    // apart when the build is asked for.
    FString Tower;
    int32 Level = 1;
    // Kept as text because both kinds of spot end up here: typed numbers are copied in by the
    // parser, and a road spot is printed in later by RunAutomationTick, which then treats the two
    // alike.
    FString X;
    FString Y;
    double RoadFraction = -1.0;
    // The fraction as it was typed, before clamping; it is used for the log line when no spot is
    // found.
    FString RoadFractionText;
};

// "Name[:Level]@x,y" or "Name[:Level]@~fraction"; false for an entry without a tower or a place.
bool ParseBuildAtEntry(const FString& Entry, FBuildAtEntry& Out)
{
    // Traced for "Arrow/Frost:3@~0.25": the "@" gives "Arrow/Frost:3" and "~0.25", the "~" gives
    // RoadFraction 0.25, and the ":" then gives Tower "Arrow/Frost" and Level 3.
    FString Tower;
    FString Place;
    if (!Entry.Split("@", &Tower, &Place) || Tower.IsEmpty())
    {
        return false;
    }
    if (Place.StartsWith("~"))
    {
        Out.RoadFractionText = Place.RightChop(1);
        if (!Out.RoadFractionText.IsNumeric())
        {
            return false;
        }
        // The clamp does more than keep the spot on the road: "~-0.2" becomes 0.0, so a road entry
        // can't fall below zero, which is the mark of an x,y entry. "~1.5" becomes 1.0, the road's
        // end.
        Out.RoadFraction = std::clamp(std::atof(*Out.RoadFractionText), 0.0, 1.0);
    }
    else if (!Place.Split(",", &Out.X, &Out.Y))
    {
        return false;
    }
    FString Name;
    FString Level;
    if (Tower.Split(":", &Name, &Level))
    {
        Out.Tower = Name;
        // atoi gives 0 for text that is no number, so "Arrow:x" and "Arrow:0" both come out as
        // level 1.
        Out.Level = std::max(std::atoi(*Level), 1);
    }
    else
    {
        Out.Tower = Tower;
    }
    // Asked again after the split, since ":3@10,20" passes the first check with the text ":3" and
    // only here turns out to have no name.
    return !Out.Tower.IsEmpty();
}

// A spot beside the road is looked for this far out on either side, in these steps, and this high above it.
constexpr double BesideRoadNearest = 100.0;
// Both ends are tried: from 100 to 2000 in steps of 25 makes 77 distances, and with two sides at
// most 154 placement checks for one entry.
constexpr double BesideRoadFarthest = 2000.0;
constexpr double BesideRoadStep = 25.0;
// Matters for the placement check alone. RunAutomationTick keeps only X and Y of the spot found
// and gets the final point from GroundPointAt.
constexpr double BesideRoadHeight = 200.0;

// The first spot beside the first road, at the fraction of its length, where a tower of those numbers may stand,
// nearest the road first; false when there is none.
bool FindSpotBesideRoad(const AActor& WorldContext, const UBwGameRules& Rules, const FBwTowerSpec& Spec,
                        const double Fraction, FVector& OutSpot)
{
    // Walks outwards from one point of the road and takes the first place that passes. OutSpot is
    // written only on success, so a caller must look at the result before reading it.
    const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(&WorldContext);
    const UWorld* const World = WorldContext.GetWorld();
    const UBwPlacementSubsystem* const Placement = World ? World->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    if (Paths.empty() || !Placement)
    {
        return false;
    }
    FVector OnRoad;
    FRotator Along;
    // The fraction becomes a distance along the road: 0.5 on a road 4000 long asks for the place
    // at 2000.
    Paths.front()->GetPlaceAtDistance(static_cast<float>(Paths.front()->GetLength() * Fraction), OnRoad, Along);
    const FVector Side = Along.Quaternion().GetRightVector();
    for (double Distance = BesideRoadNearest; Distance <= BesideRoadFarthest; Distance += BesideRoadStep)
    {
        // Both sides are tried at one distance before going further out, right side first: right
        // 100, left 100, right 125, left 125 and so on. That order is what makes the result the
        // nearest, with a tie going to the right.
        for (const double Sign : {1.0, -1.0})
        {
            const FVector Spot = OnRoad + Side * (Sign * Distance) + FVector(0.0, 0.0, BesideRoadHeight);
            if (Placement->CheckPlacement(&Rules, Spec, Spot, nullptr).Result == EBwPlacement::Ok)
            {
                OutSpot = Spot;
                return true;
            }
        }
    }
    return false;
}

// The most screenshots one run may ask for.
constexpr int32 MaxScreenshots = 1000;
// The numbers moment waits for more than this many damage numbers on show, then this long.
constexpr int32 NumbersForScreenshot = 7;
constexpr double NumbersScreenshotDelay = 0.01;

// Null while there is no game state or it holds no rules yet, so callers test the result each time
// instead of keeping it.
const UBwGameRules* RulesOf(const UWorld* World)
{
    const ABwGameState* const State = BwGetGameState(World);
    return State ? State->Rules.Get() : nullptr;
}
} // namespace BwControllerAutomationLocal

// Tells a named moment from a time. "Merge" in any case sets the moment and leaves OutSeconds as
// it was; "12.5" gives the moment None and 12.5 seconds; "-3" gives None and 0. Other text returns
// false with both outputs untouched.
bool BwParseScreenshotAt(const FString& Value, EBwScreenshotMoment& OutMoment, double& OutSeconds)
{
    const std::pair<const char*, EBwScreenshotMoment> Moments[] = {{"merge", EBwScreenshotMoment::Merge},
                                                                   {"approval", EBwScreenshotMoment::Approval},
                                                                   {"numbers", EBwScreenshotMoment::Numbers}};
    for (const auto& [Word, Moment] : Moments)
    {
        if (Value.Equals(Word, ESearchCase::IgnoreCase))
        {
            OutMoment = Moment;
            return true;
        }
    }
    if (!Value.IsNumeric())
    {
        return false;
    }
    OutMoment = EBwScreenshotMoment::None;
    OutSeconds = std::max(std::atof(*Value), 0.0);
    return true;
}

// Turns the command line into the state that RunAutomationTick works through. Waits are stored as
// points in time, already added to the clock they will be compared with, and the tick takes a
// negative time as nothing pending. A second call would replace the whole object and with it any
// progress made.
void ABwPlayerController::ReadAutomationSwitches()
{
    Automation = MakeUnique<FBwControllerAutomation>();
    // The host's copy of a joiner's controller acts on none of them (the joiner's own machine does), so only
    // this machine's player reads them, and a refused switch is said once.
    if (!IsLocalController())
    {
        return;
    }
    const FString CommandLine = FCommandLine::Get();
    const UWorld* const World = GetWorld();
    // The host's automatic player is the game mode's; a joiner's plays from here.
    if (World && World->IsNetMode(NM_Client) && FParse::Param(*CommandLine, "BwAutoPlay"))
    {
        Automation->AutoPlayAt = World->GetTimeSeconds() + BwControllerAutomationLocal::AutoPlayDelaySeconds;
    }
    Automation->bFloodRequests = FParse::Param(*CommandLine, "BwFloodRequests");
    Automation->bSellViaServer = FParse::Param(*CommandLine, "BwSellViaServer");
    // The last argument keeps the value from ending at a comma. Without it
    // "Arrow@100,200+Frost@~0.5" would be cut to "Arrow@100".
    FParse::Value(*CommandLine, "BwBuildAt=", Automation->BuildAt, false);
    Automation->bWatchGold = FParse::Param(*CommandLine, "BwWatchGold");
    Automation->bBatchMergeTest = FParse::Param(*CommandLine, "BwBatchMergeTest");
    Automation->bSelectKindTest = FParse::Param(*CommandLine, "BwSelectKindTest");
    Automation->bMergePreview = FParse::Param(*CommandLine, "BwMergePreview");
    FParse::Value(*CommandLine, "BwPreviewMergeWith=", Automation->PreviewMergeWith, false);
    if (double ClickAt = 0.0; BwReadNumberSwitch(*CommandLine, "BwMergeClickAt=", ClickAt))
    {
        Automation->MergeClickDelay = std::max(ClickAt, 0.0);
    }
    FParse::Value(*CommandLine, "BwAnswerMerges=", Automation->AnswerMerges, false);
    Automation->bDrawTest = FParse::Param(*CommandLine, "BwDrawTest");
    FString GhostAt;
    if (FParse::Value(*CommandLine, "BwGhostAt=", GhostAt, false))
    {
        TArray<FString> Parts;
        // Empty parts are kept so that positions stay true: ",5,7" has an empty first part and is
        // refused, where dropping it would quietly read 5 and 7 as the spot. For the same reason a
        // tower name with commas survives the joining below.
        GhostAt.ParseIntoArray(Parts, ",", false);
        if (Parts.size() >= 2 && Parts[0].TrimStartAndEnd().IsNumeric() && Parts[1].TrimStartAndEnd().IsNumeric())
        {
            ForcedBuildLocation =
                FVector(std::atof(*Parts[0].TrimStartAndEnd()), std::atof(*Parts[1].TrimStartAndEnd()), 0.0);
            // What follows the two numbers names the tower to hold instead of the rules' first.
            ForcedBuildTowerName =
                FString::Join(TArray<FString>(Parts.begin() + 2, Parts.end()), ",").TrimStartAndEnd();
            BuildTowerIndex = 0;
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "BwGhostAt= wants x,y: \"%s\" is left alone.", *GhostAt);
        }
    }
    FString SettingsPage;
    if (FParse::Value(*CommandLine, "BwOpenSettings=", SettingsPage) || FParse::Param(*CommandLine, "BwOpenSettings"))
    {
        // The bare switch and an unknown page name both give 0, the first page. Zero therefore
        // means "open it", and only a negative number means that nothing was asked.
        Automation->OpenSettingsPage = SettingsPage.Equals("Controls", ESearchCase::IgnoreCase)   ? 1
                                       : SettingsPage.Equals("Advanced", ESearchCase::IgnoreCase) ? 2
                                                                                                  : 0;
    }
    // With a value the book opens and then shows that card; the bare switch leaves the card name
    // empty, and the tick opens the book alone.
    Automation->bOpenTowerBook = FParse::Value(*CommandLine, "BwOpenTowerBook=", Automation->OpenTowerBookCard) ||
                                 FParse::Param(*CommandLine, "BwOpenTowerBook");
    // These three run on the process's own clock, which goes on while the match is paused, and
    // RunEndingSwitches must compare against the same one. World time would hold an ending back
    // for as long as a pause lasts.
    const double Now = FPlatformTime::Seconds();
    double Seconds = 0.0;
    for (const auto& [Switch, Time] :
         {std::pair("BwLeaveAt=", &Automation->LeaveAt), std::pair("BwQuitAt=", &Automation->QuitAt),
          std::pair("BwDieAt=", &Automation->DieAt)})
    {
        if (BwReadNumberSwitch(*CommandLine, Switch, Seconds))
        {
            *Time = Now + std::max(Seconds, 0.0);
        }
    }
    // On the world's real clock, which follows the frames under a fixed time step, so a run says the same
    // phrases at the same frames however fast the machine plays it.
    Seconds = 0.0;
    // The bare switch takes Seconds as it stands, which is why it was set back to zero: a time
    // read for one of the endings would otherwise delay the chat test.
    if (BwReadNumberSwitch(*CommandLine, "BwTestQuickChat=", Seconds) || FParse::Param(*CommandLine, "BwTestQuickChat"))
    {
        Automation->QuickChatTestAt = (World ? World->GetRealTimeSeconds() : 0.0) + std::max(Seconds, 0.0);
    }
    // Screenshots are timed by world time, unlike the endings above, so RunScreenshotSwitches has
    // to read that clock too.
    ReadScreenshotSwitches(CommandLine, World ? World->GetTimeSeconds() : 0.0);
    ReadScriptedTestSwitches(CommandLine);
    ReadCombosSwitches();
    // Has to come after all the reading, since it compares the result with an untouched object:
    // -BwWatchGold alone makes them differ and lets the tick run. The combos switches live outside
    // Automation and are asked separately; a new switch kept elsewhere needs its own term here, or
    // the tick stops at its first guard.
    Automation->bAnySwitch = *Automation != FBwControllerAutomation() || CombosSwitches.bOpen || CombosSwitches.bHover;
}

void ABwPlayerController::ReadScreenshotSwitches(const FString& CommandLine, const double WorldTime)
{
    FString At;
    if (!FParse::Value(*CommandLine, "BwScreenshotAt=", At))
    {
        return;
    }
    double Seconds = 0.0;
    if (!BwParseScreenshotAt(At, Automation->ScreenshotMoment, Seconds))
    {
        UE_LOG(LogBwCore, Warning,
               "-BwScreenshotAt=%s is neither a number of seconds nor merge, approval or numbers: no screenshot.", *At);
        return;
    }
    // A named moment leaves the time unset; ScheduleScreenshotAt fills it in when that moment
    // comes.
    if (Automation->ScreenshotMoment == EBwScreenshotMoment::None)
    {
        Automation->ScreenshotAt = WorldTime + Seconds;
    }
    double Every = 0.0;
    if (BwReadNumberSwitch(*CommandLine, "BwScreenshotEvery=", Every))
    {
        Automation->ScreenshotEvery = std::max(Every, 0.0);
    }
    if (double Count = 1.0; BwReadNumberSwitch(*CommandLine, "BwScreenshotCount=", Count))
    {
        // Clamped while still a double, because converting one that doesn't fit an int32 is
        // undefined. 5000 becomes 1000, and a negative count becomes 0, which lets the time pass
        // without a shot.
        ScreenshotsLeft = static_cast<int32>(
            std::clamp(Count, 0.0, static_cast<double>(BwControllerAutomationLocal::MaxScreenshots)));
    }
}

// Sets the clock for the moment the run is waiting for and ignores any other, so it can be called
// whenever a moment occurs.
void ABwPlayerController::ScheduleScreenshotAt(const EBwScreenshotMoment Moment, const double Seconds)
{
    const UWorld* const World = GetWorld();
    // None is refused although it would match: it is the value for a run with a plain time, whose
    // schedule would be overwritten.
    if (!Automation || !World || Automation->ScreenshotMoment != Moment || Moment == EBwScreenshotMoment::None)
    {
        return;
    }
    // Clearing the moment makes it count once; a second merge, say, finds no match and can't push
    // the shot back.
    Automation->ScreenshotMoment = EBwScreenshotMoment::None;
    Automation->ScreenshotAt = World->GetTimeSeconds() + Seconds;
}

void ABwPlayerController::RunScreenshotSwitches(const UWorld& World)
{
    using namespace BwControllerAutomationLocal;
    // This moment is looked for here each frame. Scheduling clears it, so the branch isn't entered
    // again, and the short delay means the shot itself falls in a later frame.
    if (Automation->ScreenshotMoment == EBwScreenshotMoment::Numbers)
    {
        UBwDamageNumbersSubsystem* const Numbers = World.GetSubsystem<UBwDamageNumbersSubsystem>();
        if (Numbers && static_cast<int32>(Numbers->GetRecentNumbers().size()) > NumbersForScreenshot)
        {
            ScheduleScreenshotAt(EBwScreenshotMoment::Numbers, NumbersScreenshotDelay);
            Automation->bNumbersScreenshotDue = true;
        }
    }
    if (Automation->ScreenshotAt < 0.0 || World.GetTimeSeconds() < Automation->ScreenshotAt)
    {
        return;
    }
    // Cleared before the count is looked at, so a run with no shots left doesn't come back here
    // every frame.
    Automation->ScreenshotAt = -1.0;
    Automation->bNumbersScreenshotDue = false;
    if (ScreenshotsLeft <= 0)
    {
        return;
    }
    FScreenshotRequest::RequestScreenshot(true);
    UE_LOG(LogBwCore, Log, "Screenshot requested.");
    --ScreenshotsLeft;
    // With a start of 10, a gap of 5 and a count of 3, shots fall at about 10, 15 and 20. Each gap
    // starts at the frame that took the last shot, so small delays add up. Without a gap there is
    // one shot, whatever the count.
    if (ScreenshotsLeft > 0 && Automation->ScreenshotEvery > 0.0)
    {
        Automation->ScreenshotAt = World.GetTimeSeconds() + Automation->ScreenshotEvery;
    }
}

void ABwPlayerController::RunAutoPlaySecondStep()
{
    UE_LOG(LogBwCore, Log, "AutoPlay: trying targeting, upgrade, speed, next wave and sell.");
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        // HasSpec comes first because the rest reads the spec. The first tower that fits is used
        // and the loop ends, whoever owns it; if none fits, the speed and wave requests below are
        // still sent.
        if (Tower->HasSpec() && !Tower->IsActorBeingDestroyed() &&
            (Tower->Spec.Delivery == EBwDelivery::Projectile || Tower->Spec.HasTrait(EBwTrait::Eat)))
        {
            ServerSetTargeting(Tower, EBwTargetingMode::Strongest);
            PickTowerWay(Tower, 0, false);
            break;
        }
    }
    ToggleSpeed();
    ServerCallNextWave();
    if (Automation->bFloodRequests)
    {
        // The number is written out in the text, so it has to change together with FloodRequests.
        UE_LOG(LogBwCore, Log, "AutoPlay: sending 200 requests at once.");
        for (int32 Request = 0; Request < BwControllerAutomationLocal::FloodRequests; ++Request)
        {
            ServerCancelMerge(-1);
        }
    }
}

void ABwPlayerController::RunAutoPlayThirdStep()
{
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    // The registry can still list a tower that is being destroyed, so the first one that isn't is
    // taken, no matter whose it is.
    const auto First = std::find_if(Towers.begin(), Towers.end(),
                                    [](const ABwTowerBase* const Tower) { return !Tower->IsActorBeingDestroyed(); });
    if (First == Towers.end())
    {
        return;
    }
    ABwTowerBase* const Tower = *First;
    BwPermissions::CheckSell(this, Tower);
    // The direct request goes out only when the local rule says no. That puts the question to the
    // host itself, past the check a player's own machine would stop at.
    if (Automation->bSellViaServer && !BwPermissions::MaySell(Tower, BwGetPlayerState(this)))
    {
        UE_LOG(LogBwCore, Log, "AutoPlay: asking the server to sell %s, which isn't ours.",
               *Tower->Spec.DisplayName.ToString());
        ServerSellTower(Tower);
    }
}

// True tells the tick to stop for this frame, so nothing after it works on a match that is being
// left. At most one ending runs per call, in the order leave, quit, die.
bool ABwPlayerController::RunEndingSwitches()
{
    const double Now = FPlatformTime::Seconds();
    if (Automation->LeaveAt >= 0.0 && Now >= Automation->LeaveAt)
    {
        Automation->LeaveAt = -1.0;
        UE_LOG(LogBwCore, Log, "LeaveTest: leaving the game.");
        AnnounceHostLeaving();
        return true;
    }
    if (Automation->QuitAt >= 0.0 && Now >= Automation->QuitAt)
    {
        // The exit is only requested here and more frames may follow; with the time cleared they
        // don't ask again.
        Automation->QuitAt = -1.0;
        UE_LOG(LogBwCore, Log, "QuitTest: closing the game.");
        RequestEngineExit("BwQuitAt");
        return true;
    }
    if (Automation->DieAt >= 0.0 && Now >= Automation->DieAt)
    {
        UE_LOG(LogBwCore, Warning, "DieTest: the process ends now, with no goodbye.");
        RequestExit(true, "BwDieAt");
        return true;
    }
    return false;
}

// Builds a line such as "120 gold, ally Guest 80". With shared gold the first number stands for
// everybody, so the allies are left out. The tick compares this text with the last one, so
// anything added here also decides when a line is logged.
FString ABwPlayerController::DescribeGoldForWatch(const ABwGameState& State) const
{
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    FString Text = FString::Printf("%lld gold", static_cast<long long>(State.GetGoldFor(Player)));
    if (State.GetGoldMode() == EBwGoldMode::Shared)
    {
        return Text;
    }
    for (const TObjectPtr<APlayerState>& Other : State.PlayerArray)
    {
        const ABwPlayerState* const Ally = Cast<ABwPlayerState>(Other.Get());
        if (Ally && Ally != Player)
        {
            Text += FString::Printf(", ally %s %lld", *Ally->GetPlayerName(),
                                    static_cast<long long>(State.GetGoldFor(Ally)));
        }
    }
    return Text;
}

void ABwPlayerController::RunAutomationTick()
{
    using namespace BwControllerAutomationLocal;
    // Asked every frame: a run without test switches stops at the first guard.
    if (!Automation || !Automation->bAnySwitch)
    {
        return;
    }
    UWorld* const World = GetWorld();
    if (!World || !IsLocalController())
    {
        return;
    }
    const UBwGameRules* const Rules = RulesOf(World);
    ABwPlayerState* const Player = BwGetPlayerState(this);

    RunMoveAndCameraSwitches();
    RunFoliageSwitch();
    RunShowcaseSwitches();
    RunEffectsSwitches();
    RunShowCardSwitch();
    RunEnemyCardSwitches();
    RunDrawTest();
    // The joiner's automatic player builds the rules' first tower where it may stand.
    if (Automation->AutoPlayAt >= 0.0 && Rules && !Rules->Towers.empty() &&
        World->GetTimeSeconds() >= Automation->AutoPlayAt)
    {
        // Cleared before acting, as in the later steps, so each step runs once. When no spot is
        // found the build is skipped, yet the player still reports ready and the second step is
        // still scheduled.
        Automation->AutoPlayAt = -1.0;
        const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
        const UBwTowerDefinition* const First = Rules->Towers.front().Get();
        FVector Spot;
        if (Placement && First && Placement->FindNearbySpot(Rules, First->Spec, Spot))
        {
            UE_LOG(LogBwCore, Log, "AutoPlay: asking the server to build tower 1 at (%.0f, %.0f).", Spot.X, Spot.Y);
            ServerBuildTower(Spot, 0, 1, -1);
        }
        ServerSetReadyToStart(true);
        Automation->AutoPlaySecondAt = World->GetTimeSeconds() + AutoPlaySecondStepSeconds;
    }
    if (Automation->AutoPlaySecondAt >= 0.0 && World->GetTimeSeconds() >= Automation->AutoPlaySecondAt)
    {
        Automation->AutoPlaySecondAt = -1.0;
        RunAutoPlaySecondStep();
        Automation->AutoPlayThirdAt = World->GetTimeSeconds() + AutoPlayThirdStepSeconds;
    }
    if (Automation->AutoPlayThirdAt >= 0.0 && World->GetTimeSeconds() >= Automation->AutoPlayThirdAt)
    {
        Automation->AutoPlayThirdAt = -1.0;
        RunAutoPlayThirdStep();
    }
    if (Automation->OpenSettingsPage >= 0 && World->GetTimeSeconds() > OpenPanelsAfterSeconds)
    {
        OpenSettings(static_cast<uint8>(Automation->OpenSettingsPage));
        Automation->OpenSettingsPage = -1;
    }
    if (Automation->bOpenTowerBook && World->GetTimeSeconds() > OpenPanelsAfterSeconds)
    {
        Automation->bOpenTowerBook = false;
        OpenTowerBook();
        // Asked for after the book is open, and the hook may be unset, in which case the book
        // stays open without a card.
        const FBwMatchScreenHooks& Screens = BwMatchScreenHooks();
        if (!Automation->OpenTowerBookCard.IsEmpty() && Screens.ShowTowerCardByName)
        {
            Screens.ShowTowerCardByName(*this, Automation->OpenTowerBookCard);
        }
    }
    RunCombosSwitches();

    // On a joiner the player state and rules can arrive some frames late; until both are there the
    // text stays in place and is tried again next frame.
    if (!Automation->BuildAt.IsEmpty() && Player && Rules)
    {
        TArray<FString> Entries;
        Automation->BuildAt.ParseIntoArray(Entries, "+");
        // Emptied before the loop so the requests are sent once. An entry that fails is dropped,
        // not retried, and the entries after it still run.
        Automation->BuildAt.Empty();
        for (const FString& Text : Entries)
        {
            FBuildAtEntry Entry;
            if (!ParseBuildAtEntry(Text, Entry))
            {
                continue;
            }
            TArray<FString> Parts;
            Entry.Tower.ParseIntoArray(Parts, "/");
            if (Entry.RoadFraction >= 0.0)
            {
                // A combination stands where its first part may.
                const int32 Index = Parts.empty() ? -1 : FindTowerDefinitionIndex(Parts.front());
                // Both ends of the range are checked, so a name that gives no valid index leads to
                // the warning below and not to a read outside the array.
                const UBwTowerDefinition* const Kind = Index >= 0 && Index < static_cast<int32>(Rules->Towers.size())
                                                           ? Rules->Towers[Index].Get()
                                                           : nullptr;
                FVector Spot;
                if (!Kind || !FindSpotBesideRoad(*this, *Rules, Kind->Spec, Entry.RoadFraction, Spot))
                {
                    UE_LOG(LogBwCore, Warning, "BuildAt: nowhere beside the road %s of the way along for %s.",
                           *Entry.RoadFractionText, *Entry.Tower);
                    continue;
                }
                // Rounded to whole units, so 1234.6 is sent as 1235 and the log shows exactly the
                // numbers that are used.
                Entry.X = FString::Printf("%.0f", Spot.X);
                Entry.Y = FString::Printf("%.0f", Spot.Y);
            }
            UE_LOG(LogBwCore, Log, "BuildAt: asking to build %s at (%s, %s).", *Entry.Tower, *Entry.X, *Entry.Y);
            const FVector Where = GroundPointAt(std::atof(*Entry.X), std::atof(*Entry.Y));
            // "Arrow/Frost" has two parts and goes out as a combination; "Arrow" has one and takes
            // the plain build with its level.
            if (Parts.size() > 1)
            {
                ServerBuildCombo(Where, FindTowerDefinitionIndices(Parts));
                continue;
            }
            ServerBuildTower(Where, FindTowerDefinitionIndex(Entry.Tower), Entry.Level, -1);
        }
    }

    RunPendingMergeSwitches();
    RunWatchSwitches();
    RunMergeTestSwitches();
    RunQuickChatTest();
    RunPlaySwitches();
    if (RunEndingSwitches())
    {
        return;
    }

    if (Automation->bWatchGold)
    {
        const ABwGameState* const State = BwGetGameState(World);
        const FString Text = State ? DescribeGoldForWatch(*State) : FString();
        // Only the gold text is compared. A pause or a running countdown alone logs nothing,
        // though both are printed as they stand when the gold changes.
        if (State && Text != Automation->LastGoldText)
        {
            Automation->LastGoldText = Text;
            UE_LOG(LogBwCore, Log, "WatchGold: %s (paused: %s, next wave in %.0f s).", *Text,
                   State->bGamePaused || State->PromptHolds != 0 ? "yes" : "no",
                   State->Phase == EBwMatchPhase::Building ? State->SecondsUntilNextWave : 0.0f);
        }
    }
    // Comes after the endings, so a shot due in the very frame the player leaves is not requested.
    RunScreenshotSwitches(*World);
}
