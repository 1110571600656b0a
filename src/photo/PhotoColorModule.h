#pragma once

#include <QWidget>

// The photo page: photographs as cards with their dominant colours.
class PhotoColorModule : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoColorModule(QWidget *parent = nullptr);
};
