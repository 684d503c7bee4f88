#include "engine/SongChoice.h"

#include "TransportFixture.h"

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

} // namespace
} // namespace canterel::test
