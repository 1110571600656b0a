#pragma once

#include <QString>
#include <QStringList>

// The questions the photo page puts to the user, one call each, so that the page's controllers
// ask them without knowing about file dialogs, and tests answer them without a user.
class PhotoPageDialogs
{
public:
    virtual ~PhotoPageDialogs() = default;

    virtual QStringList askImageFiles() = 0;
    virtual QString askSaveFile(const QString &proposal) = 0;
    virtual QString askExportDirectory(const QString &startFolder) = 0;
    virtual void showMessage(const QString &title, const QString &text) = 0;
    // selectedFilter comes in as the filter to offer first and goes out as the one chosen.
    virtual QString askPaletteFile(const QString &proposal, const QStringList &filters,
                                   QString *selectedFilter)
        = 0;
};
