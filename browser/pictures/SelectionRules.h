#pragma once

#include <QString>
#include <QStringList>

// The selection cap that the thumbnail grid and the recent page share.
namespace SelectionRules {

constexpr int kMaxSelection = 500;

enum class CapResult {
    Added, // below the cap: added, or already there
    Refused, // at the cap, and the path was already selected
    RefusedNew, // at the cap, and the path was not selected: the caller shows the limit tip
};

// Below the cap adds path unless present; at the cap refuses.
CapResult addWithinCap(QStringList &selection, const QString &path);

} // namespace SelectionRules
