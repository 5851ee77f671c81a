#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <algorithm>
#include <string>

// A small JSON reader of bytes, apart from the engine's JSON: the model reader parses a .glb's JSON chunk with
// it. Strings come out as UTF-8 byte strings with their escapes decoded; objects keep every member in text
// order, repeated names too. Bounded: 64 levels of nesting, at most MaxValues values a document, and what the
// values hold costs at most CostPerTextByte times the text (MinCostBudget for a small text).
enum class EBwJsonKind : uint8
{
    Null = 0,
    Bool = 1,
    Number = 2,
    String = 3,
    Array = 4,
    Object = 5,
};

struct FBwJsonValue
{
    EBwJsonKind Kind = EBwJsonKind::Null;
    bool bBool = false;
    double Number = 0.0;
    std::string String;
    // The elements of an array, or an object's member values.
    TArray<FBwJsonValue> Items;
    // An object's member names, one per entry of Items.
    TArray<std::string> Keys;

    // The first member of that exact name (letter case counts); null for none or for another kind.
    const FBwJsonValue* Find(const char* Name) const;
    // A whole number from 0 to 4,294,967,295; false (the out value untouched) for anything else.
    bool GetUInt32(uint64& OutValue) const;
    // The elements of an array; 0 for other kinds.
    int32 Num() const { return Kind == EBwJsonKind::Array ? static_cast<int32>(Items.size()) : 0; }
};

// One pass over the bytes, never backing up. Fails without a message; the caller says what it was reading.
class FBwJsonParser
{
public:
    static constexpr int32 MaxDepth = 64;
    // A document this size is far past any model's; a bomb of tiny values stops here.
    static constexpr int64 MaxValues = 1000000;
    // Every value, name and string's bytes are charged against the budget, so that a text of tiny values can't
    // cost many times its size; a small text gets the floor, enough for any model's JSON chunk.
    static constexpr int64 CostPerTextByte = 32;
    static constexpr int64 MinCostBudget = 4 << 20;

    FBwJsonParser(const uint8* InText, uint64 InLength)
        : Text(InText), Length(InLength),
          CostBudget(InLength > static_cast<uint64>(MinCostBudget / CostPerTextByte)
                         ? static_cast<int64>(std::min<uint64>(InLength, uint64(1) << 40)) * CostPerTextByte
                         : MinCostBudget)
    {
    }

    bool ParseValue(FBwJsonValue& OutValue, int32 Depth);
    bool ParseObject(FBwJsonValue& OutValue, int32 Depth);
    bool ParseArray(FBwJsonValue& OutValue, int32 Depth);
    // After an array's item or an object's member: a comma with more to come, or the closing bracket.
    enum class ENext
    {
        More,
        Closed,
        Bad
    };
    ENext ReadSeparator(char Close);
    // After an opening bracket: whether the closing one follows at once. False also at the end of the text.
    bool ReadEmptyClose(char Close, bool& bOutEmpty);
    bool ParseString(std::string& OutText);
    bool ParseNumber(FBwJsonValue& OutValue);
    bool ParseHex4(int32& OutCode);
    void SkipWhitespace();

    uint64 GetPos() const { return Pos; }
    bool IsAtEnd() const { return Pos >= Length; }
    // The last parse stopped at MaxValues or at its cost budget.
    bool HadTooManyValues() const { return bTooManyValues; }

    // A whole document: NUL bytes at its end dropped, white space around it allowed, an object; false otherwise.
    static bool ParseDocument(const uint8* Text, uint64 Length, FBwJsonValue& OutDocument,
                              bool* bOutTooManyValues = nullptr);

private:
    bool CountValue();
    // Charges bytes against the budget; false, marking the parse as stopped, once it is spent.
    bool Charge(uint64 Bytes);
    void AppendUtf8(std::string& Out, uint32 Code) const;

    const uint8* Text = nullptr;
    uint64 Length = 0;
    uint64 Pos = 0;
    int64 Values = 0;
    int64 CostBudget = 0;
    int64 Cost = 0;
    bool bTooManyValues = false;
};
