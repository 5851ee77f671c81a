#include "Text/Text.h"

FText FText::FromString(const FString& Source)
{
    FText Text;
    Text.Source = Source;
    return Text;
}

FText FText::AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source)
{
    FText Text;
    Text.Namespace = Namespace;
    Text.Key = Key;
    Text.Source = Source;
    return Text;
}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}
