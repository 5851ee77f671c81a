/*
 * Takes URLs apart and decides which hosts a request may name. ReadSchemeAndHost does the parsing
 * with curl; IsWebUrl builds on it to demand http or https and a host, and IsIpLiteralUrl further
 * demands an IP literal. Hosts are judged from their text alone, without a name lookup.
 */
#include "HttpAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstring>

namespace BwHttpAddress
{
bool IsIpLiteral(const FString& Host)
{
    unsigned char Bytes[16];
    return inet_pton(AF_INET, *Host, Bytes) == 1 || inet_pton(AF_INET6, *Host, Bytes) == 1;
}

bool ReadSchemeAndHost(const FString& Url, FString& OutScheme, FString& OutHost)
{
    CURLU* Parsed = curl_url();
    if (!Parsed)
    {
        return false;
    }
    char* Scheme = nullptr;
    char* Host = nullptr;
    const bool bRead = curl_url_set(Parsed, CURLUPART_URL, *Url, 0) == CURLUE_OK &&
                       curl_url_get(Parsed, CURLUPART_SCHEME, &Scheme, 0) == CURLUE_OK &&
                       curl_url_get(Parsed, CURLUPART_HOST, &Host, 0) == CURLUE_OK;
    if (bRead)
    {
        OutScheme = FString(Scheme).ToLower();
        OutHost = Host;
        // Curl returns an IPv6 host in its brackets, which inet_pton rejects: "[::1]" becomes
        // "::1".
        if (OutHost.StartsWith("[") && OutHost.EndsWith("]"))
        {
            OutHost = OutHost.Mid(1, OutHost.Len() - 2);
        }
    }
    // Curl allocated both strings; curl_free accepts the null left by a step that didn't run.
    curl_free(Scheme);
    curl_free(Host);
    curl_url_cleanup(Parsed);
    return bRead;
}

bool IsWebUrl(const FString& Url, FString& OutError)
{
    FString Scheme;
    FString Host;
    if (!ReadSchemeAndHost(Url, Scheme, Host) || Host.IsEmpty())
    {
        OutError = FString::Printf("%s is not an address with a host", *Url);
        return false;
    }
    if (!Scheme.Equals("http") && !Scheme.Equals("https"))
    {
        OutError = FString::Printf("%s is not an http:// or https:// address", *Url);
        return false;
    }
    return true;
}

bool IsIpLiteralUrl(const FString& Url, FString& OutError)
{
    FString Scheme;
    FString Host;
    if (!IsWebUrl(Url, OutError) || !ReadSchemeAndHost(Url, Scheme, Host))
    {
        return false;
    }
    if (!IsIpLiteral(Host))
    {
        OutError = FString::Printf("the address %s is not an IP address", *Host);
        return false;
    }
    return true;
}

bool IsLoopbackHost(const FString& Host)
{
    unsigned char Bytes[16];
    if (inet_pton(AF_INET, *Host, Bytes) == 1)
    {
        // inet_pton writes the address in network order, so the first byte is the 127 of
        // 127.0.0.1.
        return Bytes[0] == 127;
    }
    static const unsigned char Loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (inet_pton(AF_INET6, *Host, Bytes) == 1)
    {
        return std::memcmp(Bytes, Loopback6, sizeof(Bytes)) == 0;
    }
    return Host.Equals("localhost", ESearchCase::IgnoreCase);
}

FString ForUrl(const FString& Host)
{
    int32 Colon = INDEX_NONE;
    return Host.FindChar(':', Colon) ? "[" + Host + "]" : Host;
}
} // namespace BwHttpAddress
