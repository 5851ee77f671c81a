#pragma once

#include "Text/String.h"

struct FBwCurveTable;

// The curve table as one JSON document, "Curves/tower_curves_game.json" under the saved folder unless told
// otherwise. Key names, their order, number formats and line breaks are the format: the text is built with
// format strings, not a JSON library.

FString BwTowerCurvesToJson(const FBwCurveTable& Table);

// Writes the document (UTF-8, no byte-order mark) and gives the full path written; empty when writing failed.
FString BwSaveTowerCurvesJson(const FBwCurveTable& Table, const FString& Path = FString());
