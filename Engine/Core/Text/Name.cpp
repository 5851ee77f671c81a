#include "Text/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
struct FNameTable
{
    std::mutex Lock;
    // Spellings by index; index 0 is None.
    std::deque<std::string> Spellings{std::string()};
    std::unordered_map<std::string, uint32> ByFolded{{std::string(), 0u}};

    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    uint32 Intern(const std::string& Text)
    {
        if (Text.empty() || Text == "None" || FString(Text).Equals("None", ESearchCase::IgnoreCase))
        {
            return 0;
        }
        const std::string Folded = FString(Text).ToLower().ToStdString();
        std::lock_guard<std::mutex> Guard(Lock);
        const auto Found = ByFolded.find(Folded);
        if (Found != ByFolded.end())
        {
            return Found->second;
        }
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Text);
        ByFolded.emplace(Folded, NewIndex);
        return NewIndex;
    }

    std::string Spelling(uint32 Index)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        return Index < Spellings.size() ? Spellings[Index] : std::string();
    }
};

// Splits "Base_12" into "Base" and 12; a name without a trailing number (or with a leading zero) keeps it all.
void SplitNumber(const std::string& Text, std::string& OutBase, int64& OutNumber)
{
    OutBase = Text;
    OutNumber = -1;
    const size_t Underscore = Text.rfind('_');
    if (Underscore == std::string::npos || Underscore + 1 >= Text.size())
    {
        return;
    }
    const std::string Digits = Text.substr(Underscore + 1);
    if (Digits.size() > 9 || (Digits.size() > 1 && Digits[0] == '0'))
    {
        return;
    }
    for (char C : Digits)
    {
        if (C < '0' || C > '9')
        {
            return;
        }
    }
    OutBase = Text.substr(0, Underscore);
    OutNumber = std::stoll(Digits);
}
} // namespace

FName::FName(const char* Text) : Index(FNameTable::Get().Intern(Text ? Text : "")) {}

FName::FName(const FString& Text) : Index(FNameTable::Get().Intern(Text.ToStdString())) {}

FString FName::ToString() const
{
    return Index == 0 ? FString("None") : FString(FNameTable::Get().Spelling(Index));
}

int32 FName::Compare(const FName& Other) const
{
    if (Index == Other.Index)
    {
        return 0;
    }
    std::string BaseA, BaseB;
    int64 NumberA = 0, NumberB = 0;
    SplitNumber(ToString().ToStdString(), BaseA, NumberA);
    SplitNumber(Other.ToString().ToStdString(), BaseB, NumberB);
    const int32 Bases = FString(BaseA).Compare(FString(BaseB), ESearchCase::IgnoreCase);
    if (Bases != 0)
    {
        return Bases;
    }
    return NumberA < NumberB ? -1 : (NumberA > NumberB ? 1 : 0);
}
