#pragma once

#include "Containers/Containers.h"

class SBwReportsPanel;
class SWidget;
struct FBwLadderEntry;

// The reports screen's health curve tab: a minute's kill of each wave's health over what the team's gold buys at
// the standard, over a calibration, as a chart and the waves a team gives out at. Installed as the screen's health
// tab builder at start-up.
TSharedRef<SWidget> BwMakeReportsHealthTab(SBwReportsPanel& Panel);

// Whether a ladder cell's games agree with the model's peak need over the calibration: a cell cleared 80 % of the
// time or more wants it under 1.25, one cleared 20 % or less (or never played) over 0.8, the rest between 0.6 and
// 1.6.
bool BwLadderPointAgrees(const FBwLadderEntry& Entry, double Model);
