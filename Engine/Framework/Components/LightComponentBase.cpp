/*
 * Gives a light its starting mobility, which a subclass's constructor can still change.
 */
#include "Components/LightComponentBase.h"

ULightComponentBase::ULightComponentBase()
{
    Mobility = EComponentMobility::Stationary;
}
