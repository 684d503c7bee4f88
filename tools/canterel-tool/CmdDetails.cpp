// details SONG [--artist A] [--title T] [--color N=RGB]... [--align N] [--layout N]
//         [--picture "PATH|TIME|EFFECT|DIRECTION|SPEED"]... [--remove-row N]... [--tab N]
//         [--shot OUT.png] [--press accept|save|cancel]
// Opens SONG as the player does (no sound) and the karaoke details dialog over it, offscreen,
// and works the dialog as a user would: types the artist and title; picks colour N (swatch 0-3
// or 5-7; RGB a Windows colour value, decimal or 0x hex) through its "..." button; clicks the
// alignment and layout options by their values; adds each picture through Add and the picture
// dialog (path typed, time set, a click on the EFFECT node, a click on the DIRECTION button, the
// speed set, OK; a field left empty stays as the dialog has it); removes row N (from 1); shows
// tab N (from 1); grabs the dialog into OUT.png; presses the button.
// Prints each message when it is shown ("message: TITLE: TEXT"), then the dialog's controls
// before the press, "NAME: VALUE" (colours as decimal Windows values, options by value, the
// picture list as "row N: PATH<TAB>TIME<TAB>EFFECT<TAB>SPEED<TAB>DIRECTION", the text page on
// one line), and after the press "open: yes" or "open: no". What the player's line tells of the
// song's open comes first ("notice: TEXT", a lyrics file passed over and why). Exit code 1 when
// Save left the dialog open (nothing written) or a notice was shown (the dialog lacks what it
// tells of).
#include "AnsweringDialogs.h"
#include "OneLineText.h"
#include "CommandPlayer.h"
#include "ui/Forms.h"
#include "editor/Details.h"
#include "editor/FreeTextBox.h"
#include "editor/PicEdit.h"
#include "editor/PictureEffects.h"
#include "editor/Up_Down.h"
#include "engine/OpenSong.h"
#include "player/EffectButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace canterel::tool {
namespace {

struct PictureInput {
    QString path;
    QString time;
    QString effect;
    QString direction;
    QString speed;
};

struct DetailsOptions {
    QString song;
    std::optional<QString> artist;
    std::optional<QString> title;
    std::vector<std::pair<int, qint32>> colors;
    std::optional<int> align;
    std::optional<int> layout;
    std::vector<PictureInput> pictures;
    std::vector<int> removeRows; // from 1
    int tab = 0;                 // from 1; 0 leaves the first tab
    QString shot;
    QString press;
};

std::optional<int> number(const QString& text, int minimum, int maximum) {
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    if (!ok || value < minimum || value > maximum) return std::nullopt;
    return value;
}

bool parseColor(const QString& text, DetailsOptions& options) {
    const auto swatch = number(text.section(u'=', 0, 0), 0, Details::ButtonCount - 1);
    const auto rgb = number(text.section(u'=', 1), 0, 0xFFFFFF);
    if (!text.contains(u'=') || !swatch || *swatch == Details::PictureBrowse || !rgb) return false;
    options.colors.emplace_back(*swatch, *rgb);
    return true;
}

bool knownEffect(const QString& name) {
    if (name.isEmpty() || IsEffectGroup(name)) return true;
    for (const EffectGroup& group : EffectTree())
        for (const EffectNode& effect : group.effects)
            if (effect.key == name) return true;
    return false;
}

// "PATH|TIME|EFFECT|DIRECTION|SPEED", the fields after PATH may be left out or empty.
bool parsePicture(const QString& text, DetailsOptions& options) {
    const QStringList fields = text.split(u'|');
    if (fields.size() > 5) return false;
    PictureInput input;
    input.path = fields.value(0);
    input.time = fields.value(1);
    input.effect = fields.value(2);
    input.direction = fields.value(3);
    input.speed = fields.value(4);
    if ((!input.time.isEmpty() && !number(input.time, 0, 999)) ||
        (!input.speed.isEmpty() && !number(input.speed, 1, 20)) || !knownEffect(input.effect))
        return false;
    if (!input.direction.isEmpty()) {
        const auto set = DirectionsOf(input.effect);
        if (!set ||
            std::none_of(set->buttons.begin(), set->buttons.end(),
                         [&](const DirectionButton& b) { return b.tag == input.direction; }))
            return false;
    }
    options.pictures.push_back(input);
    return true;
}

std::optional<DetailsOptions> parse(const QStringList& args) {
    DetailsOptions options;
    const QStringList presses{QString(), QStringLiteral("accept"), QStringLiteral("save"),
                              QStringLiteral("cancel")};
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        const bool hasValue = i + 1 < args.size();
        const QString value = hasValue ? args[i + 1] : QString();
        bool ok = hasValue;
        if (word == QLatin1String("--artist") && hasValue) {
            options.artist = value;
        } else if (word == QLatin1String("--title") && hasValue) {
            options.title = value;
        } else if (word == QLatin1String("--color") && hasValue) {
            ok = parseColor(value, options);
        } else if (word == QLatin1String("--align") && hasValue) {
            options.align = number(value, 0, 2);
            ok = options.align.has_value();
        } else if (word == QLatin1String("--layout") && hasValue) {
            options.layout = number(value, 0, 2);
            ok = options.layout.has_value();
        } else if (word == QLatin1String("--picture") && hasValue) {
            ok = parsePicture(value, options);
        } else if (word == QLatin1String("--remove-row") && hasValue) {
            const auto row = number(value, 1, 1 << 20);
            if (row) options.removeRows.push_back(*row);
            ok = row.has_value();
        } else if (word == QLatin1String("--tab") && hasValue) {
            options.tab = number(value, 1, 3).value_or(0);
            ok = options.tab > 0;
        } else if (word == QLatin1String("--shot") && hasValue) {
            options.shot = value;
        } else if (word == QLatin1String("--press") && hasValue) {
            options.press = value;
            ok = presses.contains(value);
        } else if (!word.startsWith(QLatin1String("--")) && options.song.isEmpty()) {
            options.song = word;
            continue;
        } else {
            ok = false;
        }
        if (!ok) return std::nullopt;
        ++i;
    }
    if (options.song.isEmpty()) return std::nullopt;
    return options;
}

