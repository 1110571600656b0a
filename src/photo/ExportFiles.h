#pragma once

#include <QByteArray>
#include <QString>

// How exported images reach the disk: whole files only, never a half-written one under a name,
// and never over a file that another export has just named.
namespace ExportFiles {

// The image writer's format for a file name, empty when the suffix names none.
QByteArray formatOf(const QString &file);
// Writes through a temporary file, so a failed or partial write never replaces what was there.
bool saveBytes(const QByteArray &bytes, const QString &file);
// Writes bytes under a name generated for label in folder that no file has yet and returns that
// path, empty on failure. Another batch, perhaps in another process, may take a generated name
// before it is used; the next number is tried then.
QString saveUnderNewName(const QByteArray &bytes, const QString &folder, const QString &label);

// Creates folder and any missing parents; topmost is the highest folder it created, empty when
// folder existed already.
bool createFolder(const QString &folder, QString *topmost);
// Removes folder and its parents up to topmost, as created by createFolder, while they are
// empty: a failed export leaves no empty folder behind.
void removeEmptyFolders(const QString &folder, const QString &topmost);

} // namespace ExportFiles
