#pragma once

#include "core/ShadeScale.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;

// The eleven swatches of a shade scale, 50 to 950, side by side; the base step carries a notch
// and the step last chosen a ring. A click chooses a step, Ctrl-, Shift- or Ctrl+Shift-click
// copies it. Drawn through the window's colour-vision simulation.
class ShadeScaleStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ShadeScaleStrip(QWidget *parent = nullptr);

    void setSteps(const QList<ColorScience::ShadeStep> &steps);
    const QList<ColorScience::ShadeStep> &steps() const { return m_steps; }
    // -1 when none is chosen.
    int selectedStep() const { return m_selected; }
    void setSelectedStep(int index);

    // Which of count equal cells across width x falls in; -1 outside.
    static int cellAt(int x, int width, int count);
    // The rectangle of cell index among count equal cells side by side in size.
    static QRect cellRect(int index, int count, const QSize &size);

    QSize sizeHint() const override;

signals:
    void stepClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QList<ColorScience::ShadeStep> m_steps;
    int m_selected = -1;
};

// The panel's scale of a colour: a title naming the base, the strip of steps, and the buttons
// that copy it as CSS or Tailwind and save it as a palette. It reports what the user asked for;
// the panel acts.
class ShadeScaleRow : public QWidget
{
    Q_OBJECT
public:
    // The name the CSS and Tailwind texts give the scale, as the command line's default.
    static const QString ScaleName;

    explicit ShadeScaleRow(QWidget *parent = nullptr);

    // Makes the scale of base and shows it; nothing is chosen.
    void setBase(const QColor &base);
    QColor base() const { return m_base; }
    QList<QColor> colors() const;
    QString cssText() const;
    QString tailwindText() const;

    ShadeScaleStrip *strip() const { return m_strip; }
    QPushButton *copyCssButton() const { return m_copyCss; }
    QPushButton *copyTailwindButton() const { return m_copyTailwind; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void stepChosen(const QColor &color);
    void saveRequested(const QList<QColor> &colors);
    void applyToTemplateRequested(const QList<QColor> &colors);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QColor m_base;
    QLabel *m_title = nullptr;
    ShadeScaleStrip *m_strip = nullptr;
    QPushButton *m_copyCss = nullptr;
    QPushButton *m_copyTailwind = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_close = nullptr;
};
