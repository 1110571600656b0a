#include "app/MainWindow.h"

#include "app/BorderResize.h"

#include "app/ColorRouter.h"
#include "app/CustomTitleBar.h"
#include "app/ModuleNavigator.h"
#include "app/TitleBarButton.h"
#include "app/WindowGeometry.h"
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"
#include "core/TranslationManager.h"
#include "core/VisionSimulation.h"
#include "gradient/ColorToolModule.h"
#include "photo/PhotoColorModule.h"
#include "templates/DesignTemplateModule.h"
#include "tools/PersistentColorPanel.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#include <windowsx.h>
#endif

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MainWindow"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMinimumSize(BaseMinimumSize);
    resize(WindowGeometry::openingSize(WindowGeometry::primaryScreenPhysicalSize(),
                                       WindowGeometry::primaryScreenAvailableGeometry().size()));

    buildLayout();
    m_moduleStack->setCurrentIndex(0);

    connectSignals();
    onThemeChanged(ThemeManager::instance().isDarkMode());
    m_navigator->setCurrentIndex(0);
    // Needed before createShortcuts, which connects undo and redo to it, and before any page other
    // than the photo page is built.
    m_router = new ColorRouter(this);
    // A window shown at once is fitted in its show event; one never shown is fitted here.
    QTimer::singleShot(0, this, [this] {
        if (!m_sizeFitted)
            updateMinimumSize();
    });
    createShortcuts();

    new BorderResize(this);
}

// In the body row only the page stack has a stretch factor, so it takes the extra width. The
// widths of the two vertical lines are counted in besidePageWidth and must change with it.
void MainWindow::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new CustomTitleBar(this);
    layout->addWidget(m_titleBar);

    auto *titleSeparator = new QFrame(this);
    titleSeparator->setObjectName(QStringLiteral("titleBarSeparator"));
    titleSeparator->setFrameShape(QFrame::HLine);
    titleSeparator->setFrameShadow(QFrame::Plain);
    titleSeparator->setFixedHeight(1);
    layout->addWidget(titleSeparator);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    m_navigator = new ModuleNavigator(this);
    body->addWidget(m_navigator);

    auto *navSeparator = new QFrame(this);
    navSeparator->setObjectName(QStringLiteral("navSeparator"));
    navSeparator->setFrameShape(QFrame::VLine);
    navSeparator->setFrameShadow(QFrame::Plain);
    navSeparator->setFixedWidth(1);
    body->addWidget(navSeparator);

    m_moduleStack = new QStackedWidget(this);
    m_moduleStack->setObjectName(QStringLiteral("ModuleStack"));
    m_photoModule = new PhotoColorModule(m_moduleStack);
    m_moduleStack->addWidget(m_photoModule);
    // Empty stand-ins hold the places of the pages not built yet (buildPage).
    for (int i = 1; i < ModuleNavigator::ModuleCount; ++i)
        m_moduleStack->addWidget(new QWidget(m_moduleStack));
    body->addWidget(m_moduleStack, 1);

    auto *panelSeparator = new QFrame(this);
    panelSeparator->setObjectName(QStringLiteral("panelSeparator"));
    panelSeparator->setFrameShape(QFrame::VLine);
    panelSeparator->setFrameShadow(QFrame::Plain);
    panelSeparator->setFixedWidth(1);
    body->addWidget(panelSeparator);

    m_colorPanel = new PersistentColorPanel(this);
    body->addWidget(m_colorPanel);

    layout->addLayout(body, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->showMessage(tr("就绪"));
    layout->addWidget(m_statusBar);

    // Messages are shown without a timeout of their own; this timer clears them. Starting it again
    // for a new report gives that report its full time.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    connect(m_statusTimer, &QTimer::timeout, m_statusBar, &QStatusBar::clearMessage);

    // Simulated colours are for display only; a banner says so for as long as they are on.
    auto *visionBanner = new QLabel(m_statusBar);
    visionBanner->setObjectName(QStringLiteral("visionBanner"));
    visionBanner->hide();
    m_statusBar->addPermanentWidget(visionBanner);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this, visionBanner] {
        const QString text = VisionSimulation::instance().bannerText();
        visionBanner->setText(text);
        visionBanner->setVisible(!text.isEmpty());
        update(); // the window's widgets paint through the simulation
    });
}

