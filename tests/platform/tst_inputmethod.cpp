/*
 * Checks that disableInputMethod() clears the attribute a line edit starts with, and that it
 * accepts a null widget without crashing.
 */
#include "platform/window/InputMethod.h"

#include <QLineEdit>
#include <QtTest>

class TestInputMethod : public QObject
{
    Q_OBJECT

private slots:
    void inputMethodOff()
    {
        QLineEdit edit;
        QVERIFY(edit.testAttribute(Qt::WA_InputMethodEnabled));
        disableInputMethod(&edit);
        QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
        disableInputMethod(nullptr);
    }
};

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
