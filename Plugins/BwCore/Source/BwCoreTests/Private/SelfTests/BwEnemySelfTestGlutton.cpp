/*
 * Plays out the Glutton's swallowing on the live route: enemies are spawned beside it and killed,
 * and gold, its digesting flag and the enemies left show whether they were swallowed. SpawnEnemy
 * and Kill are the building blocks, and RunSeconds moves the game on between steps. CheckGlutton
 * is one long sequence: its steps rely on the digestion, cooldown and gold left by the steps
 * before, so they can't be reordered freely.
 */
#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "WorldActors/BwEnemy.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestGluttonPrivate
{
constexpr float Beside = 50.0f;

bool IsLive(const ABwEnemy* const Enemy)
{
    return Enemy && Enemy->IsAliveForShow();
}
} // namespace BwEnemySelfTestGluttonPrivate

// Places the new enemy 50 further along the route than Reference. Callers treat the result as
// possibly null.
ABwEnemy* FBwEnemySelfTest::SpawnEnemy(const ABwEnemy& Reference, UBwEnemyDefinition* const Definition,
                                       const bool bBoss)
{
    TSharedPtr<IBwSimRoute> Route;
    return GameMode->SpawnEnemy(Definition, MakeSpawnStats(Definition, 1.0f, bBoss, {}),
                                GetRouteDistance(Reference) + BwEnemySelfTestGluttonPrivate::Beside, Route, -1);
}

// Accepts null, so a spawn can be passed straight in. The blow names no tower.
void FBwEnemySelfTest::Kill(ABwEnemy* const Enemy)
{
    if (Enemy)
    {
        Enemy->DebugApplyDamage(KillingBlow, EBwDamageKind::Burn, nullptr, 0);
    }
}

// Counts just the live copies that were spat out, not the other enemies.
int32 FBwEnemySelfTest::CountEnemies() const
{
    int32 Count = 0;
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        Count += BwEnemySelfTestGluttonPrivate::IsLive(*It) && It->Stats.bSpatOut ? 1 : 0;
    }
    return Count;
}

void FBwEnemySelfTest::CheckGlutton()
{
    using namespace BwEnemySelfTestGluttonPrivate;
    const ABwGameState* const State = GameMode->GetBwGameState();
    const FBwSwallow& Swallow = Glutton->Swallow;
    TSharedPtr<IBwSimRoute> Route;
    ABwEnemy* const G =
        GameMode->SpawnEnemy(Glutton, MakeSpawnStats(Glutton, 1.0f, false, {}), 0.3f * GetPathLength(), Route, -1);
    if (!G || !State)
    {
        Check(false, "the Glutton checks need a Glutton spawned on the route and the game state");
        return;
    }
    const auto Gold = [State]() { return State->Gold; };
    const auto Feed = [this, G](UBwEnemyDefinition* const Kind)
    {
        ABwEnemy* const Fed = SpawnEnemy(*G, Kind, false);
        Kill(Fed);
        return Fed;
    };

    int64 Before = Gold();
    const ABwEnemy* const First = Feed(Grunt);
    Check(!IsLive(First) && G->bDigesting && Gold() == Before,
          "a Grunt dying beside it is swallowed, and pays nothing");
    Before = Gold();
    Feed(Grunt);
    Check(Gold() == Before + Grunt->Bounty, "another dying while it digests dies (and pays)");
    RunSeconds(Swallow.DigestSeconds + 0.1);
    const int32 Copies = CountEnemies();
    Check(!G->bDigesting && Copies == Swallow.Copies,
          FString::Printf("after %.1f s it spits out %d copies", Swallow.DigestSeconds, Copies));
    Before = Gold();
    Feed(Grunt);
    Check(Gold() == Before + Grunt->Bounty, "one dying while it cools down dies");

    // Waits out the cooldown first, so that a copy paying gold shows it was refused for being a
    // copy.
    RunSeconds(Swallow.Cooldown);
    ABwEnemy* Copy = nullptr;
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        Copy = IsLive(*It) && It->Stats.bSpatOut ? *It : Copy;
    }
    Before = Gold();
    if (Copy)
    {
        Copy->PlaceAt(G->GetActorLocation());
        Kill(Copy);
    }
    // Half a coin rounds up: a bounty of 5 at a fraction of 0.5 pays 3.
    const int64 CopyBounty = static_cast<int64>(std::floor(Grunt->Bounty * Swallow.CopyBountyFraction + 0.5));
    Check(Copy && Gold() == Before + CopyBounty, "a copy is never swallowed, and pays half");

    Before = Gold();
    ABwEnemy* const Boss = SpawnEnemy(*G, Grunt, true);
    // Read before the blow, from the spawned stats, since a boss's bounty need not be its
    // definition's.
    const int64 BossBounty = Boss ? Boss->Stats.Bounty : 0;
    Kill(Boss);
    Check(Boss && Gold() == Before + BossBounty && !G->bDigesting, "a boss is never swallowed");
    Before = Gold();
    Feed(Glutton);
    Check(Gold() == Before + Glutton->Bounty && !G->bDigesting, "another Glutton is never swallowed");
    Feed(Grunt);
    // Taken after the swallow, so the later rise must hold both bounties: the Glutton's and its
    // meal's.
    Before = Gold();
    Check(G->bDigesting, "once cooled down it swallows again");
    Kill(G);
    Check(Gold() == Before + Glutton->Bounty + Grunt->Bounty, "killed mid-digest, what it swallowed dies too and pays");

    int32 Live = 0;
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        Live += IsLive(*It) ? 1 : 0;
    }
    Check(Live == EnemiesAlive, FString::Printf("the game counts %d enemies left, as there are", EnemiesAlive));

    if (Swallow.MaxSwallows <= 0)
    {
        return;
    }
    TSharedPtr<IBwSimRoute> SecondRoute;
    ABwEnemy* const H = GameMode->SpawnEnemy(Glutton, MakeSpawnStats(Glutton, 1.0f, false, {}), 0.3f * GetPathLength(),
                                             SecondRoute, -1);
    if (!H)
    {
        Check(false, "after the swallows it's full: the second Glutton could not be spawned");
        return;
    }
    int32 Swallows = 0;
    for (int32 Index = 0; Index < Swallow.MaxSwallows; ++Index)
    {
        ABwEnemy* const Fed = SpawnEnemy(*H, Grunt, false);
        Kill(Fed);
        Swallows += !IsLive(Fed) && H->bDigesting ? 1 : 0;
        // Takes digestion and cooldown as running side by side, so the longer of the two is
        // enough: 4 s and 6 s give a wait of 6.1 s.
        RunSeconds(std::max(Swallow.Cooldown, Swallow.DigestSeconds) + 0.1);
    }
    // The wait in the last round has passed, so fullness is the one reason left to refuse this
    // Grunt.
    Before = Gold();
    Kill(SpawnEnemy(*H, Grunt, false));
    Check(Swallows == Swallow.MaxSwallows && H->SwallowsLeft == 0 && !H->bDigesting && Gold() == Before + Grunt->Bounty,
          FString::Printf("after %d swallows it's full, and the next one dies", Swallows));
}
