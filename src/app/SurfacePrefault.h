#pragma once

#include <QFuture>

class QWidget;

// The first paint of a large window writes every pixel of a surface the system has just handed
// out, and on some machines faulting those pages in costs more than the painting itself. This
// sizes the window's surface now and has a worker fault it in and read every page once, last
// rows first, while the GUI thread goes on laying out and starts painting from the top. Until
// the worker is done, whatever would replace or free the surface waits for it.
namespace SurfacePrefault {

// Call on a top-level window at its final size, before its first paint. The future says
// whether the pages were faulted in; false where the platform's surface is not an image in
// this process's memory or the system cannot fault pages in ahead (not Linux, or before 5.14).
QFuture<bool> prefaultInBackground(QWidget *window);

} // namespace SurfacePrefault
