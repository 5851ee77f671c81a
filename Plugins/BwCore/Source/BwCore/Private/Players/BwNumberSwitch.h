#pragma once

#include "CoreTypes.h"

#include <string_view>

// The number a start-up switch such as "-BwLeaveAt=" carries. False, with OutValue untouched, when the switch isn't
// on the command line, and also when its value isn't a finite number: "-BwLeaveAt=soon" would otherwise read as 0
// and act at once, so it is logged once as refused and does nothing.
bool BwReadNumberSwitch(std::string_view CommandLine, std::string_view Switch, double& OutValue);

// The same for a switch that counts, such as "-BwTrainAll=": a value that isn't a whole number within int32
// ("abc", "1.5") is logged once as refused and does nothing.
bool BwReadWholeNumberSwitch(std::string_view CommandLine, std::string_view Switch, int32& OutValue);
