/*
 * Stateless helpers for match code that read a number from a text, look up small fixed tables and
 * build or unescape short texts, each from its arguments alone.
 */
#include "Match/BwSmallMatchFunctions.h"

#include <cctype>

int32 BwParseSkillLevel(const FString& Text)
{
    const char* Cursor = *Text;
    // The cast to unsigned char is needed here and below: std::isspace and std::isdigit are
    // undefined for a negative char.
    while (*Cursor && std::isspace(static_cast<unsigned char>(*Cursor)))
    {
        ++Cursor;
    }
    bool bNegative = false;
    if (*Cursor == '+' || *Cursor == '-')
    {
        bNegative = *Cursor == '-';
        ++Cursor;
    }
    // Past 10000 the value is clamped anyway: stop counting digits before they can overflow.
    int64 Value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*Cursor)); ++Cursor)
    {
        // "123456" stops growing at 12345 and comes back as 10000. The largest Value reachable is
        // 100009, from 10000 followed by a 9.
        Value = Value > 10000 ? Value : Value * 10 + (*Cursor - '0');
    }
    if (bNegative)
    {
        return 0;
    }
    return static_cast<int32>(Value > 10000 ? 10000 : Value);
}

bool BwCanSpendSkillPoints(const EBwMatchPhase Phase)
{
    return Phase == EBwMatchPhase::Won || Phase == EBwMatchPhase::Lost;
}

std::span<const int32> BwReportLevels()
{
    // Static, so that the returned span still points at living data after the call.
    static constexpr int32 Levels[] = {3, 6, 10, 15};
    return Levels;
}

float BwCurveLevelColumn(const int32 Column)
{
    static constexpr float Levels[] = {0.0f, 6.0f, 12.0f, 20.0f, 30.0f};
    return Column >= 0 && Column < static_cast<int32>(std::size(Levels)) ? Levels[Column] : 0.0f;
}

float BwPingShapeRadius(const int32 PointIndex)
{
    return PointIndex % 2 == 0 ? 80.0f : 34.0f;
}

FString BwUnescapeXml(const FString& Text)
{
    FString Result = Text;
    Result = Result.Replace("&lt;", "<", ESearchCase::IgnoreCase);
    Result = Result.Replace("&gt;", ">", ESearchCase::IgnoreCase);
    Result = Result.Replace("&quot;", "\"", ESearchCase::IgnoreCase);
    Result = Result.Replace("&apos;", "'", ESearchCase::IgnoreCase);
    // "&amp;lt;" rightly ends as "&lt;"; with this step first, it would go on to become "<".
    return Result.Replace("&amp;", "&", ESearchCase::IgnoreCase);
}

FString BwJoinNames(const std::span<const FName> Names)
{
    FString Text;
    for (const FName& Name : Names)
    {
        // The comma depends on the text so far, so none comes before the first name.
        Text += (Text.IsEmpty() ? "" : ",") + Name.ToString();
    }
    return Text;
}
