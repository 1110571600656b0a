#pragma once

#include <QPushButton>
#include <QString>

// A navigator button: a line icon over a caption, both drawn in the button-text colour.
class NavButton : public QPushButton
{
    Q_OBJECT
public:
    NavButton(int moduleIndex, const QString &label, QWidget *parent = nullptr);

    int moduleIndex() const { return m_moduleIndex; }
    QString label() const { return m_label; }
    void setLabel(const QString &label);

    // The icon's SVG document with currentColor replaced by colour; empty for unknown indexes.
    static QByteArray iconSvg(int moduleIndex, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_moduleIndex = 0;
    QString m_label;
};
