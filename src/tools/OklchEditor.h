#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;

// The picker's OKLCH row: lightness in per cent, chroma and hue. An edit is mapped into sRGB
// by the colour-science module and reported as the colour it gave; when the values lay outside
// sRGB the row says "clipped" and keeps what the user typed. setColor shows another colour
// without reporting an edit, and leaves the row alone when it already stands for that colour,
// so an edit echoed back never rewrites the field being typed in.
class OklchEditor : public QWidget
{
    Q_OBJECT
public:
    explicit OklchEditor(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    // The 8-bit colour the row stands for: the last one shown or edited.
    QColor color() const { return m_color; }
    bool isClipped() const { return m_clipped; }

    QDoubleSpinBox *lightnessSpin() const { return m_lightness; }
    QDoubleSpinBox *chromaSpin() const { return m_chroma; }
    QDoubleSpinBox *hueSpin() const { return m_hue; }
    QLabel *clippedLabel() const { return m_clippedLabel; }

signals:
    void edited(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void onFieldEdited();
    void setClipped(bool clipped);

    QLabel *m_title = nullptr;
    QList<QLabel *> m_fieldLabels; // L, C, h
    QDoubleSpinBox *m_lightness = nullptr;
    QDoubleSpinBox *m_chroma = nullptr;
    QDoubleSpinBox *m_hue = nullptr;
    QLabel *m_clippedLabel = nullptr;
    QColor m_color;
    bool m_clipped = false;
};
