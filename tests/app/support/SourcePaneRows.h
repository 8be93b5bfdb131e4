#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QVector>

// The rows of the browsing view's source pane as a user sees them on a grab of the screen: bands
// of drawing (icon and name) on the pane's plain background, top to bottom, the selected one on
// its lit band. The pane is the window's left part up to its scroll bar, the first column drawn
// over most of the window's height.
namespace panerows {

struct Row
{
    // What is drawn on the row: icon, name and any button.
    QRect ink;
    // The row's drawings apart from each other by more than a space: icon, name, button.
    int pieces = 0;
    bool selected = false;
    QVector<bool> inkedColumns;
};

// Counts runs of inked columns apart by at least kPieceGap empty ones.
inline int countPieces(const QVector<bool> &columns)
{
    constexpr int kPieceGap = 6;
    int pieces = 0;
    int empty = kPieceGap;
    for (bool inked : columns) {
        if (inked && empty >= kPieceGap)
            ++pieces;
        empty = inked ? 0 : empty + 1;
    }
    return pieces;
}

inline int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

inline bool differs(QRgb a, QRgb b)
{
    return distance(a, b) > 90;
}

// The most frequent colour of the line between left and right.
inline QRgb dominantColour(const QImage &screen, int y, int left, int right)
{
    QHash<QRgb, int> counts;
    const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
    for (int x = left; x <= right; ++x)
        ++counts[line[x]];
    QRgb best = line[left];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best))
            best = it.key();
    return best;
}

// The pane's right end: one column left of its scroll bar, a faint strip, or a third of the
// window without one.
inline int paneRight(const QImage &screen, const QRect &window, QRgb background)
{
    for (int x = window.left() + 4; x < window.center().x(); ++x) {
        int drawn = 0;
        for (int y = window.top(); y <= window.bottom(); ++y)
            drawn += distance(screen.pixel(x, y), background) > 12 ? 1 : 0;
        if (drawn * 2 > window.height())
            return x - 2;
    }
    return window.left() + window.width() / 3;
}

// The pane's rows on screen, a grab of the whole screen with the program's window at window.
inline QList<Row> rows(const QImage &screen, const QRect &window)
{
    QList<Row> found;
    const QRect area = window.intersected(screen.rect());
    if (area.width() < 16 || area.height() < 16)
        return found;
    const int left = area.left() + 4;
    const QRgb background = screen.pixel(left, area.center().y());
    const int right = paneRight(screen, area, background);
    int gap = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        const QRgb base = dominantColour(screen, y, left, right);
        const bool lit = differs(base, background);
        // On a lit band only its inside counts, without its round ends.
        int from = left;
        int to = right;
        if (lit) {
            while (from < to && distance(line[from], base) > 30)
                ++from;
            while (to > from && distance(line[to], base) > 30)
                --to;
            from += 3;
            to -= 3;
        }
        QRect ink;
        QVector<bool> columns(right - left + 1, false);
        for (int x = from; x <= to; ++x) {
            if (differs(line[x], base)) {
                ink |= QRect(x, y, 1, 1);
                columns[x - left] = true;
            }
        }
        if (ink.isNull()) {
            ++gap;
            continue;
        }
        if (found.isEmpty() || gap > 2)
            found << Row { QRect(), 0, false, QVector<bool>(columns.size(), false) };
        gap = 0;
        found.last().ink |= ink;
        for (int x = 0; x < columns.size(); ++x)
            found.last().inkedColumns[x] = found.last().inkedColumns[x] || columns[x];
        found.last().selected = found.last().selected || lit;
    }
    for (Row &row : found)
        row.pieces = countPieces(row.inkedColumns);
    return found;
}

// The first title whose next rows are indented below it, as the albums are under "Cloud Albums",
// with those rows: the title first. A selected row's pale icon may not show, so any row further
// right than the title belongs to it. Empty when the pane shows no such title.
inline QList<Row> firstIndentedSection(const QList<Row> &rows)
{
    constexpr int kMinIndent = 8;
    for (int i = 0; i + 1 < rows.size(); ++i) {
        const int titleLeft = rows[i].ink.left();
        if (rows[i + 1].ink.left() - titleLeft < kMinIndent)
            continue;
        QList<Row> section { rows[i] };
        for (int j = i + 1; j < rows.size() && rows[j].ink.left() - titleLeft >= kMinIndent; ++j)
            section << rows[j];
        return section;
    }
    return {};
}

} // namespace panerows
