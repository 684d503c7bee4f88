// A song handed over while a CD+G song plays in full screen, with the player and the playlist
// brought up over it, that cannot be read: the box that says so stands above every window of
// ours, and the guests' screen no longer shows the closed song's page, while the box waits and
// after it.
#include "player/PlayerFixture.h"

#include "core/SingleInstance.h"
#include "display/FullScreen.h"
#include "ui/QtDialogs.h"
#include "ui/WindowZOrder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>

namespace canterel::test {
namespace {

class HandOverTest : public PlayerFixture {
protected:
    void TearDown() override {
        if (FullScreen) ToggleFullScreen();
        PlayerFixture::TearDown();
    }

    // A CD+G file of `seconds` whose every packet draws: a screen preset in colour 1.
    QString graphics(const QString& name, int seconds) {
        QByteArray packets(qsizetype(seconds) * 300 * 24, '\0');
        for (qsizetype at = 0; at < packets.size(); at += 24) {
            packets[at] = 9;
            packets[at + 1] = 1;
            packets[at + 4] = 1;
        }
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(packets) == packets.size());
        return path;
    }

    QString damaged() {
        QByteArray noise(30000, '\0');
        QRandomGenerator generator(66);
        generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        const QString path = dir_.filePath(QStringLiteral("damaged.mp3"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(noise) == noise.size());
        return path;
    }
};

TEST_F(HandOverTest, ADamagedSongIsToldAboveEveryWindowAndTheClosedGraphicsLeaveTheScreen) {
    const QString playing = song(QStringLiteral("graphics.wav"), 60);
    graphics(QStringLiteral("graphics.cdg"), 60);
    const QString bad = damaged();
    form<UserList>().show();
    ChangeSong(playing);
    ASSERT_TRUE(CdgMode);
    ASSERT_TRUE(form<CDG>().isVisible());
    ToggleFullScreen();
    ASSERT_TRUE(FullScreenIsCdg);
    FullScreenClick(form<CDG>()); // the player and the playlist come up, kept on top
    ASSERT_TRUE(form<UserList>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QtDialogs shown;
    const ScopedDialogs boxes(shown);
    struct {
        int boxes = 0;
        bool keptOnTop = false;
        bool graphicsShown = true;
        QString text;
    } seen;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++seen.boxes;
        seen.keptOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.graphicsShown = form<CDG>().isVisible() || CdgMode;
        seen.text = box->text();
        box->accept();
    });
    answer.start();
    ChangeSong(bad);
    answer.stop();

    ASSERT_EQ(seen.boxes, 1);
    EXPECT_TRUE(seen.text.contains(QFileInfo(bad).fileName())) << seen.text.toStdString();
    EXPECT_TRUE(seen.keptOnTop) << "the box stands under the playlist kept on top";
    EXPECT_FALSE(seen.graphicsShown) << "the closed song's page stays on the guests' screen";
    EXPECT_FALSE(form<CDG>().isVisible());
    EXPECT_FALSE(CdgMode);
}

// Where no window of ours is kept on top, a box is not kept on top of other programs either.
TEST_F(HandOverTest, ABoxIsKeptOnTopOnlyWhileAWindowOfOursIs) {
    QtDialogs shown;
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop ? "the player on top" : "no window on top");
        player().show();
        SetWindowZOrder(&player(), onTop);
        bool keptOnTop = !onTop;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&keptOnTop] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            keptOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->accept();
        });
        answer.start();
        shown.messageBox(nullptr, AppName, QStringLiteral("told"), MessageIcon::Exclamation,
                         MessageButtons::Ok);
        EXPECT_EQ(keptOnTop, onTop);
    }
}

} // namespace
} // namespace canterel::test
