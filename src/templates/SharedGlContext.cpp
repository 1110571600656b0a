#include "templates/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtGlobal>

// Qt's own modules (the web engine among them) set the global share context this way; the
// function has kept its form since Qt 5.4. tst_sharedglcontext fails on a Qt where it no longer
// sets what the public getter returns.
#define TINZEL_KNOWN_SHARE_CONTEXT_SETTER (QT_VERSION_MAJOR == 6)

#if TINZEL_KNOWN_SHARE_CONTEXT_SETTER
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE
#endif

QOpenGLContext *SharedGlContext::ensure()
{
#if TINZEL_KNOWN_SHARE_CONTEXT_SETTER
    if (QOpenGLContext *existing = QOpenGLContext::globalShareContext())
        return existing;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Without a driver the engine falls back to drawing in software; it still wants the context.
    if (!context->create())
        qWarning("No OpenGL context to share with the web engine");
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
#endif
    return QOpenGLContext::globalShareContext();
}
