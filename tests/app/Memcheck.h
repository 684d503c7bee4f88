#pragma once

// The program built without sanitizers (CANTEREL_PLAIN_PROGRAM) run under valgrind's memcheck:
// the sanitizers do not look inside the toolkit, where a window deleted under its own handler is
// used again as the handler returns.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace canterel::test {

// memcheck's arguments, to put before the program's: its report goes to `log`. What it reports
// inside the libraries alone, which is not a fault, is explained in memcheck-libraries.supp;
// nothing of the program's own is left out.
inline QStringList MemcheckArguments(const QString& log) {
    return {QStringLiteral("--tool=memcheck"), QStringLiteral("--leak-check=no"),
            QStringLiteral("--suppressions=" CANTEREL_TESTS_DIR "/app/memcheck-libraries.supp"),
            QStringLiteral("--log-file=") + log};
}

// After the end: memcheck found nothing, in the program and in every process it forked.
inline void ExpectNoMemoryError(const QString& log) {
    QFile report(log);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << log.toStdString();
    const QString said = QString::fromLocal8Bit(report.readAll());
    const qsizetype summaries =
        said.count(QRegularExpression(QStringLiteral("ERROR SUMMARY: \\d+ errors")));
    EXPECT_GT(summaries, 0) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("ERROR SUMMARY: 0 errors")), summaries)
        << said.toStdString();
}

} // namespace canterel::test
