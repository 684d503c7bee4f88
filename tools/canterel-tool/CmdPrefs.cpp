// prefs [--tab N] [--set CONTROL=VALUE]... [--reset N] [--default] [--press ok|accept|cancel|close]
//       [--shot OUT.png]
// Builds the preferences dialog offscreen over the stored settings and prints each control as
// the dialog showed it, "name=value" in the order it shows them (lists by their current row, -1
// for none; options by the selected index; check boxes 0, 1 or 2 for greyed; colours in
// decimal). Then it sets the given controls, presses RESET, Default settings and the button,
// and after an empty line prints the stored settings the press changed, as "settings dump"
// writes them. Messages go to stderr. Nothing is written to the store.
#include "core/PrintingDialogs.h"

#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "dialogs/LyricOptions.h"
#include "engine/clsVolume.h"
#include "engine/MidiPorts.h"
#include "platform/text/LeadingNumber.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextStream>
#include <functional>
#include <map>

namespace canterel::tool {
namespace {

using Options = LyricOptions;

// One control as the tool shows and sets it.
struct Control {
    QString name;
    std::function<QString(Options&)> show;
    // Empty for a control that can only be shown; cmdPrefs tests it before looking at a name as
    // settable and again before calling it.
    std::function<void(Options&, const QString&)> set;
};

// Reports no failure, so a value that is not a number is not refused here; callers clamp or check
// the result where a bad one matters.
int number(const QString& text) {
    return static_cast<int>(platform::LeadingNumber(text));
}

// The accessor is kept as a member pointer and called on the dialog passed in later, which lets
// cmdPrefs build the list and check names before a dialog exists. Row -1 clears the selection.
Control rowList(const QString& name, QComboBox* (Options::*list)() const) {
    return {name, [list](Options& d) { return QString::number((d.*list)()->currentIndex()); },
            [list](Options& d, const QString& v) { (d.*list)()->setCurrentIndex(number(v)); }};
}

// Goes by the text in the edit field, not by row, so a value that is not among the list's items
// can be shown and set.
Control textList(const QString& name, QComboBox* (Options::*list)() const) {
    return {name, [list](Options& d) { return (d.*list)()->currentText(); },
            [list](Options& d, const QString& v) { (d.*list)()->setEditText(v); }};
}

Control textBox(const QString& name, QLineEdit* (Options::*box)() const) {
    return {name, [box](Options& d) { return (d.*box)()->text(); },
            [box](Options& d, const QString& v) { (d.*box)()->setText(v); }};
}

// 0 clear, 1 ticked, 2 greyed.
Control checkBox(const QString& name, QCheckBox* (Options::*box)() const) {
    // Ordered by the tool's numbers, not Qt's own, where PartiallyChecked is 1 and Checked is 2.
    // The value is clamped before it indexes the table: 5 becomes 2 and -3 becomes 0.
    static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    return {name,
            [box](Options& d) {
                const Qt::CheckState state = (d.*box)()->checkState();
                return QString::number(state == Qt::Checked ? 1 : state == Qt::Unchecked ? 0 : 2);
            },
            [box](Options& d, const QString& v) {
                (d.*box)()->setCheckState(states[std::clamp(number(v), 0, 2)]);
            }};
}

// An option group by its first option; "-1" selects none.
Control options(const QString& name, QRadioButton* (Options::*option)(int) const, int first) {
    // The first option serves only to reach its button group. Group ids count from 0 while the
    // tool counts from the group's first index: with first = 1, as for SoundMode, id 0 is shown as
    // 1, and setting 2 ticks the button with id 1.
    return {name,
            [option, first](Options& d) {
                const int id = (d.*option)(first)->group()->checkedId();
                return QString::number(id < 0 ? -1 : id + first);
            },
            [option, first](Options& d, const QString& v) {
                QButtonGroup* group = (d.*option)(first)->group();
                // button() returns null for an id the group does not have, and the choice then
                // stays as it was.
                if (QAbstractButton* button = group->button(number(v) - first))
                    button->setChecked(true);
            }};
}

Control swatch(int index) {
    // The index is part of the name, so "--set CL(3)=255" ends in SetCL(3, 255).
    return {QStringLiteral("CL(%1)").arg(index),
            [index](Options& d) { return QString::number(d.CL(index)); },
            [index](Options& d, const QString& v) { d.SetCL(index, number(v)); }};
}

// The font label: its font name; bold, italic and character set shown beside it.
std::vector<Control> fontLabel() {
    // The bold and italic entries have an empty setter, so they are printed but --set refuses them
    // as unknown controls.
    return {{QStringLiteral("fLabel"), [](Options& d) { return d.fLabel()->font().family(); },
             [](Options& d, const QString& v) {
                 // Works on a copy of the label's font, so changing the family keeps its size,
                 // bold and italic.
                 QFont font = d.fLabel()->font();
                 font.setFamily(v);
                 d.fLabel()->setFont(font);
                 d.fLabel()->setText(v);
             }},
            {QStringLiteral("fLabel.bold"),
             [](Options& d) { return QString::number(int(d.fLabel()->font().bold())); }, {}},
            {QStringLiteral("fLabel.italic"),
             [](Options& d) { return QString::number(int(d.fLabel()->font().italic())); }, {}}};
}

// The path box with its preview: a set path is shown in the preview when it is a picture.
Control picture() {
    return {QStringLiteral("PicPath"), [](Options& d) { return d.PicPath()->text(); },
            [](Options& d, const QString& v) { d.PicPath()->setText(v); }};
}

Control preview() {
    // Shown as the picture's size, such as "640x480". Setting it takes a file name; a file that
    // cannot be read gives a null image.
    return {QStringLiteral("Preview"),
            [](Options& d) {
                const QImage& p = d.Preview();
                return p.isNull() ? QStringLiteral("none")
                                  : QStringLiteral("%1x%2").arg(p.width()).arg(p.height());
            },
            [](Options& d, const QString& v) { d.ShowPreview(QImageReader(v).read()); }};
}

std::vector<Control> controls() {
    std::vector<Control> list = {
        rowList(QStringLiteral("midiDev"), &Options::midiDev),
        textBox(QStringLiteral("txtRecord"), &Options::txtRecord),
        rowList(QStringLiteral("AudioDev"), &Options::AudioDev),
        rowList(QStringLiteral("SoundQuality"), &Options::SoundQuality),
        options(QStringLiteral("SoundMode"), &Options::SoundMode, 1),
        options(QStringLiteral("recDir"), &Options::recDir, 0),
        rowList(QStringLiteral("RecDev"), &Options::RecDev),
        options(QStringLiteral("ALG"), &Options::ALG, 0),
        options(QStringLiteral("chMode"), &Options::chMode, 0),
        checkBox(QStringLiteral("chAutoPlay"), &Options::chAutoPlay)};
    // The printing order, not index order; each index from 0 to 7 appears once.
    for (int i : {0, 1, 2, 7, 6, 3, 4, 5})
        list.push_back(swatch(i));
    for (Control& c : fontLabel())
        list.push_back(std::move(c));
    // Elements of a braced list are const, so the loop takes each by value and then moves its own
    // copy into the list.
    for (Control c : {textList(QStringLiteral("fntSize"), &Options::fntSize),
                      textList(QStringLiteral("outlineSize"), &Options::outlineSize),
                      checkBox(QStringLiteral("FitText"), &Options::FitText),
                      checkBox(QStringLiteral("CheckBall"), &Options::CheckBall),
                      checkBox(QStringLiteral("chTitle"), &Options::chTitle),
                      textList(QStringLiteral("Monitors"), &Options::Monitors),
                      options(QStringLiteral("modeOption"), &Options::modeOption, 0), picture(),
                      preview(), options(QStringLiteral("chLayout"), &Options::chLayout, 0)})
        list.push_back(std::move(c));
    return list;
}

int usage() {
    QTextStream(stderr) << "usage: canterel-tool prefs [--tab N] [--set CONTROL=VALUE]... "
                           "[--reset N] [--default] [--press ok|accept|cancel|close] "
                           "[--shot OUT.png]\n";
    return 2;
}

struct Request {
    qint16 tab = 0;
    // Pairs in command-line order, repeats kept, so the last value given for a control is the one
    // that stays.
    std::vector<std::pair<QString, QString>> sets;
    std::vector<int> resets;
    bool defaults = false;
    QString press;
    QString shot;
};

// False for an unknown option, a missing value, a --set without "=", or a button name that is not
// known. Each option's value is consumed by ++i, so it is not read as an option itself.
bool parse(const QStringList& args, Request& request) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--tab") && hasValue) {
            request.tab = static_cast<qint16>(number(args[++i]));
        } else if (a == QLatin1String("--set") && hasValue && args[i + 1].contains(u'=')) {
            const QString pair = args[++i];
            // Splits at the first "=", so "PicPath=a=b" sets PicPath to "a=b" and "PicPath=" sets
            // it to empty text.
            const qsizetype at = pair.indexOf(u'=');
            request.sets.emplace_back(pair.left(at), pair.mid(at + 1));
        } else if (a == QLatin1String("--reset") && hasValue) {
            request.resets.push_back(number(args[++i]));
        } else if (a == QLatin1String("--default")) {
            request.defaults = true;
        } else if (a == QLatin1String("--press") && hasValue) {
            request.press = args[++i];
        } else if (a == QLatin1String("--shot") && hasValue) {
            request.shot = args[++i];
        } else {
            return false;
        }
    }
    // The empty string stands for no --press at all.
    const QStringList presses = {QString(), QStringLiteral("ok"), QStringLiteral("accept"),
                                 QStringLiteral("cancel"), QStringLiteral("close")};
    return presses.contains(request.press);
}

