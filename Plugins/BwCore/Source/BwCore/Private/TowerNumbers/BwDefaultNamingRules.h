#pragma once

struct FBwNamingRules;

// The built-in naming rules of merged towers: a word for each trait, a noun for each leading trait, the pair
// fusion words, the mega words and a limit of three words. The first layer under the rules' and the theme's
// naming rules.
FBwNamingRules BwDefaultNamingRules();

// The same rules, made once and kept for the process: what every merge's name starts from.
const FBwNamingRules& BwGetDefaultNamingRules();
