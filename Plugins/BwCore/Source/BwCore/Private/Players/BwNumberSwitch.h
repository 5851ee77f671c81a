#pragma once

#include <string_view>

// The number a start-up switch such as "-BwLeaveAt=" carries. False, with OutValue untouched, when the switch isn't
// on the command line, and also when its value isn't a finite number: "-BwLeaveAt=soon" would otherwise read as 0
// and act at once, so it is logged once as refused and does nothing.
bool BwReadNumberSwitch(std::string_view CommandLine, std::string_view Switch, double& OutValue);
