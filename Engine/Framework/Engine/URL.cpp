#include "Engine/URL.h"

#include "UObject/Package.h"

#include <algorithm>
#include <cctype>

namespace BwURLPrivate
{
bool HasControlCharacter(const FString& Text)
{
    return std::any_of(Text.ToStdString().begin(), Text.ToStdString().end(),
                       [](const char Character)
                       {
                           // Where char is signed, bytes from 0x80 up are negative and would count
                           // as below 0x20; the cast keeps non-ASCII text acceptable.
                           const unsigned char Code = static_cast<unsigned char>(Character);
                           return Code < 0x20 || Code == 0x7f;
                       });
}

bool IsMapName(const FString& Map)
{
    // A name without its leading slash is tested as if it had one, but is stored as written.
    return Map.StartsWith("/") ? IsValidPackageName(Map) : IsValidPackageName("/" + Map);
}

bool ReadPort(const FString& Text, int32& OutPort, FString& OutError)
{
    // At most five digits means at most 99999, so stoi can't overflow. Text that isn't a number
    // becomes 0 and fails the range check below, as 70000 does.
    const bool bDigits =
        !Text.IsEmpty() && Text.Len() <= 5 &&
        std::all_of(Text.ToStdString().begin(), Text.ToStdString().end(),
                    [](const char Character) { return std::isdigit(static_cast<unsigned char>(Character)); });
    const int32 Port = bDigits ? std::stoi(Text.ToStdString()) : 0;
    if (Port < 1 || Port > 65535)
    {
        OutError = FString::Printf("The port \"%s\" is no number from 1 to 65535.", *Text);
        return false;
    }
    OutPort = Port;
    return true;
}

// "host", "host:port", "[bracketed host]" or "[bracketed host]:port".
bool ReadHost(const FString& Text, FURL& URL, FString& OutError)
{
    FString HostPart = Text;
    FString PortPart;
    bool bHasPort = false;
    if (Text.StartsWith("["))
    {
        int32 Close = INDEX_NONE;
        // Close is the index of the bracket, so a value below 2 means nothing stands between the
        // two. For "[::1]:7777" it is 4, the host is "::1" and the port text "7777".
        if (!Text.FindChar(']', Close) || Close < 2)
        {
            OutError = FString::Printf("The host \"%s\" has no closing \"]\".", *Text);
            return false;
        }
        // The brackets only keep the colons inside from reading as a port: the host is what they hold, and it
        // may not hold what would end it when the address is written out again.
        HostPart = Text.Mid(1, Close - 1);
        if (HostPart.Contains("/") || HostPart.Contains("?") || HostPart.Contains("["))
        {
            OutError = FString::Printf("The host \"%s\" holds a \"/\", \"?\" or \"[\".", *Text);
            return false;
        }
        const FString After = Text.RightChop(Close + 1);
        if (!After.IsEmpty() && !After.StartsWith(":"))
        {
            OutError = FString::Printf("The host \"%s\" goes on after its \"]\".", *Text);
            return false;
        }
        bHasPort = !After.IsEmpty();
        PortPart = After.RightChop(1);
    }
    else
    {
        int32 Colon = INDEX_NONE;
        // Splits at the first colon, so an unbracketed "::1" has an empty host and is refused
        // below.
        bHasPort = Text.FindChar(':', Colon);
        if (bHasPort)
        {
            HostPart = Text.Left(Colon);
            PortPart = Text.RightChop(Colon + 1);
        }
    }
    if (HostPart.IsEmpty() || HostPart.Contains(" "))
    {
        OutError = FString::Printf("\"%s\" is no host.", *Text);
        return false;
    }
    URL.Host = HostPart;
    // A newly named host starts from the default port, so that it doesn't keep the one inherited
    // from the base address.
    URL.Port = FURL::DefaultPort;
    return !bHasPort || ReadPort(PortPart, URL.Port, OutError);
}

// What stands before the options: an optional "protocol://", then a host and an optional "/map", or a map.
bool ReadAddress(const FString& Text, FURL& URL, FString& OutError)
{
    FString Rest = Text;
    bool bHostFollows = false;
    const int32 ProtocolEnd = Rest.Find("://", ESearchCase::CaseSensitive);
    // The protocol must be at least one character long and all letters; otherwise the "://" stays
    // in the text and is read as part of the address.
    if (ProtocolEnd > 0 &&
        std::all_of(Rest.ToStdString().begin(), Rest.ToStdString().begin() + ProtocolEnd,
                    [](const char Character) { return std::isalpha(static_cast<unsigned char>(Character)); }))
    {
        URL.Protocol = Rest.Left(ProtocolEnd);
        Rest = Rest.RightChop(ProtocolEnd + 3);
        bHostFollows = true;
    }
    const bool bBracketed = Rest.StartsWith("[");
    const int32 Close = bBracketed ? Rest.Find("]", ESearchCase::CaseSensitive) : INDEX_NONE;
    // The search for the map starts at the closing bracket, so a slash inside the brackets stays
    // in the host part, where ReadHost refuses it. Without brackets Close is -1 and the search
    // starts at 0.
    const int32 MapSlash = Rest.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromStart, std::max(Close, 0));
    const FString FirstPart = MapSlash == INDEX_NONE ? Rest : Rest.Left(MapSlash);
    // A map name holds no "." or ":", so a first part that does names a machine.
    if (bHostFollows || bBracketed || FirstPart.Contains(".") || FirstPart.Contains(":"))
    {
        if (!ReadHost(FirstPart, URL, OutError))
        {
            return false;
        }
        // Another machine's map is its own: only the one named after the host is kept.
        URL.Map = MapSlash == INDEX_NONE ? FString() : Rest.RightChop(MapSlash + 1);
    }
    else if (!Rest.IsEmpty())
    {
        // Host and port are left as inherited, so a relative travel to a bare map name stays on
        // the base's host. An empty address, as in "?Name=Ann", keeps the inherited map as well.
        URL.Map = Rest;
    }
    if (!URL.Map.IsEmpty() && !IsMapName(URL.Map))
    {
        OutError = FString::Printf("\"%s\" is no map name.", *URL.Map);
        return false;
    }
    return true;
}

