#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// What a drop or a paste brings to the photo page, worked out without the page: the local files
// it names, or else the image it holds kept as a temporary PNG, or else why it brought nothing.
namespace PhotoInput {

// The local files among the URLs of mime (none for null).
QStringList localFiles(const QMimeData *mime);

struct Pasted
{
    QStringList paths; // empty when nothing came
    QString problem; // then the message for the user
};

// Files win over image data, as in a file manager's copy.
Pasted paste(const QMimeData *mime);

} // namespace PhotoInput
