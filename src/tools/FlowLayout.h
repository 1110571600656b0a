#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Lays its items out left to right and starts a new line when the width runs out, so a tool
// row wraps on a narrow window instead of forcing the window wider.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int margin = -1, int hSpacing = -1,
                        int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int horizontalSpacing() const;
    int verticalSpacing() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QLayoutItem *takeAt(int index) override;

    // Height needed to lay out items of the given sizes in a line width, and where each one
    // goes. Kept free of widgets so the wrapping rule can be checked on its own.
    static int layOut(const QList<QSize> &sizes, int width, int hSpacing, int vSpacing,
                      QList<QPoint> *positions = nullptr);

private:
    int doLayout(const QRect &rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric pm) const;

    QList<QLayoutItem *> m_items;
    int m_hSpace;
    int m_vSpace;
    // The width of the last pass. QLayout::invalidate() forgets geometry(), so a change of
    // width must not be judged against it: the pass it queues would always see one.
    int m_laidOutWidth = 0;
};
