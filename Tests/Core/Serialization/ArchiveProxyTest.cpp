/*
 * Checks that a proxy hands values, position and error state through to the archive it wraps, and
 * that a subclass can change how one type is stored. The marking proxy overrides the name operator
 * alone, so numbers and container counts still go through unchanged.
 */
#include "Serialization/ArchiveProxy.h"

#include "ArchiveTestBytes.h"
#include "Text/Name.h"

#include <gtest/gtest.h>

namespace BwArchiveProxyTestPrivate
{
// Writes every name as the number 0x4E, to show that names inside containers reach the proxy.
class FBwNameMarkingProxy : public FArchiveProxy
{
public:
    using FArchiveProxy::FArchiveProxy;

    // The mark goes straight to Inner and not through the proxy. A load must read the mark as
    // well, or the next value would start four bytes early. Returning the proxy keeps later values
    // in a chain on this override.
    FArchive& operator<<(FName& Value) override
    {
        int32 Mark = 0x4E;
        Inner << Mark;
        if (IsLoading())
        {
            Value = FName("Marked");
        }
        return *this;
    }
};
} // namespace BwArchiveProxyTestPrivate

using BwArchiveProxyTestPrivate::FBwNameMarkingProxy;

TEST(ArchiveProxyTest, PassesBytesAndPlacesToTheInnerArchive)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    FArchiveProxy Proxy(Writer);
    EXPECT_TRUE(Proxy.IsSaving());
    EXPECT_TRUE(Proxy.IsPersistent());
    FName Name("Beacon");
    int32 Number = 5;
    Proxy << Number << Name;
    EXPECT_EQ(Bytes, BwArchiveTest::Concat({BwArchiveTest::SaveBytes(Number), BwArchiveTest::SaveBytes(Name)}));
    EXPECT_EQ(Proxy.Tell(), Writer.Tell());
    // The number takes 4 bytes, the name's count 4, and "Beacon" with its terminator 7.
    EXPECT_EQ(Proxy.TotalSize(), 15);
    Proxy.Seek(0);
    EXPECT_EQ(Writer.Tell(), 0);
}

TEST(ArchiveProxyTest, SharesTheInnerArchivesError)
{
    const TArray<uint8> Bytes{1};
    FMemoryReader Reader(Bytes);
    FArchiveProxy Proxy(Reader);
    EXPECT_TRUE(Proxy.IsLoading());
    int32 Number = 0;
    // One byte cannot fill a four-byte number, so the reader fails and the proxy reports it.
    Proxy << Number;
    EXPECT_TRUE(Proxy.IsError());

    FMemoryReader Other(Bytes);
    FArchiveProxy OtherProxy(Other);
    OtherProxy.SetError();
    EXPECT_TRUE(Other.IsError());
}

TEST(ArchiveProxyTest, ASubclassDecidesHowNamesTravel)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    FBwNameMarkingProxy Saver(Writer);
    TArray<FName> Names{FName("A"), FName("B")};
    Saver << Names;
    EXPECT_EQ(Bytes, (TArray<uint8>{2, 0, 0, 0, 0x4E, 0, 0, 0, 0x4E, 0, 0, 0}));

    FMemoryReader Reader(Bytes);
    FBwNameMarkingProxy Loader(Reader);
    TArray<FName> Loaded;
    Loader << Loaded;
    EXPECT_EQ(Loaded, (TArray<FName>{FName("Marked"), FName("Marked")}));
}
