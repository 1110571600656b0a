#pragma once

#include "gradient/GradientProfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QString>

// What reading a profile came to. A profile that is not fully valid is refused as a whole, so
// that an import never applies half a file.
struct ProfileReadResult
{
    enum Status {
        Ok,
        CannotOpen, // the file cannot be read
        TooLarge, // more bytes than MaxFileBytes
        Empty, // nothing but white space
        NotJson,
        NotObject, // valid JSON, but not one object
        InvalidValue, // a value of the wrong type or outside its range; detail names it
        TooManyStops, // a gradient with more than MaxStops stops; detail names it
    };

    Status status = CannotOpen;
    GradientProfile profile; // only meaningful when ok()
    QString detail; // the key at fault, as "global.stops[2].r"

    bool ok() const { return status == Ok; }
};

// Gradient profiles as JSON files: UTF-8, one object, written indented. Reading takes the
// defaults for missing keys and refuses anything malformed.
class GradientProfileFile
{
    Q_DECLARE_TR_FUNCTIONS(GradientProfileFile)
public:
    // Far above what the page can produce (about 100 bytes per stop): a larger file is refused
    // before it is parsed, so a huge file cannot freeze the page.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // A gradient maps through a 256-entry table; more stops than this cannot be edited or seen.
    static constexpr int MaxStops = 1000;

    static QByteArray write(const GradientProfile &profile);
    // A failed write keeps what was there and says why in error.
    static bool writeFile(const QString &path, const GradientProfile &profile,
                          QString *error = nullptr);

    static ProfileReadResult read(const QByteArray &json);
    static ProfileReadResult readFile(const QString &path);

    // "Profile_<yyMMdd>_<nn>.json", numbered one above the highest of that date in folder
    // (01 when there is none).
    static QString suggestedFileName(const QString &folder, const QDate &date);
    // The suggested name in the user's documents folder for today.
    static QString suggestedPath();

    // A message for the status bar; empty for Ok.
    static QString errorMessage(const ProfileReadResult &result);
    // The message for a profile that could not be written to path, for the reason given.
    static QString writeErrorMessage(const QString &path, const QString &reason = QString());
};
