/*
 * Builds online log records at a fixed time and compares the whole text, first with no details and
 * then with a details object that repeats one of the record's own keys.
 */
#include "Online/BwOnlineLogRecord.h"
#include "Profile/BwBuildVersion.h"
#include "Time/DateTime.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

TEST(BwOnlineLogRecordTest, ARecordIsOneLineWithItsFourKeysThenTheDetails)
{
    const FDateTime Time(2026, 10, 1, 12, 0, 0, 0);
    const FString Build = BwBuildVersion();
    EXPECT_EQ(BwMakeOnlineLogRecord("SignIn", "ok", nullptr, Time), "{\"t\":\"2026-10-01T12:00:00.000Z\",\"build\":\"" +
                                                                        Build +
                                                                        "\",\"step\":\"SignIn\",\"outcome\":\"ok\"}");

    // The details win over the record's own value without moving its key: "ok" becomes "late" in
    // fourth place, "tries" follows it, and 3.0 is written as 3.
    const TSharedRef<FJsonObject> Details = BwMakeJsonWithField("tries", MakeShared<FJsonValueNumber>(3.0));
    Details->SetStringField("outcome", "late");
    EXPECT_EQ(BwMakeOnlineLogRecord("SignIn", "ok", Details, Time),
              "{\"t\":\"2026-10-01T12:00:00.000Z\",\"build\":\"" + Build +
                  "\",\"step\":\"SignIn\",\"outcome\":\"late\",\"tries\":3}");
}
