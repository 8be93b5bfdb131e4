#pragma once

#include "foundation/launch/KeptValue.h"

#include <QHash>
#include <QString>

// The launch library's verification core: no program starts before its target passed these
// checks. A program must be given by an absolute path to a readable executable file that no
// other user can change, must be trusted (an allow-listed suite program, a valid signature from
// a certificate of the install tree, or a listed digest) and must lie in a known place: in the
// install tree, where its signature must in addition come from the maker, or in the maker's
// folder below the user's data folder. Any other target (a document) only has to be a readable
// file of no kind that runs code. Every check answers false on any failure and never throws.
//
// Paths are compared as this system's file names are: case-sensitively, component by component,
// after resolving symbolic links.

namespace corvolite {

// What verification computes once and keeps (one per LaunchContext).
struct LaunchVerifyCache
{
    KeptValue<QHash<QString, bool>> configCenterFeatures;
    KeptValue<bool> embeddedSignatureCheckOff;
    KeptValue<bool> fileHashCheckOff;
    KeptValue<QString> normalisedLauncherPath;
};

bool verifyLaunchTarget(const QString &path);
bool verifyShellTarget(const QString &path);
// The same checks of a path that normalisedLaunchPath() made: a start verifies and runs this one
// text, so the file it runs is the file that was checked.
bool verifyNormalisedLaunchTarget(const QString &normalisedPath);
bool verifyNormalisedShellTarget(const QString &normalisedPath);
bool verifyLaunchTrust(const QString &normalisedPath);
bool verifyByHashList(const QString &path);

bool isAllowedSuiteApp(const QString &path);
bool isAllowedUpdater(const QString &path);

// True only for a valid signature whose signer is one of the maker's names, exactly.
bool isSignedByMaker(const QString &path);
// The signer of a signature that verified in the same check; false when it did not verify.
bool fileSignerName(const QString &path, QString *name);
// The file's detached signature ("<file>.p7s") is valid and chains to the install tree's
// code-signing certificates.
bool winVerifyTrustFile(const QString &path);

// The configuration centre's answer for a feature: true unless the install tree's configuration
// switches it off. The configuration is a JSON object of bools in "configcenter.json" in the
// program folder ({"VerifyEmbeddedSignature": true, "VerifyFileHash": false}); it counts only
// when no other user could have written it, and is read once.
bool configCenterSupports(const char *feature);
bool embeddedSignatureCheckOff();
bool fileHashCheckOff();

// The path as every check sees it: environment text expanded, quotes removed, "." and ".."
// resolved, symbolic links resolved; empty when the file does not exist.
QString normalisedLaunchPath(const QString &path);
// Whether the canonical path lies in the folder (whole components); a missing folder holds
// nothing.
bool isUnderFolder(const QString &normalisedPath, const QString &folder);

bool isUnderAddonsFolder(const QString &normalisedPath);
bool isUnderProgramFolder(const QString &normalisedPath);
bool isUnderUtilityFolder(const QString &normalisedPath);
bool isUnderToolsFolder(const QString &normalisedPath);
bool isUnderRoamingMakerFolder(const QString &normalisedPath);

// A program here is a regular file with an execute bit (a binary, or a script with "#!").
bool isProgramFile(const QString &path);
bool hasBlockedExtension(const QString &path);
bool canOpenForRead(const QString &path);

} // namespace corvolite
