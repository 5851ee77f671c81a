/*
 * Turns a hosted game's state into the text of a LAN datagram, turns a received datagram back into
 * a game entry, and works out which broadcast addresses to send to. Writing and reading share the
 * format tag and the value cleaning, so a change to either must suit both directions. The reader
 * treats its bytes as untrusted: it repairs the encoding, checks the tag, gathers the known keys
 * and needs a port in range before it writes any result. Other values that are missing or
 * malformed fall back to defaults and don't reject the game.
 */
#include "Online/BwLanAnnouncement.h"

#include "BwLog.h"
#include "Misc/Guid.h"
#include "NetAdapters.h"
#include "Online/BwLanSubsystem.h"
#include "Online/BwPlayerIds.h"
#include "Text/Utf8.h"

#include <algorithm>
#include <cwctype>

namespace BwLanAnnouncementPrivate
{
// The announcement's first line. A datagram whose first line differs, letter case aside, is
// ignored.
constexpr const char* FormatTag = "Brambleward-LAN 1";
constexpr uint32 EveryNetwork = 0xFFFFFFFFu;
constexpr int32 MaxWave = 1000000;
constexpr int32 MaxPlayers = 64;
constexpr int32 MaxPort = 65535;

bool IsControl(const uint32 Codepoint)
{
    // The C library's test, and the C1 controls and line separators whatever the locale says of them.
    return std::iswcntrl(static_cast<wint_t>(Codepoint)) || Codepoint < 0x20 ||
           (Codepoint >= 0x7F && Codepoint <= 0x9F) || Codepoint == 0x2028 || Codepoint == 0x2029;
}

// 1 to 9 decimal digits whose value lies in Least..Most.
bool ReadBoundedNumber(const FString& Text, const int32 Least, const int32 Most, int32& OutValue)
{
    // Nine digits at most keep std::stoi within int32: 999,999,999 fits, while ten digits could
    // overflow and throw. Signs and spaces fail the digit test. On failure OutValue is left alone,
    // so the caller's default stands.
    if (Text.Len() < 1 || Text.Len() > 9 ||
        !std::all_of(Text.ToStdString().begin(), Text.ToStdString().end(),
                     [](const char C) { return C >= '0' && C <= '9'; }))
    {
        return false;
    }
    const int32 Value = std::stoi(Text.ToStdString());
    if (Value < Least || Value > Most)
    {
        return false;
    }
    OutValue = Value;
    return true;
}

// The announcement's keys, each taken from its first line.
struct FLanValues
{
    static constexpr const char* Keys[] = {"Id",   "Port",  "Code", "Host",    "Theme",      "Map",
                                           "Mode", "Watch", "Wave", "Players", "Difficulty", "Version"};
    TMap<FString, FString> Values;

    void Take(const FString& Key, const FString& Value)
    {
        for (const char* Known : Keys)
        {
            if (Key.Equals(Known, ESearchCase::IgnoreCase))
            {
                // Stored under the spelling in Keys, so a line "PORT=7777" is found by
                // Get("Port"). emplace leaves an existing entry alone, which makes the first line
                // win, and unknown keys are dropped, so a datagram can't add more entries than
                // Keys has.
                Values.emplace(FString(Known), Value);
                return;
            }
        }
    }
    const FString* Find(const char* Key) const
    {
        const auto Found = Values.find(FString(Key));
        return Found == Values.end() ? nullptr : &Found->second;
    }
    FString Get(const char* Key) const
    {
        const FString* Value = Find(Key);
        return Value ? *Value : FString();
    }
};
} // namespace BwLanAnnouncementPrivate

// Counts characters, not bytes, so a multi-byte character is never cut in half. Turning line feeds
// into spaces keeps a value on its own line: a host name holding a line feed and "Port=1" can't
// add a Port line. Trimming comes last, so spaces left by the cut or by control characters go too.
FString BwCleanLanValue(const FString& Value)
{
    using namespace BwLanAnnouncementPrivate;
    std::string Cleaned;
    size_t Index = 0;
    uint32 Codepoint = 0;
    for (int32 Count = 0; Count < BwLanMaxValueCharacters && FUtf8::DecodeNext(Value.ToStdString(), Index, Codepoint);
         ++Count)
    {
        FUtf8::Append(Cleaned, IsControl(Codepoint) ? uint32(' ') : Codepoint);
    }
    return FString(std::move(Cleaned)).TrimStartAndEnd();
}

FString BwMakeLanAnnouncement(const FBwLanAnnouncement& A)
{
    TArray<FString> Lines;
    Lines.push_back(BwLanAnnouncementPrivate::FormatTag);
    Lines.push_back("Id=" + A.Id);
    Lines.push_back(FString::Printf("Port=%d", A.Port));
    // Code and Watch are written only when set; the reader takes a missing line as no code and not
    // watching.
    if (!A.Code.IsEmpty())
    {
        Lines.push_back("Code=" + A.Code);
    }
    Lines.push_back("Host=" + BwCleanLanValue(A.Host));
    Lines.push_back("Theme=" + BwCleanLanValue(A.Theme));
    Lines.push_back(FString("Mode=") + (A.bEndless ? "Endless" : "Quick"));
    if (A.bWatch)
    {
        Lines.push_back("Watch=1");
    }
    Lines.push_back("Map=" + BwCleanLanValue(A.Map));
    Lines.push_back(FString::Printf("Wave=%d", A.Wave));
    Lines.push_back(FString::Printf("Players=%d", A.Players));
    Lines.push_back("Difficulty=" + BwCleanLanValue(A.Difficulty));
    Lines.push_back("Version=" + BwCleanLanValue(A.Version));
    return FString::Join(Lines, "\n");
}

