#include "templates/DesignTemplateModule.h"

DesignTemplateModule::DesignTemplateModule(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignTemplateModule"));
}
