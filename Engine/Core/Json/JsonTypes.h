#pragma once

#include "CoreTypes.h"
#include "Log/Log.h"

// The kinds of JSON value, as the engine names them. None is a value that was never set.
enum class EJson : uint8
{
    None,
    Null,
    String,
    Number,
    Boolean,
    Array,
    Object,
};

// The kind's name for messages: "String", "Number", ...
const char* GetJsonTypeName(EJson Type);

DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All)