void MainWindow::connectSignals()
{
    connect(m_titleBar, &CustomTitleBar::minimizeRequested, this, &MainWindow::onMinimize);
    connect(m_titleBar, &CustomTitleBar::maximizeRequested, this, &MainWindow::onMaximizeRestore);
    connect(m_titleBar, &CustomTitleBar::closeRequested, this, &MainWindow::onClose);

    connect(m_titleBar, &CustomTitleBar::themeToggleRequested, this, &MainWindow::onThemeToggle);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            &MainWindow::onThemeChanged);

    connect(&ErrorHandler::instance(), &ErrorHandler::errorOccurred, this,
            &MainWindow::onErrorOccurred);

    connect(m_navigator, &ModuleNavigator::moduleChanged, this, &MainWindow::showPage);
    connect(m_navigator, &ModuleNavigator::moduleChanged, this,
            [](int index) { SettingsManager::instance().setLastActiveModule(index); });
}

void MainWindow::createShortcuts()
{
    const QKeySequence pageKeys[ModuleNavigator::ModuleCount]
        = {QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_2),
           QKeySequence(Qt::CTRL | Qt::Key_3)};
    // Ctrl+1 selects module 0, Ctrl+2 module 1 and Ctrl+3 module 2. The keys go through the
    // navigator rather than showPage, so that its selection and the stack stay in step.
    for (int i = 0; i < ModuleNavigator::ModuleCount; ++i) {
        auto *shortcut = new QShortcut(pageKeys[i], this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { m_navigator->selectModule(i); });
    }
    auto *themeShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    themeShortcut->setContext(Qt::WindowShortcut);
    connect(themeShortcut, &QShortcut::activated, this, &MainWindow::onThemeToggle);
    createPhotoShortcuts();
}

void MainWindow::createPhotoShortcuts()
{
    // Wraps an action so that the page is checked at each key press, not when the shortcut is
    // made. On another page the action is skipped.
    const auto onPhotoPage = [this](auto action) {
        return [this, action] {
            if (currentPage() == 0)
                action();
        };
    };
    auto *selectAll = new QShortcut(QKeySequence::SelectAll, this);
    selectAll->setContext(Qt::WindowShortcut);
    connect(selectAll, &QShortcut::activated, this,
            onPhotoPage([this] { m_photoModule->toggleSelectAll(); }));

    auto *remove = new QShortcut(QKeySequence::Delete, this);
    remove->setContext(Qt::WindowShortcut);
    connect(remove, &QShortcut::activated, this,
            onPhotoPage([this] { m_photoModule->deleteSelected(); }));

    auto *exportKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    exportKey->setContext(Qt::WindowShortcut);
    // Clicking the button itself runs whatever it is connected to, and click() does nothing while
    // it is disabled. A missing button is passed over.
    connect(exportKey, &QShortcut::activated, this, onPhotoPage([this] {
                if (auto *button
                    = m_photoModule->findChild<QPushButton *>(QStringLiteral("exportButton")))
                    button->click();
            }));

    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, m_router, &ColorRouter::undoByPage);

    // Ctrl+Y redoes too, on platforms whose Redo keys do not already include it.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redoKeys.contains(ctrlY))
        redoKeys.append(ctrlY);
    auto *redo = new QShortcut(this);
    redo->setKeys(redoKeys);
    redo->setContext(Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, m_router, &ColorRouter::redoByPage);
}

void MainWindow::showPage(int index)
{
    buildPage(index);
    m_moduleStack->setCurrentIndex(index);
}

// The member pointers double as the record of what is built. An unknown index gives false, so
// buildPage checks the range as well.
bool MainWindow::isPageBuilt(int index) const
{
    switch (index) {
    case 0:
        return true;
    case 1:
        return m_colorToolModule != nullptr;
    case 2:
        return m_designTemplateModule != nullptr;
    default:
        return false;
    }
}

