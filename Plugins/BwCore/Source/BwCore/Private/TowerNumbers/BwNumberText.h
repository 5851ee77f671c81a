#pragma once

#include "Text/String.h"

// The short number text of every tower text: at most two decimals below 10 and one below 100, trailing zeros
// dropped ("2.5", "2", "0.04", "12"), whole from 100 on, short-scale with three digits from 1e12 on.
FString BwNumberText(float Value);
