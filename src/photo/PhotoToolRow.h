#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class StableWidthButton;

// The photo page's tool row: its buttons, the colour-count box and the count of photos. It shows
// the state the page gives it and says what the user pressed; the page decides what that does.
class PhotoToolRow : public QWidget
{
    Q_OBJECT
public:
    struct State
    {
        int photos = 0;
        int selected = 0;
        bool exporting = false;
    };

    PhotoToolRow(int minColorCount, int maxColorCount, int colorCount, QWidget *parent = nullptr);

    void setState(const State &state);
    // Shows count in the box without reporting it as chosen.
    void setColorCount(int count);
    // Empty while there are no photos.
    static QString statusText(int photos, int selected);

signals:
    void uploadClicked();
    void selectAllClicked();
    void clearClicked();
    void exportClicked();
    void exportPaletteClicked();
    void deleteClicked();
    void savePaletteClicked();
    void colorCountChosen(int count);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    State m_state;
    QPushButton *m_uploadButton;
    StableWidthButton *m_selectAllButton;
    QPushButton *m_clearButton;
    StableWidthButton *m_exportButton;
    QPushButton *m_exportPaletteButton;
    QPushButton *m_deleteButton;
    QLabel *m_colorCountLabel;
    QComboBox *m_colorCountCombo;
    QPushButton *m_savePaletteButton;
    QLabel *m_statusLabel;
};
