#include "HAL/PlatformProcess.h"

#include <cstdarg>
#include <curl/curl.h>
#include <microhttpd.h>

// libcurl and libmicrohttpd are opened on the first call into them, not when the program starts: most runs
// (a headless match, a game played offline) never fetch or serve anything, and the two bring some thirty
// libraries of their own (TLS, LDAP, Kerberos, SSH) that the loader would otherwise map and bind at every start.
// The functions the HTTP layer calls are defined here under the libraries' own names and pass each call on to
// the library's function; one the library can't give answers as the library does when it fails.
namespace BwHttpLibrariesPrivate
{
// Each library, opened once.
void* Curl()
{
    static void* const Handle = FPlatformProcess::GetDllHandleOnFirstUse("libcurl.so.4");
    return Handle;
}

void* MicroHttpd()
{
    static void* const Handle = FPlatformProcess::GetDllHandleOnFirstUse("libmicrohttpd.so.12");
    return Handle;
}
} // namespace BwHttpLibrariesPrivate

// Each function looks its target up once.
#define BW_CURL_FUNCTION(Name) BW_LIBRARY_FUNCTION(BwHttpLibrariesPrivate::Curl(), Name)
#define BW_MHD_FUNCTION(Name) BW_LIBRARY_FUNCTION(BwHttpLibrariesPrivate::MicroHttpd(), Name)

