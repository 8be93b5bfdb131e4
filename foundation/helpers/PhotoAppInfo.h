#pragma once

#include <QMap>
#include <QString>

// One entry of the app list: an internal tool of this program (type "internalApp", run by command
// name) or a suite plug-in ("pluginApp"). A plain value record, copied by menus, panels and the
// controller; it sits this low because control names and actions are built from it.
//
// The record's own default for newVer is true; the app-list reader stores false for a missing
// "newVer" key. extraText and extraFlag are carried along with every copy; no reader fills them.
struct PhotoAppInfo
{
    QString name;
    QString type = QStringLiteral("internalApp");
    QString icon;
    QString pluginName;
    QString params;
    QString extraText;
    QString version;
    QString guideType;
    bool support = true;
    bool newVer = true;
    bool extraFlag = true;
    bool xpSupport = true;
    QString introduce;
    int isAIApp = 0;
    QMap<QString, QString> extendInfo;
};
