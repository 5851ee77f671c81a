#pragma once

#include <initializer_list>

class UStruct;

// One row of a defaults table: a field and its default as BwReflectedFieldText writes it.
struct FBwFieldDefault
{
    const char* Field;
    const char* Expected;
};

// Checks a type's own fields against a table that lists every one of them in declaration order: the names
// and their order first, then each field's value in the instance.
void BwExpectDefaults(const UStruct& Type, const void* Instance, std::initializer_list<FBwFieldDefault> Table);
