/*
 * Lays out the title and buttons along the top of the frameless window and turns mouse input on
 * the bar into window moves. A left press starts a drag, each move shifts the window by the
 * pointer's step since the last one, and a release ends it. The theme, minimise, maximise and
 * close buttons and a double-click only emit signals, which MainWindow connects to its own slots.
 */
#include "app/CustomTitleBar.h"

#include "app/TitleBarButton.h"
#include "app/VisionMenu.h"
#include "app/WindowGeometry.h"
#include "core/ThemeManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

CustomTitleBar::CustomTitleBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomTitleBar"));
    setFixedHeight(BarHeight);
    setMouseTracking(true);
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);

    m_titleLabel = new QLabel(QStringLiteral("Tinzel V2"), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    layout->addWidget(m_titleLabel);
    layout->addStretch();

    auto makeButton = [this, layout](int icon, const char *name, int width) {
        auto *button = new TitleBarButton(icon, this);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(width, BarHeight);
        layout->addWidget(button);
        return button;
    };
    const int themeIcon
        = ThemeManager::instance().isDarkMode() ? TitleBarButton::Sun : TitleBarButton::Moon;
    m_visionButton = makeButton(TitleBarButton::Eye, "visionButton", 36);
    // setMenu does not take ownership, so the button is made the menu's parent. With a menu set, a
    // press opens it, hence no clicked connection below.
    m_visionButton->setMenu(new VisionMenu(m_visionButton));
    m_themeButton = makeButton(themeIcon, "themeButton", 36);
    m_minimizeButton = makeButton(TitleBarButton::Minimize, "minimizeButton", 46);
    m_maximizeButton = makeButton(TitleBarButton::Maximize, "maximizeButton", 46);
    m_maximizeButton->setToolTip(tr("最大化")); // the window keeps it in step with its state
    m_closeButton = makeButton(TitleBarButton::Close, "closeButton", 46);
    retranslate();

    connect(m_themeButton, &QPushButton::clicked, this, &CustomTitleBar::themeToggleRequested);
    connect(m_minimizeButton, &QPushButton::clicked, this, &CustomTitleBar::minimizeRequested);
    connect(m_maximizeButton, &QPushButton::clicked, this, &CustomTitleBar::maximizeRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &CustomTitleBar::closeRequested);
}

// The maximise button is left out because its text depends on the window's state;
// MainWindow::updateMaximizeButton sets it.
void CustomTitleBar::retranslate()
{
    m_visionButton->setToolTip(tr("色觉模拟"));
    m_themeButton->setToolTip(tr("切换主题"));
    m_minimizeButton->setToolTip(tr("最小化"));
    m_closeButton->setToolTip(tr("关闭"));
}

void CustomTitleBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CustomTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Global coordinates, since local ones would shift as the window moves under the pointer.
        m_lastDragPosition = event->globalPosition().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void CustomTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        QWidget *w = window();
        const QPoint pointer = event->globalPosition().toPoint();
        if (w->isMaximized()) {
            w->showNormal();
            // The resize may not have arrived yet, so width() could still be the maximised width;
            // the normal geometry is preferred.
            const int width
                = w->normalGeometry().isValid() ? w->normalGeometry().width() : w->width();
            w->move(WindowGeometry::restoredTopLeft(pointer, width, height()));
        } else {
            // A pointer going from (500, 10) to (520, 15) moves the window by (20, 5).
            w->move(w->pos() + (pointer - m_lastDragPosition));
        }
        m_lastDragPosition = pointer;
    }
    QWidget::mouseMoveEvent(event);
}

void CustomTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CustomTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit maximizeRequested();
    QWidget::mouseDoubleClickEvent(event);
}
