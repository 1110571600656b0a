#pragma once

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

// The empty state of a page that takes files: a dashed rounded outline around an upload icon
// and the label's text as the hint. Clicking it asks the page to open its file dialog; the page
// highlights it while files are dragged over. Its colours come from the theme sheets
// (qproperty-outlineColor, qproperty-accentColor, qproperty-fillColor; the text uses color).
class DropZone : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
public:
    explicit DropZone(QWidget *parent = nullptr);

    // Shown highlighted while files are dragged over the page.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QColor outlineColor() const { return m_outline; }
    void setOutlineColor(const QColor &color);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);

    // Where the icon and the hint go inside a zone of the given size: the icon centred above
    // the text, the pair centred as a whole. The text wraps within the zone's inner width.
    struct Placement
    {
        QRect outline;
        QRect icon;
        QRect text;
    };
    static Placement place(const QSize &size, const QSize &textSize);
    static constexpr int IconSize = 40;
    static constexpr int Inset = 6;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QSize textSize(int width) const;

    bool m_highlighted = false;
    bool m_hovered = false;
    QColor m_outline {128, 128, 140};
    QColor m_accent {253, 138, 147};
    QColor m_fill {0, 0, 0, 0};
};
