#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ColorPicker;
class ColorWheelDraft;
class QScrollArea;
class QVBoxLayout;

// The right-hand panel shown beside every page: colour picker over the harmony wheel.
// Remembers which page element the current colour belongs to so edits can be routed back.
class PersistentColorPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PanelWidth = 580;

    explicit PersistentColorPanel(QWidget *parent = nullptr);

    ColorPicker *picker() const { return m_picker; }
    // The main window hands the photo page's saved palettes to the wheel.
    ColorWheelDraft *wheel() const { return m_wheel; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void setContext(const QString &context, int index);
    QString context() const { return m_context; }
    int contextIndex() const { return m_contextIndex; }

    // Height the contents ask for; the main window derives its minimum height from it.
    int contentHeight() const;

signals:
    void colorChanged(const QColor &color);
    void resetRequested();
    void resetAllRequested();

public slots:
    void onColorPickerChanged(const QColor &color);

private:
    ColorPicker *m_picker = nullptr;
    ColorWheelDraft *m_wheel = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QColor m_color = Qt::white;
    QString m_context;
    int m_contextIndex = -1;
    bool m_guard = false;
};
