/*
 * Appends a path to the caller's list unless it is there; at 499 entries a new one fits, at 500
 * none.
 */
#include "browser/pictures/SelectionRules.h"

namespace SelectionRules {

CapResult addWithinCap(QStringList &selection, const QString &path)
{
    const bool present = selection.contains(path);
    if (selection.size() >= kMaxSelection)
        return present ? CapResult::Refused : CapResult::RefusedNew;
    if (!present)
        selection.append(path);
    return CapResult::Added;
}

} // namespace SelectionRules
