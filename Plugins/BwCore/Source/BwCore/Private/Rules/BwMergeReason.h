#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwMergeReason.generated.h"

// One reason why a merge changes a tower the way it does, or why a player turned it down.
USTRUCT()
struct FBwMergeReason
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly) EBwMergeReasonKind Kind = EBwMergeReasonKind::None;
    // The trait, for the Trait kind.
    UPROPERTY(BlueprintReadOnly) EBwTrait Trait = EBwTrait::Splash;
    // The stat, for the Stat kind.
    UPROPERTY(BlueprintReadOnly) FName Stat;
};
