#pragma once

#include "platform/files/NoReplaceFile.h"

#include <QString>

// Names a picture moved into a folder, trying in turn: wantedPath itself, then in its folder
// "<baseName> - copy file.<suffix>", "<baseName> - copy file (1).<suffix>", (2), ... (suffix
// of wantedPath; a name without suffix keeps the dot). claim takes each name; the first one it
// finds free is returned, an empty text when it failed otherwise. Since the claim itself takes
// the name (a move that refuses to replace), no other writer can slip in between the choice and
// the move.
QString uniqueCopyPath(const QString &baseName, const QString &wantedPath,
                       const platform::NoReplaceFile::Claim &claim);
