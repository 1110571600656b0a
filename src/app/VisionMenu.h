#pragma once

#include <QMenu>

class QActionGroup;

// The title bar's colour-vision menu: typical vision or one of four deficiencies, and the
// severity of the three that come in degrees. Sets VisionSimulation and follows it.
class VisionMenu : public QMenu
{
    Q_OBJECT
public:
    explicit VisionMenu(QWidget *parent = nullptr);

private:
    void choose();
    void follow();

    QActionGroup *m_visions = nullptr;
    QActionGroup *m_severities = nullptr;
};
