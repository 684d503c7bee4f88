/*
 * Checks that texts written to the registry read back unchanged, and what values of other types or
 * missing keys read as. SetRegValue and GetRegString are tried on the current user's hive,
 * WriteHiveValue and ReadHiveValue on a named one. Values of a chosen type are put in through the
 * platform layer and read back as text.
 */
#include "core/Registry.h"

#include "TemporaryFolderVariable.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. That ends only
    // this helper, not the test that called it.
    static void putRaw(const QString& name, const platform::RegValue& value) {
        const auto key = platform::CreateKey(Hive::CurrentUser, ProgramKey);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->set(name, value));
    }

    // GoogleTest builds a new fixture for each test, so each one gets a folder variable of its
    // own.
    test::TemporaryFolderVariable config_{"CANTEREL_CONFIG_DIR"};
};

TEST_F(RegistryTest, TextsRoundTrip) {
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("never written")), QString());
    for (const QString& text : {QString(), QStringLiteral("50,50"), QStringLiteral("zażółć"),
                                QStringLiteral("français"), QStringLiteral("C:\\My Songs")}) {
        SetRegValue(ProgramKey, QStringLiteral("v"), text);
        EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("v")), text);
        // Key and value names are found whatever their case: "V" reads what was written as "v".
        EXPECT_EQ(GetRegString(QStringLiteral("SOFTWARE\\ORVANE\\CANTEREL"), QStringLiteral("V")),
                  text);
    }
}

TEST_F(RegistryTest, DefaultValueHasTheEmptyName) {
    WriteHiveValue(Hive::ClassesRoot, QStringLiteral(".lrs"), QString(), QStringLiteral("LRS"));
    EXPECT_EQ(ReadHiveValue(Hive::ClassesRoot, QStringLiteral(".lrs"), QString()),
              QStringLiteral("LRS"));
    // The same key name in another hive is another key.
    EXPECT_EQ(ReadHiveValue(Hive::CurrentUser, QStringLiteral(".lrs"), QString()), QString());
}

TEST_F(RegistryTest, MissingParentsAreCreated) {
    WriteHiveValue(Hive::ClassesRoot, QStringLiteral("LRS\\shell\\open\\command"), QString(),
                   QStringLiteral("canterel \"%1\""));
    EXPECT_EQ(
        ReadHiveValue(Hive::ClassesRoot, QStringLiteral("lrs\\shell\\open\\command"), QString()),
        QStringLiteral("canterel \"%1\""));
    EXPECT_TRUE(platform::OpenKey(Hive::ClassesRoot, u"LRS\\shell"));
}

TEST_F(RegistryTest, ValueTypes) {
    // Text ends at its first NUL, if it has one. Binary data is read as a signed little-endian
    // 16-bit number from its first two bytes: fb ff is 0xfffb, so -5, and 02 01 ff ff is 0x0102,
    // so 258. A single byte counts as the low one, and no bytes give 0. The other types read as
    // empty text.
    struct Case {
        platform::RegValue value;
        const char* text;
    } cases[] = {
        {{platform::RegSz, QByteArray("abc\0", 4)}, "abc"},
        {{platform::RegSz, "abc"}, "abc"},
        {{platform::RegSz, QByteArray("ab\0cd", 5)}, "ab"},
        {{platform::RegSz, ""}, ""},
        {{platform::RegBinary, QByteArray::fromHex("fbff")}, "-5"},
        {{platform::RegBinary, QByteArray::fromHex("0201ffff")}, "258"},
        {{platform::RegBinary, QByteArray::fromHex("07")}, "7"},
        {{platform::RegBinary, QByteArray()}, "0"},
        {{platform::RegDword, QByteArray::fromHex("05000000")}, ""},
        {{platform::RegExpandSz, "x"}, ""},
    };
    for (const auto& c : cases) {
        putRaw(QStringLiteral("t"), c.value);
        EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("t")), QString::fromUtf8(c.text))
            << c.value.data.toHex().constData();
    }
}

TEST_F(RegistryTest, NoKeyGivesEmptyText) {
    // nullopt stands for a key that could not be opened, so a caller may pass on a failed open
    // unchecked.
    EXPECT_EQ(QueryStringValue(std::nullopt, QStringLiteral("x")), QString());
    EXPECT_EQ(ReadHiveValue(Hive::CurrentUser, QStringLiteral("no\\such\\key"), QString()),
              QString());
}

} // namespace
} // namespace canterel
