#pragma once

#include "Text/String.h"

// A text shown to the player: its namespace and key (stable ids for translation) and its source text.
// Texts made from plain strings have no key. Equality ignores case, as the engine's EqualToCaseIgnored.
class FText
{
public:
    FText() = default;

    static FText FromString(const FString& Source);
    static FText AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source);
    static const FText& GetEmpty();

    const FString& ToString() const { return Source; }
    const FString& GetNamespace() const { return Namespace; }
    const FString& GetKey() const { return Key; }
    bool IsEmpty() const { return Source.IsEmpty(); }
    bool EqualTo(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::CaseSensitive); }
    bool EqualToCaseIgnored(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::IgnoreCase); }

private:
    FString Namespace;
    FString Key;
    FString Source;
};

#define NSLOCTEXT(InNamespace, InKey, InSource) FText::AsLocalizable(InNamespace, InKey, InSource)
// Files that use LOCTEXT define LOCTEXT_NAMESPACE first.
#define LOCTEXT(InKey, InSource) FText::AsLocalizable(LOCTEXT_NAMESPACE, InKey, InSource)
#define INVTEXT(InSource) FText::FromString(InSource)
