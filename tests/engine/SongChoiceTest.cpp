#include "player/SongOpenDialog.h"

#include "TransportFixture.h"

#include <QApplication>
#include "playlist/ListSurface.h"

namespace canterel::test {
namespace {

class SongChoiceTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        scope_ = std::make_unique<ScopedDialogs>(dialogs_);
    }
    void TearDown() override {
        TransportFixture::TearDown();
        scope_.reset();
    }
    RecordingDialogs dialogs_;
    std::unique_ptr<ScopedDialogs> scope_;
};

TEST_F(SongChoiceTest, ChosenSongsReplaceThePlaylistAndTheFirstPlays) {
    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem(QStringLiteral("old"), QStringLiteral("00:01"), QStringLiteral("/old.wav"));
    dialogs_.fileAnswers.push_back({});
    OpenSong();
    EXPECT_EQ(list.ListCount(), 1) << "a cancel leaves the playlist";

    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString b = song(QStringLiteral("b.wav"), 3);
    const QString c = song(QStringLiteral("c.wav"), 3);
    dialogs_.fileAnswers.push_back({a, b, c});
    OpenSong();
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.ListPath(2), c);
    EXPECT_EQ(CurrentFile, a);
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(Theme->MusicPath(), dir_.path());
}

// Of several chosen files the empty one is left out; chosen alone, it goes into the playlist
// and its open tells the user about it.
TEST_F(SongChoiceTest, AnEmptyFileChosenAloneIsAddedAndLeftOutOfSeveral) {
    FlatList& list = form<UserList>().MMLISTA();
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString empty = dir_.filePath(QStringLiteral("empty.mp3"));
    QFile(empty).open(QIODevice::WriteOnly);
    dialogs_.fileAnswers.push_back({a, empty});
    OpenSong();
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ListPath(0), a);

    dialogs_.fileAnswers.push_back({empty});
    OpenSong();
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ListPath(0), empty);
}

// The song dialogs (the player's open and the playlist's add) start in the folder songs were
// last chosen from; while that is not there (at first the program's "My Songs", which nothing
// makes), they are given none and open where they open by themselves, not offering a file
// named after the missing folder.
TEST_F(SongChoiceTest, TheSongDialogsStartInTheStoredFolderOnlyWhenItIsThere) {
    const QString missing = dir_.filePath(QStringLiteral("My Songs"));
    for (const QString& stored : {missing, dir_.path()}) {
        Theme->SetMusicPath(stored);
        dialogs_.calls.clear();
        OpenSong();
        Theme->SetMusicPath(stored);
        form<UserList>().fnAddSong();
        ASSERT_EQ(dialogs_.calls.size(), 2u);
        for (const RecordingDialogs::Call& call : dialogs_.calls)
            EXPECT_EQ(call.text.section(u'|', 0, 0).toStdString(),
                      (stored == missing ? QString() : stored).toStdString())
                << call.title.toStdString();
    }
}

// Keeps what the playlist's surface showed at its last repaint.
class ShownList : public QObject {
public:
    explicit ShownList(ListSurface& surface) : surface_(surface) { surface.installEventFilter(this); }
    QImage shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) shown = surface_.picture().copy();
        return false;
    }

private:
    ListSurface& surface_;
};

// The playlist shows each entry as it is added: when the last one is in, the screen already
// shows it, before the program goes back to waiting for the user.
TEST_F(SongChoiceTest, ThePlaylistIsDrawnAfterEachAddedEntry) {
    UserList& window = form<UserList>();
    window.show();
    QCoreApplication::processEvents();
    QStringList files;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        files << song(QString::fromLatin1(name), 3);
    dialogs_.fileAnswers.push_back(files);
    ShownList list(*window.MMLISTA().Surface());
    OpenSong();
    ASSERT_EQ(window.MMLISTA().ListCount(), 3);
    EXPECT_EQ(list.shown, window.MMLISTA().Surface()->picture()) << "the last entry is not shown yet";
    window.hide();
}

} // namespace
} // namespace canterel::test
