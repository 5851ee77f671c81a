#pragma once

#include "Containers/Containers.h"

class SBwReportsPanel;
class SWidget;

// The reports screen's health curve tab: a minute's kill of each wave's health over what the team's gold buys at
// the standard, over a calibration, as a chart and the waves a team gives out at. Installed as the screen's health
// tab builder at start-up.
TSharedRef<SWidget> BwMakeReportsHealthTab(SBwReportsPanel& Panel);
