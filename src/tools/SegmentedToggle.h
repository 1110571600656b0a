#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

class QPropertyAnimation;

// An animated pill-shaped switch between a few options, each with an id, a text and an
// optional icon tinted to the text colour.
class SegmentedToggle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double sliderPos READ sliderPos WRITE setSliderPos)
public:
    static constexpr int Inset = 4;
    static constexpr int IconSize = 16;
    static constexpr int AnimationMs = 350;

    explicit SegmentedToggle(QWidget *parent = nullptr);

    void addOption(const QVariant &id, const QString &text, const QIcon &icon = QIcon());
    QVariant currentValue() const;
    void setCurrentValue(const QVariant &id);
    void setOptionText(const QVariant &id, const QString &text);
    void setDarkMode(bool dark);

    int count() const { return int(m_options.size()); }
    int currentIndex() const { return m_current; }
    QString optionText(int index) const;
    bool isDarkMode() const { return m_dark; }

    double sliderPos() const { return m_sliderPos; }
    void setSliderPos(double pos);

    QSize sizeHint() const override;

    // Option under x for a toggle of the given width, -1 outside the options.
    static int optionAt(double x, int width, int count);
    // The thumb's rectangle for a slider position, kept inside the 4 px inset.
    static QRectF thumbRect(double sliderPos, const QSize &size, int count);

    // The theme's colours: a neutral track, the accent thumb, and label colours that stay
    // legible on the thumb and on the track over the page.
    struct Colors
    {
        QColor track; // translucent, over the page
        QColor thumb;
        QColor current; // label on the thumb
        QColor idle; // labels on the track
    };
    static Colors colors(bool dark);

signals:
    void valueChanged(const QVariant &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Option
    {
        QVariant id;
        QString text;
        QIcon icon;
    };

    int indexOf(const QVariant &id) const;
    void select(const QVariant &id);
    QFont labelFont() const;

    QList<Option> m_options;
    int m_current = -1;
    double m_sliderPos = 0.0;
    bool m_dark = false;
    QPropertyAnimation *m_animation;
};