// The libraries' headers declare these with C linkage, which the definitions keep.
CURLcode curl_global_init(const long Flags)
{
    BW_CURL_FUNCTION(curl_global_init);
    return Real ? Real(Flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    BW_CURL_FUNCTION(curl_easy_init);
    return Real ? Real() : nullptr;
}

// In parentheses: curl's header makes these two names macros that check the value's type. Their last named
// argument is an enum, which clang warns va_start of; it is passed as the int it promotes to on this ABI, which is
// how libcurl's own va_start reads it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
CURLcode(curl_easy_setopt)(CURL* const Handle, const CURLoption Option, ...)
{
    BW_CURL_FUNCTION(curl_easy_setopt);
    if (!Real)
    {
        return CURLE_FAILED_INIT;
    }
    // The value's type follows from the option's number, as libcurl reads it.
    va_list Values;
    va_start(Values, Option);
    CURLcode Result;
    if (Option < CURLOPTTYPE_OBJECTPOINT)
    {
        Result = Real(Handle, Option, va_arg(Values, long));
    }
    else if (Option < CURLOPTTYPE_OFF_T)
    {
        // Data and function pointers alike.
        Result = Real(Handle, Option, va_arg(Values, void*));
    }
    else if (Option < CURLOPTTYPE_BLOB)
    {
        Result = Real(Handle, Option, va_arg(Values, curl_off_t));
    }
    else
    {
        Result = Real(Handle, Option, va_arg(Values, void*));
    }
    va_end(Values);
    return Result;
}

CURLcode(curl_easy_getinfo)(CURL* const Handle, const CURLINFO Info, ...)
{
    BW_CURL_FUNCTION(curl_easy_getinfo);
    if (!Real)
    {
        return CURLE_FAILED_INIT;
    }
    // Every kind of information is written through a pointer.
    va_list Values;
    va_start(Values, Info);
    const CURLcode Result = Real(Handle, Info, va_arg(Values, void*));
    va_end(Values);
    return Result;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void curl_easy_cleanup(CURL* const Handle)
{
    BW_CURL_FUNCTION(curl_easy_cleanup);
    if (Real)
    {
        Real(Handle);
    }
}

const char* curl_easy_strerror(const CURLcode Code)
{
    BW_CURL_FUNCTION(curl_easy_strerror);
    return Real ? Real(Code) : "libcurl is missing";
}

void curl_free(void* const Pointer)
{
    BW_CURL_FUNCTION(curl_free);
    if (Real)
    {
        Real(Pointer);
    }
}

CURLM* curl_multi_init()
{
    BW_CURL_FUNCTION(curl_multi_init);
    return Real ? Real() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* const Multi, CURL* const Handle)
{
    BW_CURL_FUNCTION(curl_multi_add_handle);
    return Real ? Real(Multi, Handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* const Multi, CURL* const Handle)
{
    BW_CURL_FUNCTION(curl_multi_remove_handle);
    return Real ? Real(Multi, Handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* const Multi, int* const Running)
{
    BW_CURL_FUNCTION(curl_multi_perform);
    return Real ? Real(Multi, Running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_cleanup(CURLM* const Multi)
{
    BW_CURL_FUNCTION(curl_multi_cleanup);
    return Real ? Real(Multi) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* const Multi, int* const Left)
{
    BW_CURL_FUNCTION(curl_multi_info_read);
    return Real ? Real(Multi, Left) : nullptr;
}

curl_slist* curl_slist_append(curl_slist* const List, const char* const Data)
{
    BW_CURL_FUNCTION(curl_slist_append);
    return Real ? Real(List, Data) : nullptr;
}

void curl_slist_free_all(curl_slist* const List)
{
    BW_CURL_FUNCTION(curl_slist_free_all);
    if (Real)
    {
        Real(List);
    }
}

CURLU* curl_url()
{
    BW_CURL_FUNCTION(curl_url);
    return Real ? Real() : nullptr;
}

void curl_url_cleanup(CURLU* const Url)
{
    BW_CURL_FUNCTION(curl_url_cleanup);
    if (Real)
    {
        Real(Url);
    }
}

CURLUcode curl_url_get(CURLU* const Url, const CURLUPart What, char** const Part, const unsigned int Flags)
{
    BW_CURL_FUNCTION(curl_url_get);
    return Real ? Real(Url, What, Part, Flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* const Url, const CURLUPart What, const char* const Part, const unsigned int Flags)
{
    BW_CURL_FUNCTION(curl_url_set);
    return Real ? Real(Url, What, Part, Flags) : CURLUE_OUT_OF_MEMORY;
}

MHD_Daemon* MHD_start_daemon(const unsigned int Flags, const uint16_t Port, const MHD_AcceptPolicyCallback Accept,
                             void* const AcceptContext, const MHD_AccessHandlerCallback Handler,
                             void* const HandlerContext, ...)
{
    // The options' list ends at MHD_OPTION_END: the library's own form that takes it as a va_list reads it.
    BW_MHD_FUNCTION(MHD_start_daemon_va);
    if (!Real)
    {
        return nullptr;
    }
    va_list Options;
    va_start(Options, HandlerContext);
    MHD_Daemon* const Daemon = Real(Flags, Port, Accept, AcceptContext, Handler, HandlerContext, Options);
    va_end(Options);
    return Daemon;
}

void MHD_stop_daemon(MHD_Daemon* const Daemon)
{
    BW_MHD_FUNCTION(MHD_stop_daemon);
    if (Real)
    {
        Real(Daemon);
    }
}

MHD_Result MHD_run(MHD_Daemon* const Daemon)
{
    BW_MHD_FUNCTION(MHD_run);
    return Real ? Real(Daemon) : MHD_NO;
}

const MHD_DaemonInfo* MHD_get_daemon_info(MHD_Daemon* const Daemon, const MHD_DaemonInfoType Type, ...)
{
    // The kinds the HTTP layer asks for take no further arguments.
    BW_MHD_FUNCTION(MHD_get_daemon_info);
    return Real ? Real(Daemon, Type) : nullptr;
}

const MHD_ConnectionInfo* MHD_get_connection_info(MHD_Connection* const Connection, const MHD_ConnectionInfoType Type,
                                                  ...)
{
    BW_MHD_FUNCTION(MHD_get_connection_info);
    return Real ? Real(Connection, Type) : nullptr;
}

int MHD_get_connection_values(MHD_Connection* const Connection, const MHD_ValueKind Kind,
                              const MHD_KeyValueIterator Iterator, void* const Context)
{
    BW_MHD_FUNCTION(MHD_get_connection_values);
    return Real ? Real(Connection, Kind, Iterator, Context) : -1;
}

const char* MHD_lookup_connection_value(MHD_Connection* const Connection, const MHD_ValueKind Kind,
                                        const char* const Key)
{
    BW_MHD_FUNCTION(MHD_lookup_connection_value);
    return Real ? Real(Connection, Kind, Key) : nullptr;
}

MHD_Response* MHD_create_response_from_buffer(const size_t Size, void* const Buffer, const MHD_ResponseMemoryMode Mode)
{
    BW_MHD_FUNCTION(MHD_create_response_from_buffer);
    return Real ? Real(Size, Buffer, Mode) : nullptr;
}

MHD_Response* MHD_create_response_from_callback(const uint64_t Size, const size_t BlockSize,
                                                const MHD_ContentReaderCallback Reader, void* const ReaderContext,
                                                const MHD_ContentReaderFreeCallback Free)
{
    BW_MHD_FUNCTION(MHD_create_response_from_callback);
    return Real ? Real(Size, BlockSize, Reader, ReaderContext, Free) : nullptr;
}

MHD_Result MHD_add_response_header(MHD_Response* const Response, const char* const Header, const char* const Content)
{
    BW_MHD_FUNCTION(MHD_add_response_header);
    return Real ? Real(Response, Header, Content) : MHD_NO;
}

MHD_Result MHD_queue_response(MHD_Connection* const Connection, const unsigned int Code, MHD_Response* const Response)
{
    BW_MHD_FUNCTION(MHD_queue_response);
    return Real ? Real(Connection, Code, Response) : MHD_NO;
}

void MHD_destroy_response(MHD_Response* const Response)
{
    BW_MHD_FUNCTION(MHD_destroy_response);
    if (Real)
    {
        Real(Response);
    }
}

#undef BW_MHD_FUNCTION
#undef BW_CURL_FUNCTION
