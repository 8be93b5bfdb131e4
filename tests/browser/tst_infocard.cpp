/*
 * Checks the information card of a picture cell, from the wrapping of one value label up to the
 * card that a resting pointer brings up. The first tests fill single rows and labels, the next
 * build cards on files of known size or time, and the last use CellWorld, a shown cell with its
 * own fake host. Texts are read back from the line labels that setWrappedText puts into a value
 * label's layout. Settings and skin host are shared by all tests and live from initTestCase to
 * cleanupTestCase, so a test that switches the skin affects those after it.
 */
#include "browser/cell/PvFileInfoHoverWidget.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/cell/PvInfoItemWidget.h"
#include "browser/cell/PvTextLabel.h"
#include "browser/cell/WrappedText.h"
#include "browser/pictures/CloudFileId.h"
#include "foundation/helpers/TextHelpers.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "support/GridFakes.h"
#include "tests/skin/support/FakeSkinTileHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 5000;
const QChar kEllipsis(0x2026);

// The lines a value label shows, top to bottom.
QStringList linesOf(QLabel *label)
{
    QStringList lines;
    QLayout *layout = label->layout();
    // A label that was never filled has no layout and gives an empty list, which differs from one
    // empty line.
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto *line = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
            lines.append(line->text());
    }
    return lines;
}

