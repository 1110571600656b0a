#pragma once

#include <QList>
#include <QWidget>

class LanguageSwitcher;
class NavButton;
class QButtonGroup;
class QVBoxLayout;

// The narrow column of module buttons at the left of the main window, with the language
// switcher at its foot.
class ModuleNavigator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int NavWidth = 90;
    static constexpr int ModuleCount = 3;

    explicit ModuleNavigator(QWidget *parent = nullptr);

    // Checks a button without announcing it; out-of-range indexes are ignored.
    void setCurrentIndex(int index);
    int currentIndex() const;
    // Selects a module exactly as a click on its button does.
    void selectModule(int index);

    QList<NavButton *> buttons() const { return m_buttons; }
    LanguageSwitcher *languageSwitcher() const { return m_languageSwitcher; }

signals:
    void moduleChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QVBoxLayout *m_layout = nullptr;
    QButtonGroup *m_group = nullptr;
    QList<NavButton *> m_buttons;
    LanguageSwitcher *m_languageSwitcher = nullptr;
};