// Makes a page on first need; a built page or an index out of range is left alone. Page 0 counts
// as built, so the last branch is for page 2. Needs m_router, and leaves the current index as it
// was.
void MainWindow::buildPage(int index)
{
    if (isPageBuilt(index) || index < 0 || index >= ModuleNavigator::ModuleCount)
        return;
    QWidget *page = nullptr;
    if (index == 1) {
        m_colorToolModule = new ColorToolModule(m_moduleStack);
        page = m_colorToolModule;
        m_router->connectColorToolPage(m_colorToolModule);
    } else {
        m_designTemplateModule = new DesignTemplateModule(m_moduleStack);
        page = m_designTemplateModule;
        m_router->connectTemplatePage(m_designTemplateModule);
    }
    QWidget *standIn = m_moduleStack->widget(index);
    const int current = m_moduleStack->currentIndex();
    m_moduleStack->insertWidget(index, page);
    m_moduleStack->removeWidget(standIn);
    standIn->deleteLater();
    m_moduleStack->setCurrentIndex(current);
    // The window's minimum leaves the pages built before room for their least width; a page
    // that needs more widens it (and the window with it, if it was narrower).
    const int room = minimumWidth() - besidePageWidth() - m_colorPanel->width();
    const int least = page->minimumSizeHint().width();
    // With a least width of 700 and room for 650, the minimum grows by 50.
    if (least > room)
        setMinimumWidth(minimumWidth() + least - room);
}

// Builds the page if needed, so the result is not null, but does not switch to it.
ColorToolModule *MainWindow::colorToolModule()
{
    buildPage(1);
    return m_colorToolModule;
}

DesignTemplateModule *MainWindow::designTemplateModule()
{
    buildPage(2);
    return m_designTemplateModule;
}

int MainWindow::currentPage() const
{
    return m_moduleStack->currentIndex();
}

int MainWindow::besidePageWidth() const
{
    // The navigator, the page's two separators and a pixel of room; the panel comes on top.
    return m_navigator->sizeHint().width() + 3;
}

// Fits panel, minimum size, window size and position to the content and the primary screen.
// Setting the flag first lets the show event and the constructor's timer share one run: whichever
// comes second skips it.
void MainWindow::updateMinimumSize()
{
    m_sizeFitted = true;
    const int chrome = besidePageWidth();
    const int panelWidth = m_colorPanel->sizeHint().width();
    WindowGeometry::ContentSizes content;
    content.wanted
        = QSize(chrome + m_moduleStack->sizeHint().width() + panelWidth,
                m_colorPanel->contentHeight() + m_statusBar->height() + m_titleBar->height() + 9);
    content.pageLeast = m_moduleStack->minimumSizeHint().width();
    content.panelWidth = panelWidth;
    // Never below the size the layout was designed for, even with little panel content.
    content.wanted = content.wanted.expandedTo(BaseMinimumSize);
    // The height of 0 leaves the least height to BaseMinimumSize.
    content.least = QSize(chrome + content.pageLeast + panelWidth, 0).expandedTo(BaseMinimumSize);

    const QRect available = WindowGeometry::primaryScreenAvailableGeometry();
    const WindowGeometry::ScreenFit fit = WindowGeometry::fitToScreen(
        content, size(), WindowGeometry::primaryScreenPhysicalSize(), available.size());
    if (fit.panelWidth != panelWidth)
        m_colorPanel->setFixedWidth(fit.panelWidth);
    // The minimum goes first, because resize() cannot go below the one in force. It may already
    // enlarge the window, so size() is read again after it.
    setMinimumSize(fit.minimum);
    if (fit.size != size())
        resize(fit.size);
    // Grown to the right or downwards, the window may now reach past the screen's edge.
    const QPoint topLeft = WindowGeometry::keptOnScreen(QRect(pos(), fit.size), available);
    if (topLeft != pos())
        move(topLeft);
}

void MainWindow::onMinimize()
{
    showMinimized();
}

void MainWindow::onMaximizeRestore()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::onClose()
{
    SettingsManager::instance().setWindowGeometry(saveGeometry());
    close();
}

void MainWindow::onThemeToggle()
{
    ThemeManager::instance().toggleTheme();
}

