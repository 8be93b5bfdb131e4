#pragma once

#include <QStringView>
#include <string>

// The order a user expects of file names: letters compare without regard to case and every run
// of digits compares by its numeric value, so "img2" comes before "img10" and "IMG3" sits between
// them. Digit runs, taken as a whole, sort after the characters below "0" and before those above
// "9". Names that are equal under these rules (same letters in another case, "01" against "1")
// are ordered by their plain UTF-16 code units, so the order is total: it is a strict weak
// ordering usable with std::sort, and equal results never depend on the input order.
//
// Returns a negative number when a comes first, a positive one when b comes first, 0 only when
// the two texts are identical.
int naturalCompare(QStringView a, QStringView b);

// A key whose plain byte comparison (std::string's operator<, memcmp) orders texts exactly as
// naturalCompare does. Sorting many names by precomputed keys is several times faster than
// sorting with naturalCompare, which folds case and scans digit runs again on every comparison.
std::string naturalSortKey(QStringView text);
// The same key, appended to key: many names' keys can share one buffer.
void appendNaturalSortKey(QStringView text, std::string *key);