void click(QWidget* widget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, {},
                        {});
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void clickNode(PicEdit& edit, const QString& key) {
    QTreeWidget* tree = edit.TV();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() != key) continue;
        tree->scrollToItem(*it);
        click(tree->viewport(), tree->visualItemRect(*it).center());
        return;
    }
}

void clickDirection(PicEdit& edit, const QString& tag) {
    for (int i = 1; i <= 4; ++i) {
        EffectButton* button = edit.KR(i);
        if (!button->isHidden() && button->property("tag").toString() == tag) {
            click(button, button->rect().center());
            return;
        }
    }
}

void fillPicture(PicEdit& edit, const PictureInput& input) {
    edit.PicPath()->setText(input.path);
    if (!input.time.isEmpty()) edit.PicTime()->setValue(input.time.toInt());
    if (!input.effect.isEmpty()) clickNode(edit, input.effect);
    if (!input.direction.isEmpty()) clickDirection(edit, input.direction);
    if (!input.speed.isEmpty()) edit.UDF()->setValue(input.speed.toInt());
}

PicEdit* shownPictureDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* edit = qobject_cast<PicEdit*>(widget); edit && edit->isVisible()) return edit;
    return nullptr;
}

// Add opens the picture dialog modally: it is worked from inside its own loop. A dialog that
// refuses OK is left by Cancel, as a user would.
void addPicture(Details& details, const PictureInput& input) {
    QTimer::singleShot(0, &details, [&input] {
        QPointer<PicEdit> edit = shownPictureDialog();
        if (!edit) return;
        fillPicture(*edit, input);
        edit->OK()->click();
        if (edit && edit->isVisible()) edit->bCancel()->click();
    });
    details.AddPicture();
}

