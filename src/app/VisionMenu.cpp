/*
 * Fills a menu with two groups of checkable entries, one for the kind of vision and one for its
 * severity. A click in either group sends both checked values to the VisionSimulation singleton.
 * Its changed signal leads back to follow, which sets the check marks from the singleton's state,
 * so a change made elsewhere shows here too.
 */
#include "app/VisionMenu.h"

#include "core/VisionSimulation.h"

#include <QActionGroup>

VisionMenu::VisionMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("visionMenu"));
    m_visions = new QActionGroup(this);
    for (Vision vision :
         {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan, Vision::Achroma}) {
        QAction *action = addAction(VisionSimulation::visionName(vision));
        action->setCheckable(true);
        action->setData(int(vision));
        m_visions->addAction(action);
        if (vision == Vision::Normal)
            addSeparator();
    }
    addSection(tr("程度"));
    m_severities = new QActionGroup(this);
    for (double severity : VisionSimulation::Severities) {
        QAction *action = addAction(QStringLiteral("%1 %").arg(int(severity * 100.0)));
        action->setCheckable(true);
        // The exact double is kept as data because follow finds the entry to check with ==, which
        // a value read back from the label might not satisfy.
        action->setData(severity);
        m_severities->addAction(action);
    }
    connect(m_visions, &QActionGroup::triggered, this, &VisionMenu::choose);
    connect(m_severities, &QActionGroup::triggered, this, &VisionMenu::choose);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, &VisionMenu::follow);
    // Gives the severity group its first checked entry; choose dereferences checkedAction of both
    // groups, whichever one was clicked.
    follow();
}

void VisionMenu::choose()
{
    const Vision vision = Vision(m_visions->checkedAction()->data().toInt());
    const double severity = m_severities->checkedAction()->data().toDouble();
    VisionSimulation::instance().set(vision, severity);
}

void VisionMenu::follow()
{
    const VisionSimulation &simulation = VisionSimulation::instance();
    const QSignalBlocker blockVisions(m_visions);
    const QSignalBlocker blockSeverities(m_severities);
    for (QAction *action : m_visions->actions())
        action->setChecked(Vision(action->data().toInt()) == simulation.vision());
    // Achromatopsia and typical vision have no degrees; the last choice stays for the others.
    const bool graded = simulation.vision() == Vision::Protan
        || simulation.vision() == Vision::Deutan || simulation.vision() == Vision::Tritan;
    for (QAction *action : m_severities->actions()) {
        // Under Normal the entries stay enabled, so a severity can be picked before the deficiency
        // it will apply to.
        action->setEnabled(graded || simulation.vision() == Vision::Normal);
        if (graded)
            action->setChecked(action->data().toDouble() == simulation.severity());
    }
    if (!m_severities->checkedAction())
        m_severities->actions().first()->setChecked(true);
}
