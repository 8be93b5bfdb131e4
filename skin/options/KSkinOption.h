#pragma once

#include <QLinearGradient>
#include <QMetaType>
#include <QObject>

namespace skin {

// Base of every skin option: a plain holder of the colours, texts, gradients and flags one kind of
// element is painted with. Values are Qt properties so that theme files and skinned widgets can
// reach them by name. Options live on the GUI thread and belong to the root that created them.
class KSkinOption : public QObject
{
    Q_OBJECT

public:
    explicit KSkinOption(QObject *parent = nullptr);

    // Brings every property back to its built-in value; no value set earlier survives.
    virtual void resetToDefaults() = 0;
};

} // namespace skin

Q_DECLARE_METATYPE(QLinearGradient)
