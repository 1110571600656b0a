#pragma once

#include <QWidget>

// The design templates page: ready-made designs re-coloured role by role.
class DesignTemplateModule : public QWidget
{
    Q_OBJECT
public:
    explicit DesignTemplateModule(QWidget *parent = nullptr);
};
