#pragma once

#include <QMap>
#include <QString>

// The picture extensions the program can be the desktop's default for, each with the ProgID
// the association tool registers it under ("OVRA.PIC." and the extension without its dot).
// Keys are lower case with their dot and iterate in code-unit order (".ai", ".arw", ...,
// ".xpm"). Built once, on first use, and never changed; safe from any thread.
const QMap<QString, QString> &associationTable();
// The members that are associated only when the user opted into each (.psd, .svg, ...).
const QMap<QString, QString> &optInAssociationTable();
