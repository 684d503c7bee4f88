/*
 * Answers position queries from a two-entry cache of text layouts, most recently used first; a
 * miss lays the line out and replaces the older entry.
 */
#include "display/LineAdvances.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <utility>

namespace canterel {

LineAdvances::LineAdvances() = default;
// Defined here because destroying the unique_ptr needs the complete QTextLayout type.
LineAdvances::~LineAdvances() = default;

const QTextLayout& LineAdvances::layoutOf(const QString& line, const QFont& font) {
    const auto known = std::find_if(laid_.begin(), laid_.end(), [&](const Laid& laid) {
        return laid.layout && laid.line == line && laid.font == font;
    });
    if (known != laid_.end()) {
        std::rotate(laid_.begin(), known, known + 1);
        return *laid_.front().layout;
    }
    // Brings the older entry to the front to be overwritten: A, B becomes B, A, then new, A.
    std::rotate(laid_.begin(), laid_.end() - 1, laid_.end());
    auto layout = std::make_unique<QTextLayout>(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    ++layouts_;
    laid_.front() = Laid{line, font, std::move(layout)};
    return *laid_.front().layout;
}

qreal LineAdvances::at(const QString& line, const QFont& font, qsizetype position) {
    const QTextLine first = layoutOf(line, font).lineAt(0);
    if (!first.isValid()) return 0;
    // Positions outside the line are read as its start or end.
    return first.cursorToX(static_cast<int>(std::clamp<qsizetype>(position, 0, line.size())));
}

} // namespace canterel