// Counts all direct child labels, also any that are no longer in the layout. linesOf would miss
// such leftovers.
QList<QLabel *> childLabels(QLabel *label)
{
    return label->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

QString rowText(PvInfoItemWidget *row)
{
    return linesOf(row->textLabel()).join(QString());
}

// Characters until the text is at least that many pixels wide in the font.
QString textOfWidth(const QFontMetrics &metrics, int pixels)
{
    // There is no space in the pattern, so the text can only be wrapped by breaking inside it.
    const QString pattern = QStringLiteral("IMG_2023-holiday-beach_");
    QString text;
    // Adds one character at a time, so the result is at most one character wider than asked. For 0
    // pixels the text stays empty.
    for (int i = 0; metrics.horizontalAdvance(text) < pixels; ++i)
        text.append(pattern.at(i % pattern.size()));
    return text;
}

QColor textColour(QWidget *label)
{
    // Style and skin colours may reach the palette only when the widget is polished, which
    // otherwise happens at its first show.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

// Makes a file of exact size without picture content. A failed check leaves this function only;
// the calling test continues.
void writeFile(const QString &path, qint64 size, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    // Comes after the resize, because changing the size would set the modification time to now. It
    // needs the file still open.
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestInfoCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // Has qApp as its parent, but cleanupTestCase deletes it earlier.
        m_settings = new PSettings(m_store, qApp);
        m_skinHost.m_settings = m_settings;
        SkinTileHost::setCurrent(&m_skinHost);
    }

    void cleanupTestCase()
    {
        // The host points to m_settings, so it is taken out of use before the settings are
        // deleted.
        SkinTileHost::setCurrent(nullptr);
        delete m_settings;
    }

    void wrappedTextLines_data()
    {
        QTest::addColumn<double>("widthInLines");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << 0.3 << 1;
        // An empty text still takes up one line, so the row keeps its height.
        QTest::newRow("empty") << 0.0 << 1;
        QTest::newRow("a line and a half") << 1.5 << 2;
        // Six lines are the limit; what does not fit is cut with an ellipsis.
        QTest::newRow("seven lines") << 7.0 << 6;
    }

    // The value label of a real row, 136 pixels wide.
    void wrappedTextLines()
    {
        QFETCH(double, widthInLines);
        QFETCH(int, lines);
        PvInfoItemWidget row(PvInfoItemWidget::Path, nullptr);
        QLabel *label = row.textLabel();
        QCOMPARE(label->width(), 136);
        const QFontMetrics metrics(label->font());
        // The lines are 3 pixels narrower than the label. A width of 1.5 lines thus asks for
        // int(1.5 * 133) = 199 pixels of text.
        const int available = 136 - 3;
        const int lineHeight = qMax(14, metrics.height());
        const QString text = textOfWidth(metrics, int(widthInLines * available));

        setWrappedText(label, text);
        const QStringList shown = linesOf(label);
        QCOMPARE(shown.size(), lines);
        // Lines are 6 pixels apart with no gap after the last: six lines of 14 pixels need 84 + 30
        // = 114.
        QCOMPARE(label->height(), lines * lineHeight + (lines - 1) * 6);
        for (QLabel *line : childLabels(label))
            QCOMPARE(line->size(), QSize(available, lineHeight));
        // Below the limit nothing may be lost or added, so the joined lines equal the text.
        if (lines < 6) {
            QCOMPARE(shown.join(QString()), text);
            return;
        }
        // Lines 1 to 5 continue each other exactly; the sixth ends in the ellipsis.
        const QString wrapped = shown.mid(0, 5).join(QString());
        // An empty string would pass the next comparison without proving anything.
        QVERIFY(!wrapped.isEmpty());
        QCOMPARE(wrapped, text.left(wrapped.size()));
        for (const QString &line : shown.mid(0, 5)) {
            QVERIFY(!line.contains(kEllipsis));
            // A line may run over the available width by up to 10 pixels.
            QVERIFY(metrics.horizontalAdvance(line) <= available + 10);
        }
        QVERIFY(shown.at(5).endsWith(kEllipsis));
        // Without its ellipsis the sixth line must begin exactly where the fifth ended, so no
        // character is skipped between them.
        QVERIFY(text.mid(wrapped.size()).startsWith(shown.at(5).chopped(1)));
    }

    // A recycled cell's card is refilled for every picture it shows.
    void refillingKeepsOnlyTheShownLines()
    {
        PvInfoItemWidget row(PvInfoItemWidget::Name, nullptr);
        QLabel *label = row.textLabel();
        const QString longText = textOfWidth(QFontMetrics(label->font()), 7 * 133);
        for (int i = 0; i < 1000; ++i) {
            setWrappedText(label, i % 2 ? longText : QStringLiteral("a.jpg"));
            // Checked inside the loop, where no events are processed: the old line labels must be
            // gone as soon as setWrappedText returns, not at some later deletion.
            QVERIFY(childLabels(label).size() <= 6);
        }
        setWrappedText(label, QStringLiteral("a.jpg"));
        QCOMPARE(childLabels(label).size(), 1);
        QCOMPARE(linesOf(label), QStringList { "a.jpg" });
    }

    void narrowLabelStillEnds()
    {
        QLabel label;
        // No character fits into this width. Wrapping must still advance through the 20 letters
        // and stop at the limit of six lines.
        label.setFixedWidth(0);
        setWrappedText(&label, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
        QCOMPARE(linesOf(&label).size(), 6);
    }

    void sizeRowFollowsThePictureSize()
    {
        const QString path = m_folder.filePath(QStringLiteral("big.jpg"));
        // The file holds no picture, so the pixel size on the card can only come from
        // setPictureSize.
        writeFile(path, 2345678, QDateTime::currentDateTime());

        PvFileInfoHoverWidget withSize(path);
        withSize.setPictureSize(QSize(4000, 3000));
        withSize.show();
        QVERIFY(!withSize.sizeRow()->isHidden());
        QCOMPARE(rowText(withSize.sizeRow()),
                 QStringLiteral("4000x3000px, ") + formatFileSize(2345678, false));

        PvFileInfoHoverWidget unknown(path);
        unknown.show();
        // Without a picture size the whole row is hidden, although the file size is known.
        QVERIFY(unknown.sizeRow()->isHidden());
        QCOMPARE(unknown.height(), withSize.height() - withSize.sizeRow()->height());
        // A row of height 0 would make the height comparison above meaningless.
        QVERIFY(withSize.sizeRow()->height() > 0);
    }

    void timeRowTakesModifiedThenCreationTime()
    {
        const QDateTime stamp(QDate(2001, 2, 3), QTime(4, 5, 6));
        const QString first = m_folder.filePath(QStringLiteral("first.jpg"));
        const QString second = m_folder.filePath(QStringLiteral("second.jpg"));
        writeFile(first, 10, stamp);
        // Both files carry the same old modification time, so a different text on the card means
        // that another time was read.
        writeFile(second, 10, stamp);

        PvFileInfoHoverWidget card(first);
        QCOMPARE(rowText(card.timeRow()), QStringLiteral("2001-02-03 04:05:06"));
        QCOMPARE(rowText(card.nameRow()), QStringLiteral("first.jpg"));
        QCOMPARE(rowText(card.pathRow()), m_folder.path());

        // The constructor showed the modification time; a path set later shows the creation time.
        card.setPath(second);
        const QFileInfo info(second);
        // Not every file system records a creation time. The expected value then falls back to the
        // time of the last metadata change.
        const QDateTime created
            = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
        // The file was created just now and stamped 2001, so the two times can be told apart.
        QVERIFY(created != stamp);
        const QString createdText = created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QCOMPARE(rowText(card.timeRow()), createdText);
        QCOMPARE(rowText(card.nameRow()), QStringLiteral("second.jpg"));

        // Clearing the path and setting the same one again must fill the rows anew, again with the
        // creation time.
        card.setPath(QString());
        card.setPath(second);
        QCOMPARE(card.path(), second);
        QCOMPARE(rowText(card.nameRow()), QStringLiteral("second.jpg"));
        QCOMPARE(rowText(card.timeRow()), createdText);
    }

    void missingFileKeepsNameAndFolder()
    {
        const QString gone = m_folder.filePath(QStringLiteral("gone.jpg"));
        PvFileInfoHoverWidget card(gone);
        QCOMPARE(rowText(card.nameRow()), QStringLiteral("gone.jpg"));
        QCOMPARE(rowText(card.pathRow()), m_folder.path());
        // The time row has one empty line here rather than none, as for any empty text.
        QCOMPARE(linesOf(card.timeRow()->textLabel()), QStringList { QString() });
    }

    void darkSkinRecoloursEveryRow()
    {
        const QString path = m_folder.filePath(QStringLiteral("skin.jpg"));
        writeFile(path, 10, QDateTime::currentDateTime());
        PvFileInfoHoverWidget card(path);
        const QList<PvInfoItemWidget *> rows { card.nameRow(), card.sizeRow(), card.timeRow(),
                                               card.pathRow() };
        // A failed comparison returns from this lambda only, so a later skin is still checked.
        const auto expectColours = [&rows](const QColor &name, const QColor &value) {
            for (PvInfoItemWidget *row : rows) {
                QCOMPARE(textColour(row->nameLabel()), name);
                QCOMPARE(textColour(row->textLabel()), value);
                // The line labels exist before the skin changes, so they have to be recoloured
                // along with the value label that holds them.
                for (QLabel *line : childLabels(row->textLabel()))
                    QCOMPARE(textColour(line), value);
            }
        };
        const auto switchSkin = [this, &rows](const QString &name) {
            m_settings->setSkin(name);
            for (PvInfoItemWidget *row : rows) {
                // The event is sent to each row by hand and handled before sendEvent returns, so
                // the colours can be read right away.
                skin::KEvent changed;
                QVERIFY(QApplication::sendEvent(row, &changed));
            }
        };
        const QColor lightName(0x8C, 0x93, 0x9F);
        const QColor lightValue(0x33, 0x38, 0x40);
        switchSkin(QStringLiteral("graphite"));
        expectColours(lightName, lightValue);
        switchSkin(QStringLiteral("phantom"));
        // Names and values share one colour and differ in opacity: 102 of 255 is 40 percent, 204
        // is 80 percent.
        expectColours(QColor(245, 249, 255, 102), QColor(245, 249, 255, 204));
        // Going back shows that the dark colours do not stick, and it leaves the shared settings
        // on the light skin.
        switchSkin(QStringLiteral("graphite"));
        expectColours(lightName, lightValue);
    }

    // The pointer rests on a loaded cell: the card comes up beside it and goes when the pointer
    // leaves.
    void restingPointerShowsTheCard()
    {
        CellWorld world(m_folder.filePath(QStringLiteral("rest.jpg")));
        world.cell->setHoverDelay(10);
        QTest::mouseMove(world.cell.get(), QPoint(40, 40));
        QTRY_VERIFY_WITH_TIMEOUT(world.cell->hoverCard() && world.cell->hoverCard()->isVisible(),
                                 kWaitMs);
        PvFileInfoHoverWidget *card = world.cell->hoverCard();
        // The place follows from the middle of the 88-pixel cell, not from the pointer: 44 - 8 =
        // 36 in each direction, while the pointer rests at 40.
        QCOMPARE(card->pos(), world.cell->mapToGlobal(QPoint(44 - 8, 44 - 8)));
        // The host hears of the hovering once, although the test has clicked nothing.
        QCOMPARE(world.host.cellClicks, QStringList { "hover" });
        QCOMPARE(rowText(card->nameRow()), QStringLiteral("rest.jpg"));
        QCOMPARE(rowText(card->sizeRow()),
                 QStringLiteral("64x48px, ") + formatFileSize(QFileInfo(world.path).size(), false));

        // Well outside the 88-pixel cell, so this counts as leaving it.
        QTest::mouseMove(world.cell.get(), QPoint(300, 300));
        QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), kWaitMs);
        QVERIFY(!world.cell->isHovered());

        // Recycled for another picture, the cell's card follows it.
        const QString other = m_folder.filePath(QStringLiteral("other.jpg"));
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QVERIFY(picture.save(other, "JPEG"));
        // Recycling goes in this order: reset, new path, new thumbnail. The picture's size arrives
        // with the thumbnail and ends up on the card.
        world.cell->reset();
        world.cell->setPath(other);
        auto image = QSharedPointer<QImage>::create(picture);
        world.cell->setThumbnail(image, picture.size(), false);
        QTest::mouseMove(world.cell.get(), QPoint(40, 40));
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), kWaitMs);
        // The card object is kept and refilled, which is why the pointer taken earlier is still
        // valid.
        QCOMPARE(world.cell->hoverCard(), card);
        QCOMPARE(rowText(card->nameRow()), QStringLiteral("other.jpg"));
        QCOMPARE(rowText(card->sizeRow()),
                 QStringLiteral("30x20px, ") + formatFileSize(QFileInfo(other).size(), false));
    }

    void noCardWhereNoneBelongs_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("rubberBand");
        QTest::newRow("cloud picture") << true << false;
        QTest::newRow("rubber band") << false << true;
    }

    void noCardWhereNoneBelongs()
    {
        QFETCH(bool, cloud);
        QFETCH(bool, rubberBand);
        // The cloud picture is given by its number instead of a path, and no file is written for
        // it.
        CellWorld world(cloud ? QStringLiteral("12345")
                              : m_folder.filePath(QStringLiteral("band.jpg")));
        world.host.rubberBandActive = rubberBand;
        // The pointer is put on the cell, so that its absence cannot be the reason for a missing
        // card.
        QCursor::setPos(world.cell->mapToGlobal(QPoint(40, 40)));
        // Called directly, since waiting out a delay could not prove that no card will come.
        world.cell->onShowHoverInfo();
        const PvFileInfoHoverWidget *card = world.cell->hoverCard();
        // Either outcome is fine: no card was created, or there is one that stays hidden.
        QVERIFY(!card || !card->isVisible());
    }

