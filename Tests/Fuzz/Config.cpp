// Ini text (shipped config, the player's settings): the sections, keys and values a text gives are written
// out and read back the same, and the text written reads back to the same text.
#include "BwFuzz.h"
#include "Config/ConfigFile.h"

#include <algorithm>

namespace BwFuzzConfigPrivate
{
// Case counts: a key that comes back as "volume" after "Volume" is a difference. It also serves as
// the predicate of std::equal below.
bool SameStrings(const FString& A, const FString& B)
{
    return A.Equals(B, ESearchCase::CaseSensitive);
}

// Walks both sections in step, so the order of the keys, and of the values under one key, has to
// match as well as their contents.
bool SameSection(const FConfigSection& A, const FConfigSection& B)
{
    // The loop tests only ItA against its end, so equal sizes are what keep ItB from running past
    // its own.
    if (A.GetEntries().size() != B.GetEntries().size())
    {
        return false;
    }
    for (auto ItA = A.GetEntries().begin(), ItB = B.GetEntries().begin(); ItA != A.GetEntries().end(); ++ItA, ++ItB)
    {
        // The value counts are compared before std::equal, which is given no end for the second
        // range: with three values against two it would read a third that isn't there.
        if (!SameStrings(ItA->first, ItB->first) || ItA->second.size() != ItB->second.size() ||
            !std::equal(ItA->second.begin(), ItA->second.end(), ItB->second.begin(), SameStrings))
        {
            return false;
        }
    }
    return true;
}

bool SameFile(const FConfigFile& A, const FConfigFile& B)
{
    if (A.GetSections().size() != B.GetSections().size())
    {
        return false;
    }
    for (auto ItA = A.GetSections().begin(), ItB = B.GetSections().begin(); ItA != A.GetSections().end(); ++ItA, ++ItB)
    {
        if (!SameStrings(ItA->first, ItB->first) || !SameSection(ItA->second, ItB->second))
        {
            return false;
        }
    }
    return true;
}
} // namespace BwFuzzConfigPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzConfigPrivate;
    FConfigFile File;
    File.Combine(BwFuzz::ToText(Data, Size));
    const FString Written = File.ToText();
    FConfigFile Again;
    Again.Combine(Written);
    // Comparing the parsed files catches what the texts alone can't: a key dropped by the first
    // ToText would be missing from both texts, and they would still agree.
    BW_FUZZ_CHECK(SameFile(File, Again), "the written text reads back to other sections, keys or values:\n%s",
                  *Written);
    const FString Rewritten = Again.ToText();
    BW_FUZZ_CHECK(SameStrings(Rewritten, Written), "the text read back writes otherwise:\n%s\n%s", *Written,
                  *Rewritten);
    return 0;
}
