/*
 * Checks the two value models behind the spin controls without any widget or timer: UpDownModel,
 * for times, plain numbers and frames, and OffsetModel, for an offset between -59 and 59. Press
 * takes the first step at once, Tick stands for a timer that repeats it after a few silent ticks,
 * and Release ends the repeating. Their answers say whether a change is to be raised, which is not
 * the same as whether the value moved. Other tests cover typed input, rounding, limits and how
 * settings are stored.
 */
#include "editor/OffsetModel.h"
#include "editor/UpDownModel.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Sets the model up through a property bag, as stored settings would. A property equal to its
// default, such as a Min of 0, is not put into the bag and leaves the model's own value. The value
// comes last because it is held within the limits just read.
UpDownModel model(const QString& format, int min, int max, double value = 0) {
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("TimeFormat"), format, QString());
    bag.WriteProperty(QStringLiteral("Min"), min, 0);
    bag.WriteProperty(QStringLiteral("Max"), max, 0);
    UpDownModel m;
    m.ReadProperties(bag);
    m.setValue(value);
    return m;
}

class SpinModels : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale belongs to the whole process, so the old one is saved before the
        // change and put back in TearDown.
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish)); // a comma locale
    }
    void TearDown() override { QLocale::setDefault(previous_); }
    QLocale previous_;
};

