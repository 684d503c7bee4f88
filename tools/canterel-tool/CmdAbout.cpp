// about [--shot ABOUT.png] [--feedback-shot FEEDBACK.png]: the about window's memory and system
// lines and the addresses its links would open, one name=value line each; nothing is opened.
// The shots draw the about and feedback windows.
#include "core/LanguageTexts.h"
#include "core/WebAddresses.h"
#include "dialogs/About.h"
#include "dialogs/AboutLines.h"
#include "dialogs/Feedback.h"

#include <QTextStream>

namespace canterel::tool {
namespace {

bool saveShot(QWidget& window, const QString& path) {
    window.show();
    if (window.grab().save(path, "PNG")) return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

} // namespace

int cmdAbout(const QStringList& args) {
    QString aboutShot, feedbackShot;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            aboutShot = args[++i];
        else if (args[i] == QLatin1String("--feedback-shot") && i + 1 < args.size())
            feedbackShot = args[++i];
        else {
            QTextStream(stderr)
                << "usage: canterel-tool about [--shot ABOUT.png] [--feedback-shot FEEDBACK.png]\n";
            return 2;
        }
    }
    LoadLanguage();
    QTextStream out(stdout);
    out << "memory=" << MemoryLine(ReadMemoryFigures()) << '\n'
        << "system=" << ReadSystemLine() << '\n'
        << "homepage=" << HomePageAddress() << '\n'
        << "support=" << SupportMailLink().toString() << '\n';
    if (!aboutShot.isEmpty()) {
        About about;
        if (!saveShot(about, aboutShot)) return 1;
    }
    if (!feedbackShot.isEmpty()) {
        Feedback feedback;
        if (!saveShot(feedback, feedbackShot)) return 1;
    }
    return 0;
}

} // namespace canterel::tool
