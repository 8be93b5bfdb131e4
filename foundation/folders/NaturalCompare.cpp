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

// Key layout: every field is written in an order-keeping variable-length form (that of UTF-8:
// a smaller value never has more bytes, and no form is the start of another), so memcmp order is
// the order of the fields. Every single character becomes its folded unit + 1; a digit run
// becomes the digit run rank + 1, its count of significant digits and one byte per digit value;
// then one zero byte that ends the tokens (below every token, so fewer tokens come first) and the
// text's own code units + 1, which break ties as the plain comparison does. Fields that meet at
// one offset are always of one kind, because everything before them was equal. Most names are
// ASCII, so a key takes about two bytes per character: short keys compare and sort fast.
void appendField(std::string *key, quint32 value)
{
    if (value < 0x80) {
        key->push_back(char(value));
        return;
    }
    // Continuation bytes carry 6 bits each; the lead byte says how many follow.
    int continuations = 1;
    while (continuations < 5 && value >= (quint32(1) << (6 * continuations + 6 - continuations)))
        ++continuations;
    const quint32 leadMark = (0xFF00u >> (continuations + 1)) & 0xFF;
    key->push_back(char(leadMark | (value >> (6 * continuations))));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6)
        key->push_back(char(0x80 | ((value >> shift) & 0x3F)));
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

void appendNaturalSortKey(QStringView text, std::string *key)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const char16_t unit = unitAt(text, pos);
        if (!isDigitUnit(unit)) {
            appendField(key, quint32(foldedUnit(unit)) + 1);
            ++pos;
            continue;
        }
        const DigitRun run = digitRunAt(text, pos);
        appendField(key, quint32(kDigitRunRank) + 1);
        appendField(key, quint32(run.length()));
        for (qsizetype x = run.first; x < run.end; ++x)
            key->push_back(char(digitValue(unitAt(text, x))));
        pos = run.end;
    }
    key->push_back('\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        appendField(key, quint32(unitAt(text, i)) + 1);
}

std::string naturalSortKey(QStringView text)
{
    std::string key;
    key.reserve(size_t(text.size()) * 2 + 1);
    appendNaturalSortKey(text, &key);
    return key;
}
