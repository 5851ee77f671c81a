/*
 * Prices a leaked enemy in lives, with the whole body it trails, and counts the segments behind a
 * head.
 */
#include "Rules/BwEnemyDefinition.h"

namespace BwEnemyDefinitionPrivate
{
int32 SegmentCost(const UBwEnemyDefinition& Kind, const FBwLifeCosts& Costs)
{
    return Kind.bMiniboss ? Costs.Miniboss : Costs.Enemy;
}
} // namespace BwEnemyDefinitionPrivate

int32 FBwEnemySegments::CountSegments() const
{
    return (Body ? BodyCount : 0) + (Tail ? 1 : 0);
}

int32 UBwEnemyDefinition::CountWithSegments(const bool bAsBoss, const FBwLifeCosts& Costs) const
{
    using namespace BwEnemyDefinitionPrivate;
    int32 Lives = bAsBoss || bIsBoss ? Costs.Boss : SegmentCost(*this, Costs);
    if (Segments.Body)
    {
        // With the default costs, a miniboss head, five plain body segments and a plain tail cost
        // 3 + 5 + 1 = 9.
        Lives += Segments.BodyCount * SegmentCost(*Segments.Body, Costs);
    }
    if (Segments.Tail)
    {
        Lives += SegmentCost(*Segments.Tail, Costs);
    }
    return Lives;
}
