// Engine hooks of the extra input kinds.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"
#include "extras/alerts.h"

#include <QCoreApplication>

namespace tolv {

void Engine::registerInputTypeFunctions() {}
void Engine::registerExtrasFunctions() {}
void Engine::registerNdiFunctions() {}

// The extra kinds are not advanced yet: nothing moves.
void Engine::tickExtras(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// The extra kinds add nothing to the scenes yet.
void Engine::addExtrasToScene(Scene& scene) const { Q_UNUSED(scene); }

QString extras::alertText(int kind)
{
    switch (kind) {
    case 1:
        return QCoreApplication::translate("Alerts", "볼륨 낮음");
    case 2:
        return QCoreApplication::translate("Alerts", "페이드 투 블랙");
    case 3:
        return QCoreApplication::translate("Alerts", "녹화 안 함");
    default:
        return QString();
    }
}

// Of the extra kinds only colour bars exist so far; every other kind word is
// left to AddInput, which answers that it is not supported yet.
bool Engine::addInputExtra(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    Q_UNUSED(fields);
    Q_UNUSED(error);
    for (const char* word : {"ColourBars", "ColorBars", "Colour Bars"}) {
        if (kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            item.type = InputType::ColourBars;
            item.title = QStringLiteral("Colour Bars");
            return true;
        }
    }
    return false;
}

// NDI sources are not built yet: the kind is not taken.
bool Engine::addInputNdi(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    Q_UNUSED(kind);
    Q_UNUSED(fields);
    Q_UNUSED(item);
    Q_UNUSED(error);
    return false;
}

// The end of a list input's media. A VideoList goes on to its next enabled
// entry (from the first again when it loops) or stops at the end.
bool Engine::listMediaEnded(InputItem& item)
{
    if (item.type != InputType::VideoList)
        return false;  // YouTube lists are not built yet
    auto enabled = [&item](qsizetype i) { return i >= item.listEnabled.size() || item.listEnabled.at(i); };
    qsizetype next = -1;
    if (item.autoNext) {
        for (qsizetype i = item.listSelected + 1; i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
        for (qsizetype i = 0; item.loop && i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
    }
    if (next >= 0) {
        item.listSelected = int(next);
        item.listSelectedAt = clock_->now();
        item.position = 0;
        item.duration = 0;
        item.completed = false;
        item.playing = true;
    } else {
        item.playing = false;
        item.completed = true;
        if (item.duration > 0)
            item.position = item.duration;
    }
    changed(true);
    return true;
}

} // namespace tolv
