#pragma once

class QWidget;

// The member by which a skinned widget takes part in the application's set of skinned widgets:
// the widget fills it in its constructor and unregisters it in its destructor.
struct SkinWidgetHandle
{
    QWidget *widget = nullptr;
};

// Stores w in the handle and adds it to the running skin application's set (nothing is added
// when the running application is no skin application).
void registerSkinWidget(SkinWidgetHandle &handle, QWidget *w);
// Takes the handle's widget out of the set; the handle keeps it.
void unregisterSkinWidget(SkinWidgetHandle &handle);
// Empties the handle, so a later unregisterSkinWidget does nothing.
void clearSkinWidgetHandle(SkinWidgetHandle &handle);
