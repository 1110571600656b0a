#pragma once

#include <QColor>
#include <QWidget>

// A round colour swatch for one colour layer of the template page. It has no signals: the page
// watches its presses through an event filter.
class ColorLayerBlock : public QWidget
{
    Q_OBJECT
public:
    explicit ColorLayerBlock(int layerIndex, const QColor &color, QWidget *parent = nullptr);

    int layerIndex() const { return m_layerIndex; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_layerIndex;
    QColor m_color;
    bool m_selected = false;
};
