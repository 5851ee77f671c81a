#pragma once

#include "Text/String.h"

// The process's command line as one text, the executable name left out, as the engine keeps it: switches are
// read from it with FParse. Until Set is called it is the process's own arguments. Safe on any thread.
struct FCommandLine
{
    static FString Get();
    static void Set(const FString& NewCommandLine);
    // Joins the arguments after ArgV[0] with blanks. An argument with a blank in it is quoted so that it reads
    // back as one: a switch's value after its "=" ("-Dir=\"a b\""), else the whole argument.
    static FString BuildFromArgV(int32 ArgC, const char* const* ArgV);
};
