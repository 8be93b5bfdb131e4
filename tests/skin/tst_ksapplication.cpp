/*
 * Runs KSApplication's checks inside a real application object: main builds one SkinApp, and the
 * test slots reach it through app() or through static calls. Hit tests and caption presses use a
 * small Window whose CaptionBar notes where it was asked and how many presses got through. The
 * other slots look at the application's set of skin widgets. That set outlives a slot, so widgets
 * must leave it when they are destroyed, or the exact sizes compared later would be off.
 */
#include "skin/application/KNcHitTestEvent.h"
#include "skin/application/KSApplication.h"
#include "skin/application/SkinWidgetHandle.h"
#include "tests/skin/support/CountingSkinWidget.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A skin application whose skin switch announces every name except "missing".
class SkinApp : public skin::KSApplication
{
public:
    SkinApp(int &argc, char **argv)
        : skin::KSApplication(argc, argv, QStringLiteral("photo"), QStringLiteral("Vedevu"),
                              QString(), 0)
    {
    }

    bool changeSkin(const QString &skinName) override
    {
        // The refusal comes before the announcement, so a failed switch leaves the widgets' event
        // counters untouched.
        if (skinName == QLatin1String("missing"))
            return false;
        sendSkinChanged();
        return true;
    }
};

// Claims its whole area as caption and remembers where it was asked.
class CaptionBar : public QWidget
{
public:
    using QWidget::QWidget;

    // (-1, -1) means never asked, as no point inside the widget has negative coordinates.
    QPoint askedAt { -1, -1 };
    int presses = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == skin::KNcHitTestEvent::kHitTest) {
            auto *hit = static_cast<skin::KNcHitTestEvent *>(event);
            askedAt = hit->pos();
            hit->setResult(skin::KNcHitTestEvent::kCaption);
            return true;
        }
        // Mouse events must go on to QWidget::event, which calls mousePressEvent; otherwise
        // presses would stay 0 on a framed window too.
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// A frameless window: a caption bar with a button inside, over a plain content area.
struct Window
{
    explicit Window(bool frameless = true, bool nativeBar = false)
    {
        if (frameless)
            top.setWindowFlag(Qt::FramelessWindowHint);
        top.setGeometry(100, 100, 300, 200);
        holder = new QWidget(&top);
        holder->setGeometry(0, 0, 300, 40);
        if (nativeBar)
            holder->setAttribute(Qt::WA_NativeWindow);
        bar = new CaptionBar(holder);
        bar->setGeometry(0, 0, 300, 40);
        button = new QPushButton(bar);
        button->setGeometry(260, 5, 30, 30);
        content = new QWidget(&top);
        content->setGeometry(0, 40, 300, 160);
        top.show();
    }

    // Owns the widgets below through the parent chain, so they go when the Window leaves scope.
    QWidget top;
    QWidget *holder;
    CaptionBar *bar;
    QPushButton *button;
    QWidget *content;
};

} // namespace

class TestKSApplication : public QObject
{
    Q_OBJECT

private slots:
    void buttonTextPalette_data();
    void buttonTextPalette();
    void hitTest_data();
    void hitTest();
    void hitTestReachesDeepestChild();
    void registrationKeepsOneEntry();
    void emptyHandleLeavesTheSet();
    void skinSwitchReachesRegisteredWidgets();
    void failedSkinSwitchSendsNothing();
    void captionPressIsTakenFromTheWidget();
    void pressOnFramedWindowReachesTheWidget();

private:
    SkinApp *app() { return static_cast<SkinApp *>(QCoreApplication::instance()); }
};

void TestKSApplication::buttonTextPalette_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("active") << int(QPalette::Active) << QColor("#424242");
    QTest::newRow("inactive") << int(QPalette::Inactive) << QColor("#424242");
    QTest::newRow("disabled") << int(QPalette::Disabled) << QColor("#B1B1B1");
}

void TestKSApplication::buttonTextPalette()
{
    QFETCH(int, group);
    QFETCH(QColor, colour);
    const QBrush brush
        = QGuiApplication::palette().brush(QPalette::ColorGroup(group), QPalette::ButtonText);
    QCOMPARE(brush.color(), colour);
    // The colour alone would also match a brush that paints nothing.
    QCOMPARE(brush.style(), Qt::SolidPattern);
}

void TestKSApplication::hitTest_data()
{
    QTest::addColumn<bool>("nativeBar");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<long>("answer");
    // claimed is the return value and answer is what is left in result; the unclaimed rows expect
    // the 0 stored before the call.
    QTest::newRow("caption of a window") << false << QPoint(20, 20) << true << 2L;
    QTest::newRow("caption in a native child") << true << QPoint(20, 20) << true << -1L;
    QTest::newRow("button on the caption") << false << QPoint(270, 20) << false << 0L;
    QTest::newRow("content") << false << QPoint(20, 100) << false << 0L;
}

