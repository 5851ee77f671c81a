#pragma once

#include "Text/String.h"

// Addresses as the HTTP layer takes them: only IP literals, never names, so no request waits on a name server.
namespace BwHttpAddress
{
// Whether the text is an IPv4 or IPv6 address ("192.168.1.20", "::1"; no brackets, no port).
bool IsIpLiteral(const FString& Host);
// Whether the URL is http:// or https:// to an IP literal ("[::1]" for IPv6), with an optional port. When it
// isn't, OutError says why ("the address example.com is not an IP address").
bool IsIpLiteralUrl(const FString& Url, FString& OutError);
// The host as a URL writes it: IPv6 addresses in brackets.
FString ForUrl(const FString& Host);
} // namespace BwHttpAddress
