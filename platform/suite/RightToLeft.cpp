#include "platform/suite/RightToLeft.h"

#include <QGuiApplication>
#include <QStyle>

bool uiRunsRightToLeft()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

Qt::Alignment visualUiAlignment(Qt::Alignment alignment)
{
    return QStyle::visualAlignment(uiRunsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                   alignment);
}
