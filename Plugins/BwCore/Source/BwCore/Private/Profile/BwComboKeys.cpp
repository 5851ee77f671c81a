#include "Profile/BwComboKeys.h"

#include "Rules/BwGameTypes.h"
#include "UObject/Enum.h"

#include <algorithm>

namespace BwComboKeysPrivate
{
bool IsTowerRoleName(const FString& Piece)
{
    const UEnum* const Roles = StaticEnum<EBwTowerRole>();
    const int32 Index = Roles->GetIndexByNameString(Piece);
    // The enumeration's closing _MAX entry names no role.
    return Index != INDEX_NONE && Roles->GetValueByIndex(Index) < Roles->GetMaxEnumValue();
}
} // namespace BwComboKeysPrivate

bool BwSplitComboKey(const FString& Key, TArray<FString>& OutPieces)
{
    OutPieces.clear();
    Key.ParseIntoArray(OutPieces, "+", true);
    return !OutPieces.empty() && std::all_of(OutPieces.begin(), OutPieces.end(), BwComboKeysPrivate::IsTowerRoleName);
}

FString BwCanonicalComboKey(const FString& Combo)
{
    TArray<FString> Pieces;
    if (!BwSplitComboKey(Combo, Pieces))
    {
        return Combo;
    }
    std::stable_sort(Pieces.begin(), Pieces.end());
    return FString::Join(Pieces, "+");
}

bool BwCanonicalComboKeys(TArray<FString>& Combos)
{
    TArray<FString> Canonical;
    for (const FString& Combo : Combos)
    {
        const FString Key = BwCanonicalComboKey(Combo);
        if (std::find(Canonical.begin(), Canonical.end(), Key) == Canonical.end())
        {
            Canonical.push_back(Key);
        }
    }
    const bool bChanged =
        Canonical.size() != Combos.size() ||
        !std::equal(Canonical.begin(), Canonical.end(), Combos.begin(),
                    [](const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); });
    Combos = std::move(Canonical);
    return bChanged;
}
