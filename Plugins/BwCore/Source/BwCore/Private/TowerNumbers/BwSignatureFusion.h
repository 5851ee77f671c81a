#pragma once

class UBwGameRules;
struct FBwFusionRow;
struct FBwTowerSpec;

// The row of the built-in fusion table that best fits the spec's traits and their tiers, or null: a row whose
// fusion the spec carries scores 100 when the spec's leading trait is one of the row's traits, plus 3, 2 or 1
// for each of the row's traits by the tier of its first entry in the tower spec (primary, secondary, other); the
// highest score wins, the earlier row on equal scores.
const FBwFusionRow* BwFindFusion(const FBwTowerSpec& Spec);

// The signature fusion a tower makes under the rules: the best-fitting row when it is a signature fusion that
// works for the tower, else the first signature row in table order that works for it; null when none does.
const FBwFusionRow* BwFindSignatureFusion(const FBwTowerSpec& Spec, const UBwGameRules* Rules);
