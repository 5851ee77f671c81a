#pragma once

#include "Text/String.h"

struct FBwPlayerPowers;

// The tower extractor's help: how to take a merged tower apart with the key, and how many kills charge it.
FString BwExtractorHelpText(const FBwPlayerPowers& Powers, const FString& KeyName);
