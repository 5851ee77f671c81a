#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "URL.generated.h"

// How a travel address is read against the address of the world it leaves. Sent to joiners, so the numbers
// are fixed.
UENUM()
enum ETravelType : uint8
{
    // The address stands on its own.
    TRAVEL_Absolute = 0,
    // Keeps the current options; the address gives the map and more options.
    TRAVEL_Partial = 1,
    // Keeps the current host, map and options; the address changes what it names.
    TRAVEL_Relative = 2,
    TRAVEL_MAX = 3,
};

// A travel address: "L_Meadow?listen?Mode=Endless", "/Game/Maps/L_Meadow?Seed=42", "192.168.1.5:7777" or
// "[EOS:0123...]:7777/L_Meadow?Name=Ann". The map is a short name or a package path; each option is "Name" or
// "Name=Value" and names compare without regard to case. Blanks around the address and around each option are
// dropped, so that an address written out (ToString) parses back to the same options.
struct FURL
{
    static constexpr const char* DefaultProtocol = "unreal";
    static constexpr int32 DefaultPort = 7777;
    // Longer addresses are refused: they come from menus, command lines and joiners.
    static constexpr int32 MaxLength = 4096;

    FString Protocol = DefaultProtocol;
    // Empty for a map on this machine; a bracketed host ("[EOS:...]:7777") without its brackets.
    FString Host;
    int32 Port = DefaultPort;
    FString Map;
    // In the order they were given; AddOption keeps one option per name.
    TArray<FString> Op;

    // Reads an address on its own (absolute travel). False, with the reason, for an address that is too long,
    // holds a control character, names an invalid map or port, or has an option without a name.
    static bool Parse(const FString& Text, FURL& OutURL, FString& OutError);
    // Reads an address against the current one: relative travel keeps Base's host, map and options, partial
    // travel its options; the address's own map and options then replace them.
    static bool Parse(const FURL& Base, const FString& Text, ETravelType TravelType, FURL& OutURL, FString& OutError);

    // "Name" matches the option "Name" and "Name=..."; a trailing "=" in the name is allowed ("Mode=").
    bool HasOption(const FString& Name) const;
    // The text after "Name=" (empty for a plain "Name"), or Default when the option is missing.
    FString GetOption(const FString& Name, const FString& Default = FString()) const;
    // Adds "Name" or "Name=Value" (without the blanks around it), replacing an option of the same name.
    void AddOption(const FString& Option);
    // Removes every option of that name, with or without a value.
    void RemoveOption(const FString& Name);

    // The map and options as an address, without protocol or host: "L_Meadow?listen?Mode=Endless".
    FString ToString() const;
    // "host:port", for a remote address.
    FString GetHostPortString() const;
    // The options as one text, each after a "?" ("?listen?Mode=Endless"), as the game mode receives them.
    FString GetOptionsString() const;
    // Whether the address names a map on this machine (no host).
    bool IsLocalInternal() const { return Host.IsEmpty(); }

    // Splits "Name=Value" at the first "=" ("Name" alone gives an empty value).
    static void SplitOption(const FString& Option, FString& OutName, FString& OutValue);
    // Whether Option is named Name (case ignored; Name may end in "=").
    static bool IsOptionNamed(const FString& Option, const FString& Name);
};
