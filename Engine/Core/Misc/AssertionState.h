#pragma once

namespace BwAssert
{
// True once a check has failed and the process is stopping: the crash reporter calls such a crash an assertion.
bool IsFailing();
} // namespace BwAssert
