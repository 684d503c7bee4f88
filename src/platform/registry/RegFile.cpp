/*
 * Turns the text of a registry export file into a HiveData and back. Reading goes through
 * parseLines, which sends key lines to readKeyLine and value lines to readQuoted and readData; the
 * first fault throws a ParseError, which ParseRegFile turns into an empty answer and a message.
 * Writing goes through dataText, which picks for each value one of the forms readData understands.
 * Escapes, byte order and line continuation are shared by both halves, so a change to one needs
 * the matching change to the other.
 */
#include "platform/registry/RegFile.h"

#include "platform/text/CodePage.h"

#include <QStringList>

namespace canterel::platform {

namespace {

const QString header = QStringLiteral("REGEDIT4");

struct ParseError {
    QString message;
};

// A quoted text at `text[at]` with \\ and \" as its escapes; `at` ends after the closing quote.
QString readQuoted(const QString& text, qsizetype& at) {
    if (at >= text.size() || text[at] != QLatin1Char('"'))
        throw ParseError{QStringLiteral("a quoted text was expected")};
    QString result;
    for (++at; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return result;
        }
        // The backslash is dropped and the character after it is taken as it is, so an escaped
        // quote does not end the text. A backslash with nothing after it is kept, but the text
        // then has no closing quote and is refused.
        if (c == QLatin1Char('\\') && at + 1 < text.size()) ++at;
        result += text[at];
    }
    throw ParseError{QStringLiteral("a quoted text has no closing quote")};
}

// Reads a list such as "0a, 1" into the bytes 0A 01. An empty list gives no bytes, so "hex:" alone
// is a valid empty value, but an empty part, as after a trailing comma, fails.
QByteArray readHexBytes(QStringView list) {
    QByteArray bytes;
    const QString compact = list.toString().remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty()) return bytes;
    for (const QString& part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || value > 0xFF)
            throw ParseError{QStringLiteral("\"%1\" is not a hexadecimal byte").arg(part)};
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

RegValue readData(const QString& data) {
    qsizetype at = 0;
    if (data.startsWith(QLatin1Char('"'))) {
        const QString text = readQuoted(data, at);
        if (!data.mid(at).trimmed().isEmpty())
            throw ParseError{QStringLiteral("text after a quoted value")};
        return {RegSz, text.toUtf8()};
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            throw ParseError{QStringLiteral("\"%1\" is not a double word").arg(digits)};
        // The lowest byte comes first whatever the machine: dword:00000102 becomes 02 01 00 00,
        // and dataText puts the number together again from the last byte down.
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return {RegDword, bytes};
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive))
        return {RegBinary, readHexBytes(QStringView(data).mid(4))};
    if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        const qsizetype close = data.indexOf(QLatin1String("):"));
        bool ok = false;
        // In "hex(2):" the close is at 5 and the digit before it gives type 2. In "hex():" it is
        // at 4, and without "):" it is -1; both leave ok false and fail below.
        const uint type = close > 4 ? data.mid(4, close - 4).toUInt(&ok, 16) : 0;
        if (!ok) throw ParseError{QStringLiteral("a value type is not a hexadecimal number")};
        return {type, readHexBytes(QStringView(data).mid(close + 2))};
    }
    throw ParseError{QStringLiteral("a value of unknown form")};
}

// The key path of a "[...]" line, without the hive.
QString readKeyLine(const QString& line, Hive hive) {
    if (!line.endsWith(QLatin1Char(']')))
        throw ParseError{QStringLiteral("a key line has no closing bracket")};
    const QString full = line.mid(1, line.size() - 2);
    const QString hiveName = HiveName(hive);
    const bool hiveOnly = full.compare(hiveName, Qt::CaseInsensitive) == 0;
    // The backslash belongs to the prefix, so a longer name that merely starts like the hive's is
    // refused. normalPath later drops that backslash.
    if (!hiveOnly && !full.startsWith(hiveName + QLatin1Char('\\'), Qt::CaseInsensitive))
        throw ParseError{QStringLiteral("a key outside %1").arg(hiveName)};
    return hiveOnly ? QString() : HiveData::normalPath(QStringView(full).mid(hiveName.size()));
}

QStringList textLines(const QByteArray& bytes) {
    QString text = DecodeFileText(bytes, false);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    return lines;
}

