#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Stats/Stats.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwTutorSubsystem.generated.h"

class ABwPlayerState;

// Teaches this machine's player the four basic moves and drops two field notes about dangers: once a second of
// world time it reads the player's situation and shows at most one, through a teammate who explains or as its own
// "Field note" bubbles. What the player knows is kept in the profile, so each comes once per profile.
UCLASS()
class UBwTutorSubsystem : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;

    // One step of the tutor.
    void UpdateLessons();
    // The first AI teammate whose kind explains; null without one.
    ABwPlayerState* FindExplainer() const;

    double NextUpdateTime = 0.0;
    // The world's real time when something was last shown; long ago at first, so the first may come at once.
    double LastShownTime = -1000.0;
    // World time since which the player has held gold without spending; below 0 until started.
    double BankStartTime = -1.0;
    int64 LastGold = 0;
    // The team's lives at the first update; -1 before it.
    int32 StartLives = -1;
    bool bKnownLoaded = false;
    // Lessons and field notes the player knows.
    BW_NOT_REFLECTED TSet<FName> KnownLessons;
};

// The switch that empties the profile's known lessons; it takes effect once per process.
inline constexpr const char* BwForgetLessonsSwitch = "BwForgetLessons";
