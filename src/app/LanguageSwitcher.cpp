/*
 * Shows one checkable button per entry of a small table and reports a click as that entry's locale
 * code. A button's id in the group is its table index, so the table order, the click handler and
 * setCurrentLanguage must change together. Clicks go out through languageSelected, while
 * setCurrentLanguage brings a choice made elsewhere back in.
 */
#include "app/LanguageSwitcher.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include <iterator>

namespace {

struct Language
{
    const char *label;
    const char *locale;
};

const Language Languages[] = {
    {"中", "zh_CN"},
    {"EN", "en"},
    {"日", "ja"},
};

} // namespace

LanguageSwitcher::LanguageSwitcher(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LanguageSwitcher"));
    // Three 24-pixel buttons, two gaps of 2 and side margins of 4 come to 84, which fits.
    setMaximumWidth(90);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // The theme's rule for the navigator's own buttons (90 x 76, a marker on the left) reaches
    // these buttons too; the sizes and border here take it back.
    const QString style = QStringLiteral(
        "QPushButton { min-height: 24px; padding: 0px; font-size: 11px; font-weight: bold; "
        "border-radius: 4px; min-width: 24px; max-width: 24px; max-height: 24px; border: none; }"
        "QPushButton:checked { background-color: #715bf0; color: #ffffff; }");
    for (int id = 0; id < int(std::size(Languages)); ++id) {
        auto *button = new QPushButton(QString::fromUtf8(Languages[id].label), this);
        button->setCheckable(true);
        button->setFixedSize(24, 24);
        button->setStyleSheet(style);
        layout->addWidget(button);
        m_group->addButton(button, id);
    }
    m_group->button(0)->setChecked(true);

    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const int index = (id == 1 || id == 2) ? id : 0;
        emit languageSelected(QString::fromLatin1(Languages[index].locale));
    });
}

void LanguageSwitcher::setCurrentLanguage(const QString &locale)
{
    // Matching is exact: "ja" gives 2, but "en_US" stays at 0.
    int id = 0;
    if (locale == QStringLiteral("en"))
        id = 1;
    else if (locale == QStringLiteral("ja"))
        id = 2;
    // Keeps the group from reporting the toggle; the earlier blocked state is put back afterwards
    // rather than assumed false.
    const bool wasBlocked = m_group->blockSignals(true);
    m_group->button(id)->setChecked(true);
    m_group->blockSignals(wasBlocked);
}

// Null for an id outside 0 to 2.
QPushButton *LanguageSwitcher::button(int id) const
{
    return qobject_cast<QPushButton *>(m_group->button(id));
}
