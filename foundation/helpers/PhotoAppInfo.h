#pragma once

#include <QMap>
#include <QString>

// One entry of the app list: an internal tool of this program (type "internalApp", run by command
// name) or a suite plug-in ("pluginApp"). A plain value record, copied by menus, panels and the
// controller; it sits this low because control names and actions are built from it.
struct PhotoAppInfo
{
    QString name;
    QString type = QStringLiteral("internalApp");
    QString icon;
    QString pluginName;
    QString params;
    QString version;
    QString guideType;
    bool support = true;
    bool newVer = false;
    bool xpSupport = true;
    QString introduce;
    int isAIApp = 0;
    QMap<QString, QString> extendInfo;
};
