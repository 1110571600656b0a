#pragma once

#include <QPushButton>
#include <QStringList>

// A push button as wide as the widest of the texts it switches between ("Select All" and
// "Deselect All", "Export" and "Exporting..."), so that its neighbours stay where the user
// expects them when the text changes.
class StableWidthButton : public QPushButton
{
    Q_OBJECT
public:
    explicit StableWidthButton(QWidget *parent = nullptr);

    // Every text the button may show; set them again after a language change.
    void setTexts(const QStringList &texts);
    QStringList texts() const { return m_texts; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize sizeFor(const QString &text) const;

    QStringList m_texts;
};
