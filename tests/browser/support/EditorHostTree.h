#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// An install tree of a test's own for the picture editor's start: the staged, signed editor
// host copied into its program folder with the trust material, an empty photo plug-in folder and
// the editor plug-in's folder whose "supported_actions.json" lists "aiedit". Its root's name
// holds a blank. The test points the "InstallRoot" setting at root().
class EditorHostTree
{
public:
    static constexpr int kRecordWaitMs = 10000;

    explicit EditorHostTree(const QString &stageCorebin)
    {
        const QDir stage(stageCorebin);
        const QDir root(m_root.path());
        m_valid = m_root.isValid() && root.mkpath("corebin/data")
            && root.mkpath("corebin/addons/photo_12.1.0.17")
            && root.mkpath("corebin/addons/velumra")
            && copyFile(stage.filePath("editorhost"), root.filePath("corebin/editorhost"))
            && copyFile(stage.filePath("editorhost.p7s"), root.filePath("corebin/editorhost.p7s"));
        const QDir data(stage.filePath("data"));
        for (const QString &file : data.entryList(QDir::Files))
            m_valid
                = m_valid && copyFile(data.filePath(file), root.filePath("corebin/data/" + file));
        QFile actions(root.filePath("corebin/addons/velumra/supported_actions.json"));
        m_valid = m_valid && actions.open(QIODevice::WriteOnly)
            && actions.write(R"({"supportedActions": ["adjust_crop", "aiedit"]})") > 0;
    }

    bool isValid() const { return m_valid; }
    QString root() const { return m_root.path(); }
    QString photoFolder() const { return m_root.filePath("corebin/addons/photo_12.1.0.17"); }

    // The arguments (program name left out) the peer recorded in the file once it wrote it;
    // empty when it never did.
    static QStringList recordedArguments(const QString &recordPath)
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(recordPath); }, kRecordWaitMs))
            return {};
        QFile file(recordPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        const QJsonArray argv
            = QJsonDocument::fromJson(file.readAll()).object().value("argv").toArray();
        for (const QJsonValue &value : argv)
            arguments << value.toString();
        return arguments.mid(1);
    }

private:
    // The launch checks refuse a program that others could change.
    static bool copyFile(const QString &from, const QString &to)
    {
        return QFile::copy(from, to)
            && QFile::setPermissions(to,
                                     QFile(from).permissions() & ~QFileDevice::WriteOther
                                         & ~QFileDevice::WriteGroup);
    }

    QTemporaryDir m_root { QDir::tempPath() + QStringLiteral("/install root-XXXXXX") };
    bool m_valid = false;
};
