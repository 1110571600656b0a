#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <opencv2/core.hpp>

class QMimeData;
class QWidget;

// The gradient page's photo and how it gets there: a file chosen, dropped or pasted. Holds the
// photo in the forms the page uses; a file that cannot be read is reported and changes nothing.
class GradientImageSource : public QObject
{
    Q_OBJECT
public:
    explicit GradientImageSource(QObject *parent = nullptr);

    bool hasImage() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    const QImage &original() const { return m_original; } // RGB888
    const QImage &grey() const { return m_grey; } // Grayscale8
    const cv::Mat &small() const { return m_small; } // BGR at the extractor's working size

    // False (and a warning) when the file cannot be read.
    bool load(const QString &path);
    // Asks for a file with the dialog, parented to parent.
    void choose(QWidget *parent);
    void pasteMimeData(const QMimeData *mime);
    void pasteFromClipboard();
    // Loads the first supported local file; false (and a warning) when there is none.
    bool dropFiles(const QList<QUrl> &urls);
    // Forgets the photo and tells the image cache to let go of it.
    void clear();

signals:
    // Before the photo's images are replaced or dropped: whoever holds a copy lets go of it now,
    // so that the last copy is released here, off the GUI thread.
    void photoChanging();
    void loaded();
    void cleared();

private:
    QString m_path;
    QImage m_original;
    QImage m_grey;
    cv::Mat m_small;
};
