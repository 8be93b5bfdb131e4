#pragma once

#include <QString>

class PluginSettings;

// Makes the program the desktop's default for its picture extensions: the extension list
// (each extension in table order followed by "|", opt-in ones only when the user opted in) is
// recorded in the plug-in settings ("Asso" empty, "NeedAsso" the list, "asso/assoType" the
// type) and handed to the suite's association tool, which performs the registration. Whether an
// extension is associated afterwards is AssociationCheck's answer. GUI thread.
class FileAssociation
{
public:
    FileAssociation(PluginSettings &settings, const QString &installRoot);

    // True when the tool was started; the settings stay written either way.
    bool applyFileAssociation(const QString &type);
    // True for an opt-in extension whose upper-case key without the dot ("SVGZ") is absent or
    // reads false in the plug-in settings.
    bool isExtensionExcluded(const QString &extension) const;
    // Starts the tool detached with "-assopic", "-type=<type>" and the list as one argument,
    // in the system's program folder. A tool that fails verification is never started.
    bool runAssociationHelper(const QString &type, const QString &extensions) const;

private:
    QString extensionList() const;
    QString toolPath() const;

    PluginSettings &m_settings;
    QString m_installRoot;
};

// FileAssociation over the plug-in settings and the suite's install root.
bool applyFileAssociation(const QString &type);
