#pragma once
// What the input list's window tests share: the application's identity
// (the settings store's and the type names' "ZEVO"), the built-in Korean
// faces, the theme, a settings store in a folder of the test's own, so a
// run by hand never touches the user's, and OMT discovery kept off the
// machine's DNS-SD (the network source pages browse nothing); and the
// extras area in the engines a test makes, as the application has it.

#include "engine/area.h"
#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "omt/omtdiscovery.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

namespace tolv::test {

// False when the built-in faces could not be registered.
inline bool prepareInputsTest(const QString& settingsFolder)
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    if (!fonts::ensureBundled())
        return false;
    theme::apply(*qApp);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
    omt::OmtDiscovery::setOsBackendEnabled(false);
    return true;
}

// The first child of root of kind W (a button or a check box) showing text.
template <class W> W* withText(QWidget* root, const QString& text)
{
    for (W* widget : root->findChildren<W*>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

// Engines made from now on get the extras area (photo folders, image
// sequences, system and application sound).
inline void installExtrasArea()
{
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

} // namespace tolv::test