// An empty name matches none of these, and the dialog then stays open until cmdPrefs unloads the
// forms.
void press(Options& dialog, const QString& button) {
    if (button == QLatin1String("ok")) dialog.OK_Click();
    if (button == QLatin1String("accept")) dialog.Zastosuj_Click();
    if (button == QLatin1String("cancel")) dialog.Anuluj_Click();
    if (button == QLatin1String("close")) dialog.close();
}

} // namespace

int cmdPrefs(const QStringList& args) {
    Request request;
    if (!parse(args, request)) return usage();
    const std::vector<Control> list = controls();
    // Every name is checked before anything is loaded or printed, so one wrong name ends the run
    // with code 2 and no control is changed.
    for (const auto& set : request.sets) {
        const QString& name = set.first;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Control& c) { return c.name == name && c.set; });
        if (found == list.end()) {
            QTextStream(stderr) << "unknown control " << name << '\n';
            return 2;
        }
    }
    LoadLanguage();
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    const clsVolume mixer; // names the sound cards
    ListMidiPorts();
    // Taken before the dialog is asked for, so a stored value changed by opening it would also be
    // listed at the end.
    const auto before = Theme->StoredValues();

    // Must come before form<Options>(), so that the tab is already chosen when the dialog is
    // built.
    PrefsTab = request.tab;
    Options& dialog = form<Options>();
    QTextStream out(stdout);
    // Printed before any change is made, so these are the values the dialog opened with.
    for (const Control& c : list)
        out << c.name << '=' << c.show(dialog) << '\n';
    // The requests drive the outer loop, so controls are set in command-line order and not in the
    // list's order. This matters when setting one control affects another.
    for (const auto& [name, value] : request.sets)
        for (const Control& c : list)
            if (c.name == name && c.set) c.set(dialog, value);
    // Resets run after all sets, and Default settings after all resets, wherever the options stood
    // on the command line.
    for (int index : request.resets)
        dialog.cmdReset_Click(index);
    if (request.defaults) dialog.deft_Click();
    // Grabbed after the changes but before the button is pressed, since a press may close the
    // dialog. A picture that cannot be written is only reported; the exit code stays 0.
    if (!request.shot.isEmpty()) {
        dialog.show();
        if (!dialog.grab().save(request.shot, "PNG")) QTextStream(stderr) << "cannot write " << request.shot << '\n';
    }
    press(dialog, request.press);

    out << '\n';
    // Read while Theme still exists; the reset below destroys it.
    const auto after = Theme->StoredValues();
    // Rows are compared by position, name and value together, and rows past the old end are
    // printed too. If a row were inserted in the middle, the shifted rows after it would also be
    // printed; a row that has gone is not mentioned.
    for (size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || after[i] != before[i])
            out << after[i].first << '=' << after[i].second << '\n';
    // The forms go first, so Theme is still there for any code that runs as they unload.
    UnloadAllForms();
    Theme.reset();
    return 0;
}

} // namespace canterel::tool
