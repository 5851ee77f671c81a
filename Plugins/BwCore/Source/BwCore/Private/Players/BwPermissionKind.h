#pragma once

#include "CoreTypes.h"

// The kind of a permission verdict on a player's action on a tower, by its fixed number. A verdict that carries
// a message is a refusal whatever its kind.
enum class EBwPermissionKind : uint8
{
    Allowed = 0,
    // Refused: only the builder may do it.
    BuilderOnly = 1,
    // Allowed once the builder approves (a merge asks the other owner first).
    NeedsApproval = 2,
    Refused = 3,
};
