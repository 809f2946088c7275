#pragma once
// The production's news graphics settings as presets hold them, and the
// preset elements "newsGraphics" of an input and of the production.
//
// For now the production settings hold the theme, accent and switches only;
// the writers write nothing and the readers skip the element: a preset keeps
// no news graphics until the news area stores them.
//
// Threads: plain values and functions without state; any thread on its own
// copies.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct PresetData;

namespace news {

// The production's news graphics settings.
struct ProductionNews {
    QString themeId = QStringLiteral("zevo.navy");
    QColor accent;  // invalid: the theme's own accent
    bool typography = true;
    bool warnNoSource = true;
    bool guides = false;            // run-time only; not stored
    QStringList guidePlaceholders;  // run-time only; not stored

    bool operator==(const ProductionNews&) const = default;
};

// The news settings a production starts with when it brings none.
ProductionNews productionDefaults();

} // namespace news

namespace preset {

// Writes the input's element "newsGraphics" when it has news settings.
void writeInputNews(QXmlStreamWriter& writer, const InputItem& item);
// Called with the reader on the start of the input's "newsGraphics"; returns
// after its end.
void readInputNews(QXmlStreamReader& reader, InputItem* item);
// Writes the production's element "newsGraphics" when the preset carries it.
void writeProductionNews(QXmlStreamWriter& writer, const PresetData& data);
// Called with the reader on the start of the production's "newsGraphics";
// returns after its end.
void readProductionNews(QXmlStreamReader& reader, PresetData* data);

} // namespace preset
} // namespace tolv
