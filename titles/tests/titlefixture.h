#pragma once
// Templates for the titles' tests, written inline as JSON.

#include "titles/titletemplate.h"

#include <QtCore/QDebug>

namespace tolv::test {

// The template of the JSON text; an empty one (with a warning naming the
// reason) when it does not parse.
inline TitleTemplate parsedTemplate(const QByteArray& json)
{
    TitleTemplate tpl;
    QString error;
    if (!titles::parseTemplate(json, &tpl, &error))
        qWarning("parse failed: %s", qPrintable(error));
    return tpl;
}

} // namespace tolv::test
