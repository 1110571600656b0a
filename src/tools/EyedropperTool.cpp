#include "tools/EyedropperTool.h"

#include "tools/EyedropperOverlay.h"

EyedropperTool::EyedropperTool(QObject *parent)
    : QObject(parent)
{ }

EyedropperTool::~EyedropperTool()
{
    // The overlay is a parentless top-level window; nothing else would free it.
    delete m_overlay.data();
}

EyedropperOverlay *EyedropperTool::overlay() const
{
    return m_overlay.data();
}

void EyedropperTool::startPicking()
{
    if (m_overlay) {
        EyedropperOverlay *previous = m_overlay.data();
        m_overlay = nullptr;
        previous->disconnect(this);
        previous->close();
        delete previous;
    }
    m_overlay = new EyedropperOverlay;
    connect(m_overlay.data(), &EyedropperOverlay::colorPicked, this,
            &EyedropperTool::onColorPicked);
    connect(m_overlay.data(), &EyedropperOverlay::cancelled, this, &EyedropperTool::onCancelled);
    m_overlay->show();
}

void EyedropperTool::onColorPicked(const QColor &color)
{
    dismissOverlay();
    emit colorPicked(color);
}

void EyedropperTool::onCancelled()
{
    dismissOverlay();
    emit cancelled();
}

void EyedropperTool::dismissOverlay()
{
    if (!m_overlay)
        return;
    // Called from inside the overlay's own event handlers, so it may only go later.
    EyedropperOverlay *overlay = m_overlay.data();
    m_overlay = nullptr;
    overlay->disconnect(this);
    overlay->close();
    overlay->deleteLater();
}
