// Rules patches (the file of "BwRulesPatch="): a patch read is applied to copies of the shipped rules, towers and
// enemies ("rules", "tower:Frost", "enemy:Grunt"). Applying stops at the first change that can't be made, with a
// reason, after one note per change made; what it leaves is what the changes before the refused one make alone.
// A patch applied twice leaves what it left once, and its fingerprint is eight hexadecimal digits.
#include "BwFuzz.h"
#include "Engine/DataAsset.h"
#include "Profile/BwRulesPatch.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace BwFuzzRulesPatchPrivate
{
// A target kind and its shipped assets: "rules" has one, the others one per name.
struct FTargetKind
{
    const char* Prefix;
    const char* Folder;
    const char* FilePrefix;
};

constexpr FTargetKind TargetKinds[] = {
    {"tower:", "/Game/Data/Towers", "DA_Tower_"},
    {"enemy:", "/Game/Data/Enemies", "DA_Enemy_"},
};

UObject* LoadShipped(const FString& Folder, const FString& Name)
{
    return StaticLoadObject(UDataAsset::StaticClass(), FString::Printf("%s/%s.%s", *Folder, *Name, *Name));
}

// The copies one application works on, made when a change first names them.
class FTargets
{
public:
    UObject* Resolve(const FBwRulesChange& Change)
    {
        const FString Key = Change.Target.ToLower();
        if (const auto Found = Copies.find(Key); Found != Copies.end())
        {
            return Found->second.Get();
        }
        UObject* const Shipped = FindShipped(Change.Target);
        if (!Shipped)
        {
            return nullptr;
        }
        UObject* const Copy = StaticDuplicateObject(Shipped, nullptr);
        Copies.emplace(Key, TStrongObjectPtr<UObject>(Copy));
        return Copy;
    }

    // Every copy's fields, by target.
    FString Describe() const
    {
        FString Text;
        for (const auto& [Key, Copy] : Copies)
        {
            FString Fields;
            FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(FJsonObjectConverter::UObjectToJsonObject(*Copy.Get())),
                                       FCondensedJsonStringWriterFactory::Create(&Fields));
            Text += Key + "=" + Fields + "\n";
        }
        return Text;
    }

    bool Names(const FString& Key) const { return Copies.contains(Key); }

private:
    static UObject* FindShipped(const FString& Target)
    {
        if (Target.Equals("rules", ESearchCase::IgnoreCase))
        {
            return LoadShipped("/Game/Data", "DA_Rules_Bramble");
        }
        for (const FTargetKind& Kind : TargetKinds)
        {
            if (!Target.StartsWith(Kind.Prefix, ESearchCase::IgnoreCase))
            {
                continue;
            }
            const FString Name = Target.RightChop(static_cast<int32>(std::strlen(Kind.Prefix)));
            // A plain name only: a path in it would reach other assets.
            const bool bPlain =
                !Name.IsEmpty() &&
                std::all_of(Name.ToStdString().begin(), Name.ToStdString().end(),
                            [](const char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; });
            return bPlain ? LoadShipped(Kind.Folder, Kind.FilePrefix + Name) : nullptr;
        }
        return nullptr;
    }

    TMap<FString, TStrongObjectPtr<UObject>> Copies;
};

struct FApplied
{
    bool bApplied = false;
    TArray<FString> Notes;
    FString Error;
};

FApplied Apply(const FBwRulesPatch& Patch, FTargets& Targets)
{
    FApplied Result;
    Result.bApplied = Patch.Apply([&Targets](const FBwRulesChange& Change) { return Targets.Resolve(Change); },
                                  Result.Notes, Result.Error);
    return Result;
}

void CheckFingerprint(const FString& Text)
{
    const FString Fingerprint = FBwRulesPatch::Fingerprint(Text);
    BW_FUZZ_CHECK(Fingerprint.Len() == 8 &&
                      std::all_of(Fingerprint.ToStdString().begin(), Fingerprint.ToStdString().end(),
                                  [](const char C) { return std::isxdigit(static_cast<unsigned char>(C)) != 0; }),
                  "the fingerprint \"%s\" is no eight hexadecimal digits", *Fingerprint);
}
} // namespace BwFuzzRulesPatchPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzRulesPatchPrivate;
    const FString Text = BwFuzz::ToText(Data, Size);
    CheckFingerprint(Text);
    FBwRulesPatch Patch;
    FString Error;
    if (!FBwRulesPatch::Parse(Text, Patch, Error))
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "a patch was refused without a reason");
        return 0;
    }
    FTargets Targets;
    const FApplied Once = Apply(Patch, Targets);
    BW_FUZZ_CHECK(
        Once.bApplied == Once.Error.IsEmpty() && Once.Notes.size() <= Patch.Changes.size() &&
            (Once.bApplied ? Once.Notes.size() == Patch.Changes.size() : Once.Notes.size() < Patch.Changes.size()),
        "%zu changes gave %zu notes and the error \"%s\"", Patch.Changes.size(), Once.Notes.size(), *Once.Error);
    const FString Left = Targets.Describe();
    if (Once.bApplied)
    {
        const FApplied Twice = Apply(Patch, Targets);
        BW_FUZZ_CHECK(Twice.bApplied, "the patch applied once is refused the second time: %s", *Twice.Error);
        BW_FUZZ_CHECK(Targets.Describe() == Left, "the patch applied twice leaves other values than once");
    }
    else
    {
        // The changes made before the refusal, alone on fresh copies, leave the same values.
        FBwRulesPatch Made = Patch;
        Made.Changes.resize(Once.Notes.size());
        FTargets Fresh;
        BW_FUZZ_CHECK(Apply(Made, Fresh).bApplied, "the changes made before a refusal are refused alone");
        const FString Refused = Patch.Changes[Once.Notes.size()].Target.ToLower();
        if (Targets.Names(Refused) && !Fresh.Names(Refused))
        {
            Fresh.Resolve(Patch.Changes[Once.Notes.size()]);
        }
        BW_FUZZ_CHECK(Fresh.Describe() == Left, "the refused change (%s) changed its target", *Once.Error);
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
