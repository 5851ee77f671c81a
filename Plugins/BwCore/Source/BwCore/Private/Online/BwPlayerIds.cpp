/*
 * Converts and checks the text forms of a player's id, with no state of its own: a bare 32-digit
 * code, the bracketed net id of a connection and the "eos-" player id. BwEpicIdOfNetId reads back
 * what BwNetIdOfEpicId and BwConnectionNetId write, so a change to that format has to be made on
 * both sides.
 */
#include "Online/BwPlayerIds.h"

#include "Engine/Engine.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwEpicOnlineSubsystem.h"

#include <cctype>

namespace BwPlayerIdsPrivate
{
constexpr int32 EpicIdLength = 32;
} // namespace BwPlayerIdsPrivate

bool BwIsHexDigits(const FString& Text)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        // isxdigit is undefined for negative values, which a plain char outside ASCII can have;
        // the cast keeps it in range.
        if (!std::isxdigit(static_cast<unsigned char>(Text[Index])))
        {
            return false;
        }
    }
    return true;
}

bool BwIsValidJoinCode(const FString& Text)
{
    const FString Code = Text.TrimStartAndEnd();
    return Code.Len() == BwPlayerIdsPrivate::EpicIdLength && BwIsHexDigits(Code);
}

bool BwIsHostAddress(const FString& Text)
{
    constexpr int32 MostAddressCharacters = 255;
    // A join code consists of characters the loop below accepts, so it has to be ruled out here.
    if (Text.IsEmpty() || Text.Len() > MostAddressCharacters || BwIsValidJoinCode(Text))
    {
        return false;
    }
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char Character = Text[Index];
        const bool bAllowed = (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
                              (Character >= '0' && Character <= '9') || Character == '.' || Character == '-' ||
                              Character == ':' || Character == '[' || Character == ']';
        if (!bAllowed)
        {
            return false;
        }
    }
    return true;
}

FString BwEpicIdOfNetId(const FString& NetId)
{
    FString Rest = NetId.TrimStartAndEnd();
    Rest.RemoveFromStart("[", ESearchCase::CaseSensitive);
    Rest.RemoveFromEnd("]", ESearchCase::CaseSensitive);
    if (!Rest.RemoveFromStart("EOS:", ESearchCase::IgnoreCase))
    {
        return FString();
    }
    int32 Colon = INDEX_NONE;
    const FString Id = (Rest.FindChar(':', Colon) ? Rest.Left(Colon) : Rest).TrimStartAndEnd();
    if (Id.Len() != BwPlayerIdsPrivate::EpicIdLength || !BwIsHexDigits(Id))
    {
        return FString();
    }
    return Id.ToLower();
}

FString BwChoosePlayerId(const FString& ReportedId, const FString& EpicCode, const FString& ConnectionEpicId,
                         const bool bPreferCode, TArray<FString>& OutFormerIds)
{
    OutFormerIds.clear();
    // The connection's id outranks both the reported id and the code, and neither of them becomes
    // a former id.
    if (!ConnectionEpicId.IsEmpty())
    {
        return "eos-" + ConnectionEpicId;
    }
    const FString CodeId = EpicCode.IsEmpty() ? FString() : "eos-" + EpicCode;
    const bool bTakesCode = bPreferCode && !CodeId.IsEmpty();
    // Reported "p1" with code "ab" gives the id "p1" and the former id "eos-ab"; with bPreferCode
    // the two swap places.
    const FString PlayerId = bTakesCode ? CodeId : ReportedId;
    const FString& Other = bTakesCode ? ReportedId : CodeId;
    if (!Other.IsEmpty() && !Other.Equals(PlayerId, ESearchCase::IgnoreCase))
    {
        OutFormerIds.push_back(Other);
    }
    return PlayerId;
}

FString BwNetIdOfEpicId(const FString& EpicId)
{
    return FString::Printf("[%s%s]", "EOS:", *EpicId.TrimStartAndEnd().ToLower());
}

FString BwConnectionHostAddress(const UWorld* const World)
{
    if (!World || !World->IsNetMode(NM_Client))
    {
        return FString();
    }
    const UEngine* const Engine = UEngine::GetEngineForWorld(World);
    const FWorldContext* const Context = Engine ? Engine->GetWorldContextFromWorld(World) : nullptr;
    if (!Context || Context->LastURL.Host.IsEmpty())
    {
        return FString();
    }
    const FString& Host = Context->LastURL.Host;
    if (Host.StartsWith("EOS:", ESearchCase::IgnoreCase))
    {
        // The 4 characters dropped are "EOS:", and the URL's port is left out for such a host.
        return BwNetIdOfEpicId(Host.RightChop(4));
    }
    return FString::Printf("%s:%d", *Host, Context->LastURL.Port);
}

FString BwConnectionNetId(const UNetConnection& Connection, const bool bAppendPort)
{
    const FString Address = Connection.LowLevelGetRemoteAddress(bAppendPort);
    if (Connection.LinkPeerId.IsEmpty())
    {
        return Address;
    }
    // The id stands before the address, so the colons of a port or an IPv6 address don't disturb
    // BwEpicIdOfNetId.
    return FString::Printf("[EOS:%s:%s]", *Connection.LinkPeerId.ToLower(), *Address);
}

FString BwGetEpicCode(const UObject* const WorldContextObject)
{
    FString Code;
    // A malformed value on the command line is ignored, and the signed-in id is used instead.
    if (FParse::Value(*FCommandLine::Get(), "BwEpicCode=", Code) && BwIsValidJoinCode(Code))
    {
        return Code.TrimStartAndEnd();
    }
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(WorldContextObject);
    return Online && Online->Status == EBwOnlineStatus::SignedIn ? Online->EpicId : FString();
}

FString BwLinkCloseReasonText(const int32 Reason)
{
    // The numbers are ENetLinkCloseReason values, cast to int32 on the way to OnPeerLinkClosed,
    // which itself relies on 1 meaning closed here.
    switch (Reason)
    {
    case 1:
        return "closed here";
    case 2:
        return "closed by them";
    case 3:
        return "timed out";
    case 7:
        return "connection failed";
    case 8:
        return "connection closed";
    case 9:
        return "negotiation failed";
    default:
        return "lost";
    }
}
