/*
 * Lets the operator edit one stream input's settings and sends the differences to the engine. The
 * constructor fills a StreamRows from the input's current parameters; OK runs apply(), which looks
 * the input up again, compares every field as text and makes one call per difference. The dialog
 * holds the input's key instead of a pointer, because the input can vanish while it is open. Other
 * windows reach it through inputWindows(), which hands out a single shared object.
 */
#include "ui/desk/streamsettingsdialog.h"

#include "engine/engine.h"
#include "ui/desk/virtualsetform.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/streamrows.h"
#include "ui/kit/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

class InputWindows final : public DeskInputWindows {
public:
    QMenu* virtualSetMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        // The ui:: is needed: a plain name would find this member first and call itself without
        // end.
        return ui::virtualSetMenu(parent, engine, input);
    }
    void runStreamSettings(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        StreamSettingsDialog dialog(engine, key, parent);
        dialog.exec();
    }
};

} // namespace

DeskInputWindows& StreamSettingsDialog::inputWindows()
{
    // Made on first use and kept until the program ends, so callers may hold on to the reference.
    // It has no state of its own.
    static InputWindows windows;
    return windows;
}

StreamSettingsDialog::StreamSettingsDialog(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(key)
{
    // Null when the key is unknown; the dialog then opens with an empty title part and default
    // parameters, and apply() sends nothing if the input is still missing.
    const InputItem* item = engine.input(key);
    setWindowTitle(tr("스트림 설정 - %1").arg(item ? item->title : QString()));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    rows_ = new StreamRows(form, item ? item->sourceParams : SourceParams(), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    layout->addWidget(buttons);
    // apply() comes first so that its warning box appears over the open dialog. The dialog closes
    // afterwards even if some calls were refused.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, sizeHint().height());
}

void StreamSettingsDialog::apply()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    // A copy, because the calls below change the very settings it is compared with.
    const SourceParams old = item->sourceParams;
    const QString input = key_.toString(QUuid::WithoutBraces);
    const StreamRows& r = *rows_;
    // Each row holds the property name, the text now and the text before. Both sides must be
    // formatted alike, or an untouched field would count as changed. Addresses are trimmed; stream
    // id and passphrase are taken exactly as typed.
    const QList<std::array<QString, 3>> fields{
        {QStringLiteral("StreamType"), r.type(), old.streamType},
        {QStringLiteral("Url"), r.url->text().trimmed(), old.url},
        {QStringLiteral("Buffer"), QString::number(r.buffer->value()), QString::number(old.bufferMs)},
        {QStringLiteral("LowLatency"), truth(r.lowLatency->isChecked()), truth(old.lowLatency)},
        {QStringLiteral("Host"), r.host->text().trimmed(), old.srtHost},
        {QStringLiteral("Port"), QString::number(r.port->value()), QString::number(old.srtPort)},
        {QStringLiteral("Latency"), QString::number(r.latency->value()), QString::number(old.srtLatencyMs)},
        {QStringLiteral("DecoderDelay"), QString::number(r.decoderDelay->value()),
         QString::number(old.srtDecoderDelayMs)},
        {QStringLiteral("StreamId"), r.streamId->text(), old.srtStreamId},
        {QStringLiteral("Passphrase"), r.passphrase->text(), old.srtPassphrase},
        {QStringLiteral("KeyLength"), r.keyLength->currentText(), QString::number(old.srtKeyLength)},
        {QStringLiteral("AudioTrack"), QString::number(r.audioTrack()), QString::number(old.audioTrack)},
        {QStringLiteral("HardwareDecoder"), truth(r.hardwareDecoder->isChecked()), truth(old.hardwareDecoder)},
        {QStringLiteral("BindAddress"), r.listenAddress->text().trimmed(), old.bindAddress},
    };
    QStringList errors;
    for (const auto& [property, now, before] : fields) {
        if (now == before)
            continue;
        // The value is the name and the new text joined by a comma, such as "Buffer,500". A
        // refusal does not stop the loop, so the remaining fields are still sent.
        const FunctionResult result
            = callFunction(engine_, QStringLiteral("SetStreamProperty"), input, property + QLatin1Char(',') + now);
        if (!result.ok)
            errors << result.message;
    }
    if (!errors.isEmpty())
        QMessageBox::warning(this, windowTitle(), errors.join(QLatin1Char('\n')), QMessageBox::Ok);
}

} // namespace tolv::ui

#include "moc_streamsettingsdialog.cpp"
