/*
 * Strips the stat group prefix by returning a pointer into the same string.
 */
#include "Stats/Stats.h"

#include <cstring>

const char* TStatId::GetGroup() const
{
    static constexpr char Prefix[] = "STATGROUP_";
    if (!Group)
    {
        return "";
    }
    // sizeof counts the terminating null, hence the minus 1: "STATGROUP_Tickables" gives
    // "Tickables".
    return std::strncmp(Group, Prefix, sizeof(Prefix) - 1) == 0 ? Group + sizeof(Prefix) - 1 : Group;
}
