#include "Hud/BwKeptText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void BwPrintfInto(FString& Out, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    va_list Copy;
    va_copy(Copy, Args);
    std::string& Data = Out.GetStdString();
    // vsnprintf may write its terminator one past the size, where the string keeps its own.
    Data.resize(Data.capacity());
    const int Needed = std::vsnprintf(Data.data(), Data.size() + 1, Format, Copy);
    va_end(Copy);
    if (Needed < 0)
    {
        Data.clear();
    }
    else if (static_cast<size_t>(Needed) > Data.size())
    {
        Data.resize(static_cast<size_t>(Needed));
        std::vsnprintf(Data.data(), Data.size() + 1, Format, Args);
    }
    else
    {
        Data.resize(static_cast<size_t>(Needed));
    }
    va_end(Args);
}