bool ReadOptions(const FString& Text, FURL& URL, FString& OutError)
{
    TArray<FString> Options;
    Text.ParseIntoArray(Options, "?", true);
    for (const FString& Written : Options)
    {
        const FString Option = Written.TrimStartAndEnd();
        // Refused here because AddOption ignores an option without a name, and the mistake would
        // go unreported.
        if (Option.StartsWith("="))
        {
            OutError = FString::Printf("The option \"%s\" has no name.", *Option);
            return false;
        }
        URL.AddOption(Option);
    }
    return true;
}
} // namespace BwURLPrivate

bool FURL::Parse(const FString& Text, FURL& OutURL, FString& OutError)
{
    return Parse(FURL(), Text, TRAVEL_Absolute, OutURL, OutError);
}

// The result is built apart and moved out at the end, so a failure leaves OutURL as it was, and
// Base and OutURL may be the same object.
bool FURL::Parse(const FURL& Base, const FString& Text, const ETravelType TravelType, FURL& OutURL, FString& OutError)
{
    using namespace BwURLPrivate;
    if (Text.Len() > MaxLength)
    {
        OutError = FString::Printf("The address is longer than %d characters.", MaxLength);
        return false;
    }
    if (HasControlCharacter(Text))
    {
        OutError = "The address holds a control character.";
        return false;
    }
    FURL Result;
    if (TravelType == TRAVEL_Relative)
    {
        Result.Protocol = Base.Protocol;
        Result.Host = Base.Host;
        Result.Port = Base.Port;
        Result.Map = Base.Map;
    }
    // Relative travel keeps the options as well as the address, partial travel the options alone,
    // and absolute travel nothing.
    if (TravelType == TRAVEL_Relative || TravelType == TRAVEL_Partial)
    {
        Result.Op = Base.Op;
    }
    const FString Trimmed = Text.TrimStartAndEnd();
    int32 Question = INDEX_NONE;
    const bool bHasOptions = Trimmed.FindChar('?', Question);
    // The blanks around the address and around each option are no part of them, wherever they stand.
    const FString Address = (bHasOptions ? Trimmed.Left(Question) : Trimmed).TrimStartAndEnd();
    if (!ReadAddress(Address, Result, OutError) ||
        (bHasOptions && !ReadOptions(Trimmed.RightChop(Question + 1), Result, OutError)))
    {
        return false;
    }
    OutURL = std::move(Result);
    return true;
}

