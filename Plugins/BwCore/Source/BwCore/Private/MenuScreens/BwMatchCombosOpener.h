#pragma once

struct FBwMatchScreenHooks;

// How the match's player controller opens, drives and closes the combos screen over the match.
void BwInstallMatchCombosHooks(FBwMatchScreenHooks& Hooks);
