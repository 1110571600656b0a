/*
 * Builds the column of page buttons with the language switcher below it, and reports clicks as
 * page indexes. A button's list position, its group id and its row in Modules are the same number,
 * so the id from the group can be passed on unchanged as moduleChanged. selectModule clicks the
 * button and therefore emits that signal, while setCurrentIndex only moves the check mark. A
 * language change rewrites the texts in place.
 */
#include "app/ModuleNavigator.h"

#include "app/LanguageSwitcher.h"
#include "app/NavButton.h"
#include "core/TranslationManager.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace {

struct ModuleTexts
{
    const char *caption; // context NavButton
    const char *toolTip; // context ModuleNavigator
};

// The macros only mark the texts for translation; the lookup happens on use, so a language switch
// can repeat it. Rows follow the page order.
const ModuleTexts Modules[ModuleNavigator::ModuleCount] = {
    {QT_TRANSLATE_NOOP("NavButton", "配色"), QT_TRANSLATE_NOOP("ModuleNavigator", "照片配色")},
    {QT_TRANSLATE_NOOP("NavButton", "工具"), QT_TRANSLATE_NOOP("ModuleNavigator", "配色工具")},
    {QT_TRANSLATE_NOOP("NavButton", "模板"), QT_TRANSLATE_NOOP("ModuleNavigator", "设计模板")},
};

QString caption(int index)
{
    // The context is named explicitly because tr() here would search under ModuleNavigator.
    return QCoreApplication::translate("NavButton", Modules[index].caption);
}

} // namespace

ModuleNavigator::ModuleNavigator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ModuleNavigator"));
    setFixedWidth(NavWidth);
    setAttribute(Qt::WA_StyledBackground, true);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    for (int i = 0; i < ModuleCount; ++i) {
        auto *button = new NavButton(i, caption(i), this);
        button->setObjectName(QStringLiteral("navButton%1").arg(i));
        button->setCheckable(true);
        button->setFixedSize(NavWidth, 76);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tr(Modules[i].toolTip));
        m_group->addButton(button, i);
        m_buttons.append(button);
        m_layout->addWidget(button);
    }
    m_layout->addStretch();
    m_languageSwitcher = new LanguageSwitcher(this);
    m_languageSwitcher->setCurrentLanguage(TranslationManager::instance().currentLanguage());
    m_layout->addWidget(m_languageSwitcher);
    m_layout->addSpacing(8);

    // idClicked answers to clicks, including click() from code, but not to setChecked, so checking
    // the first button below emits no moduleChanged.
    connect(m_group, &QButtonGroup::idClicked, this, &ModuleNavigator::moduleChanged);
    connect(m_languageSwitcher, &LanguageSwitcher::languageSelected,
            &TranslationManager::instance(), &TranslationManager::switchLanguage);
    m_buttons.first()->setChecked(true);
}

void ModuleNavigator::setCurrentIndex(int index)
{
    // An index out of range, such as -1, leaves the checked button as it is.
    if (index < 0 || index >= m_buttons.size())
        return;
    m_buttons.at(index)->setChecked(true);
}

int ModuleNavigator::currentIndex() const
{
    return m_group->checkedId();
}

void ModuleNavigator::selectModule(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_buttons.at(index)->click();
}

void ModuleNavigator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ModuleNavigator::retranslate()
{
    // A catalogue that failed to load leaves the source language in force, whichever
    // button was clicked.
    m_languageSwitcher->setCurrentLanguage(TranslationManager::instance().currentLanguage());
    for (int i = 0; i < m_buttons.size() && i < ModuleCount; ++i) {
        m_buttons.at(i)->setLabel(caption(i));
        m_buttons.at(i)->setToolTip(tr(Modules[i].toolTip));
    }
}