void work(Details& details, const DetailsOptions& options, AnsweringDialogs& dialogs) {
    if (options.artist) details.xArtist()->setText(*options.artist);
    if (options.title) details.xTitle()->setText(*options.title);
    for (const auto& [swatch, rgb] : options.colors) {
        dialogs.colourAnswer = QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        details.Browse(swatch)->click();
    }
    if (options.align) details.SetAlignmentValue(*options.align);
    if (options.layout) details.SetLayoutValue(*options.layout);
    for (const PictureInput& input : options.pictures)
        addPicture(details, input);
    for (const int row : options.removeRows) {
        details.SelectRow(row - 1);
        details.RemovePicture();
    }
    if (options.tab > 0) details.TB()->setCurrentIndex(options.tab - 1);
}

void printControls(const Details& details) {
    QTextStream out(stdout);
    out << "caption: " << details.windowTitle() << '\n'
        << "TB: " << details.TB()->currentIndex() + 1 << '\n'
        << "xArtist: " << details.xArtist()->text() << '\n'
        << "xTitle: " << details.xTitle()->text() << '\n';
    for (int i = 0; i < Details::ButtonCount; ++i)
        if (i != Details::PictureBrowse)
            out << "CL(" << i << "): " << details.SwatchColor(i) << '\n';
    out << "AL: " << details.AlignmentValue() << '\n'
        << "LAY: " << details.LayoutValue() << '\n'
        << "PicPath: " << details.PicPath()->text() << '\n';
    for (int i = 0; i < details.RowCount(); ++i) {
        const PictureRow row = details.Row(i);
        out << "row " << i + 1 << ": " << row.Path << '\t' << row.Time << '\t' << row.Effect << '\t'
            << row.Speed << '\t' << row.Detail << '\n';
    }
    out << "TX: " << OneLineText(details.TX()->freeText()) << '\n';
}

void press(Details& details, const QString& button) {
    if (button == QLatin1String("accept")) details.AcceptButton()->click();
    if (button == QLatin1String("save")) details.SaveButton()->click();
    if (button == QLatin1String("cancel")) details.CancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int run(const DetailsOptions& options, const CommandPlayer& player) {
    AnsweringDialogs dialogs(stdout);
    const ScopedDialogs answered(dialogs);
    if (!OpenName(options.song, false)) {
        QTextStream(stderr) << "cannot open " << options.song << '\n';
        return 1;
    }
    const QString notice = player.notice();
    if (!notice.isEmpty()) QTextStream(stdout) << "notice: " << notice << '\n';
    ShowDetails(nullptr, false);
    Details& details = form<Details>();
    work(details, options, dialogs);
    if (!options.shot.isEmpty() && !details.grab().save(options.shot, "PNG"))
        QTextStream(stderr) << "cannot write " << options.shot << '\n';
    printControls(details);
    press(details, options.press);
    const bool open = isLoaded<Details>();
    QTextStream(stdout) << "open: " << (open ? "yes" : "no") << '\n';
    return (options.press == QLatin1String("save") && open) || !notice.isEmpty() ? 1 : 0;
}

} // namespace

int cmdDetails(const QStringList& args) {
    const auto options = parse(args);
    if (!options) {
        QTextStream(stderr)
            << "usage: canterel-tool details SONG [--artist A] [--title T] [--color N=RGB]... "
               "[--align N] [--layout N] [--picture \"PATH|TIME|EFFECT|DIRECTION|SPEED\"]... "
               "[--remove-row N]... [--tab N] [--shot OUT.png] [--press accept|save|cancel]\n";
        return 2;
    }
    const CommandPlayer player;
    return run(*options, player);
}

} // namespace canterel::tool