TEST_F(SpinModels, SubRipTextsAndClamp) {
    UpDownModel m = model(UpDownModel::SubRip, 0, 6000);
    // 75.5 s is 1 min 15.5 s, "01:15,500"; with Limited there is no minutes part and the same
    // value reads "75,500". 7000 is held at the maximum of 6000 s, 100 minutes, and -3 at 0.
    const struct {
        double value;
        bool limited;
        const char* text;
    } cases[] = {{0, false, "00:00,000"}, {0, true, "00,000"},  {75.5, false, "01:15,500"},
                 {600, false, "10:00,000"}, {6000, false, "100:00,000"}, {7000, false, "100:00,000"},
                 {75.5, true, "75,500"},  {5.25, true, "05,250"}, {-3, false, "00:00,000"}};
    for (const auto& c : cases) {
        m.Limited = c.limited;
        m.setValue(c.value);
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(SpinModels, CorrectAtZeroStepsUpOnlyAndRepeatsFromTheFifthTick) {
    UpDownModel m = model(UpDownModel::SubRip, 0, 6000);
    // At the minimum a step down has nowhere to go, so no change is raised.
    EXPECT_FALSE(m.Press(SpinDirection::Down, Qt::LeftButton));
    EXPECT_EQ(m.value(), 0);
    m.Release();
    EXPECT_TRUE(m.Press(SpinDirection::Up, Qt::LeftButton));
    EXPECT_EQ(m.Text(), QStringLiteral("00:00,010"));
    std::vector<bool> changes;
    for (int tick = 1; tick <= 25; ++tick) changes.push_back(m.Tick());
    // Ticks count from 1 and the vector from 0. The first four ticks are the delay before
    // repeating.
    for (int tick = 1; tick <= 4; ++tick) EXPECT_FALSE(changes[size_t(tick - 1)]) << tick;
    // 0.01 from tick 5 to 23 (19 steps), 0.1 at ticks 24 and 25.
    EXPECT_NEAR(m.value(), 0.01 + 19 * 0.01 + 2 * 0.1, 1e-9);
    m.Release();
    // Released, the model ignores further ticks.
    EXPECT_FALSE(m.Tick());
}

TEST_F(SpinModels, CorrectHeldUpAtTheTopKeepsRaisingChange) {
    UpDownModel m = model(UpDownModel::SubRip, 0, 6000, 5999.99);
    EXPECT_TRUE(m.Press(SpinDirection::Up, Qt::RightButton)); // the up button takes any button
    EXPECT_EQ(m.Text(), QStringLiteral("100:00,000"));
    for (int tick = 1; tick <= 4; ++tick) m.Tick();
    // The press has already reached 6000, yet the fifth tick still reports a change although the
    // value stays.
    EXPECT_TRUE(m.Tick());
    EXPECT_EQ(m.value(), 6000);
}

TEST_F(SpinModels, NormalStepsOnesThenTensAndHoldsAtMin) {
    UpDownModel m = model(UpDownModel::Normal, 1, 20, 5);
    // Down takes the left button alone; a refused press must not start repeating either.
    EXPECT_FALSE(m.Press(SpinDirection::Down, Qt::RightButton));
    EXPECT_FALSE(m.Repeating());
    EXPECT_TRUE(m.Press(SpinDirection::Down, Qt::LeftButton));
    EXPECT_EQ(m.value(), 4);
    int changes = 0;
    // Ticks 1 to 3 are silent. Ticks 4, 5 and 6 go from 4 to 3, 2 and 1, and the other 16 report a
    // change while the value stays at the minimum, which makes 19.
    for (int tick = 1; tick <= 22; ++tick) changes += m.Tick() ? 1 : 0;
    EXPECT_EQ(m.value(), 1);
    EXPECT_EQ(changes, 19); // every tick from the 4th, also at min
}

TEST_F(SpinModels, NormalTyping) {
    UpDownModel m = model(UpDownModel::Normal, 1, 20, 5);
    m.MaxLength = 3;
    // The second argument is the length of the text so far: with MaxLength 3 a digit fits after
    // two characters but not after three. Backspace, character 8, is accepted even when the field
    // is full.
    EXPECT_TRUE(m.AcceptsCharacter(u'7', 2));
    EXPECT_FALSE(m.AcceptsCharacter(u'7', 3));
    EXPECT_TRUE(m.AcceptsCharacter(QChar(8), 3));
    EXPECT_FALSE(m.AcceptsCharacter(u'x', 0));
    // 0 lies below the minimum and is raised to 1 at once.
    EXPECT_TRUE(m.KeyReleased(QStringLiteral("0")));
    EXPECT_EQ(m.value(), 1);
    EXPECT_EQ(m.Text(), QStringLiteral("1"));
    m.AcceptsCharacter(u'5', 1);
    // 25 lies above the maximum of 20: it is not taken, and the value stays 1 instead of moving to
    // 20.
    EXPECT_FALSE(m.KeyReleased(QStringLiteral("25")));
    EXPECT_EQ(m.value(), 1);
    EXPECT_FALSE(model(UpDownModel::MicroDVD, 0, 0).Editable());
}

TEST_F(SpinModels, SubRipTakesATypedTime) {
    UpDownModel m = model(UpDownModel::SubRip, 0, 6000, 12.33);
    EXPECT_TRUE(m.Editable());
    for (const QChar c : QStringLiteral("0123456789:,.\b"))
        EXPECT_TRUE(m.AcceptsCharacter(c, 9)) << int(c.unicode());
    for (const QChar c : QStringLiteral("x- ;"))
        EXPECT_FALSE(m.AcceptsCharacter(c, 0)) << int(c.unicode());
    // The cases share one model, so a refused text shows the value left by the row before. Point
    // and comma both work: "1:15.25" is 60 + 15.25 = 75.25. Seconds alone may pass 60, as "90,5"
    // does, but not behind minutes, which is why "1:75" is refused.
    const struct {
        const char* typed;
        bool changed;
        double value;
        const char* shown;
    } cases[] = {
        {"00:12,330", false, 12.33, "00:12,330"}, // as shown: nothing to take
        {"01:15,500", true, 75.5, "01:15,500"},  {"1:15.25", true, 75.25, "01:15,250"},
        {"90,5", true, 90.5, "01:30,500"},       {"7000", true, 6000, "100:00,000"},
        {"0", true, 0, "00:00,000"},             {"1:75", false, 0, "00:00,000"},
        {"ab", false, 0, "00:00,000"},           {"", false, 0, "00:00,000"},
        {"-1", false, 0, "00:00,000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.TimeEntered(QString::fromLatin1(c.typed)), c.changed) << c.typed;
        EXPECT_DOUBLE_EQ(m.value(), c.value) << c.typed;
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(SpinModels, MicroDvdRoundsHalvesToEven) {
    // Both limits are 0 here and do not hold the value back.
    UpDownModel m = model(UpDownModel::MicroDVD, 0, 0);
    m.setValue(2.5);
    EXPECT_EQ(m.value(), 2);
    m.setValue(3.5);
    EXPECT_EQ(m.value(), 4);
    EXPECT_EQ(m.Text(), QStringLiteral("4"));
}

TEST_F(SpinModels, OnlyChangedSettingsAreStored) {
    UpDownModel m = model(UpDownModel::SubRip, 0, 6000);
    PropertyBag bag;
    m.WriteProperties(bag);
    UpDownModel copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.TimeFormat(), UpDownModel::SubRip);
    EXPECT_EQ(copy.max, 6000);
    // Min was left at its default, so it is not stored.
    EXPECT_FALSE(bag.values().contains(QStringLiteral("Min")));
}

TEST_F(SpinModels, OffsetTexts) {
    OffsetModel m;
    // A leading space takes the place of the minus sign, so all texts have the same width. 0.125
    // and 0.375 are exact halves in binary and go to the even hundredth, 0.12 and 0.38.
    const struct {
        double value;
        double stored;
        const char* text;
    } cases[] = {{0, 0, " 00,00"},        {0.5, 0.5, " 00,50"},   {-0.05, -0.05, "-00,05"},
                 {-1.25, -1.25, "-01,25"}, {9.99, 9.99, " 09,99"}, {10, 10, " 10,00"},
                 {12.5, 12.5, " 12,50"},   {59, 59, " 59,00"},     {0.125, 0.12, " 00,12"},
                 {0.375, 0.38, " 00,38"},  {-100, -59, "-59,00"}};
    for (const auto& c : cases) {
        m.setValue(c.value);
        EXPECT_DOUBLE_EQ(m.value(), c.stored) << c.value;
        EXPECT_EQ(m.FormatValue(), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(SpinModels, OffsetHeldMinusStepsTenthsFromTheFourthTick) {
    OffsetModel m;
    EXPECT_FALSE(m.Press(SpinDirection::Down, Qt::RightButton));
    EXPECT_TRUE(m.Press(SpinDirection::Down, Qt::LeftButton));
    EXPECT_DOUBLE_EQ(m.value(), -0.01);
    // Three silent ticks, then steps of 0.1 on top of the first 0.01: -0.11, -0.21.
    EXPECT_FALSE(m.Tick());
    EXPECT_FALSE(m.Tick());
    EXPECT_FALSE(m.Tick());
    EXPECT_TRUE(m.Tick());
    EXPECT_DOUBLE_EQ(m.value(), -0.11);
    EXPECT_TRUE(m.Tick());
    EXPECT_DOUBLE_EQ(m.value(), -0.21);
    // A thousand tenths are far more than the way to -59, so the later ticks run at the limit and
    // must still answer true.
    for (int tick = 0; tick < 1000; ++tick) EXPECT_TRUE(m.Tick());
    EXPECT_DOUBLE_EQ(m.value(), -59);
}

TEST_F(SpinModels, OffsetAtTheTopStillRaisesChange) {
    OffsetModel m;
    m.setValue(59);
    // Unlike a time at 0 stepping down, an offset at its limit still raises a change.
    EXPECT_TRUE(m.Press(SpinDirection::Up, Qt::LeftButton));
    EXPECT_DOUBLE_EQ(m.value(), 59);
}

} // namespace
} // namespace canterel
