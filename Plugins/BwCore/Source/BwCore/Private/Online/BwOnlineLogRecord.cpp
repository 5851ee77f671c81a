/*
 * Builds the online log's JSON: the four fixed fields go in first, and the caller's details are
 * laid over them.
 */
#include "Online/BwOnlineLogRecord.h"

#include "Profile/BwBuildVersion.h"
#include "Time/DateTime.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"

FString BwMakeOnlineLogRecord(const FString& Step, const FString& Outcome, const TSharedPtr<FJsonObject>& Details,
                              const FDateTime& Time)
{
    const TSharedRef<FJsonObject> Record = MakeShared<FJsonObject>();
    Record->SetStringField("t", Time.ToIso8601());
    Record->SetStringField("build", BwBuildVersion());
    Record->SetStringField("step", Step);
    Record->SetStringField("outcome", Outcome);
    // Without details the line holds just the four fields.
    if (Details)
    {
        for (const FJsonFieldMap::FField& Field : Details->Values)
        {
            Record->SetField(Field.Key, Field.Value);
        }
    }
    FString Line;
    // The condensed policy writes no line breaks, which keeps a record on one line;
    // BwAppendOnlineLog adds the line feed.
    FJsonSerializer::Serialize(Record, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Line));
    return Line;
}

TSharedRef<FJsonObject> BwMakeJsonWithField(const FString& Key, const TSharedPtr<FJsonValue>& Value)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetField(Key, Value);
    return Object;
}
