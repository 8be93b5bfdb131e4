/*
 * Checks which files may be started as programs and which may be handed to the shell as documents.
 * Each test builds a temporary LaunchTree, fills it with files signed by the shared
 * SigningFixture, and then asks the verification functions under a launch context that points at
 * that tree. The verdict on a program combines where it lies, who signed it, whether its digest is
 * listed, and who may write to it and the folders above. Files, settings and permissions have to
 * be in place before the context is created, because it stands for a newly started process. The
 * last test leaves the fake trees and checks a program from the build's staging folder.
 */
#include "foundation/launch/HashLists.h"
#include "foundation/launch/LaunchVerify.h"
#include "support/LaunchTree.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

using namespace corvolite;

// Test columns travel through QVariant, so both types must be known to the meta-type system before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(LaunchTree::Signature)
Q_DECLARE_METATYPE(QFile::Permissions)

class TestLaunchVerify : public QObject
{
    Q_OBJECT

private:
    // Created once and shared by all trees. The trees take it by reference, so it has to outlive
    // them.
    SigningFixture m_signing;

    // Runs a check on a fresh context over the tree, as a new process would.
    template<typename Check> bool inFreshProcess(LaunchTree &tree, Check check)
    {
        // The context lasts until this function returns, so the check runs entirely under it, and
        // the next call starts with a new one. A test can therefore change the tree between two
        // calls and see the effect.
        ScopedLaunchContext scoped(&tree.settings(), { nullptr, nullptr, tree.executable() });
        return check();
    }

private slots:
    // If the signing material cannot be made, the failure here stops the whole run; no later test
    // could sign its files.
    void initTestCase() { QVERIFY(m_signing.create()); }

