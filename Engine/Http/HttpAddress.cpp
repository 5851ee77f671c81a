#include "HttpAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>

namespace BwHttpAddress
{
bool IsIpLiteral(const FString& Host)
{
    unsigned char Bytes[16];
    return inet_pton(AF_INET, *Host, Bytes) == 1 || inet_pton(AF_INET6, *Host, Bytes) == 1;
}

bool IsIpLiteralUrl(const FString& Url, FString& OutError)
{
    CURLU* Parsed = curl_url();
    if (!Parsed)
    {
        OutError = "the address can't be read";
        return false;
    }
    bool bOk = false;
    char* Scheme = nullptr;
    char* Host = nullptr;
    if (curl_url_set(Parsed, CURLUPART_URL, *Url, 0) != CURLUE_OK)
    {
        OutError = FString::Printf("%s is not an address", *Url);
    }
    else if (curl_url_get(Parsed, CURLUPART_SCHEME, &Scheme, 0) != CURLUE_OK ||
             !(FString(Scheme).Equals("http") || FString(Scheme).Equals("https")))
    {
        OutError = FString::Printf("%s is not an http:// or https:// address", *Url);
    }
    else if (curl_url_get(Parsed, CURLUPART_HOST, &Host, 0) != CURLUE_OK)
    {
        OutError = FString::Printf("%s names no host", *Url);
    }
    else
    {
        FString Bare(Host);
        if (Bare.StartsWith("[") && Bare.EndsWith("]"))
        {
            Bare = Bare.Mid(1, Bare.Len() - 2);
        }
        bOk = IsIpLiteral(Bare);
        if (!bOk)
        {
            OutError = FString::Printf("the address %s is not an IP address", Host);
        }
    }
    curl_free(Scheme);
    curl_free(Host);
    curl_url_cleanup(Parsed);
    return bOk;
}

FString ForUrl(const FString& Host)
{
    int32 Colon = INDEX_NONE;
    return Host.FindChar(':', Colon) ? "[" + Host + "]" : Host;
}
} // namespace BwHttpAddress
