/*
 * Turns a name from the command line into a commandlet class, makes an object of it and runs its
 * Main. RunCommandlet relies on FindCommandletClass, which checks the name's characters before any
 * class lookup. Two process-wide flags, set through SetRunningCommandlet, are kept apart from
 * this: running a commandlet here neither reads nor changes them.
 */
#include "Commandlets/Commandlet.h"

#include "Log/Log.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cctype>

namespace BwCommandletPrivate
{
bool GIsRunningCommandlet = false;
bool GAllowCommandletRendering = false;

// A name reaches the class lookup only when it could be a class name or path.
constexpr int32 MaxNameLength = 256;

bool IsPlausibleClassName(const FString& Name)
{
    return !Name.IsEmpty() && Name.Len() <= MaxNameLength &&
           std::all_of(Name.ToStdString().begin(), Name.ToStdString().end(),
                       [](const char Character)
                       {
                           // The cast matters: isalnum is undefined for a negative char, which a
                           // non-ASCII byte can be.
                           return std::isalnum(static_cast<unsigned char>(Character)) || Character == '_' ||
                                  Character == '.' || Character == '/';
                       });
}

UClass* FindRunnableClass(const FString& Name)
{
    UClass* const Class = UClass::FindClass(Name);
    // The abstract check keeps out UCommandlet itself, which can't be instantiated.
    return Class && Class->IsChildOf(UCommandlet::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract) ? Class
                                                                                                             : nullptr;
}
} // namespace BwCommandletPrivate

int32 UCommandlet::Main(const FString&)
{
    return 0;
}

bool IsRunningCommandlet()
{
    return BwCommandletPrivate::GIsRunningCommandlet;
}

bool IsAllowCommandletRendering()
{
    return BwCommandletPrivate::GAllowCommandletRendering;
}

void SetRunningCommandlet(const bool bInRunningCommandlet, const bool bInAllowRendering)
{
    BwCommandletPrivate::GIsRunningCommandlet = bInRunningCommandlet;
    BwCommandletPrivate::GAllowCommandletRendering = bInAllowRendering;
}

UClass* FindCommandletClass(const FString& Name)
{
    using namespace BwCommandletPrivate;
    if (!IsPlausibleClassName(Name))
    {
        return nullptr;
    }
    if (UClass* const Class = FindRunnableClass(Name))
    {
        return Class;
    }
    // Reached also when the plain name finds a class that isn't a runnable commandlet.
    // BwExportThemeSlots is tried as given, then as BwExportThemeSlotsCommandlet; a name that
    // already has the ending gets no second try.
    return Name.EndsWith("Commandlet") ? nullptr : FindRunnableClass(Name + "Commandlet");
}

bool RunCommandlet(const FString& Name, const FString& Params, int32& OutExitCode, FString& OutError)
{
    UClass* const Class = FindCommandletClass(Name);
    if (!Class)
    {
        OutError = FString::Printf("-run=%s names no commandlet (a class derived from UCommandlet named %s or "
                                   "%sCommandlet).",
                                   *Name, *Name, *Name);
        return false;
    }
    UCommandlet* const Commandlet = NewObject<UCommandlet>(GetTransientPackage(), Class);
    if (!Commandlet)
    {
        OutError = FString::Printf("The commandlet %s couldn't be made.", *Class->GetName());
        return false;
    }
    // Rooted before Main, since a garbage collection during the run could otherwise destroy the
    // object while its own code executes.
    Commandlet->AddToRoot();
    UE_LOG(LogCore, Display, "Running commandlet %s", *Class->GetName());
    OutExitCode = Commandlet->Main(Params);
    UE_LOG(LogCore, Display, "Commandlet %s ended with exit code %d", *Class->GetName(), OutExitCode);
    Commandlet->RemoveFromRoot();
    // True means only that Main ran: a non-zero exit code still ends here, so callers must read
    // OutExitCode too.
    return true;
}
