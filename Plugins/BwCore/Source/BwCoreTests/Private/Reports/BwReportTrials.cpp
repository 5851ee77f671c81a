/*
 * Puts finished stats into a copied spec and strips its upgrades and masteries, leaving the
 * caller's spec as it was.
 */
#include "Reports/BwReportTrials.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

FBwTowerSpec BwSpecPlayingStats(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    FBwTowerSpec Played = Spec;
    Played.Stats = Stats;
    Played.Upgrades.clear();
    Played.MergedMasteries.clear();
    Played.Mastery = FBwTowerMastery();
    Played.Mastery.Level = 3;
    return Played;
}
