// Travel addresses and their options (command lines, menus, joiners): an address that parses is written out
// again and parses to the same parts, and so is what is left once an option is removed.
#include "Engine/URL.h"
#include "BwFuzz.h"

#include <algorithm>

namespace BwFuzzUrlPrivate
{
bool SameOptions(const FURL& A, const FURL& B)
{
    return std::equal(A.Op.begin(), A.Op.end(), B.Op.begin(), B.Op.end(),
                      [](const FString& X, const FString& Y) { return X.Equals(Y, ESearchCase::CaseSensitive); });
}

bool SameMap(const FURL& A, const FURL& B)
{
    return A.Map.Equals(B.Map, ESearchCase::CaseSensitive);
}

// The whole address: the host's part too, which ToString leaves out.
FString WriteAddress(const FURL& URL)
{
    if (URL.IsLocalInternal())
    {
        return URL.ToString();
    }
    return FString::Printf("%s://%s/%s", *URL.Protocol, *URL.GetHostPortString(), *URL.ToString());
}

FURL Reparse(const FString& Text, const char* What)
{
    FURL Again;
    FString Error;
    BW_FUZZ_CHECK(FURL::Parse(Text, Again, Error), "%s \"%s\" is refused: %s", What, *Text, *Error);
    return Again;
}
} // namespace BwFuzzUrlPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzUrlPrivate;
    FURL URL;
    FString Error;
    if (!FURL::Parse(BwFuzz::ToText(Data, Size), URL, Error))
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "an address was refused without a reason");
        return 0;
    }
    const FString Written = WriteAddress(URL);
    const FURL Again = Reparse(Written, "the address written");
    BW_FUZZ_CHECK(SameMap(URL, Again) && SameOptions(URL, Again) && URL.Host == Again.Host && URL.Port == Again.Port &&
                      (URL.IsLocalInternal() || URL.Protocol == Again.Protocol),
                  "the address written parses otherwise: %s", *Written);
    if (!URL.Op.empty())
    {
        FString Name;
        FString Value;
        FURL::SplitOption(URL.Op.front(), Name, Value);
        FURL Fewer = URL;
        Fewer.RemoveOption(Name);
        const FString Shorter = WriteAddress(Fewer);
        const FURL Rest = Reparse(Shorter, "the address without an option");
        BW_FUZZ_CHECK(SameMap(Fewer, Rest) && SameOptions(Fewer, Rest),
                      "the address without the option %s parses otherwise: %s", *Name, *Shorter);
    }
    return 0;
}
