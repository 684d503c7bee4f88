// A row the host chooses in the playlist (a double click, Enter) whose song is not there, or such a
// song handed over by a second start ("canterel /gone.wav"): the host is told that its file is
// gone, whether a song plays or none does.
#include "player/PlayerFixture.h"

#include "core/SingleInstance.h"
#include "playlist/FlatList.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

namespace canterel::test {
namespace {

class ChosenRowTest : public PlayerFixture {
protected:
    FlatList& list() { return form<UserList>().MMLISTA(); }

    // The host double-clicks the row (Enter on the list's cursor row is the same).
    void choose(int row) {
        list().SetListIndex(row);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list(), &enter);
    }
};

TEST_F(ChosenRowTest, ARowWhoseFileIsGoneIsToldGone) {
    const QString playing = song(QStringLiteral("playing.wav"), 3);
    const QString gone = dir_.filePath(QStringLiteral("gone.wav"));
    list().AddItem(QStringLiteral("playing"), QStringLiteral("00:03"), playing);
    list().AddItem(QStringLiteral("gone"), QStringLiteral("00:03"), gone);
    for (const bool handedOver : {false, true}) {
        for (const bool songPlays : {false, true}) {
            SCOPED_TRACE(std::string(handedOver ? "handed over" : "chosen in the list") +
                         (songPlays ? ", a song plays" : ", nothing plays"));
            CloseSong();
            if (songPlays) {
                choose(0);
                ASSERT_EQ(CurrentFile, playing);
            }
            dialogs_.calls.clear();
            if (handedOver)
                ChangeSong(gone);
            else
                choose(1);
            ASSERT_EQ(dialogs_.messageCount(), 1);
            EXPECT_EQ(dialogs_.calls[0].text.toStdString(),
                      (QStringLiteral("The file is gone.\r\n") + gone).toStdString());
            EXPECT_NE(list().CurrentPlaying(), 1);
        }
    }
}

} // namespace
} // namespace canterel::test
