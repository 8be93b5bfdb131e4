#pragma once

#include "foundation/launch/KeptValue.h"
#include "foundation/launch/ProductRegRecord.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <map>

// The places the launch library trusts, found by itself: the suite's install root, its program
// folder and launcher, the user's roaming data folder, the packaged edition's data folder, and
// boolean product switches. Text results are empty when nothing is found; nothing throws.
//
// On this system the "desktop user" is always the user the process runs as: there is no session
// whose user differs from the caller's, so asDesktopUser reads the caller's own branch.

namespace corvolite {

// Which branch of the suite's settings a value lives in: the user's own, or the machine-wide one
// that the installer writes.
enum class ProductBranch { CurrentUser, Machine };

// Registry-style keys of the values read here.
extern const QString kCommonKey; // "Software\Talmere\Vedevu\6.0\Common"
extern const QString kUninstallKey;
extern const QString kPackagedKey; // kCommonKey + "\uwp"

// Process-wide memory of the lookups (one per LaunchContext).
struct InstallLookupCache
{
    KeptText roamingFolder;
    KeptText commonRoamingFolder;
    QMutex packagedMutex;
    QString packagedFolder;
    QMutex switchMutex;
    std::map<ProductRegRecord, std::map<QString, bool>> switches;
    KeptValue<QString> packagedHelperPath;
    QMutex packagedHelperMutex;
    QHash<QByteArray, void *> packagedHelperExports;
};

// Path helpers. Paths use '/' and are case-sensitive.
QString expandEnvironmentText(const QString &text); // %NAME% as the environment has it
QString canonicalizePath(const QString &path); // quotes removed, "." and ".." resolved
QString longPathName(const QString &path); // symlinks resolved; empty when it does not exist

// Values of the settings store, addressed by a registry-style key path and a value name. The
// text of a string value; false for a missing value or one of another type.
bool readRegistryString(ProductBranch branch, const QString &key, const QString &name,
                        QString *text);
bool writeRegistryString(ProductBranch branch, const QString &key, const QString &name,
                         const QString &text);
// The user's value, or the machine's when the user's is missing or empty.
QString readProductString(const QString &key, const QString &name, bool asDesktopUser);

QString installRoot(bool asDesktopUser);
QString programFolder(bool asDesktopUser);
QString launcherExecutablePath();
QString processImageFolder();
QString fileVersionText(const QString &path);
QString roamingDataFolder(bool common);
QString packagedDataFolder(bool refresh);

bool productSwitch(const QString &name, bool defaultValue, const ProductRegRecord &record);
bool isTrueText(const QString &text);

} // namespace corvolite
