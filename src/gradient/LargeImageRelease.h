#pragma once

#include <QImage>
#include <QThreadPool>

#include <utility>

// Lets go of an image a view held. The last copy of a full-size picture is tens of megabytes
// whose pages go back to the system as it is freed, which holds a thread for milliseconds: that
// copy is dropped on a worker instead of the GUI thread.
inline void releaseLargeImage(QImage &&image)
{
    constexpr qsizetype Large = qsizetype(16) << 20;
    if (!image.isDetached() || image.sizeInBytes() < Large)
        return; // others still hold it, or it is cheap to free here
    QThreadPool::globalInstance()->start(
        [doomed = std::move(image)]() mutable { doomed = QImage(); });
}
