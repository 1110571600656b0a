// Starts the window as the program does and checks that it found its files relative to itself:
// the theme's style sheets, the template bodies and the web-view plugin. Placed beside an
// installed or extracted program (bin/), it checks that installation; in the build tree it
// sits beside the built program. Prints what it found; exit status 1 with the reason when
// something is missing.
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/NavButton.h"
#include "app/Startup.h"
#include "core/ThemeManager.h"
#include "templates/DesignTemplateModule.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplatePreview.h"

#include <QApplication>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTimer>

#include <cstdio>

namespace {

int fail(const QString &reason)
{
    std::fprintf(stderr, "window_check: %s\n", qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString themes = ThemeManager::themesDirectory(programDir);
    if (ThemeManager::instance().darkStyleSheet.isEmpty()
        || ThemeManager::instance().lightStyleSheet.isEmpty())
        return fail(QStringLiteral("no style sheets in %1").arg(themes));

    const QString templates = TemplateEngine::templatesDirectory(programDir);
    const TemplateEngine &engine = TemplateEngine::instance();
    for (const TemplateInfo &info : engine.templates()) {
        if (engine.templateBody(info.id) == TemplateEngine::notFoundBody())
            return fail(QStringLiteral("template %1 not found in %2").arg(info.id, templates));
    }

    MainWindow window;
    window.show();
    window.navigator()->buttons().at(2)->click();
    auto *page = qobject_cast<DesignTemplateModule *>(window.moduleStack()->currentWidget());
    if (!page)
        return fail(QStringLiteral("the template page did not open"));

    // The web engine starts in processes of its own: slow on a cold machine.
    TemplatePreview *preview = page->preview();
    if (!preview->isLoaded() && !preview->isUnavailable()) {
        QEventLoop loop;
        QObject::connect(preview, &TemplatePreview::documentLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(120 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (preview->isUnavailable())
        return fail(QStringLiteral("the web view could not be loaded"));
    if (!preview->isLoaded())
        return fail(QStringLiteral("the template was not drawn"));

    std::printf("themes: %s\ntemplates: %s\nweb view: loaded, template drawn\n", qPrintable(themes),
                qPrintable(templates));
    return 0;
}
