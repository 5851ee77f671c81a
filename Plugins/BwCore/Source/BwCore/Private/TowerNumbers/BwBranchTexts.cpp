/*
 * Builds the text lines that present a tower's branch: DescribeBranch introduces one on offer, and
 * BwDescribeBranchChanges compares a tower before and after a change. Both flag an attack override
 * through BwFindAttackOverride, and the comparison leaves the stat rows to BwTowerStatRows.
 */
#include "TowerNumbers/BwBranchTexts.h"

#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwAttackOverride.h"
#include "TowerNumbers/BwStatChangeRows.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <cctype>

namespace BwBranchTextsPrivate
{
constexpr const char* AttackOverride = "Attack override: Yes";

// Guards the indexing of Branches in both functions; a negative index means no branch.
bool IsBranch(const FBwTowerSpec& Spec, const int32 Branch)
{
    return Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size());
}
} // namespace BwBranchTextsPrivate

TArray<FString> DescribeBranch(const FBwTowerSpec& Spec, const int32 Branch)
{
    using namespace BwBranchTextsPrivate;
    TArray<FString> Lines;
    if (!IsBranch(Spec, Branch))
    {
        return Lines;
    }
    const FBwTowerBranch& Way = Spec.Branches[Branch];
    FString Summary = Way.Summary.ToString().TrimStartAndEnd();
    if (!Summary.IsEmpty())
    {
        // The cast matters because toupper is undefined for a negative char, which a non-ASCII
        // byte can be. The emptiness check above makes index 0 valid.
        Summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Summary[0])));
        Lines.push_back(std::move(Summary));
    }
    if (BwFindAttackOverride(Way.Changes))
    {
        Lines.push_back(AttackOverride);
    }
    return Lines;
}

TArray<FString> BwDescribeBranchChanges(const FBwTowerSpec& Before, const FBwTowerStats& BeforeStats,
                                        const FBwTowerSpec& After, const FBwTowerStats& AfterStats,
                                        const UBwGameRules* const Rules)
{
    using namespace BwBranchTextsPrivate;
    TArray<FString> Lines;
    // The override is announced only when the choice differs from before, so a tower that merely
    // keeps its branch doesn't show it again.
    const bool bNewBranch = After.ChosenBranch != Before.ChosenBranch && IsBranch(After, After.ChosenBranch);
    if (bNewBranch && BwFindAttackOverride(After.Branches[After.ChosenBranch].Changes))
    {
        Lines.push_back(AttackOverride);
    }
    TArray<FBwTowerTrait> Lost;
    for (const FBwTowerTrait& Entry : Before.Traits)
    {
        if (!After.HasTrait(Entry.Trait))
        {
            Lines.push_back("loses " + BwTraitDisplayName(Entry.Trait));
            Lost.push_back(Entry);
        }
    }
    for (const FBwTowerTrait& Entry : After.Traits)
    {
        if (!Before.HasTrait(Entry.Trait))
        {
            Lines.push_back("gains " + BwTraitDisplayName(Entry.Trait));
        }
    }
    // Nothing was lost, so the rows can use After directly without copying the spec.
    if (Lost.empty())
    {
        BwTowerStatRows(Lines, After, BeforeStats, AfterStats, false, Rules);
        return Lines;
    }
    // The lost traits ride along at the end, so that their numbers are shown falling.
    FBwTowerSpec WithLost = After;
    // Appending leaves the kept traits at their own positions. Only this copy is altered; After
    // stays as passed.
    WithLost.Traits.insert(WithLost.Traits.end(), Lost.begin(), Lost.end());
    BwTowerStatRows(Lines, WithLost, BeforeStats, AfterStats, false, Rules);
    return Lines;
}
