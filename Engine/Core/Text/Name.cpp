#include "Text/Name.h"

#include "Misc/AssertionMacros.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace BwNamePrivate
{
// One interned name. Entries never change or move once made, so a reader may keep a reference to one.
struct FNameEntry
{
    FString Spelling;
    // The text before a trailing "_N", in lower case, and N; -1 for a name without such a number.
    FString FoldedBase;
    int64 Number = -1;
};

// Splits "Base_12" into "Base" and 12. A name without a trailing number, or whose number has a leading zero
// or too many digits, keeps it all in its base, as the engine's names do.
void SplitNumber(const FString& Text, FString& OutBase, int64& OutNumber)
{
    OutBase = Text;
    OutNumber = -1;
    int32 Underscore = INDEX_NONE;
    if (!Text.FindLastChar('_', Underscore) || Underscore + 1 >= Text.Len())
    {
        return;
    }
    const FString Digits = Text.Mid(Underscore + 1);
    if (Digits.Len() > 9 || (Digits.Len() > 1 && Digits[0] == '0'))
    {
        return;
    }
    int64 Number = 0;
    for (int32 I = 0; I < Digits.Len(); ++I)
    {
        if (Digits[I] < '0' || Digits[I] > '9')
        {
            return;
        }
        Number = Number * 10 + (Digits[I] - '0');
    }
    OutBase = Text.Left(Underscore);
    OutNumber = Number;
}

class FNameTable
{
public:
    static FNameTable& Get()
    {
        // Never destroyed: names in other static objects may still be read while the process ends.
        static FNameTable* const Table = new FNameTable();
        return *Table;
    }

    // The index of the text's name, or -1 when no such name has been made.
    int64 Find(const FString& Folded)
    {
        if (Folded.IsEmpty() || Folded.Equals("none"))
        {
            return 0;
        }
        std::shared_lock<std::shared_mutex> Reading(Lock);
        const auto Found = ByFolded.find(Folded.ToStdString());
        return Found != ByFolded.end() ? static_cast<int64>(Found->second) : -1;
    }

    uint32 Intern(const FString& Text)
    {
        const FString Folded = Text.ToLower();
        if (const int64 Known = Find(Folded); Known >= 0)
        {
            return static_cast<uint32>(Known);
        }
        FNameEntry Entry = MakeEntry(Text);
        std::unique_lock<std::shared_mutex> Writing(Lock);
        // Another thread may have made the same name in between.
        const auto Found = ByFolded.find(Folded.ToStdString());
        if (Found != ByFolded.end())
        {
            return Found->second;
        }
        const uint32 NewIndex = Append(std::move(Entry));
        ByFolded.emplace(Folded.ToStdString(), NewIndex);
        return NewIndex;
    }

    int32 Num() const { return static_cast<int32>(Count.load(std::memory_order_acquire)); }

    // Without a lock: names are read far more often than made (every ordered container keyed by name compares
    // spellings), and an entry is complete before the count that covers it is published.
    const FNameEntry& Entry(uint32 Index) const
    {
        if (Index >= Count.load(std::memory_order_acquire))
        {
            Index = 0;
        }
        return Blocks[Index / BlockSize][Index % BlockSize];
    }

private:
    FNameTable() { Append(MakeEntry("None")); }

    // Under the writing lock. Blocks are made whole and never move, so a reader never sees one grow.
    uint32 Append(FNameEntry&& Entry)
    {
        const uint32 NewIndex = Count.load(std::memory_order_relaxed);
        checkf(NewIndex / BlockSize < MaxBlocks, "The name table is full (%u names)", NewIndex);
        if (NewIndex % BlockSize == 0)
        {
            Blocks[NewIndex / BlockSize] = std::make_unique<FNameEntry[]>(BlockSize);
        }
        Blocks[NewIndex / BlockSize][NewIndex % BlockSize] = std::move(Entry);
        Count.store(NewIndex + 1, std::memory_order_release);
        return NewIndex;
    }

    static FNameEntry MakeEntry(const FString& Text)
    {
        FNameEntry Entry;
        Entry.Spelling = Text;
        SplitNumber(Text, Entry.FoldedBase, Entry.Number);
        Entry.FoldedBase.ToLowerInline();
        return Entry;
    }

    static constexpr uint32 BlockSize = 4096;
    static constexpr uint32 MaxBlocks = 8192;
    std::shared_mutex Lock;
    // Spellings by index in blocks of BlockSize; index 0 is None. Count is how many entries are complete.
    std::array<std::unique_ptr<FNameEntry[]>, MaxBlocks> Blocks;
    std::atomic<uint32> Count = 0;
    std::unordered_map<std::string, uint32> ByFolded;
};
} // namespace BwNamePrivate

FName::FName(const char* Text) : Index(BwNamePrivate::FNameTable::Get().Intern(FString(Text))) {}

FName::FName(const FString& Text) : Index(BwNamePrivate::FNameTable::Get().Intern(Text)) {}

bool FName::FindExisting(const FString& Text, FName& OutName)
{
    const int64 Known = BwNamePrivate::FNameTable::Get().Find(Text.ToLower());
    if (Known < 0)
    {
        return false;
    }
    OutName.Index = static_cast<uint32>(Known);
    return true;
}

int32 FName::NumNames()
{
    return BwNamePrivate::FNameTable::Get().Num();
}

FString FName::ToString() const
{
    return BwNamePrivate::FNameTable::Get().Entry(Index).Spelling;
}

int32 FName::Compare(const FName& Other) const
{
    if (Index == Other.Index)
    {
        return 0;
    }
    BwNamePrivate::FNameTable& Table = BwNamePrivate::FNameTable::Get();
    const BwNamePrivate::FNameEntry& A = Table.Entry(Index);
    const BwNamePrivate::FNameEntry& B = Table.Entry(Other.Index);
    const int32 Bases = A.FoldedBase.Compare(B.FoldedBase, ESearchCase::CaseSensitive);
    if (Bases != 0)
    {
        return Bases;
    }
    return A.Number < B.Number ? -1 : (A.Number > B.Number ? 1 : 0);
}
