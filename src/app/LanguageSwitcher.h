#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// Three small buttons at the foot of the navigator that choose the interface language.
// Their labels name each language in itself and are never translated.
class LanguageSwitcher : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSwitcher(QWidget *parent = nullptr);

    // Checks the matching button without announcing it; anything unknown checks "中".
    void setCurrentLanguage(const QString &locale);
    QPushButton *button(int id) const;

signals:
    void languageSelected(const QString &locale);

private:
    QButtonGroup *m_group = nullptr;
};
