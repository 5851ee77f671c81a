/*
 * Converts combos between key text, role lists and indices into the rules' Towers. Text goes
 * through BwSplitComboKey, and parsing, listing and counting build on BwFirstTowerOfEachRole, so a
 * role stands for a single tower index. Nothing is cached: indices come from the rules passed in
 * and hold only for those rules.
 */
#include "Profile/BwComboKeys.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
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

FString RoleName(const EBwTowerRole Role)
{
    return StaticEnum<EBwTowerRole>()->GetNameStringByValue(static_cast<int64>(Role));
}

// The tower kind at the index, when it is one.
const UBwTowerDefinition* TowerAt(const UBwGameRules& Rules, const int32 Index)
{
    return Index >= 0 && Index < static_cast<int32>(Rules.Towers.size())
               ? Rules.Towers[static_cast<size_t>(Index)].Get()
               : nullptr;
}
} // namespace BwComboKeysPrivate

bool BwSplitComboKey(const FString& Key, TArray<FString>& OutPieces)
{
    OutPieces.clear();
    Key.ParseIntoArray(OutPieces, "+", true);
    // all_of is true for an empty list, so "" or "+" needs the separate check to be refused.
    return !OutPieces.empty() && std::all_of(OutPieces.begin(), OutPieces.end(), BwComboKeysPrivate::IsTowerRoleName);
}

FString BwCanonicalComboKey(const FString& Combo)
{
    TArray<FString> Pieces;
    if (!BwSplitComboKey(Combo, Pieces))
    {
        // Returned untouched so that rewriting stored combos doesn't lose or alter a key whose
        // roles aren't known.
        return Combo;
    }
    const auto Before = [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; };
    // unique drops only neighbours, so the sort has to come first: "Splash+Slow+Splash" becomes
    // Slow, Splash, Splash and then "Slow+Splash".
    std::stable_sort(Pieces.begin(), Pieces.end(), Before);
    // A role named twice is the same combo: old keys wrote a merge's repeated roles out.
    const auto Same = [](const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); };
    Pieces.erase(std::unique(Pieces.begin(), Pieces.end(), Same), Pieces.end());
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
    // Equal sizes mean no duplicate was dropped, so the entries line up by position; a lone
    // "Splash+Slow" keeps the size and is caught by the text comparison. This has to run before
    // Combos is overwritten.
    const bool bChanged =
        Canonical.size() != Combos.size() ||
        !std::equal(Canonical.begin(), Canonical.end(), Combos.begin(),
                    [](const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); });
    Combos = std::move(Canonical);
    return bChanged;
}

FString BwComboKeyFromRoles(const TArray<EBwTowerRole>& Roles)
{
    TArray<FString> Names;
    for (const EBwTowerRole Role : Roles)
    {
        const FString Name = BwComboKeysPrivate::RoleName(Role);
        // Repeated roles are dropped here, before the sort, so {Splash, Slow, Splash} gives
        // "Slow+Splash", the same text BwCanonicalComboKey makes.
        if (std::find(Names.begin(), Names.end(), Name) == Names.end())
        {
            Names.push_back(Name);
        }
    }
    std::sort(Names.begin(), Names.end());
    return FString::Join(Names, "+");
}

FString BwComboKeyOfRecipe(const TArray<EBwTowerRole>& Recipe)
{
    // The entries are counted before repeats are dropped: {Burn, Burn} is a merge and gives
    // "Burn", while {Burn} alone gives the empty key.
    return Recipe.size() < 2 ? FString() : BwComboKeyFromRoles(Recipe);
}

FString BwComboKey(const FBwTowerSpec& Spec)
{
    return BwComboKeyOfRecipe(Spec.Recipe);
}

FString BwComboKeyOfTowers(const TArray<int32>& TowerIndices, const UBwGameRules& Rules)
{
    TArray<EBwTowerRole> Looks;
    for (const int32 Index : TowerIndices)
    {
        const UBwTowerDefinition* const Tower = BwComboKeysPrivate::TowerAt(Rules, Index);
        if (!Tower)
        {
            // Skipping the bad index instead would give the key of a different, smaller combo.
            return FString();
        }
        Looks.push_back(Tower->Spec.Look);
    }
    return BwComboKeyFromRoles(Looks);
}