void MainWindow::onThemeChanged(bool isDark)
{
    setStyleSheet(ThemeManager::instance().currentStyleSheet());
    // The icon shows the theme a click leads to: a sun while dark, a moon while light. The button
    // is found by the object name CustomTitleBar gives it.
    if (auto *button = m_titleBar->findChild<TitleBarButton *>(QStringLiteral("themeButton"))) {
        button->setIconType(isDark ? TitleBarButton::Sun : TitleBarButton::Moon);
        button->update();
    }
}

// Pairs the text with its display time in milliseconds: an error "x" becomes "[错误] x" for 8000,
// while Info and unknown values pass unchanged for 5000.
MainWindow::StatusMessage MainWindow::statusMessage(ErrorHandler::Severity severity,
                                                    const QString &message)
{
    switch (severity) {
    case ErrorHandler::Warning:
        return {tr("[警告] ") + message, 5000};
    case ErrorHandler::Error:
        return {tr("[错误] ") + message, 8000};
    case ErrorHandler::Info:
    default:
        return {message, 5000};
    }
}

void MainWindow::onErrorOccurred(ErrorHandler::Severity severity, const QString &message)
{
    const StatusMessage shown = statusMessage(severity, message);
    m_statusBar->showMessage(shown.text);
    m_statusTimer->start(shown.timeout);
}

void MainWindow::updateMaximizeButton()
{
    TitleBarButton *button = m_titleBar->maximizeButton();
    if (isMaximized()) {
        button->setIconType(TitleBarButton::Restore);
        // The text is translated in CustomTitleBar's context, where the bar's constructor also
        // looks up its maximise tooltip.
        button->setToolTip(CustomTitleBar::tr("还原"));
    } else {
        button->setIconType(TitleBarButton::Maximize);
        button->setToolTip(CustomTitleBar::tr("最大化"));
    }
    button->update();
}

// Reacting to the state event also catches changes made by the system or by dragging the bar, not
// just by the maximise button.
void MainWindow::changeEvent(QEvent *event)
{
    // A timeout still running from an earlier report would wipe the text set here, so it is
    // stopped first.
    if (event->type() == QEvent::LanguageChange) {
        // The resting text stays until the next report.
        m_statusTimer->stop();
        m_statusBar->showMessage(tr("就绪"));
        updateMaximizeButton();
    } else if (event->type() == QEvent::WindowStateChange)
        updateMaximizeButton();
    QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and need no fitting.
    if (event->spontaneous())
        return;
    // Before the window is mapped: it opens at its final size and is laid out once for it.
    if (!m_sizeFitted)
        updateMinimumSize();
}

// On Windows, answers the hit test so that the system resizes the frameless window from its
// borders. A maximised window, other messages and points inside the border go to the base class.
bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG" && !isMaximized()) {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_NCHITTEST) {
            RECT rect;
            GetWindowRect(reinterpret_cast<HWND>(winId()), &rect);
            // Message and rectangle are both in screen coordinates. The GET_ macros keep the sign,
            // so negative coordinates, on a monitor left of or above the primary one, work too.
            const int dx = GET_X_LPARAM(msg->lParam) - rect.left;
            const int dy = GET_Y_LPARAM(msg->lParam) - rect.top;
            const int w = rect.right - rect.left;
            const int h = rect.bottom - rect.top;
            const int border = WindowGeometry::BorderWidth;
            // With a width of 1000 and a border of 8, dx from 0 to 7 is left and 992 upwards is
            // right.
            const bool left = dx < border;
            const bool right = dx >= w - border;
            const bool top = dy < border;
            const bool bottom = dy >= h - border;
            long answer = 0;
            // Corners are tested before edges, or a corner would count as one side only.
            if (top && left)
                answer = HTTOPLEFT;
            else if (top && right)
                answer = HTTOPRIGHT;
            else if (left && bottom)
                answer = HTBOTTOMLEFT;
            else if (left)
                answer = HTLEFT;
            else if (right && bottom)
                answer = HTBOTTOMRIGHT;
            else if (right)
                answer = HTRIGHT;
            else if (top)
                answer = HTTOP;
            else if (bottom)
                answer = HTBOTTOM;
            if (answer != 0) {
                *result = answer;
                return true;
            }
        }
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}
