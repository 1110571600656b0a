#pragma once

#include <QString>
#include <QStringList>

// The built-in catalogue names its categories, designs and layers in English, which the
// templates and their data keep; the interface shows them in the current language.
class TemplateTexts
{
public:
    // The name in the current language; a leading "N. " stays, unknown names come back as they
    // are.
    static QString display(const QString &name);
    static QStringList display(const QStringList &names);
};