    void launchTargets_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<LaunchTree::Signature>("signature");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("program folder, maker's signature")
            << "suite/corebin/pixgate" << LaunchTree::Maker << false << true;
        QTest::newRow("program folder, third party's signature")
            << "suite/corebin/pixgate" << LaunchTree::ThirdParty << false << false;
        // The signer's name is compared exactly, letter case included.
        QTest::newRow("program folder, maker's name in other letter case")
            << "suite/corebin/pixgate" << LaunchTree::MakerInOtherCase << false << false;
        // The right name is not enough; the certificate must also lead to an accepted CA.
        QTest::newRow("program folder, maker's name from an untrusted CA")
            << "suite/corebin/pixgate" << LaunchTree::UntrustedMaker << false << false;
        // In the program folder a listed digest does not replace the maker's signature, whereas
        // the same unsigned but listed file passes under addons below.
        QTest::newRow("program folder, listed digest but unsigned")
            << "suite/corebin/pixgate" << LaunchTree::Unsigned << true << false;
        // Under addons either proof is enough: a valid signature from anyone, or a listed digest.
        // The next two rows cover the digest alone and neither of them.
        QTest::newRow("addons, third party's signature")
            << "suite/corebin/addons/feature/run" << LaunchTree::ThirdParty << false << true;
        QTest::newRow("addons, listed digest")
            << "suite/corebin/addons/feature/run" << LaunchTree::Unsigned << true << true;
        QTest::newRow("addons, neither signed nor listed")
            << "suite/corebin/addons/feature/run" << LaunchTree::Unsigned << false << false;
        QTest::newRow("utility folder, maker's signature")
            << "suite/utility/assoc" << LaunchTree::Maker << false << true;
        QTest::newRow("tools folder, third party's signature")
            << "suite/tools/renewer" << LaunchTree::ThirdParty << false << false;
        QTest::newRow("maker's roaming folder, any valid signature")
            << "roaming/cloud/client" << LaunchTree::ThirdParty << false << true;
        QTest::newRow("maker's roaming folder, unsigned and unlisted")
            << "roaming/cloud/other" << LaunchTree::Unsigned << false << false;
        // The place is a condition of its own, so even the maker's signature does not help outside
        // the known folders.
        QTest::newRow("outside every known place, maker's signature")
            << "elsewhere/pixgate" << LaunchTree::Maker << false << false;
        // A plain text prefix test would accept this path, since "suite/corebin2" begins with
        // "suite/corebin". The comparison has to end at a folder boundary.
        QTest::newRow("a folder named like the program folder is not inside it")
            << "suite/corebin2/pixgate" << LaunchTree::Maker << false << false;
        QTest::newRow("suite application name elsewhere gets no help from the allow-list")
            << "elsewhere/zoawriter" << LaunchTree::Unsigned << false << false;
    }
    void launchTargets()
    {
        QFETCH(QString, location);
        QFETCH(LaunchTree::Signature, signature);
        QFETCH(bool, listed);
        LaunchTree tree(m_signing);
        const QString program = tree.addFile(location, signature, listed);
        // QTEST compares the verdict with the "accepted" column of the current row.
        QTEST(inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }), "accepted");
    }

    void launchPathsAreNormalised_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("relative") << QStringLiteral("pixgate") << false;
        // This file does exist below the tree's root, but the path is relative and is refused for
        // that reason.
        QTest::newRow("relative into the tree") << QStringLiteral("suite/corebin/pixgate") << false;
        QTest::newRow("quoted") << QStringLiteral("\"<root>/suite/corebin/pixgate\"") << true;
        // Quotes are dropped wherever they stand, so this becomes <root>/suite/corebin/pixgate.
        QTest::newRow("quotes inside")
            << QStringLiteral("<root>/suite/\"corebin\"/pixgate") << true;
        // Resolves to <root>/suite/corebin/pixgate, so the program folder's rules apply and not
        // those of the tools folder.
        QTest::newRow("dot segments")
            << QStringLiteral("<root>/suite/tools/../corebin/./pixgate") << true;
        // The Windows style %NAME% form is expanded from the environment, which the test sets
        // before the check.
        QTest::newRow("environment text")
            << QStringLiteral("%PHOTO_TEST_ROOT%/suite/corebin/pixgate") << true;
        // The file is written as pixgate, and letter case counts in paths.
        QTest::newRow("other letter case")
            << QStringLiteral("<root>/suite/corebin/PIXGATE") << false;
        QTest::newRow("missing file") << QStringLiteral("<root>/suite/corebin/gone") << false;
    }
    void launchPathsAreNormalised()
    {
        QFETCH(QString, written);
        LaunchTree tree(m_signing);
        tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        // The install root is the tree's "suite" folder, so its parent is the base from which the
        // rows spell out their paths.
        const QString root = QFileInfo(tree.installRoot()).path();
        // Every row has a tree of its own, so the variable is set again each time to match it.
        qputenv("PHOTO_TEST_ROOT", root.toUtf8());
        written.replace(QStringLiteral("<root>"), root);
        QTEST(inFreshProcess(tree, [&] { return verifyLaunchTarget(written); }), "accepted");
    }

    void linksAreJudgedByTheirTarget()
    {
        LaunchTree tree(m_signing);
        const QString outside = tree.addFile(QStringLiteral("elsewhere/tool"), LaunchTree::Maker);
        const QString inside
            = tree.addFile(QStringLiteral("suite/corebin/tool"), LaunchTree::Maker);
        // path() just names a place in the tree. The links are created below, in folders that the
        // addFile calls have already made.
        const QString intoElsewhere = tree.path(QStringLiteral("suite/corebin/link-out"));
        const QString intoProgramFolder = tree.path(QStringLiteral("elsewhere/link-in"));
        // QFile::link takes the existing file first and the name of the new link second.
        QVERIFY(QFile::link(outside, intoElsewhere));
        QVERIFY(QFile::link(inside, intoProgramFolder));
        // Both programs carry the maker's signature, so the place alone decides. The link in the
        // program folder leads to elsewhere/tool and is refused; the link in elsewhere leads to
        // suite/corebin/tool and passes.
        QVERIFY(!inFreshProcess(tree, [&] { return verifyLaunchTarget(intoElsewhere); }));
        QVERIFY(inFreshProcess(tree, [&] { return verifyLaunchTarget(intoProgramFolder); }));
    }

    void placesOthersMayWriteAreNotTrusted_data()
    {
        QTest::addColumn<QString>("writable");
        QTest::addColumn<QFile::Permissions>("permissions");
        // The owner keeps full access in every row, so a refusal comes from the added group or
        // other write bit and not from a file that cannot be read or run.
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QTest::newRow("group-writable folder")
            << "suite/corebin/addons" << (owner | QFile::WriteGroup | QFile::ExeGroup);
        // This folder is two levels above addons, so the check has to climb past the program's own
        // folder.
        QTest::newRow("world-writable folder above")
            << "suite" << (owner | QFile::WriteOther | QFile::ExeOther);
        QTest::newRow("group-writable program")
            << "suite/corebin/addons/run" << (owner | QFile::WriteGroup);
    }
    void placesOthersMayWriteAreNotTrusted()
    {
        QFETCH(QString, writable);
        QFETCH(QFile::Permissions, permissions);
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/addons/run"), LaunchTree::ThirdParty);
        // The program passes before the permissions change, which ties the later refusal to that
        // change alone.
        QVERIFY(inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }));
        QVERIFY(QFile::setPermissions(tree.path(writable), permissions));
        QVERIFY(!inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }));
    }

    void modifiedAfterSigning()
    {
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        QFile file(program);
        QVERIFY(file.open(QIODevice::Append));
        file.write("# appended\n");
        // Closing writes out the buffered text. Without it the check could still read the
        // unmodified program.
        file.close();
        QVERIFY(!inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }));
    }

    void documentsAreNoPrograms()
    {
        LaunchTree tree(m_signing);
        // The file is signed and its digest is listed, which would pass for a program under
        // addons. It is refused because the last argument leaves out the execute permission.
        const QString document = tree.addFile(QStringLiteral("suite/corebin/addons/notes.txt"),
                                              LaunchTree::ThirdParty, true, false);
        QVERIFY(!inFreshProcess(tree, [&] { return verifyLaunchTarget(document); }));
    }

    void switchedOffChecksKeepThePlaceRules_data()
    {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<QString>("machineDvfes");
        QTest::addColumn<QString>("location");
        QTest::addColumn<LaunchTree::Signature>("signature");
        QTest::addColumn<bool>("accepted");
        // Both switches must be real JSON booleans to take effect; the last row shows what happens
        // with other types.
        const QByteArray bothOff(R"({"VerifyEmbeddedSignature": false, "VerifyFileHash": false})");
        QTest::newRow("both off: unsigned addon passes")
            << bothOff << QString() << "suite/corebin/addons/run" << LaunchTree::Unsigned << true;
        // The switches drop the signature and digest checks but not the rule about places.
        QTest::newRow("both off: unsigned program elsewhere is refused")
            << bothOff << QString() << "elsewhere/run" << LaunchTree::Unsigned << false;
        // The maker's signature is part of the program folder's place rule, so it is still asked
        // for with the signature switch off.
        QTest::newRow("both off: the program folder still wants the maker")
            << bothOff << QString() << "suite/corebin/run" << LaunchTree::Unsigned << false;
        QTest::newRow("both off: the maker's program still passes")
            << bothOff << QString() << "suite/corebin/run" << LaunchTree::Maker << true;
        // A third party's signature is enough under addons by default. With this value set the
        // signature no longer counts, and the file has no listed digest to fall back on.
        QTest::newRow("DVFES leaves only the digest: signed but unlisted addon is refused")
            << QByteArray() << QStringLiteral("1") << "suite/corebin/addons/run"
            << LaunchTree::ThirdParty << false;
        // A file that cannot be parsed must not loosen anything, so the unsigned addon is refused
        // as if no configuration existed.
        QTest::newRow("malformed configuration keeps every check")
            << QByteArray("{ not json") << QString() << "suite/corebin/addons/run"
            << LaunchTree::Unsigned << false;
        // The text "false" and the number 0 are not converted to a boolean, so both checks stay
        // on.
        QTest::newRow("a switch that is no bool is ignored")
            << QByteArray(R"({"VerifyEmbeddedSignature": "false", "VerifyFileHash": 0})")
            << QString() << "suite/corebin/addons/run" << LaunchTree::Unsigned << false;
    }
    void switchedOffChecksKeepThePlaceRules()
    {
        QFETCH(QByteArray, configuration);
        QFETCH(QString, machineDvfes);
        QFETCH(QString, location);
        QFETCH(LaunchTree::Signature, signature);
        LaunchTree tree(m_signing);
        // An empty column means that no configuration file is written at all, which differs from
        // writing an empty one.
        if (!configuration.isEmpty())
            tree.writeConfigCenter(configuration);
        if (!machineDvfes.isEmpty())
            setProductValue(tree.settings(), ProductBranch::Machine, kCommonKey,
                            QStringLiteral("DVFES"), machineDvfes);
        const QString program = tree.addFile(location, signature);
        QTEST(inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }), "accepted");
    }

    void configurationOthersMayWriteIsIgnored()
    {
        LaunchTree tree(m_signing);
        tree.writeConfigCenter(R"({"VerifyEmbeddedSignature": false, "VerifyFileHash": false})");
        // The content is the one that lets an unsigned addon pass in the test above. Here others
        // may write the file, so its switches are not honoured and the addon is refused.
        QVERIFY(QFile::setPermissions(tree.path(QStringLiteral("suite/corebin/configcenter.json")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/addons/run"), LaunchTree::Unsigned);
        QVERIFY(!inFreshProcess(tree, [&] { return verifyLaunchTarget(program); }));
    }

    void signerNames()
    {
        LaunchTree tree(m_signing);
        // All three files lie outside the known places, where no program may be started. Reading a
        // signer's name does not depend on the place.
        const QString maker = tree.addFile(QStringLiteral("elsewhere/a"), LaunchTree::Maker);
        const QString third = tree.addFile(QStringLiteral("elsewhere/b"), LaunchTree::ThirdParty);
        const QString rogue
            = tree.addFile(QStringLiteral("elsewhere/c"), LaunchTree::UntrustedMaker);
        ScopedLaunchContext scoped(&tree.settings(), { nullptr, nullptr, tree.executable() });
        QString name;
        QVERIFY(fileSignerName(maker, &name));
        QCOMPARE(name, QStringLiteral("Talmere Software Ltd."));
        QVERIFY(fileSignerName(third, &name));
        QCOMPARE(name, QStringLiteral("Example Tools Inc."));
        // A signature that does not verify gives no name at all.
        name.clear();
        // The name still held the third party's text from the previous call. It was cleared so
        // that the next line can show that a failed call writes nothing.
        QVERIFY(!fileSignerName(rogue, &name));
        QVERIFY(name.isEmpty());
    }

    void shellTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("accepted");
        // Documents pass unless their extension is blocked or they are executable; a missing
        // extension is no obstacle.
        QTest::newRow("report.PDF") << "report.PDF" << false << true;
        QTest::newRow("no extension") << "README" << false << true;
        // Blocked extensions match in any letter case, so .Bat and .JSE are caught like their
        // lower-case forms.
        QTest::newRow("run.Bat") << "run.Bat" << false << false;
        QTest::newRow("twice listed .jse") << "a.JSE" << false << false;
        QTest::newRow("desktop entry") << "app.desktop" << false << false;
        QTest::newRow("shell script") << "setup.sh" << false << false;
        QTest::newRow("AppImage") << "tool.AppImage" << false << false;
        QTest::newRow("package") << "suite.deb" << false << false;
        QTest::newRow("executable file") << "tool" << true << false;
        // The execute permission alone is enough for a refusal, however harmless the extension
        // looks.
        QTest::newRow("executable picture") << "photo.jpg" << true << false;
        // The name does not decide here: .exe is not among the blocked extensions, and the file
        // has no execute permission.
        QTest::newRow("an .exe is a document here") << "setup.exe" << false << true;
    }
    void shellTargets()
    {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        LaunchTree tree(m_signing);
        // The files are neither signed nor listed. Accepted rows show that documents need no such
        // proof, unlike programs.
        const QString path = tree.addFile(QStringLiteral("elsewhere/") + name, LaunchTree::Unsigned,
                                          false, executable);
        QTEST(inFreshProcess(tree, [&] { return verifyShellTarget(path); }), "accepted");
    }

    void blockedExtensionLooksInsideQuotes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("bare script") << "/x/run.Bat" << true;
        QTest::newRow("quoted script") << "\"/x/run.Bat\"" << true;
        QTest::newRow("quoted document") << "\"/x/report.pdf\"" << false;
        // The dot belongs to the folder x.d. The extension has to be taken from the last path
        // component, which has none.
        QTest::newRow("quoted, no extension") << "\"/x.d/README\"" << false;
        // Only a pair of quotes around the whole path is taken off.
        QTest::newRow("closing quote alone") << "/x/run.Bat\"" << false;
    }
    void blockedExtensionLooksInsideQuotes()
    {
        QFETCH(QString, path);
        QTEST(hasBlockedExtension(path), "blocked");
    }

    void shellTargetsMustExistByAbsolutePath()
    {
        LaunchTree tree(m_signing);
        // A valid document is present, so the refusals below come from the way each path is
        // written or from what it names.
        tree.addFile(QStringLiteral("elsewhere/report.pdf"), LaunchTree::Unsigned, false, false);
        ScopedLaunchContext scoped(&tree.settings(), { nullptr, nullptr, tree.executable() });
        QVERIFY(!verifyShellTarget(QString()));
        QVERIFY(!verifyShellTarget(QStringLiteral("report.pdf")));
        QVERIFY(!verifyShellTarget(tree.path(QStringLiteral("elsewhere/missing.pdf"))));
        QVERIFY(!verifyShellTarget(tree.path(QStringLiteral("elsewhere"))));
        // Only a regular file is a document; opening a FIFO to check it would wait for a writer.
        const QString pipe = tree.path(QStringLiteral("elsewhere/pipe.pdf"));
        // mkfifo returns 0 on success. Mode 0600 gives no execute permission and .pdf is not
        // blocked, so the refusal can only come from the file type.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!verifyShellTarget(pipe));
    }

    void stagedProgramsVerify()
    {
        // The build's own install step: its programs verify in the staging tree by signature
        // and by digest.
        platform::FakeSettingsStore settings;
        setProductValue(settings, ProductBranch::Machine, kCommonKey, QStringLiteral("InstallRoot"),
                        QStringLiteral(PHOTO_TEST_STAGE_DIR));
        // The host path lies outside the staging tree, so it does not lead to the installed
        // programs; the install root set above does.
        ScopedLaunchContext scoped(&settings,
                                   { nullptr, nullptr, QStringLiteral("/nowhere/host") });
        const QString program = QStringLiteral(PHOTO_TEST_STAGE_DIR "/corebin/zoamisc");
        QVERIFY(isSignedByMaker(program));
        // The digest needs a check of its own: a program signed by the maker passes
        // verifyLaunchTarget even when its digest is not listed, so the last line alone would not
        // notice a missing entry.
        QVERIFY(verifyFileHash(program, installRoot(true)));
        QVERIFY(verifyLaunchTarget(program));
    }
};

QTEST_GUILESS_MAIN(TestLaunchVerify)
#include "tst_launchverify.moc"
