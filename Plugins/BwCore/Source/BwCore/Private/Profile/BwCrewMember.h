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
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Seat = 0;
    // The member's crew name.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Name;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Games = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 BestWave = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString LastMatchId;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> Refused;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteDamage = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteCrowd = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteControl = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TasteSupport = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 TasteGames = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwSkillRank> LearnedSkills;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillGames = 0;
};
