#pragma once

#include "Text/String.h"

// Addresses as the HTTP layer takes them: IP literals, never names, so no request waits on a name server; only a
// request that says it may look names up (for servers on the internet) takes a named host.
namespace BwHttpAddress
{
// Whether the text is an IPv4 or IPv6 address ("192.168.1.20", "::1"; no brackets, no port).
bool IsIpLiteral(const FString& Host);
// Whether the URL is http:// or https:// to an IP literal ("[::1]" for IPv6), with an optional port. When it
// isn't, OutError says why ("the address example.com is not an IP address").
bool IsIpLiteralUrl(const FString& Url, FString& OutError);
// Whether the URL is http:// or https:// with a host (a name or an IP literal); when it isn't, OutError says why.
bool IsWebUrl(const FString& Url, FString& OutError);
// The URL's scheme in lower case ("http", "https") and its host without brackets, or false when it names none.
bool ReadSchemeAndHost(const FString& Url, FString& OutScheme, FString& OutHost);
// Whether the host is this machine: "localhost", 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const FString& Host);
// The host as a URL writes it: IPv6 addresses in brackets.
FString ForUrl(const FString& Host);
} // namespace BwHttpAddress