// Fills data as it goes, so after a throw it still holds what came before the fault. A value given
// twice keeps the later data.
void parseLines(const QStringList& lines, Hive hive, HiveData& data) {
    bool seenHeader = false;
    // Unset until the first key line. An empty string could not mark that, as it is the path of
    // the hive's root.
    std::optional<QString> key;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        try {
            if (!seenHeader) {
                if (line != header)
                    throw ParseError{QStringLiteral("the file does not begin with REGEDIT4")};
                seenHeader = true;
            } else if (line.startsWith(QLatin1Char('['))) {
                key = data.createKey(readKeyLine(line, hive));
            } else if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'))) {
                if (!key) throw ParseError{QStringLiteral("a value before any key")};
                qsizetype at = 0;
                const QString name =
                    line.startsWith(QLatin1Char('@')) ? (++at, QString()) : readQuoted(line, at);
                QString rest = line.mid(at).trimmed();
                if (!rest.startsWith(QLatin1Char('=')))
                    throw ParseError{QStringLiteral("a value name without \"=\"")};
                rest = rest.mid(1).trimmed();
                // Joins the lines of a long byte list before readData sees them. The index moves
                // along, so a continuation is not read again as a line of its own, and an error in
                // such a value carries the number of the last line joined.
                while (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) &&
                       rest.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                    rest.chop(1);
                    rest += lines[++i].trimmed();
                }
                data.setValue(*key, name, readData(rest));
            } else {
                throw ParseError{QStringLiteral("a line that is neither a key nor a value")};
            }
        } catch (const ParseError& error) {
            throw ParseError{QStringLiteral("line %1: %2").arg(i + 1).arg(error.message)};
        }
    }
    if (!seenHeader) throw ParseError{QStringLiteral("the file does not begin with REGEDIT4")};
}

// Appends the text quoted, each backslash and quote in it escaped by a backslash. The text is
// only read: the settings held since the start may share their pages with a process started
// since, and a write to them (a copy's reference count) would cost the copy of each page.
void appendQuoted(QString& out, QStringView text) {
    out += QLatin1Char('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') && text[i] != QLatin1Char('"')) continue;
        out += text.mid(from, i - from);
        out += QLatin1Char('\\');
        // The next stretch starts with the character just escaped, so it is copied after its
        // backslash and not lost.
        from = i;
    }
    out += text.mid(from);
    out += QLatin1Char('"');
}

QString hexList(const QByteArray& bytes) {
    QString list;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A break comes before the 25th byte, the 49th and so on, never after the last, so the
        // list cannot end in a backslash that would draw in the following line.
        if (i > 0) list += (i % 24 == 0) ? QStringLiteral(",\\\n  ") : QStringLiteral(",");
        list += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QLatin1Char('0'));
    }
    return list;
}

// Tells whether string data may stand in quotes. A line break would cut the value in two for
// parseLines; data refused here goes out as hex(1) instead.
bool plainText(const QByteArray& bytes) {
    return !bytes.contains('\0') && !bytes.contains('\n') && !bytes.contains('\r') &&
           DetectEncoding(bytes, false) == TextEncoding::Utf8;
}

QString dataText(const RegValue& value) {
    if (value.type == RegSz && plainText(value.data)) {
        QString text;
        appendQuoted(text, QString::fromUtf8(value.data));
        return text;
    }
    // A double word whose data is not four bytes long does not fit this form and goes out as
    // hex(4) with the bytes it has.
    if (value.type == RegDword && value.data.size() == 4) {
        quint32 number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<uchar>(value.data[i]);
        return QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0'));
    }
    if (value.type == RegBinary) return QStringLiteral("hex:") + hexList(value.data);
    return QStringLiteral("hex(%1):").arg(value.type, 0, 16) + hexList(value.data);
}

} // namespace

std::optional<HiveData> ParseRegFile(const QByteArray& bytes, Hive hive, QString* error) {
    HiveData data;
    try {
        parseLines(textLines(bytes), hive, data);
    } catch (const ParseError& failure) {
        if (error) *error = failure.message;
        return std::nullopt;
    }
    return data;
}

QByteArray WriteRegFile(const HiveData& data, Hive hive) {
    QString text = header + QStringLiteral("\n\n");
    for (const HiveData::Key& key : data.keys()) {
        // createKey adds the root along with any other key, so a root without values is left out.
        // Other keys are written even when empty, or the next read would not find them.
        if (key.path.isEmpty() && key.values.isEmpty()) continue;
        text += QLatin1Char('[') + HiveName(hive);
        if (!key.path.isEmpty()) text += QLatin1Char('\\') + key.path;
        text += QStringLiteral("]\n");
        for (const HiveData::NamedValue& value : key.values) {
            if (value.name.isEmpty())
                text += QLatin1Char('@');
            else
                appendQuoted(text, value.name);
            text += QLatin1Char('=') + dataText(value.value) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace canterel::platform
