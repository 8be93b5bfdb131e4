/*
 * Checks the path-like control names built for app entries and for commands. appControlName picks
 * one of three forms: "photo/" plus the name when the plug-in is "photo", "app/" plus plug-in and
 * cleaned params for the type "pluginApp", and "photo/" plus type and params for the other rows.
 * commandControlName puts "photo/cmd/" before the name the command gets from its id. The data rows
 * pin down which field decides the form and which fields are then ignored.
 */
#include "foundation/core/PCommand.h"
#include "foundation/helpers/ControlNames.h"
#include "foundation/helpers/PhotoAppInfo.h"

#include <QTest>

class TestControlNames : public QObject
{
    Q_OBJECT

private slots:
    void appEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pluginName");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("controlName");
        // The plug-in name "photo" is tested before the type: although the type is "pluginApp",
        // the result uses the name, and the params "x" do not appear.
        QTest::newRow("own entry, whatever its type") << "PhotoPrint"
                                                      << "pluginApp"
                                                      << "photo"
                                                      << "x"
                                                      << "photo/PhotoPrint";
        QTest::newRow("plug-in with plain params") << "Convert"
                                                   << "pluginApp"
                                                   << "picconvert"
                                                   << "pdf"
                                                   << "app/picconvert/pdf";
        // Removing the marker leaves nothing, and then the separator goes too: "app/picconvert",
        // not "app/picconvert/".
        QTest::newRow("plug-in whose params are only the marker") << "Convert"
                                                                  << "pluginApp"
                                                                  << "picconvert"
                                                                  << "/action="
                                                                  << "app/picconvert";
        QTest::newRow("marker after other text is dropped") << "Convert"
                                                            << "pluginApp"
                                                            << "picconvert"
                                                            << "mode/action="
                                                            << "app/picconvert/mode";
        // Both markers are cut out and the remains joined without a separator, so
        // "/action=a/action=b" becomes "ab".
        QTest::newRow("every marker is dropped") << "Convert"
                                                 << "pluginApp"
                                                 << "picconvert"
                                                 << "/action=a/action=b"
                                                 << "app/picconvert/ab";
        // The upper-case text is kept whole with its own slash, which follows the separator and
        // gives the double slash.
        QTest::newRow("marker is case-sensitive") << "Convert"
                                                  << "pluginApp"
                                                  << "picconvert"
                                                  << "/ACTION=x"
                                                  << "app/picconvert//ACTION=x";
        QTest::newRow("plug-in without params") << "Convert"
                                                << "pluginApp"
                                                << "picconvert"
                                                << ""
                                                << "app/picconvert";
        // In this form neither the name "Batch Rename" nor the plug-in "tools" shows up; only type
        // and params do.
        QTest::newRow("internal tool") << "Batch Rename"
                                       << "internalApp"
                                       << "tools"
                                       << "BatchRename"
                                       << "photo/internalApp/BatchRename";
        // With a capital P the type misses the plug-in form, so the marker is not removed either
        // and "/action=" stays in the result.
        QTest::newRow("type compared exactly") << "X"
                                               << "PluginApp"
                                               << "p"
                                               << "/action="
                                               << "photo/PluginApp//action=";
        // "Photo" is not "photo". Had the comparison ignored case, the result would have been
        // "photo/Print".
        QTest::newRow("plug-in name compared exactly") << "Print"
                                                       << "internalApp"
                                                       << "Photo"
                                                       << "Print"
                                                       << "photo/internalApp/Print";
    }
    void appEntries()
    {
        PhotoAppInfo app;
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, pluginName);
        QFETCH(QString, params);
        app.name = name;
        app.type = type;
        app.pluginName = pluginName;
        app.params = params;
        QTEST(appControlName(app), "controlName");
    }

    void commands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("controlName");
        // The column is declared as int, and QTest checks the type of streamed values, so the
        // enumerator is converted first.
        QTest::newRow("named command") << int(PCmdReName) << "photo/cmd/ReName";
        // A command without a name yields an empty string instead of a bare "photo/cmd/" prefix.
        QTest::newRow("id without a name") << 6 << "";
    }
    void commands()
    {
        QFETCH(int, id);
        PCommand command(nullptr, id);
        QTEST(commandControlName(&command), "controlName");
    }

    // A null command is accepted and gives an empty name, the same answer as an unnamed id.
    void nullCommand() { QCOMPARE(commandControlName(nullptr), QString()); }
};

QTEST_GUILESS_MAIN(TestControlNames)
#include "tst_controlnames.moc"