void TestKSApplication::hitTest()
{
    QFETCH(bool, nativeBar);
    QFETCH(QPoint, at);
    QFETCH(bool, claimed);
    QFETCH(long, answer);
    Window window(true, nativeBar);
    QWidget *tested = nativeBar ? window.holder : &window.top;
    long result = 0;
    // The point is given in top's coordinates in either case; the holder starts at top's origin,
    // so (20, 20) names the same spot for both.
    QCOMPARE(skin::KSApplication::hitTest(tested, window.top.mapToGlobal(at), nullptr, &result),
             claimed);
    QCOMPARE(result, answer);
}

void TestKSApplication::hitTestReachesDeepestChild()
{
    Window window;
    auto *inner = new CaptionBar(window.bar);
    inner->setGeometry(50, 10, 100, 20);
    inner->show();
    long result = 0;
    QVERIFY(skin::KSApplication::hitTest(&window.top, window.top.mapToGlobal(QPoint(60, 15)),
                                         nullptr, &result));
    // Window point (60, 15) minus the inner bar's origin (50, 10) gives (10, 5): the position
    // arrives in the receiver's own coordinates.
    QCOMPARE(inner->askedAt, QPoint(10, 5));
    // The child's claim settles the question, so the bar beneath is not asked.
    QCOMPARE(window.bar->askedAt, QPoint(-1, -1));
}

void TestKSApplication::registrationKeepsOneEntry()
{
    CountingSkinWidget widget;
    // Other slots find their widgets in the set without this call, so it repeats a registration
    // and the size must stay 1.
    registerSkinWidget(widget.handle(), &widget);
    QVERIFY(app()->skinWidgets().contains(&widget));
    QCOMPARE(app()->skinWidgets().size(), 1);
    unregisterSkinWidget(widget.handle());
    QVERIFY(app()->skinWidgets().isEmpty());
    // Unregistering what is not in the set changes nothing.
    unregisterSkinWidget(widget.handle());
    app()->removeSkinWidget(nullptr);
    QVERIFY(app()->skinWidgets().isEmpty());
}

void TestKSApplication::emptyHandleLeavesTheSet()
{
    CountingSkinWidget kept;
    CountingSkinWidget radio;
    clearSkinWidgetHandle(radio.handle());
    unregisterSkinWidget(radio.handle());
    // The cleared handle removed nothing, so both are still members.
    QCOMPARE(app()->skinWidgets().size(), 2);
    // Removal by pointer needs no handle, so it still takes out the widget whose handle was
    // cleared.
    app()->removeSkinWidget(&radio);
    QVERIFY(app()->changeSkin(QStringLiteral("phantom")));
    QCOMPARE(kept.skinEvents, 1);
    QCOMPARE(radio.skinEvents, 0);
}

void TestKSApplication::skinSwitchReachesRegisteredWidgets()
{
    CountingSkinWidget first;
    CountingSkinWidget second(&first);
    QVERIFY(app()->changeSkin(QStringLiteral("phantom")));
    QCOMPARE(first.skinEvents, 1);
    QCOMPARE(second.skinEvents, 1);
    {
        CountingSkinWidget gone;
    }
    // Destroying the widget in the block took its entry out, leaving first and second.
    QCOMPARE(app()->skinWidgets().size(), 2);
}

void TestKSApplication::failedSkinSwitchSendsNothing()
{
    CountingSkinWidget widget;
    QVERIFY(!app()->changeSkin(QStringLiteral("missing")));
    QCOMPARE(widget.skinEvents, 0);
}

void TestKSApplication::captionPressIsTakenFromTheWidget()
{
    Window window;
    // A frameless window's bare caption claims the point, so the press is consumed before the bar
    // sees it.
    QTest::mousePress(window.bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(window.bar->presses, 0);
    QSignalSpy clicked(window.button, &QPushButton::clicked);
    // The button does not claim its area as caption, so its click goes through although it lies on
    // the bar.
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestKSApplication::pressOnFramedWindowReachesTheWidget()
{
    Window window(false);
    QTest::mousePress(window.bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(window.bar->presses, 1);
}

int main(int argc, char **argv)
{
    // Written out instead of QTEST_MAIN, which would create a plain QApplication; app comes first
    // so that it outlives the test.
    SkinApp app(argc, argv);
    TestKSApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ksapplication.moc"
