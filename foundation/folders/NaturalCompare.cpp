#include "foundation/folders/NaturalCompare.h"

#include <QChar>

namespace {

// Where a digit run stands among single characters: in the place of "0" to "9".
constexpr char16_t kDigitRunRank = u'0';

inline char16_t unitAt(QStringView text, qsizetype index)
{
    return char16_t(text[index].unicode());
}

inline bool isDigitUnit(char16_t unit)
{
    if (unit < 128)
        return unit >= u'0' && unit <= u'9';
    return QChar::isDigit(uint(unit));
}

inline int digitValue(char16_t unit)
{
    return unit < 128 ? int(unit - u'0') : QChar::digitValue(uint(unit));
}

inline char16_t foldedUnit(char16_t unit)
{
    if (unit < 128)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + (u'a' - u'A')) : unit;
    return char16_t(QChar::toCaseFolded(uint(unit)));
}

// Compares the digit runs that start at *i in a and *j in b by value and moves both indexes past
// their runs. Leading zeros carry no value.
int compareDigitRuns(QStringView a, qsizetype *i, QStringView b, qsizetype *j)
{
    auto skipZeros = [](QStringView text, qsizetype *pos) {
        while (*pos < text.size() && isDigitUnit(unitAt(text, *pos)) && digitValue(unitAt(text, *pos)) == 0)
            ++*pos;
    };
    auto runEnd = [](QStringView text, qsizetype pos) {
        while (pos < text.size() && isDigitUnit(unitAt(text, pos)))
            ++pos;
        return pos;
    };
    skipZeros(a, i);
    skipZeros(b, j);
    const qsizetype endA = runEnd(a, *i);
    const qsizetype endB = runEnd(b, *j);
    int result = 0;
    if (endA - *i != endB - *j) {
        result = (endA - *i) < (endB - *j) ? -1 : 1;
    } else {
        for (qsizetype x = *i, y = *j; x < endA; ++x, ++y) {
            const int da = digitValue(unitAt(a, x));
            const int db = digitValue(unitAt(b, y));
            if (da != db) {
                result = da < db ? -1 : 1;
                break;
            }
        }
    }
    *i = endA;
    *j = endB;
    return result;
}

} // namespace

int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = isDigitUnit(unitAt(a, i));
        const bool digitB = isDigitUnit(unitAt(b, j));
        if (digitA && digitB) {
            const int byValue = compareDigitRuns(a, &i, b, &j);
            if (byValue != 0)
                return byValue;
            continue;
        }
        const char16_t rankA = digitA ? kDigitRunRank : foldedUnit(unitAt(a, i));
        const char16_t rankB = digitB ? kDigitRunRank : foldedUnit(unitAt(b, j));
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    const int ordinal = a.compare(b, Qt::CaseSensitive);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}
