#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Json/JsonTypes.h"

class FJsonValue;

// Reads one JSON document (RFC 8259) from text: strings are well-formed UTF-8 (overlong forms, encoded surrogates
// and stray continuation bytes are refused). Bad input is refused with a message that says what was wrong
// and where (line and column, counted from 1). Hostile input is bounded: the text's size, the number of values
// and the nesting depth all have limits, so a document can neither exhaust memory nor overflow the stack.
class FJsonTextReader
{
public:
    static constexpr int32 MaxDepth = 512;
    static constexpr int64 MaxTextBytes = 64 * 1024 * 1024;
    static constexpr int64 MaxValues = 4 * 1024 * 1024;

    explicit FJsonTextReader(FString InText) : Text(std::move(InText)) {}
    virtual ~FJsonTextReader() = default;

    // The whole text as one value: only white space may follow it. A leading UTF-8 byte-order mark is skipped.
    bool ReadDocument(TSharedPtr<FJsonValue>& OutValue);
    // Why the last read failed; empty after a read that succeeded.
    const FString& GetErrorMessage() const { return ErrorMessage; }
    // Lets a caller that wanted a particular kind of document say why it was refused.
    void SetErrorMessage(FString InMessage) { ErrorMessage = std::move(InMessage); }

private:
    FString Text;
    FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonReader : public FJsonTextReader
{
    static_assert(std::is_same_v<CharType, TCHAR>, "JSON text is UTF-8");

public:
    using FJsonTextReader::FJsonTextReader;
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
    static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
    {
        return MakeShared<TJsonReader<CharType>>(JsonString);
    }
};
