#include "photo/PhotoColorModule.h"

PhotoColorModule::PhotoColorModule(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PhotoColorModule"));
}
