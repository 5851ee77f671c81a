#pragma once

class UBwGameRules;

// The rules class's default object, made on first use: the values read where a world has no match rules.
const UBwGameRules* BwDefaultRules();
