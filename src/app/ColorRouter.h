#pragma once

#include "app/UndoBurst.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>

class ColorToolModule;
class DesignTemplateModule;
class MainWindow;
class QTimer;

// The traffic between the pages and the colour panel: which selections reach the panel, where
// the panel's edits go back to and how they group into undo steps, the Undo and Redo keys by
// page, and palettes sent from one page to another. The rules themselves are PanelRouting's
// and UndoBurst's; this applies them to the window's pages, which it reaches through the
// window, building a page only where an action needs it.
class ColorRouter : public QObject
{
    Q_OBJECT
public:
    explicit ColorRouter(MainWindow *window);

    // Wires a page built after the router, the first time it is shown or asked for.
    void connectColorToolPage(ColorToolModule *page);
    void connectTemplatePage(DesignTemplateModule *page);

    // Module ids whose histories the Undo and Redo keys try, in order, on a page.
    static QStringList undoOrder(int page);
    // The open undo burst of panel edits; exposed so that tests can drive its clock.
    UndoBurst &undoBurst() { return m_undoBurst; }

public slots:
    void onColorBlockSelected(const QString &imagePath, int index, const QColor &color);
    void onPanelColorChanged(const QColor &color);
    void onPageChanged(int page);
    void onDataStoreColorsChanged(const QString &imagePath);
    void onResetRequested();
    void onResetAllRequested();
    void onSavePalettesRequested(const QList<QList<QColor>> &palettes);
    // Shows the template page and puts the palette on its design.
    void applyToTemplate(const QList<QColor> &colors);
    // Shows the colour tools page with the palette as its gradient map.
    void applyAsGradientMap(const QList<QColor> &colors);
    void undoByPage();
    void redoByPage();

private:
    // The first history in undoOrder() that has a step to take takes it.
    void stepByPage(bool redo);
    void connectPhotoPage();
    void registerPhotoUndo();
    void selectIntoPanel(const QString &context, int index, const QColor &color);
    void showStoreColorInPanel();
    void closeUndoBurst();

    MainWindow *m_window;
    UndoBurst m_undoBurst;
    QTimer *m_undoBurstTimer = nullptr;
};
