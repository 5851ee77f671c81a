#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwCrewMember.generated.h"

// One AI teammate of the player's crew, as the AI teammates keep it in the profile.
USTRUCT()
struct FBwCrewMember
{
    GENERATED_BODY()

    // The AI kind.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Kind;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Seat = 1;
    // The member's crew name.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Name;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Games = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 BestWave = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString LastMatchId;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> Refused;
    // The player's taste in the four measures: an even 0.25 each until a game shows one, then shares adding to 1.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteDamage = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteCrowd = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteControl = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteSupport = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 TasteGames = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwSkillRank> LearnedSkills;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillGames = 0;
};

// A record whose taste holds nothing (kept before records started even) gets the even taste back; true when
// it did. A learned taste always adds up to more.
bool BwMendUnlearnedTaste(FBwCrewMember& Member);
