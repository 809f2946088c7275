#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The built-in Korean font family "Noto Sans KR" (Regular, Medium and Bold
// faces compiled in under ":/fonts/" by the zevo_fonts library, which only
// the application links) and the font family lists that the theme, the text
// measurer, the comment renderer and the web pages ask for, ordered by the
// user-interface language.
//
// Threads: GUI thread only (the font database belongs to it).
namespace tolv::fonts {

// "Noto Sans KR".
QString notoFamily();

// Whether the built-in family is available; registers the faces on the
// first call in a GUI application, from their bytes in place (every thread
// that draws with a face makes a FreeType face of its own from them, under
// Qt's font database lock, without a copy of the face). Without a GUI application: false,
// nothing registered, nothing remembered.
bool ensureBundled();

// The current language is Japanese or Chinese, whose national system faces
// come before the built-in Korean family.
bool nationalFacesFirst();

// Families for user-interface fonts.
QStringList uiFamilies();

// Families for fixed-width text; `preferred` (or "Menlo") first.
QStringList monospaceFamilies(const QString &preferred = QString());

// A CSS font-family value for the built-in web pages.
QString cssFamilies();

} // namespace tolv::fonts
