#pragma once

#include "Text/String.h"

class FSoftObjectPtr;
class UBwThemeDataAsset;

// The asset field of a theme that a slot's Target names ("TowerVisuals[Splash].Mesh", "EnemyVisuals[Grunt].Icon",
// "SummonVisuals.DeathSound", "Foliage[Tree].Mesh", "SurfaceTextures[Path].Texture", "ResourceIcon",
// "HomeBase.Mesh", "Interface.Face", "Sounds[Game.Build]"), or null when the theme has no such entry or the
// Target names none. Group names ignore case; entries are not made.
FSoftObjectPtr* BwFindThemeSlotField(UBwThemeDataAsset& Theme, const FString& Target);
