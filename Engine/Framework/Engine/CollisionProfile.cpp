/*
 * Holds the fixed table of named collision profiles and finds one by name. The names are constants
 * shared by the table and its callers, and the table is built on the first lookup from one helper
 * that gives every channel the same response. Lookups copy an entry out and change nothing shared.
 */
#include "Engine/CollisionProfile.h"

#include "UObject/ObjectGlobals.h"

const FName UCollisionProfile::NoCollision_ProfileName("NoCollision");
const FName UCollisionProfile::BlockAll_ProfileName("BlockAll");
const FName UCollisionProfile::BlockAllDynamic_ProfileName("BlockAllDynamic");
const FName UCollisionProfile::OverlapAll_ProfileName("OverlapAll");
const FName UCollisionProfile::OverlapAllDynamic_ProfileName("OverlapAllDynamic");
const FName UCollisionProfile::CustomCollisionProfileName("Custom");

namespace BwCollisionProfilePrivate
{
FCollisionResponseTemplate MakeTemplate(const FName Name, const ECollisionEnabled Enabled,
                                        const ECollisionChannel ObjectType, const ECollisionResponse Response)
{
    FCollisionResponseTemplate Template;
    Template.Name = Name;
    Template.CollisionEnabled = Enabled;
    Template.ObjectType = ObjectType;
    Template.ResponseToChannels.SetAllChannels(Response);
    return Template;
}

const TArray<FCollisionResponseTemplate>& GetTemplates()
{
    // Built on first use rather than at start-up, so the profile names defined above are ready to
    // be copied in.
    static const TArray<FCollisionResponseTemplate> Templates = {
        MakeTemplate(UCollisionProfile::NoCollision_ProfileName, ECollisionEnabled::NoCollision, ECC_WorldStatic,
                     ECR_Ignore),
        MakeTemplate(UCollisionProfile::BlockAll_ProfileName, ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic,
                     ECR_Block),
        MakeTemplate(UCollisionProfile::BlockAllDynamic_ProfileName, ECollisionEnabled::QueryAndPhysics,
                     ECC_WorldDynamic, ECR_Block),
        MakeTemplate(UCollisionProfile::OverlapAll_ProfileName, ECollisionEnabled::QueryOnly, ECC_WorldStatic,
                     ECR_Overlap),
        MakeTemplate(UCollisionProfile::OverlapAllDynamic_ProfileName, ECollisionEnabled::QueryOnly, ECC_WorldDynamic,
                     ECR_Overlap),
    };
    return Templates;
}
} // namespace BwCollisionProfilePrivate

UCollisionProfile* UCollisionProfile::Get()
{
    // The class default object serves as the one shared instance.
    return GetMutableDefault<UCollisionProfile>();
}

bool UCollisionProfile::GetProfileTemplate(const FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
    for (const FCollisionResponseTemplate& Template : BwCollisionProfilePrivate::GetTemplates())
    {
        // "Custom" has no entry in the table, so a search for it runs to the end and returns
        // false.
        if (Template.Name == ProfileName)
        {
            // A copy, so the caller may adjust its settings without changing the profile for
            // others.
            OutTemplate = Template;
            return true;
        }
    }
    return false;
}
