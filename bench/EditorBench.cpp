// The lyrics editor with 3,000 syllable rows: rebuilding the working list from the rows and
// handing it to the player after an edit (goal under 2 ms), and filling the list (under 50 ms);
// opening over 200,000 empty syllables (under 1 s). The editor and the karaoke details dialog
// opened over the largest lyrics a lyrics file gives: one line of 16 M characters, and 999,990
// short lines (each under 5 s, well under while the machine is quiet); the editor over an LRC
// file of 16 MiB, 456,437 lines of some 25 characters (well under 1 s); in the editor's text of one
// line of 16 M characters, a letter typed in its middle and drawn (well under 50 ms), and the
// text read back as "Split to lyrics" reads it (under 1 s). In the editor's text of one line of
// 100,000 characters and of 200,000 short lines, a key that takes the cursor on, a letter typed
// and taken back, each drawn (well under 50 ms the three), at a place where the box cuts the
// line and away from any.
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "editor/FreeTextJoints.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

constexpr int RowCount = 3000;

SyllableArray song() {
    SyllableArray syllables;
    for (int i = 1; i <= RowCount; ++i)
        syllables.Append(Syllable{QString(), QStringLiteral("syl%1 ").arg(i), i * 0.4, i % 6 == 0});
    return syllables;
}

void BM_RowsToSyllablesAndPush(benchmark::State& state) {
    Editor& editor = form<Editor>();
    EditSyllables = song();
    editor.FillListFromLyrics();
    MidiMode = true; // a song is open: every edit reaches the player
    for (auto _ : state) {
        editor.RowsToSyllables();
        benchmark::DoNotOptimize(Syllables.UpperBound());
    }
    MidiMode = false;
    unload<Editor>();
}
BENCHMARK(BM_RowsToSyllablesAndPush)->Unit(benchmark::kMillisecond);

void BM_FillList(benchmark::State& state) {
    Editor& editor = form<Editor>();
    editor.resize(800, 520);
    editor.show();
    const SyllableArray syllables = song();
    for (auto _ : state) {
        EditSyllables = syllables;
        editor.FillListFromLyrics();
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor.Rows().count());
    }
    unload<Editor>();
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);

// The editor opened over a song of 200,000 empty syllables (a KOK file of empty fields): the
// rows and the free text are made once, the text without a line per empty syllable.
void BM_OpenOverEmptySyllables(benchmark::State& state) {
    SyllableArray empty;
    empty.Resize(200000);
    MidiMode = true; // a song is open: the editor takes the player's lyrics
    for (auto _ : state) {
        Syllables = empty;
        Editor& editor = form<Editor>();
        benchmark::DoNotOptimize(editor.Rows().count());
        unload<Editor>();
    }
    MidiMode = false;
    Syllables.Clear();
}
BENCHMARK(BM_OpenOverEmptySyllables)->Unit(benchmark::kMillisecond);

// A song whose lyrics are `lines` lines of `text` each, shown in the editor or in the details
// dialog's text page, as each opens over the player's lyrics.
template <typename Window>
void OpenOverLines(benchmark::State& state, const QString& text, int lines) {
    SyllableArray lyrics;
    for (int i = 1; i <= lines; ++i)
        lyrics.Append(Syllable{text, text, i * 0.01, true});
    MidiMode = true; // a song is open: the windows take the player's lyrics
    for (auto _ : state) {
        Syllables = lyrics;
        Window& window = form<Window>();
        window.show();
        QApplication::processEvents();
        unload<Window>();
    }
    MidiMode = false;
    Syllables.Clear();
}

