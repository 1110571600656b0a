#pragma once

class QOpenGLContext;

// The OpenGL context the web engine shares with the toolkit, made on the first template rather
// than at start-up. Qt::AA_ShareOpenGLContexts would have the toolkit make it with the
// application object, which loads the OpenGL driver before the window's first paint.
namespace SharedGlContext {

// Makes the process-wide share context unless one exists (made here before, or by the toolkit
// for the attribute) and returns QOpenGLContext::globalShareContext(). Setting it takes a
// function Qt exports without documenting it, so this is built only for the Qt versions
// whose function is known, and returns null elsewhere.
QOpenGLContext *ensure();

} // namespace SharedGlContext
