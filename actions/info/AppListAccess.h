#pragma once

#include <QString>

struct PhotoAppInfo;

// The app list as the information rows read it. The plug-in manager implements it.
class AppListAccess
{
public:
    virtual ~AppListAccess() = default;

    // Copies the first entry of that name (compared ignoring case) into out; false when the
    // list has none.
    virtual bool getAppInfo(const QString &name, PhotoAppInfo *out) const = 0;
};
