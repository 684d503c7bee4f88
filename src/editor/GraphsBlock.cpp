/*
 * Turns the display settings and the picture list into the text block that is written into a
 * song's file. ComposeGraphsBlock appends to one string in a fixed order, and the helpers leave
 * out what is not set, so with no settings and no pictures the result is the two markers with an
 * empty line between them.
 */
#include "editor/GraphsBlock.h"

namespace canterel {
namespace {

void AddText(QString& block, const char* key, const QString& value) {
    if (!value.isEmpty()) block += u'#' + QLatin1StringView(key) + u'=' + value + QStringLiteral("\r\n");
}

void AddNumber(QString& block, const char* key, qint32 value) {
    // Only -1 counts as not set: a 0 is written, as in "#FORE COLOR=0".
    if (value != -1)
        block += u'#' + QLatin1StringView(key) + u'=' + QString::number(value) + QStringLiteral("\r\n");
}

// "path%time", and "%effect%speed%direction" for a picture with a transition. Joined piece by
// piece: a "%1" inside a path is text, not a place holder.
QString ImageLine(const KaraokePicture& picture) {
    QString line = QStringLiteral("#IMAGE=") + picture.Path + u'%' + QString::number(picture.Time);
    // Without an effect the speed and detail are left out too: "a.jpg" at time 5 gives
    // "#IMAGE=a.jpg%5".
    if (!picture.Effect.isEmpty())
        line += u'%' + picture.Effect + u'%' + QString::number(picture.Speed) + u'%' + picture.Detail;
    return line + QStringLiteral("\r\n");
}

} // namespace

QString ComposeGraphsBlock(const SongGraphs& graphs, const PictureArray& pictures) {
    QString block = QStringLiteral("%1\r\n").arg(QLatin1StringView(GraphsBlockStart));
    AddText(block, "ARTIST", graphs.Artist);
    AddText(block, "TITLE", graphs.Title);
    AddText(block, "PICTURE", graphs.Picture);
    AddNumber(block, "FORE COLOR", graphs.ForeColor);
    AddNumber(block, "HIGHLIGHT COLOR", graphs.HighlightColor);
    AddNumber(block, "OUTLINE COLOR 1", graphs.OutlineColor1);
    AddNumber(block, "OUTLINE COLOR 2", graphs.OutlineColor2);
    AddNumber(block, "OUTLINE COLOR 3", graphs.OutlineColor3);
    AddNumber(block, "OUTLINE COLOR 4", graphs.OutlineColor4);
    AddNumber(block, "ALIGNMENT", graphs.Alignment);
    AddNumber(block, "LAYOUT", graphs.Layout);
    AddNumber(block, "BACK COLOR", graphs.BackColor);
    for (int i = 1; i <= pictures.UpperBound(); ++i)
        block += ImageLine(pictures[i]);
    // The lines before have ended themselves, so the leading CR LF makes the empty line.
    return block + QStringLiteral("\r\n%1\r\n").arg(QLatin1StringView(GraphsBlockEnd));
}

} // namespace canterel
