#pragma once

#include "core/ErrorHandler.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

class ColorRouter;
class ColorToolModule;
class CustomTitleBar;
class DesignTemplateModule;
class ModuleNavigator;
class PersistentColorPanel;
class PhotoColorModule;
class QStackedWidget;
class QStatusBar;
class QTimer;

// The single frameless top-level window: title bar, navigator, the three pages,
// the colour panel and the status bar.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize BaseMinimumSize {703, 600};

    explicit MainWindow(QWidget *parent = nullptr);

    CustomTitleBar *titleBar() const { return m_titleBar; }
    ModuleNavigator *navigator() const { return m_navigator; }
    QStackedWidget *moduleStack() const { return m_moduleStack; }
    PhotoColorModule *photoModule() const { return m_photoModule; }
    // The colour tools and template pages are built the first time they are shown, or asked
    // for here: a start builds only the page it shows.
    ColorToolModule *colorToolModule();
    DesignTemplateModule *designTemplateModule();
    bool isPageBuilt(int index) const;
    PersistentColorPanel *colorPanel() const { return m_colorPanel; }
    QStatusBar *statusBar() const { return m_statusBar; }

    int currentPage() const;

    // A report as the status bar shows it: the text, and how long it stays (ms).
    struct StatusMessage
    {
        QString text;
        int timeout = 0;
    };
    static StatusMessage statusMessage(ErrorHandler::Severity severity, const QString &message);
    // Clears a timed status message when it fires; exposed so that tests need not wait it out.
    QTimer *statusTimer() const { return m_statusTimer; }

    // The colours' traffic between the pages and the panel.
    ColorRouter *colorRouter() const { return m_router; }

public slots:
    void onMinimize();
    void onMaximizeRestore();
    void onClose();
    void onThemeToggle();
    void onThemeChanged(bool isDark);
    void onErrorOccurred(ErrorHandler::Severity severity, const QString &message);

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void connectSignals();
    void showPage(int index);
    void buildPage(int index);
    void createShortcuts();
    void createPhotoShortcuts();
    void updateMinimumSize();
    int besidePageWidth() const;
    void updateMaximizeButton();

    CustomTitleBar *m_titleBar = nullptr;
    ModuleNavigator *m_navigator = nullptr;
    QStackedWidget *m_moduleStack = nullptr;
    PhotoColorModule *m_photoModule = nullptr;
    ColorToolModule *m_colorToolModule = nullptr;
    DesignTemplateModule *m_designTemplateModule = nullptr;
    PersistentColorPanel *m_colorPanel = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QTimer *m_statusTimer = nullptr;

    ColorRouter *m_router = nullptr;

    bool m_sizeFitted = false;
};