bool UBwLanSubsystem::ParseAnnouncement(const uint8* Bytes, int32 Count, const FString& SenderIp, FBwLanGame& OutGame,
                                        FString& OutId)
{
    using namespace BwLanAnnouncementPrivate;
    if (!Bytes || Count <= 0)
    {
        return false;
    }
    // One ending zero byte is accepted and dropped, so senders may include their string's
    // terminator. A datagram of just that byte becomes empty text and fails the tag test below.
    if (Bytes[Count - 1] == 0)
    {
        --Count;
    }
    // Malformed bytes read as U+FFFD, so what follows sees only whole characters.
    std::string Text;
    const std::string_view Raw(reinterpret_cast<const char*>(Bytes), static_cast<size_t>(Count));
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Raw, Index, Codepoint))
    {
        FUtf8::Append(Text, Codepoint);
    }
    TArray<FString> Lines;
    FString(std::move(Text)).ParseIntoArrayLines(Lines, true);
    if (Lines.empty() || !Lines[0].Equals(FormatTag, ESearchCase::IgnoreCase))
    {
        return false;
    }
    FLanValues Values;
    for (size_t Line = 1; Line < Lines.size(); ++Line)
    {
        FString Key;
        FString Value;
        if (Lines[Line].Split("=", &Key, &Value, ESearchCase::CaseSensitive))
        {
            Values.Take(Key, Value);
        }
    }
    // The port is the one value a game can't be listed without. It is checked before the outputs
    // are touched, so a false return leaves OutGame and OutId as they were.
    int32 Port = 0;
    if (!ReadBoundedNumber(Values.Get("Port"), 1, MaxPort, Port))
    {
        return false;
    }

    OutGame = FBwLanGame();
    OutId.Empty();
    // Joined where it was heard: a code only says the game is also reachable by code, since anyone on the network
    // can announce any code.
    OutGame.Address = FString::Printf("%s:%d", *SenderIp, Port);
    const FString Code = Values.Get("Code");
    if (BwIsValidJoinCode(Code))
    {
        OutGame.JoinCode = Code.TrimStartAndEnd().ToLower();
    }
    OutGame.Host = BwCleanLanValue(Values.Get("Host"));
    OutGame.Theme = BwCleanLanValue(Values.Get("Theme"));
    OutGame.Map = BwCleanLanValue(Values.Get("Map"));
    OutGame.Difficulty = BwCleanLanValue(Values.Get("Difficulty"));
    OutGame.Version = BwCleanLanValue(Values.Get("Version"));
    OutGame.bEndless = Values.Get("Mode").Equals("Endless", ESearchCase::IgnoreCase);
    OutGame.bWatch = Values.Get("Watch").Equals("1", ESearchCase::CaseSensitive);
    // The results are ignored because a number that fails leaves the 0 from the reset above:
    // "Players=65" lists the game with 0 players.
    ReadBoundedNumber(Values.Get("Wave"), 0, MaxWave, OutGame.Wave);
    ReadBoundedNumber(Values.Get("Players"), 0, MaxPlayers, OutGame.Players);
    const FString Id = Values.Get("Id");
    FGuid Guid;
    // Without a well-formed id OutId stays empty, and the caller then tells the game apart by its
    // address.
    if (Id.Len() == 32 && FGuid::ParseExact(Id, EGuidFormats::Digits, Guid))
    {
        OutId = Id;
    }
    return true;
}

TArray<uint32> BwLanBroadcastAddressesFrom(const TArray<FNetAdapterAddress>& Adapters)
{
    TArray<uint32> Addresses{BwLanAnnouncementPrivate::EveryNetwork};
    for (const FNetAdapterAddress& Adapter : Adapters)
    {
        // Prefixes 31 and 32 leave no broadcast address, and prefix 0 would shift a 32-bit value
        // by 32, which is undefined.
        if (!Adapter.bUp || Adapter.bLoopback || Adapter.PrefixLength < 1 || Adapter.PrefixLength > 30)
        {
            continue;
        }
        const uint32 Broadcast = Adapter.Address | ((1u << (32 - Adapter.PrefixLength)) - 1u);
        // Two adapters on one network, such as cable and wireless, give the same broadcast
        // address; sending to it twice would only repeat the datagram.
        if (std::find(Addresses.begin(), Addresses.end(), Broadcast) == Addresses.end())
        {
            Addresses.push_back(Broadcast);
        }
    }
    return Addresses;
}

TArray<uint32> BwLanBroadcastAddresses()
{
    TArray<FNetAdapterAddress> Adapters;
    FString Error;
    if (!BwListNetAdapters(Adapters, Error))
    {
        UE_LOG(LogBwCore, Warning,
               "LAN: couldn't list this PC's networks (%s), so games are announced with 255.255.255.255 only.", *Error);
        return TArray<uint32>{BwLanAnnouncementPrivate::EveryNetwork};
    }
    return BwLanBroadcastAddressesFrom(Adapters);
}
