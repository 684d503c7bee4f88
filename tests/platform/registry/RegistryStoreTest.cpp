/*
 * Checks a registry kept in text files of the REGEDIT4 form, one file for each hive. The fixture
 * points the store at a temporary folder; tests then go in through CreateKey and OpenKey and
 * compare the result with the file's text, or write the file themselves and read it through the
 * store. A set reaches the file at once unless a RegistryBatch holds it back or a RegistryScratch
 * discards it. Further tests cover broken, unreadable and unwritable files, and the RegFile tests
 * run the parser and the writer without the store.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/HiveData.h"
#include "platform/registry/RegFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put the value back and the temporary folder's path does not
        // leak into later tests.
        saved_ = qgetenv("CANTEREL_CONFIG_DIR");
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(dir_.path()));
    }
    void TearDown() override { qputenv("CANTEREL_CONFIG_DIR", saved_); }

    // Gives empty bytes when the file cannot be opened, so a missing file and an empty one look
    // alike to the caller.
    QByteArray fileText(Hive hive) const {
        QFile file(HiveFilePath(hive));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opening for writing alone truncates, so the text replaces the whole file. A failed assertion
    // here leaves only this helper; the calling test runs on.
    void writeFile(Hive hive, const QByteArray& text) const {
        QFile file(HiveFilePath(hive));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(RegistryStoreTest, KeysAndNamesIgnoreCase) {
    // Creates the missing parent keys as well: software\orvane can be opened below although it was
    // not created by itself.
    const auto key = CreateKey(Hive::CurrentUser, u"Software\\Orvane\\Canterel");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set(QStringLiteral("Auto Play"), {RegSz, "1"}));
    const auto again = OpenKey(Hive::CurrentUser, u"SOFTWARE\\orvane\\canterel");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->query(u"auto play"), (RegValue{RegSz, "1"}));
    EXPECT_TRUE(OpenKey(Hive::CurrentUser, u"software\\orvane"));
    EXPECT_FALSE(OpenKey(Hive::CurrentUser, u"software\\other"));
    EXPECT_FALSE(OpenKey(Hive::ClassesRoot, u"software\\orvane"));
    // Lookups ignore case, but the name is written in the case it was set with.
    EXPECT_TRUE(fileText(Hive::CurrentUser).contains("\"Auto Play\"=\"1\""));
}

TEST_F(RegistryStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // A value's place in this list becomes its name, v0 to v10. The checks below name v7 and v9,
    // so new values belong at the end.
    const RegValue values[] = {
        {RegSz, "plain"},
        {RegSz, QByteArray("with nul\0", 9)},
        {RegSz, "quote \" and back\\slash"},
        {RegSz, "zażółć"},
        {RegSz, "line\r\nbreak"},
        {RegSz, "\xb9\xe6"}, // not UTF-8
        {RegSz, ""},
        {RegBinary, QByteArray::fromHex("fbff")},
        {RegBinary, QByteArray(100, '\x7f')},
        {RegDword, QByteArray::fromHex("05000000")},
        {RegExpandSz, "%HOME%"},
    };
    const auto key = CreateKey(Hive::ClassesRoot, u".lrs");
    ASSERT_TRUE(key);
    int n = 0;
    for (const auto& value : values)
        ASSERT_TRUE(key->set(QStringLiteral("v%1").arg(n++), value));
    // The empty name is the key's default value, which the file writes as @.
    key->set(QString(), {RegSz, "default"});
    const QByteArray text = fileText(Hive::ClassesRoot);
    EXPECT_TRUE(text.startsWith("REGEDIT4\n"));
    EXPECT_TRUE(text.contains("@=\"default\""));
    // The bytes are little-endian, the text is the number: 05 00 00 00 is written as 00000005.
    EXPECT_TRUE(text.contains("\"v9\"=dword:00000005"));
    EXPECT_TRUE(text.contains("\"v7\"=hex:fb,ff"));
    n = 0;
    for (const auto& value : values)
        EXPECT_EQ(key->query(QStringLiteral("v%1").arg(n++)), value) << n;
    EXPECT_EQ(key->query(u""), (RegValue{RegSz, "default"}));
}

TEST_F(RegistryStoreTest, ReadsAHandWrittenExportFile) {
    // Holds forms that differ from the store's own output: CRLF line ends, a comment, spaces
    // around the equals sign, a hex list continued after a backslash, and a dword of two digits.
    writeFile(Hive::CurrentUser, "REGEDIT4\r\n\r\n; a comment\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\A]\r\n"
                                 "\"n\" = \"v\"\r\n"
                                 "\"b\"=hex:01,02,\\\r\n  03\r\n"
                                 "\"d\"=dword:ff\r\n");
    const auto key = OpenKey(Hive::CurrentUser, u"software\\a");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->query(u"N"), (RegValue{RegSz, "v"}));
    EXPECT_EQ(key->query(u"b"), (RegValue{RegBinary, QByteArray::fromHex("010203")}));
    // The short ff is the number 0x000000FF, so its low byte comes first.
    EXPECT_EQ(key->query(u"d"), (RegValue{RegDword, QByteArray::fromHex("ff000000")}));
}

TEST_F(RegistryStoreTest, CorruptFileIsMovedAsideAndDefaultsUsed) {
    // One fault per text: no header, a value before a key, the root of another hive, bytes that
    // are not hex, an open quote, an open bracket, and a dword of nine digits.
    const QByteArray corrupt[] = {
        "not a registry file",
        "REGEDIT4\n\"value\"=\"before any key\"\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\x]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=hex:zz\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=\"unterminated\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\x\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"v\"=dword:123456789\n",
    };
    int n = 0;
    for (const QByteArray& text : corrupt) {
        writeFile(Hive::CurrentUser, text);
        // This first read is what finds the fault and moves the file away.
        EXPECT_FALSE(OpenKey(Hive::CurrentUser, u"x")) << n;
        EXPECT_FALSE(QFile::exists(HiveFilePath(Hive::CurrentUser))) << n;
        // Files set aside earlier are not replaced: the first becomes .bad, the second .bad.1 and
        // the seventh .bad.6.
        const QString aside = HiveFilePath(Hive::CurrentUser) +
                              (n == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(n));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(kept.readAll(), text);
        ++n;
    }
    // One report for each broken file, in the order they were met, so the last one names .bad.6.
    const std::vector<UnreadStoreFile> unread = TakeUnreadStoreFiles();
    ASSERT_EQ(unread.size(), std::size(corrupt));
    EXPECT_EQ(unread.back().keptAt, HiveFilePath(Hive::CurrentUser) + QStringLiteral(".bad.6"));
    // The program goes on with an empty store and can write again.
    const auto key = CreateKey(Hive::CurrentUser, u"x");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->set(QStringLiteral("v"), {RegSz, "1"}));
}

// A store file that exists but cannot be read is left as it is: the defaults are used and no
// write replaces it (a named pipe stands for any file that fails to read).
TEST_F(RegistryStoreTest, UnreadableFileIsLeftAsItIs) {
    const QString path = HiveFilePath(Hive::CurrentUser);
    // A plain open of a pipe for reading waits for a writer, and there is none, so a store that
    // did not look at the kind of file first could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(OpenKey(Hive::CurrentUser, u"software\\orvane\\canterel"));
    EXPECT_FALSE(CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel"));
    QString error;
    {
        // Inside a batch the refusal has to come out of Commit, whether or not CreateKey gave a
        // key.
        RegistryBatch batch;
        const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
        if (key) key->set(QStringLiteral("auto play"), {RegSz, "1"});
        error = batch.Commit();
    }
    EXPECT_EQ(error, path + QStringLiteral(": it could not be read, so it is not written over"));
    struct stat info {};
    // lstat looks at the path itself. It shows that the pipe is still there and that no regular
    // file was put in its place.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bad")));
    // Met at every read, it is left to be told once; once it is gone, the store is written again.
    const std::vector<UnreadStoreFile> unread = TakeUnreadStoreFiles();
    // The file was met several times above but is reported once, and taking the report clears it.
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].path, path);
    EXPECT_EQ(unread[0].reason, QStringLiteral("is a named pipe, not a file"));
    EXPECT_TRUE(unread[0].keptAt.isEmpty());
    EXPECT_TRUE(TakeUnreadStoreFiles().empty());
    ASSERT_TRUE(QFile::remove(path));
    const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->set(QStringLiteral("auto play"), {RegSz, "1"}));
    EXPECT_TRUE(TakeUnreadStoreFiles().empty());
}

// The same for a file its owner may write but not read (mode 200). The administrator reads every
// file whatever its mode, so run as root the check runs in a child process as the user nobody.
TEST_F(RegistryStoreTest, WriteOnlyFileIsNotWrittenOverByItsOwner) {
    const QByteArray text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\orvane\\canterel]\n"
                            "\"auto play\"=\"1\"\n\n";
    writeFile(Hive::CurrentUser, text);
    const QByteArray path = QFile::encodeName(HiveFilePath(Hive::CurrentUser));
    ASSERT_EQ(::chmod(path.constData(), 0200), 0);
    // True when the store neither reads the file nor writes over it.
    const auto leftAlone = [] {
        const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
        return !key && !OpenKey(Hive::CurrentUser, u"software\\orvane\\canterel");
    };
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        // The child must own the folder too. Otherwise the folder's rights could stop a write, and
        // the test would pass without the store having refused anything.
        ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(path.constData(), Nobody, Nobody), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because after setuid the process may no longer change it. Exit
            // code 2 means the rights could not be dropped, 1 that the store did not leave the
            // file alone, and 0 success. _exit skips the destructors, which in the child would
            // remove the parent's temporary folder.
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(2);
            ::_exit(leftAlone() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        EXPECT_TRUE(leftAlone());
    }
    // The owner needs the read right back before the text can be compared.
    ASSERT_EQ(::chmod(path.constData(), 0600), 0);
    EXPECT_EQ(fileText(Hive::CurrentUser), text);
}

TEST_F(RegistryStoreTest, UnwritableFolderFailsQuietly) {
    // No folder can be made under /proc, not even by root. The variable changes after SetUp, so
    // the store must look it up again rather than keep the first path.
    qputenv("CANTEREL_CONFIG_DIR", "/proc/canterel-none");
    EXPECT_FALSE(CreateKey(Hive::CurrentUser, u"a"));
}

TEST(RegFile, ParsedDataWritesBackTheSame) {
    // Must be in the writer's exact layout, with a blank line after the header and after each key,
    // since the output is compared byte for byte. The type in hex(7) has to survive as well.
    const QByteArray text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\n\n[HKEY_CURRENT_USER\\a\\b]\n"
                            "@=hex(7):61,00\n\"x\"=\"1\"\n\n";
    QString error;
    const auto data = ParseRegFile(text, Hive::CurrentUser, &error);
    ASSERT_TRUE(data) << error.toStdString();
    EXPECT_EQ(WriteRegFile(*data, Hive::CurrentUser), text);
}

// What is read is written so that it reads back the same: a key path with an empty part names
// the same key as without it, whatever the order of the lines.
TEST(RegFile, WrittenDataReadsBackTheSame) {
    // The texts hold doubled, leading and trailing separators, a key given twice in different
    // case, and a value set twice.
    const QByteArray texts[] = {
        "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\B]\n[HKEY_CURRENT_USER\\A\\\\a]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\A\\b]\n[HKEY_CURRENT_USER\\a]\n\"X\"=\"1\"\n[HKEY_CURRENT_USER\\a]\n\"x\"=\"2\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\\\a\\\\\\b\\]\n@=\"v\"\n",
    };
    for (const QByteArray& text : texts) {
        const auto read = ParseRegFile(text, Hive::CurrentUser, nullptr);
        ASSERT_TRUE(read) << text.toStdString();
        // The input is not in the writer's layout, so the first output is compared with the
        // second, not with the text.
        const QByteArray written = WriteRegFile(*read, Hive::CurrentUser);
        const auto again = ParseRegFile(written, Hive::CurrentUser, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(WriteRegFile(*again, Hive::CurrentUser), written) << text.toStdString();
        // Works because none of the texts has a value with a backslash, which would be written
        // doubled.
        EXPECT_FALSE(written.contains("\\\\")) << written.toStdString();
    }
}

TEST(RegFile, ErrorNamesTheLine) {
    QString error;
    EXPECT_FALSE(
        ParseRegFile("REGEDIT4\n[HKEY_CURRENT_USER\\a]\ngarbage\n", Hive::CurrentUser, &error));
    // Lines count from 1 and the header is the first, so the bad line is the third.
    EXPECT_TRUE(error.startsWith(QStringLiteral("line 3:"))) << error.toStdString();
}

} // namespace
} // namespace canterel::platform

namespace canterel::platform {
namespace {

TEST_F(RegistryStoreTest, BatchWritesOnceAtTheEnd) {
    {
        const RegistryBatch batch;
        const auto key = CreateKey(Hive::CurrentUser, u"b");
        ASSERT_TRUE(key);
        key->set(QStringLiteral("one"), {RegSz, "1"});
        key->set(QStringLiteral("two"), {RegSz, "2"});
        EXPECT_EQ(key->query(u"one"), (RegValue{RegSz, "1"}));
        // The created key and both values are held in memory, where a query already sees them. The
        // file first appears when the batch is destroyed at the end of the block.
        EXPECT_FALSE(QFile::exists(HiveFilePath(Hive::CurrentUser)));
    }
    const auto key = OpenKey(Hive::CurrentUser, u"b");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->query(u"two"), (RegValue{RegSz, "2"}));
}

// A full disk during a save keeps the old store whole: the settings read back as they were
// instead of being moved aside as broken, and the batch says why it wrote nothing.
TEST_F(RegistryStoreTest, FailedSaveKeepsTheOldStoreAndSaysWhy) {
    const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set(QStringLiteral("auto play"), {RegSz, "0"}));
    const QByteArray before = fileText(Hive::CurrentUser);
    QString error;
    {
        RegistryBatch batch;
        key->set(QStringLiteral("auto play"), {RegSz, "1"});
        key->set(QStringLiteral("music files path"), {RegSz, QByteArray(4000, 'm')});
        // Leaves room for the old store but not for the value of 4000 bytes. The limit is
        // destroyed before the batch, so the batch's own end runs with room to write again; the
        // text check below also shows that a failed Commit leaves nothing for it to save.
        const test::FileSizeLimit fullDisk(before.size() + 100);
        error = batch.Commit();
    }
    EXPECT_TRUE(error.startsWith(HiveFilePath(Hive::CurrentUser) + QStringLiteral(": "))) << error.toStdString();
    EXPECT_EQ(fileText(Hive::CurrentUser), before);
    EXPECT_EQ(OpenKey(Hive::CurrentUser, u"software\\orvane\\canterel")->query(u"auto play"),
              (RegValue{RegSz, "0"}));
    {
        const test::FileSizeLimit fullDisk(before.size() + 100);
        // Without a batch the save happens inside set, so set itself reports the failure.
        EXPECT_FALSE(key->set(QStringLiteral("music files path"), {RegSz, QByteArray(4000, 'm')}));
    }
    EXPECT_EQ(fileText(Hive::CurrentUser), before);
}

// Another program's write is seen at the next read, even one that leaves the file as long as it
// was: the store may skip the parse of a file it has read before, never a file that changed.
TEST_F(RegistryStoreTest, AnotherWritersChangeIsReadAtTheNextRead) {
    const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set(QStringLiteral("auto play"), {RegSz, "0"}));
    // Makes the store read the file before it changes, so a stale copy would show up in the next
    // query.
    EXPECT_EQ(key->query(u"auto play"), (RegValue{RegSz, "0"}));
    QByteArray changed = fileText(Hive::CurrentUser);
    ASSERT_TRUE(changed.contains("\"auto play\"=\"0\""));
    // One digit for another keeps the length, so file size alone cannot reveal the change.
    changed.replace("\"auto play\"=\"0\"", "\"auto play\"=\"1\"");
    writeFile(Hive::CurrentUser, changed);
    EXPECT_EQ(key->query(u"auto play"), (RegValue{RegSz, "1"}));
    QFile::remove(HiveFilePath(Hive::CurrentUser));
    // The key object holds no copy of the values: once the file is gone, the same key finds
    // nothing.
    EXPECT_FALSE(key->query(u"auto play"));
}

TEST_F(RegistryStoreTest, AScratchIsReadBackButNeverWritten) {
    const auto key = CreateKey(Hive::CurrentUser, u"s");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set(QStringLiteral("kept"), {RegSz, "old"}));
    const QByteArray before = fileText(Hive::CurrentUser);
    {
        // Takes the place of the file for this block: reads see the new values, and at the end
        // they are dropped, together with the key made inside.
        const RegistryScratch scratch;
        {
            const RegistryBatch inner; // a batch inside writes nothing either
            key->set(QStringLiteral("kept"), {RegSz, "new"});
        }
        const auto made = CreateKey(Hive::CurrentUser, u"s\\made");
        ASSERT_TRUE(made);
        made->set(QStringLiteral("v"), {RegSz, "1"});
        EXPECT_EQ(key->query(u"kept"), (RegValue{RegSz, "new"}));
        EXPECT_EQ(fileText(Hive::CurrentUser), before);
    }
    EXPECT_EQ(fileText(Hive::CurrentUser), before);
    EXPECT_EQ(key->query(u"kept"), (RegValue{RegSz, "old"}));
    EXPECT_FALSE(OpenKey(Hive::CurrentUser, u"s\\made"));
    {
        const RegistryBatch after; // the next batch writes again
        key->set(QStringLiteral("kept"), {RegSz, "again"});
    }
    // Shows that the end of the scratch also lifted its hold on writing.
    EXPECT_EQ(key->query(u"kept"), (RegValue{RegSz, "again"}));
}

} // namespace
} // namespace canterel::platform
