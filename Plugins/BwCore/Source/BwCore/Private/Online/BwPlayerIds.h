#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class UNetConnection;
class UObject;
class UWorld;

// The ids a player is known by: join codes, the Epic ids of net connections and the player id the host keeps
// a player by.

// Every character of the text is a hexadecimal digit (true for an empty text).
bool BwIsHexDigits(const FString& Text);

// The text, trimmed of white space at both ends, is exactly 32 hexadecimal digits.
bool BwIsValidJoinCode(const FString& Text);

// A game's address as the online service gives it for a join code: a host name or IP address with an optional
// port ("192.168.1.20:7777", "[::1]:7777"), at most 255 characters, and no join code. Nothing else is travelled
// to: an address carrying a map, options or another code could send the game anywhere.
bool BwIsHostAddress(const FString& Text);

// The Epic id in a connection's remote address ("[EOS:<32 hex digits>:...]", brackets optional) in lower
// case; empty for an address that carries none.
FString BwEpicIdOfNetId(const FString& NetId);

// The player id for a player who reported an id and an Epic code over a connection with an Epic id (empty when
// it isn't an Epic link): "eos-" + the connection's id; else "eos-" + the code when bPreferCode and there is
// one, otherwise the reported id. The other candidate, when not empty and different, is a former id.
FString BwChoosePlayerId(const FString& ReportedId, const FString& EpicCode, const FString& ConnectionEpicId,
                         bool bPreferCode, TArray<FString>& OutFormerIds);

// The net id of an Epic id: "[EOS:<id>]" with the trimmed id in lower case.
FString BwNetIdOfEpicId(const FString& EpicId);

// The address this client joined ("host:port", or the net id of an Epic host); empty unless the world is a
// network client with a host in its address.
FString BwConnectionHostAddress(const UWorld* World);

// The address a connection's remote end reads as: "[EOS:<id>:<address>]" for a peer the online service vouched
// for (its ticket on a host, its join code on a joiner), with ":<port>" inside when asked; else the plain address.
FString BwConnectionNetId(const UNetConnection& Connection, bool bAppendPort = false);

// The Epic code this player reports to the host: a -BwEpicCode= that is a join code (trimmed), else this PC's
// EpicId while signed in, else empty.
FString BwGetEpicCode(const UObject* WorldContextObject);

// A link close reason's text for the log: "closed here", "closed by them", "timed out", "connection failed",
// "connection closed", "negotiation failed", or "lost" for any other.
FString BwLinkCloseReasonText(int32 Reason);
