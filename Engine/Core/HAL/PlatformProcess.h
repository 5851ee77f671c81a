#pragma once

#include "Text/String.h"

// The process and its threads as the platform sees them.
struct FPlatformProcess
{
    // Blocks the calling thread for at least the given time; nothing for zero, negative or NaN seconds.
    static void Sleep(float Seconds);

    // Opens a library of the system by its file name (its soname, such as "libcurl.so.4"): for the libraries a
    // run may never call, so that a run that doesn't need one never maps it and all it brings. Null, with the
    // loader's reason, when it can't be opened. The library stays open for the process.
    static void* GetDllHandle(const char* FileName, FString& OutError);
    // The address the library gives for the name; null when it exports none.
    static void* GetDllExport(void* DllHandle, const char* ProcName);

    // GetDllHandle for a library opened on the first call into it: when it can't be opened, the sentence saying why
    // is logged as a warning and given in OutError. The caller keeps the handle, so that it is said once.
    static void* GetDllHandleOnFirstUse(const char* FileName, FString* OutError = nullptr);
    // GetDllExport as a pointer to the function's own type (decltype of its declaration).
    template <class TFunction>
    static TFunction* GetDllFunction(void* const DllHandle, const char* const Name)
    {
        return reinterpret_cast<TFunction*>(GetDllExport(DllHandle, Name));
    }
};

// In a function standing in for a library's own (declared by the library's header), the library's function as
// `Real`, looked up once: null when the library or the name is missing.
#define BW_LIBRARY_FUNCTION(DllHandle, Name)                                                                           \
    static const auto Real = FPlatformProcess::GetDllFunction<decltype(Name)>(DllHandle, #Name)
