/*
 * Resolves shared test media names to existing paths.
 */
#include "support/TestData.h"

#include <QFileInfo>

namespace canterel::test {

QString testData(const QString& relative) {
    const QString path = QStringLiteral(CANTEREL_TESTDATA "/") + relative;
    // A single missing file also gives an empty path.
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace canterel::test
