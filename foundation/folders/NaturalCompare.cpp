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

// The significant digits of the digit run at pos: [first, end). Leading zeros carry no value.
struct DigitRun
{
    qsizetype first;
    qsizetype end;
    qsizetype length() const { return end - first; }
};

DigitRun digitRunAt(QStringView text, qsizetype pos)
{
    while (pos < text.size() && isDigitUnit(unitAt(text, pos))
           && digitValue(unitAt(text, pos)) == 0)
        ++pos;
    qsizetype end = pos;
    while (end < text.size() && isDigitUnit(unitAt(text, end)))
        ++end;
    return { pos, end };
}

int compareDigitRuns(QStringView a, const DigitRun &runA, QStringView b, const DigitRun &runB)
{
    if (runA.length() != runB.length())
        return runA.length() < runB.length() ? -1 : 1;
    for (qsizetype x = runA.first, y = runB.first; x < runA.end; ++x, ++y) {
        const int da = digitValue(unitAt(a, x));
        const int db = digitValue(unitAt(b, y));
        if (da != db)
            return da < db ? -1 : 1;
    }
    return 0;
}

// Key layout, in big-endian fields so that memcmp order is the order of the fields: every single
// character becomes its folded unit + 1 (3 bytes); a digit run becomes the digit run rank + 1
// (3 bytes), its count of significant digits (4 bytes) and one byte per digit value; then 3 zero
// bytes that end the tokens (below every token, so fewer tokens come first) and the text's own
// code units (2 bytes each), which break ties as the plain comparison does. Fields that meet at
// one offset are always of one kind and width, because everything before them was equal.
void appendBigEndian(std::string *key, quint32 value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        key->push_back(char((value >> shift) & 0xFF));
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
            const DigitRun runA = digitRunAt(a, i);
            const DigitRun runB = digitRunAt(b, j);
            if (const int byValue = compareDigitRuns(a, runA, b, runB))
                return byValue;
            i = runA.end;
            j = runB.end;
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

std::string naturalSortKey(QStringView text)
{
    std::string key;
    key.reserve(size_t(text.size()) * 5 + 3);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const char16_t unit = unitAt(text, pos);
        if (!isDigitUnit(unit)) {
            appendBigEndian(&key, quint32(foldedUnit(unit)) + 1, 3);
            ++pos;
            continue;
        }
        const DigitRun run = digitRunAt(text, pos);
        appendBigEndian(&key, quint32(kDigitRunRank) + 1, 3);
        appendBigEndian(&key, quint32(run.length()), 4);
        for (qsizetype x = run.first; x < run.end; ++x)
            key.push_back(char(digitValue(unitAt(text, x))));
        pos = run.end;
    }
    appendBigEndian(&key, 0, 3);
    for (qsizetype i = 0; i < text.size(); ++i)
        appendBigEndian(&key, unitAt(text, i), 2);
    return key;
}
