#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class ABwTowerBase;

// The moments -BwScreenshotAt= may name instead of a time.
enum class EBwScreenshotMoment : uint8
{
    None,
    // A merge preview the test set up.
    Merge,
    // An ask to approve a merge arrives.
    Approval,
    // More than seven damage numbers show.
    Numbers,
};

// -BwScreenshotAt='s value: a moment, or a number of seconds after begin play. False for anything else.
bool BwParseScreenshotAt(const FString& Value, EBwScreenshotMoment& OutMoment, double& OutSeconds);

// The test and automation switches a player controller acts on, read once at its begin play.
struct FBwControllerAutomation
{
    // -BwAutoPlay on a joiner: world time of its first build, and of its second and third steps; below 0 when off
    // or done.
    double AutoPlayAt = -1.0;
    double AutoPlaySecondAt = -1.0;
    double AutoPlayThirdAt = -1.0;
    // -BwSellViaServer: the third step asks the host to sell a tower the player may not sell.
    bool bSellViaServer = false;
    // -BwFloodRequests: the second step also sends 200 requests in one frame.
    bool bFloodRequests = false;
    // -BwBuildAt=: the builds to ask for, once.
    FString BuildAt;
    // -BwWatchGold, and the gold text last logged.
    bool bWatchGold = false;
    FString LastGoldText;
    // -BwLeaveAt=, -BwQuitAt=, -BwDieAt=: high-resolution clock seconds at which the player leaves the match,
    // closes the game, or ends the process with no goodbye; below 0 when off.
    double LeaveAt = -1.0;
    double QuitAt = -1.0;
    double DieAt = -1.0;
    // -BwScreenshotAt=: the moment that schedules the screenshot, and the world time it is due at (below 0 while
    // none is due); -BwScreenshotEvery=: the seconds from one screenshot to the next, 0 for no more.
    EBwScreenshotMoment ScreenshotMoment = EBwScreenshotMoment::None;
    // The numbers moment has come and its screenshot is due: the camera holds still for it.
    bool bNumbersScreenshotDue = false;
    // -BwOpenSettings[=Controls|Advanced]: the settings screen's page to open past 3 s of game time; below 0 when
    // off or done.
    int32 OpenSettingsPage = -1;
    // -BwOpenTowerBook[=<tower's display name>]: open the tower book past 3 s of game time (at that tower's card),
    // once.
    bool bOpenTowerBook = false;
    FString OpenTowerBookCard;
    double ScreenshotAt = -1.0;
    double ScreenshotEvery = 0.0;
    // -BwPreviewMergeWith=: the display name of the unmerged tower a merged one previews a merge with; empty when
    // off or done.
    FString PreviewMergeWith;
    // -BwSelectKindTest: select every tower of the first kind with more than four standing and upgrade them all by
    // what the gold buys, once.
    bool bSelectKindTest = false;
    // -BwBatchMergeTest: merge a leader in a beam with its three nearest towers, once.
    bool bBatchMergeTest = false;
    // -BwMergePreview: the automatic merge's next pair set up as a preview, until the partner is clicked.
    bool bMergePreview = false;
    // -BwMergeClickAt=: the world seconds after the preview is set up at which its partner is clicked (below 0
    // when off); the world time that click is due (below 0 until the preview sets it), and whether it happened.
    double MergeClickDelay = -1.0;
    double MergeClickAt = -1.0;
    bool bMergeClickDone = false;
    // -BwAnswerMerges=: "approve", "ignore", or a decline with its reason after ":"; empty when off.
    FString AnswerMerges;
    // -BwTestQuickChat[=seconds]: the world's real-clock seconds at which phrase 0 is said (phrase k 4 k seconds
    // later), below 0 when off; the next phrase to say.
    double QuickChatTestAt = -1.0;
    uint8 QuickChatTestNext = 0;
    // -BwDrawTest: on until done; the world time it started at, once a second player was listed (below 0 before),
    // and the step reached (0 before the line, then each point of it placed, the line ended, the ping).
    bool bDrawTest = false;
    double DrawTestStartedAt = -1.0;
    int32 DrawTestStep = 0;
    // -BwMoveTowerTo=x,y: the spot the player's first tower is asked to move to, once.
    FString MoveTowerTo;
    // -BwStartMoving: pick the player's first tower up for a move, once; -BwCancelMoveAt=: the real-clock seconds
    // after that at which the move is given up (below 0 when off), and the world's real time it is due.
    bool bStartMoving = false;
    double CancelMoveDelay = -1.0;
    double CancelMoveAt = -1.0;
    TWeakObjectPtr<ABwTowerBase> MoveTestTower;
    // -BwCameraAt=x,y[,zoom]: where the camera is put, once.
    FString CameraAt;
    // -BwEnemyShowcase, -BwHatShowcase: the camera frames the enemies' line-up or the middle of the road, once.
    bool bEnemyShowcase = false;
    bool bHatShowcase = false;
    // -BwClearFoliage= or -BwShowFoliage=: the foliage piece's index (below 0 when off or done), and whether it is
    // only pointed out.
    int32 FoliageIndex = -1;
    bool bFoliageShowOnly = false;
    // -BwEffectsShowcase: every theme effect along the first road, again every 1.5 s of game time; the game time
    // of the next play. -BwEffectsLifetimeTest: one play (until it has played), the effects it left tracked, and
    // the high-resolution clock seconds of its check that they all ended (below 0 when none is due).
    bool bEffectsShowcase = false;
    bool bEffectsLifetimeTest = false;
    double NextEffectsPlayAt = 0.0;
    int32 EffectsLifetimePlayed = 0;
    double EffectsLifetimeCheckAt = -1.0;
    // -BwShowCard=: "map", or the number of the tower card to pick (from 1); empty when off.
    FString ShowCard;
    // -BwShowEnemyCard=: "forecast", "boss", "summon" or "map", until that card shows; empty when off.
    FString ShowEnemyCard;
    // -BwFollowCardEnemy: the camera stays on the enemy of the card.
    bool bFollowCardEnemy = false;
    // -BwShowPanel: keep the tower with the most traits in the tower window.
    bool bShowPanel = false;
    // -BwTestPause[=seconds, 0 without]: the high-resolution clock seconds of the two pause toggles (below 0 once
    // done).
    double PauseTestAt = -1.0;
    double PauseTestAgainAt = -1.0;
    // -BwSpeed= on a joiner: the speed asked of everyone once the world's real time passes 10 s; below 0 when
    // off or asked.
    double AskSpeed = -1.0;
    // -BwAnswerVotes=: "yes", or anything else for no; empty when off. The vote last seen and the world's real
    // time it arrived; whether it was answered.
    FString AnswerVotes;
    int32 SeenVoteId = -1;
    double SeenVoteAt = 0.0;
    bool bVoteAnswered = false;
    // -BwOpenOptions or -BwOpenLeaveMenu: the options window opens past 3 s of game time, once.
    bool bOpenOptions = false;
    // -BwSpamPlayAgain: a restart with new waves asked every frame.
    bool bSpamPlayAgain = false;
    // -BwWatchDamageNumbers: the high-resolution clock seconds of the next count logged (below 0 when off).
    double WatchDamageNumbersAt = -1.0;
    // -BwWatchShots: the high-resolution clock seconds of the next count of shots and budgets logged (below 0 when
    // off).
    double WatchShotsAt = -1.0;
    // -BwWatchForecast: log the forecast each time it changes; the text last logged.
    bool bWatchForecast = false;
    FString LastForecastText;
    // -BwWatchHealth: every enemy's last health seen, the readings and rises counted, and the high-resolution
    // clock seconds of the next summary (below 0 when off).
    TMap<TWeakObjectPtr<AActor>, float> LastHealth;
    int32 HealthReadings = 0;
    int32 HealthRises = 0;
    double WatchHealthSummaryAt = -1.0;
    // -BwSellPendingTest: ask to sell one of the player's towers waiting on a merge, once.
    bool bSellPendingTest = false;
    // -BwCancelMergeAt=: seconds into a merge's wait at which the player withdraws it (below 0 when off); the
    // world's real time at which each of the player's merges seen is to be withdrawn, by id; whether one was
    // withdrawn, for the switch acts once.
    double CancelMergeAfter = -1.0;
    TMap<int32, double> MergeWithdrawAt;
    bool bMergeWithdrawn = false;

    // Whether any of the above was given, worked out once they are read: as read from no switch at all, every
    // per-frame step finds nothing to do, so a player with none skips them.
    bool bAnySwitch = false;
    bool operator==(const FBwControllerAutomation&) const = default;
};
