#include "support/CaptionFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace canterel::test {
namespace {

// A label or option needs its natural size, a label that wraps its words the height of its lines
// at its width; a push button its text's width (its frame may be thinner than the style's).
QSize needed(QWidget* control) {
    if (const auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap())
        return {label->minimumSizeHint().width(), label->heightForWidth(label->width())};
    if (!qobject_cast<QPushButton*>(control)) return control->sizeHint();
    const QString text = control->property("text").toString().remove(u'&');
    return {control->fontMetrics().horizontalAdvance(text) + 4, control->fontMetrics().height()};
}

} // namespace

void ExpectCaptionsWhole(QWidget& window, const char* language) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QString text = control->property("text").toString();
        const bool captioned = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control);
        if (!captioned || text.isEmpty() || !control->isVisibleTo(&window)) continue;
        const QSize need = needed(control);
        EXPECT_GE(control->width(), need.width()) << language << ' ' << text.toStdString();
        EXPECT_GE(control->height(), need.height()) << language << ' ' << text.toStdString();
    }
}

} // namespace canterel::test