TArray<int32> BwFirstTowerOfEachRole(const UBwGameRules& Rules)
{
    TArray<int32> Firsts;
    TSet<EBwTowerRole> Seen;
    for (int32 Index = 0; Index < static_cast<int32>(Rules.Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Tower = Rules.Towers[static_cast<size_t>(Index)].Get();
        // The insert comes last on purpose: a tower without traits must not mark its look as seen,
        // or a later tower with the same look and traits would be passed over.
        if (Tower && !Tower->Spec.Traits.empty() && Seen.insert(Tower->Spec.Look).second)
        {
            Firsts.push_back(Index);
        }
    }
    return Firsts;
}

TOptional<TArray<int32>> BwParseComboKey(const FString& Key, const UBwGameRules& Rules)
{
    TArray<FString> Pieces;
    if (!BwSplitComboKey(Key, Pieces))
    {
        return {};
    }
    // The set folds repeated roles, so "Burn+Burn" wants one tower, as "Burn" does.
    const TSet<FString> Wanted(Pieces.begin(), Pieces.end());
    TArray<int32> Towers;
    for (const int32 Index : BwFirstTowerOfEachRole(Rules))
    {
        // The tower is used without a null check because BwFirstTowerOfEachRole returns only
        // indices of existing towers.
        if (Wanted.contains(BwComboKeysPrivate::RoleName(Rules.Towers[static_cast<size_t>(Index)]->Spec.Look)))
        {
            Towers.push_back(Index);
        }
    }
    // The listed towers all have different looks, so fewer towers than wanted names means some
    // role has no tower in these rules.
    if (Towers.size() != Wanted.size())
    {
        return {};
    }
    if (Towers.size() == 1)
    {
        const int32 Only = Towers.front();
        // A merge needs two towers, so the one index is doubled; BwComboRoleCount still counts it
        // as one role.
        Towers = {Only, Only};
    }
    return Towers;
}

int32 BwComboRoleCount(const TArray<int32>& TowerIndices, const UBwGameRules& Rules)
{
    TSet<EBwTowerRole> Looks;
    for (const int32 Index : TowerIndices)
    {
        if (const UBwTowerDefinition* const Tower = BwComboKeysPrivate::TowerAt(Rules, Index))
        {
            Looks.insert(Tower->Spec.Look);
        }
    }
    return static_cast<int32>(Looks.size());
}

bool BwIsNewComboKey(const FString& Key, const TSet<FString>& Known, const UBwGameRules& Rules)
{
    if (Key.IsEmpty() || Known.contains(Key))
    {
        return false;
    }
    const TOptional<TArray<int32>> Towers = BwParseComboKey(Key, Rules);
    // Roles are counted from the towers rather than the key's pieces, so a repeated role doesn't
    // use up the limit of three.
    return Towers && BwComboRoleCount(*Towers, Rules) <= 3;
}

int32 BwCountCombos(const TArray<FString>& Keys, const UBwGameRules& Rules)
{
    TSet<FString> Combos;
    for (const FString& Key : Keys)
    {
        const TOptional<TArray<int32>> Towers = BwParseComboKey(Key, Rules);
        if (Towers && BwComboRoleCount(*Towers, Rules) <= 3)
        {
            // The key is built again from the towers, so "Slow+Splash" and "Splash+Slow" end up as
            // one entry in the set.
            Combos.insert(BwComboKeyOfTowers(*Towers, Rules));
        }
    }
    return static_cast<int32>(Combos.size());
}

TArray<TArray<int32>> BwListAllCombos(const UBwGameRules& Rules)
{
    const TArray<int32> Roles = BwFirstTowerOfEachRole(Rules);
    const size_t N = Roles.size();
    TArray<TArray<int32>> Combos;
    // Four roles reserve 4 + 6 + 4 = 14 lists. With no role or one, the unsigned subtractions may
    // wrap, but a zero factor still makes the products 0.
    Combos.reserve(N + N * (N - 1) / 2 + N * (N - 1) * (N - 2) / 6);
    for (size_t I = 0; I < N; ++I)
    {
        // A single role is listed once here, unlike in BwParseComboKey, which names its tower
        // twice.
        Combos.push_back({Roles[I]});
    }
    for (size_t I = 0; I < N; ++I)
    {
        for (size_t J = I + 1; J < N; ++J)
        {
            Combos.push_back({Roles[I], Roles[J]});
        }
    }
    for (size_t I = 0; I < N; ++I)
    {
        for (size_t J = I + 1; J < N; ++J)
        {
            for (size_t K = J + 1; K < N; ++K)
            {
                Combos.push_back({Roles[I], Roles[J], Roles[K]});
            }
        }
    }
    return Combos;
}

int32 BwPossibleComboCount(const UBwGameRules& Rules)
{
    // This must stay equal to the size of BwListAllCombos, which it gives without building the
    // lists. The 64-bit type gives the triple product room before the division: 14 roles give 14 +
    // 91 + 364.
    const int64 N = static_cast<int64>(BwFirstTowerOfEachRole(Rules).size());
    return static_cast<int32>(N + N * (N - 1) / 2 + N * (N - 1) * (N - 2) / 6);
}
