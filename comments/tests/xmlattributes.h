#pragma once
// The attributes of the first element of a name in an XML text, for the
// preset tests of the comments folder.
//
// Threads: any thread.

#include <QByteArray>
#include <QXmlStreamReader>

namespace tolv::test {

inline QXmlStreamAttributes attributesOf(const QByteArray& xml, const char* name)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(name))
            return r.attributes();
    }
    return {};
}

} // namespace tolv::test