void FURL::SplitOption(const FString& Option, FString& OutName, FString& OutValue)
{
    int32 Equals = INDEX_NONE;
    // The first "=" divides the option, so a value may hold more of them: "Key=a=b" gives "Key"
    // and "a=b". With none, the whole text is the name.
    if (Option.FindChar('=', Equals))
    {
        OutName = Option.Left(Equals);
        OutValue = Option.RightChop(Equals + 1);
        return;
    }
    OutName = Option;
    OutValue.Empty();
}

bool FURL::IsOptionNamed(const FString& Option, const FString& Name)
{
    FString OptionName;
    FString Value;
    SplitOption(Option, OptionName, Value);
    FString Wanted = Name;
    // Callers may write the name with or without its "=": "Name" and "Name=" find the same option.
    // An empty name matches nothing.
    Wanted.RemoveFromEnd("=");
    return !Wanted.IsEmpty() && OptionName == Wanted;
}

bool FURL::HasOption(const FString& Name) const
{
    return std::any_of(Op.begin(), Op.end(), [&Name](const FString& Option) { return IsOptionNamed(Option, Name); });
}

// Default is returned when the option is absent; one present without a value, such as "?flag",
// gives an empty string.
FString FURL::GetOption(const FString& Name, const FString& Default) const
{
    for (const FString& Option : Op)
    {
        if (IsOptionNamed(Option, Name))
        {
            FString OptionName;
            FString Value;
            SplitOption(Option, OptionName, Value);
            return Value;
        }
    }
    return Default;
}

void FURL::AddOption(const FString& Written)
{
    const FString Option = Written.TrimStartAndEnd();
    FString Name;
    FString Value;
    SplitOption(Option, Name, Value);
    if (Name.IsEmpty())
    {
        return;
    }
    for (FString& Existing : Op)
    {
        if (IsOptionNamed(Existing, Name))
        {
            // Replacing in place keeps one entry per name and its position: adding "a=3" to "a=1",
            // "b=2" gives "a=3", "b=2". When an address repeats a name, the last value therefore
            // wins.
            Existing = Option;
            return;
        }
    }
    Op.push_back(Option);
}

void FURL::RemoveOption(const FString& Name)
{
    std::erase_if(Op, [&Name](const FString& Option) { return IsOptionNamed(Option, Name); });
}

FString FURL::ToString() const
{
    // Protocol, host and port are left out, so parsing this text again doesn't bring the host
    // back.
    return Map + GetOptionsString();
}

FString FURL::GetHostPortString() const
{
    // A host that holds a colon gets its brackets back, so that ReadHost can tell it from the
    // port: "::1" becomes "[::1]:7777" for port 7777.
    return FString::Printf(Host.Contains(":") ? "[%s]:%d" : "%s:%d", *Host, Port);
}

FString FURL::GetOptionsString() const
{
    FString Result;
    for (const FString& Option : Op)
    {
        // The "?" goes before every option, the first included, so the text can follow a map name
        // directly and is empty when there are no options.
        Result += "?";
        Result += Option;
    }
    return Result;
}
