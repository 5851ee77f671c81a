#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Text/Name.h"
#include "Text/String.h"

class ABwTowerBase;
class UBwGameRules;
class UBwThemeDataAsset;
struct FBwBestiaryEntry;

// One row of the tower numbers window ("Stats"), built fresh each frame: a label, a value and the detail that
// says where it comes from, with an optional bar, coin and "More" button.
struct FBwNumberRow
{
    FString Label;
    FString Value;
    FString Detail;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    bool bHasColour = false;
    // A share 0..1 drawn under the value; -1 for no bar.
    float Bar = -1.0f;
    bool bCoin = false;
    // The measure a "More" button on the row asks the AI players for; -1 for none.
    int32 MoreMeasure = -1;
};

// What the window shows this frame: its header and rows.
struct FBwNumberContent
{
    FString Header;
    TArray<FBwNumberRow> Rows;
    bool bThisTower = false;
};

// A row laid out: its wrapped value and detail lines and its height in pixels.
struct FBwNumberRowLayout
{
    int32 Row = 0;
    TArray<FString> ValueLines;
    TArray<FString> DetailLines;
    float Height = 0.0f;
};

// The attack rate as the Tamed scaling holds it: the rate, or 1 / FireFloorSeconds when that is lower and the
// rules have Tamed on with a floor above 0.
float BwTamedAttackRate(float Rate, const UBwGameRules* Rules);
// The entries whose enemy kind (its look) the player has met, in their order.
TArray<FBwBestiaryEntry> BwFilterMetEnemies(const TArray<FBwBestiaryEntry>& Entries, const TSet<FName>& Met);
// Highest total damage first; towers with equal damage keep their order.
void BwSortTowersByDamage(TArray<ABwTowerBase*>& Towers);
// The theme's word for gold ("Gold" without a theme or with an empty word).
FString BwResourceName(const UBwThemeDataAsset* Theme);