private:
    // One shown 88-pixel cell with a 64 x 48 picture loaded.
    struct CellWorld
    {
        // Leaves the cell shown and loaded. The thumbnail is handed over directly, so no thumbnail
        // request has to be answered.
        explicit CellWorld(const QString &picture)
            : path(picture)
        {
            host.cloud = &cloud;
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            if (!isCloudFileId(path))
                image.save(path, "JPEG");
            cell = std::make_unique<PvFilesListWidget>(host, path, nullptr, false);
            cell->move(100, 100);
            cell->show();
            // Pointer events and global positions need a window that is really on screen. If this
            // fails, the constructor returns and the cell stays without its picture.
            QVERIFY(QTest::qWaitForWindowExposed(cell.get()));
            auto shared = QSharedPointer<QImage>::create(image);
            cell->setThumbnail(shared, image.size(), false);
        }

        RecordingCloud cloud;
        FakeGridHost host;
        QString path;
        // Declared last and so destroyed first, while the host it was built with still exists.
        std::unique_ptr<PvFilesListWidget> cell;
    };

    QTemporaryDir m_folder;
    platform::FakeSettingsStore m_store;
    // Created in initTestCase and deleted in cleanupTestCase; m_skinHost holds the same pointer in
    // between.
    PSettings *m_settings = nullptr;
    FakeSkinTileHost m_skinHost;
};

QTEST_MAIN(TestInfoCard)
#include "tst_infocard.moc"
