#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class EyedropperOverlay;

// Owned by every widget with an eyedropper button: opens the desktop overlay and reports
// what it ended with. At most one overlay is open per tool.
class EyedropperTool : public QObject
{
    Q_OBJECT
public:
    explicit EyedropperTool(QObject *parent = nullptr);
    ~EyedropperTool() override;

    // The open overlay, or null when idle.
    EyedropperOverlay *overlay() const;

public slots:
    void startPicking();
    void onColorPicked(const QColor &color);
    void onCancelled();

signals:
    void colorPicked(const QColor &color);
    void cancelled();

private:
    void dismissOverlay();

    QPointer<EyedropperOverlay> m_overlay;
};
