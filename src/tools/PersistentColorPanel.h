#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ColorPicker;
class ColorWheelDraft;
class QPushButton;
class ShadeScaleRow;
class QScrollArea;
class QVBoxLayout;

// The right-hand panel shown beside every page: colour picker, the shade scale of its colour
// when asked for, and the harmony wheel.
// Remembers which page element the current colour belongs to so edits can be routed back, and
// offers to put an edited photo colour back to the extracted one.
class PersistentColorPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PanelWidth = 580;

    explicit PersistentColorPanel(QWidget *parent = nullptr);

    ColorPicker *picker() const { return m_picker; }
    // The wheel keeps the saved palettes; the main window adds the palettes of the photos the
    // photo page asks to save.
    ColorWheelDraft *wheel() const { return m_wheel; }
    ShadeScaleRow *scaleRow() const { return m_scaleRow; }
    QPushButton *scaleButton() const { return m_scaleButton; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void setContext(const QString &context, int index);
    QString context() const { return m_context; }
    int contextIndex() const { return m_contextIndex; }

    // Height the contents ask for; the main window derives its minimum height from it.
    int contentHeight() const;

    // True for an image path, the context of a photo colour block; the other pages use fixed
    // context names. Only photo colours have an extracted colour to reset to.
    static bool isPhotoContext(const QString &context);

signals:
    void colorChanged(const QColor &color);
    void resetRequested();
    void resetAllRequested();
    // The user asked to keep these palettes among the wheel's saved ones.
    void savePalettesRequested(const QList<QList<QColor>> &palettes);
    // The scale, the wheel's palette or a saved one, to put on the design template.
    void applyToTemplateRequested(const QList<QColor> &colors);

public slots:
    void onColorPickerChanged(const QColor &color);
    void onScaleClicked();
    void onScaleStepChosen(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    ColorPicker *m_picker = nullptr;
    ColorWheelDraft *m_wheel = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_resetAllButton = nullptr;
    QPushButton *m_scaleButton = nullptr;
    ShadeScaleRow *m_scaleRow = nullptr;
    QColor m_color = Qt::white;
    QString m_context;
    int m_contextIndex = -1;
    bool m_guard = false;
};
