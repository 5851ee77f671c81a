#pragma once

#include "Text/Name.h"

struct FBwAIPersonality;

// The role an AI personality plays as: the role its Id names, else the role whose weights and income share lie
// nearest its own (the earlier role of "Merger", "Builder", "Economist", "Support", "Tutor", "Apprentice" on a
// tie). Persona packs bring personalities of their own names; this says which of the six they play like.
FName BwNearestAIRole(const FBwAIPersonality& Personality);
