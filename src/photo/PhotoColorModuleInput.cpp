// The photo page's ways in: the file dialog, drag and drop, and the clipboard.
#include "photo/PhotoColorModule.h"

#include "core/ErrorHandler.h"
#include "photo/ImageFileFilters.h"
#include "photo/TemporaryPng.h"
#include "tools/DropZone.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files among the URLs of mime (none for null).
QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    // Addresses that are not local files are skipped without a message: a local photo dragged
    // along with a web address yields one path.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

QStringList PhotoColorModule::askImageFiles()
{
    return QFileDialog::getOpenFileNames(this, tr("选择图片"), QString(),
                                         ImageFileFilters::open("PhotoColorModule"));
}

void PhotoColorModule::onUploadClicked()
{
    const QStringList files = askImageFiles();
    // A cancelled dialog returns an empty list, which leaves the page as it is.
    if (!files.isEmpty())
        addFiles(files);
}

void PhotoColorModule::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is enough to show the highlight here; whether it is a local file is decided in
    // dropEvent().
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        m_dropHintLabel->setHighlighted(true);
    }
}

void PhotoColorModule::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropHintLabel->setHighlighted(false);
    QWidget::dragLeaveEvent(event);
}

void PhotoColorModule::dropEvent(QDropEvent *event)
{
    // Cleared before any return, because Qt sends no drag leave event after a drop and the
    // highlight would stay on.
    m_dropHintLabel->setHighlighted(false);
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    addFiles(paths);
    event->acceptProposedAction();
}

void PhotoColorModule::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
        event->accept();
        return;
    }
    // Other keys go to the base class, which ignores them so that they can reach the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void PhotoColorModule::pasteFromClipboard()
{
    pasteMimeData(QApplication::clipboard()->mimeData());
}

// Tries files first, then image data. When the clipboard offers both, the files are added under
// their own paths and no temporary copy is made.
void PhotoColorModule::pasteMimeData(const QMimeData *mime)
{
    const QStringList paths = localFiles(mime);
    if (!paths.isEmpty()) {
        addFiles(paths);
        return;
    }
    if (mime && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        // The clipboard can announce an image that does not convert to a QImage, so the result is
        // tested before it is written.
        if (image.isNull()) {
            ErrorHandler::instance().report(ErrorHandler::Info, tr("剪贴板中没有有效图片"));
            return;
        }
        // addFiles() takes paths only, so a bare image has to become a file first.
        const QString path = TemporaryPng::write(image);
        if (!path.isEmpty()) {
            addFiles({path});
            return;
        }
    }
    ErrorHandler::instance().report(ErrorHandler::Info, tr("剪贴板中没有图片"));
}
