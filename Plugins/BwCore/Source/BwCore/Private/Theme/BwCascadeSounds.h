#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// One sound of a signature tower's cascade: the slot "Fusion.<Name>" and what it is for.
struct FBwCascadeSound
{
    FString Name;
    FString Label;
    FString Purpose;
    FString Prompt;
};

// The 66 cascade sounds, in the slot registry's order; built once.
const TArray<FBwCascadeSound>& BwCascadeSounds();
