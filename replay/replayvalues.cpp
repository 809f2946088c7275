/*
 * Turns the text of replay settings into typed values, with a target assigned after the last
 * check, so a refused text leaves the old setting in place. The transition reader builds on the
 * whole-number reader, and the camera reader asks the engine to resolve what is neither an output
 * nor the clips. Failure is a false return, with a message where the reader takes an error text.
 */
#include "replay/replayvalues.h"

#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "engine/valuetext.h"

namespace tolv {

bool parseReplayNumber(const QString& text, double& value)
{
    const std::optional<double> v = parseDecimal(text);
    if (!v)
        return false;
    value = *v;
    return true;
}

bool parseReplayInt(const QString& text, int& value)
{
    bool ok = false;
    // Unlike the decimal reader this takes no exponent: " 250 " reads 250, while "1e3" and
    // "2147483648" fail.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

bool parseReplayTruth(const QString& text, const QString& property, bool& value, QString& error)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    error = QStringLiteral("%1 must be True or False.").arg(property);
    return false;
}

bool parseReplayCameraSource(const QString& text, const Engine& engine, ReplayCameraSource& source, QString& error)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        source = ReplayCameraSource();
        return true;
    }
    // Tried before the engine is asked, so "Clips" means the clips even when an input has that
    // title.
    const ReplayCameraSource read = replay::cameraSourceFromText(t);
    if (read.kind == ReplayCameraSource::Output || read.kind == ReplayCameraSource::Clips) {
        source = read;
        return true;
    }
    QString lookup;
    const QUuid key = engine.resolveInput(t, &lookup);
    if (key.isNull()) {
        error = lookup;
        return false;
    }
    const InputItem* item = engine.input(key);
    if (!item || item->type != InputType::Camera) {
        error = QStringLiteral("Input %1 cannot be a replay camera (live inputs and Output 1-4 only).")
                    .arg(engine.numberOf(key));
        return false;
    }
    source = ReplayCameraSource{ReplayCameraSource::Input, key, 1};
    return true;
}

bool parseReplayTransition(const QString& text, ReplayTransition& transition, QString& error)
{
    const QStringList pieces = text.split(u',');
    const QString effect = replay::canonicalTransitionEffect(pieces.first());
    if (effect.isEmpty()) {
        error = QStringLiteral("Unknown transition effect: %1").arg(pieces.first());
        return false;
    }
    if (pieces.size() == 1) {
        transition.effect = effect;
        return true;
    }
    // The effect is still unassigned here: after a known effect, "60000" is accepted, while
    // "60001" or an empty piece leaves both effect and duration as they were.
    int duration = -1;
    if (!parseReplayInt(pieces.at(1), duration) || duration < 0 || duration > 60000) {
        error = QStringLiteral("Transition duration must be 0-60000 ms.");
        return false;
    }
    transition.effect = effect;
    transition.durationMs = duration;
    return true;
}

} // namespace tolv