void BM_EditorOverOneLongLine(benchmark::State& state) {
    OpenOverLines<Editor>(state, QStringLiteral("word ").repeated(16'777'206 / 5), 1);
}
BENCHMARK(BM_EditorOverOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorOverManyShortLines(benchmark::State& state) {
    OpenOverLines<Editor>(state, QStringLiteral("a"), 999'990);
}
BENCHMARK(BM_EditorOverManyShortLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// An LRC file of 16 MiB beside the song: 456,437 lines of some 25 characters, a row each.
void BM_EditorOverLrcOf16MiB(benchmark::State& state) {
    OpenOverLines<Editor>(state, QStringLiteral("night heart neveraaaaaaa"), 456'437);
}
BENCHMARK(BM_EditorOverLrcOf16MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DetailsOverOneLongLine(benchmark::State& state) {
    OpenOverLines<Details>(state, QStringLiteral("word ").repeated(16'777'206 / 5), 1);
}
BENCHMARK(BM_DetailsOverOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DetailsOverManyShortLines(benchmark::State& state) {
    OpenOverLines<Details>(state, QStringLiteral("a"), 999'990);
}
BENCHMARK(BM_DetailsOverManyShortLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// The editor's text box over one line of 16 M characters, the cursor in its middle.
FreeTextBox& LongLineInEditor() {
    Editor& editor = form<Editor>();
    editor.show();
    editor.SetLyricsText(QStringLiteral("word ").repeated(16'777'206 / 5));
    FreeTextBox& box = *editor.Lyrics();
    QTextCursor cursor(box.document());
    cursor.setPosition(box.document()->characterCount() / 2);
    box.setTextCursor(cursor);
    QApplication::processEvents();
    return box;
}

void BM_TypingInOneLongLine(benchmark::State& state) {
    FreeTextBox& box = LongLineInEditor();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&box, &press);
        QApplication::processEvents();
    }
    unload<Editor>();
}
BENCHMARK(BM_TypingInOneLongLine)->Unit(benchmark::kMillisecond);

void BM_ReadingOneLongLine(benchmark::State& state) {
    LongLineInEditor();
    for (auto _ : state)
        benchmark::DoNotOptimize(form<Editor>().LyricsText().size());
    unload<Editor>();
}
BENCHMARK(BM_ReadingOneLongLine)->Unit(benchmark::kMillisecond);

void Press(FreeTextBox& box, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
}

// The document position of the first place where the box cuts a line, or of the middle of the
// text when it cuts none.
int FirstCut(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (Continues(block.next())) return block.position() + block.length() - 1;
    return document.characterCount() / 2;
}

// In the editor's text box over `text`, the cursor before the last character ahead of `at` (a
// document position), Right, a letter typed and Backspace.
void TypeAndTakeBack(benchmark::State& state, const QString& text,
                     int (*at)(const QTextDocument&)) {
    Editor& editor = form<Editor>();
    editor.show();
    editor.SetLyricsText(text);
    FreeTextBox& box = *editor.Lyrics();
    QApplication::processEvents();
    for (auto _ : state) {
        QTextCursor cursor(box.document());
        cursor.setPosition(at(*box.document()) - 1);
        box.setTextCursor(cursor);
        Press(box, Qt::Key_Right);
        Press(box, Qt::Key_X, QStringLiteral("x"));
        Press(box, Qt::Key_Backspace);
    }
    if (editor.LyricsText() != text) state.SkipWithError("the text changed");
    unload<Editor>();
}

void BM_TypingAtACutOfALongLine(benchmark::State& state) {
    TypeAndTakeBack(state, QStringLiteral("word ").repeated(20000), FirstCut);
}
BENCHMARK(BM_TypingAtACutOfALongLine)->Unit(benchmark::kMillisecond);

void BM_TypingAwayFromACutOfALongLine(benchmark::State& state) {
    TypeAndTakeBack(state, QStringLiteral("word ").repeated(20000),
                    [](const QTextDocument& document) { return FirstCut(document) - 2000; });
}
BENCHMARK(BM_TypingAwayFromACutOfALongLine)->Unit(benchmark::kMillisecond);

void BM_TypingInALargeText(benchmark::State& state) {
    TypeAndTakeBack(state, QStringLiteral("la la la la\r\n").repeated(200000),
                    [](const QTextDocument& document) { return document.characterCount() / 2; });
}
BENCHMARK(BM_TypingInALargeText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    LoadLanguage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Theme.reset();
    return 0;
}
