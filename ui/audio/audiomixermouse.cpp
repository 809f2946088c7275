// The mixer panel's operator side: clicks, drags, double clicks, the wheel,
// the two context menus and the tool tips. Everything it changes goes out as
// a named function through the window call; the panel then follows the
// engine's change signals like any other change.
#include "ui/audio/audiomixerpanel.h"

#include "ai/aiwindows.h"
#include "youtube/youtubewindows.h"
#include "ui/audio/audiowindow.h"

#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tolv::ui {

namespace {

constexpr int kBand = 26;

QRect faderZone(const QRect& fader)
{
    return fader.isEmpty() ? QRect() : fader.adjusted(-8, -7, 8, 7);
}

QRect balanceZone(const QRect& balance)
{
    return balance.isEmpty() ? QRect() : balance.adjusted(-6, -3, 6, 3);
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

QString slotLetter(int slot)
{
    return slot <= 0 ? QStringLiteral("M") : audioBusLetter(slot);
}

// The position under x on a fader dragged with the grab offset.
int dragPosition(const QRect& rect, int grab, int x)
{
    const int w1 = std::max(rect.width(), 1);
    return std::clamp(int(std::lround((x - grab - rect.left()) * 100.0 / w1)), 0, 100);
}

void runMenu(QMenu* menu)
{
    std::unique_ptr<QMenu> owned(menu);
    if (!owned->isEmpty())
        owned->exec(QCursor::pos());
}

} // namespace

void AudioMixerPanel::send(const QString& function, const QString& input, const QString& value)
{
    callFunction(context_.engine(), function, input, value);
}

QString AudioMixerPanel::soundRuleText() const
{
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    return notices ? notices->soundRuleText() : QString();
}

void AudioMixerPanel::fader(const Item& item, int position)
{
    const QString value = QString::number(std::clamp(position, 0, 100));
    switch (item.kind) {
    case Input:
        send(QStringLiteral("SetVolume"), keyText(item.key), value);
        break;
    case Bus:
        send(QStringLiteral("SetBus%1Volume").arg(audioBusLetter(item.number)), QString(), value);
        break;
    case Master:
        send(QStringLiteral("SetMasterVolume"), QString(), value);
        break;
    default:
        break;
    }
}

QMenu* AudioMixerPanel::createBusMenu(const QUuid& input, int slot)
{
    auto* menu = new QMenu(this);
    Engine& engine = context_.engine();
    const bool all = engine.settings().audio.showAllBusButtons;
    const InputItem* item = engine.input(input);
    if (item && (slot == 1 || slot == 2) && !all) {
        const quint8 busses = item->audio.busses;
        bool added = false;
        for (int bus = 3; bus <= kAudioBuses; ++bus) {
            if (!engine.audioBusEnabled(bus))
                continue;
            const QString letter = audioBusLetter(bus);
            QAction* action = menu->addAction(tr("버스 %1").arg(letter));
            action->setCheckable(true);
            action->setChecked((busses >> (bus - 1)) & 1);
            connect(action, &QAction::triggered, this, [this, input, letter] {
                send(QStringLiteral("AudioBus"), keyText(input), letter);
            });
            added = true;
        }
        if (added)
            menu->addSeparator();
    }
    QAction* showAll = menu->addAction(tr("모든 버스 버튼 표시"));
    showAll->setCheckable(true);
    showAll->setChecked(all);
    connect(showAll, &QAction::triggered, this, [this](bool checked) { setShowAllBusButtons(checked); });
    return menu;
}

void AudioMixerPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && QRect(QPoint(5, 3), QPoint(24, 22)).contains(p)) {
        emit pinClicked();
        return;
    }
    const Item* found = itemAt(p);
    if (!found)
        return;
    // Copies: every call below may lay the panel out anew.
    const Item item = *found;
    const RowGeo geo = geometry(item);
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton)
        rightPress(item, geo, p, global);
    else if (event->button() == Qt::LeftButton && !item.collapsed)
        leftPress(item, geo, p, global);
}

void AudioMixerPanel::rightPress(const Item& item, const RowGeo& geo, const QPoint& p, const QPoint&)
{
    Engine& engine = context_.engine();
    if (item.kind == Input && !item.collapsed && geo.ai.contains(p)) {
        auto* menu = new QMenu(this);
        if (AiAudioStrips* ai = context_.service<AiAudioStrips>())
            ai->fillRoleMenu(menu, engine, item.key);
        runMenu(menu);
        return;
    }
    if (item.collapsed) {
        setStripCollapsed(stripId(item), false);
        return;
    }
    if (geo.chip.contains(p) || geo.name.contains(p)) {
        setStripCollapsed(stripId(item), true);
        return;
    }
    if (item.kind != Input)
        return;
    const InputItem* input = engine.input(item.key);
    if (!input)
        return;
    if (geo.solo.contains(p)) {
        send(QStringLiteral("Solo"), keyText(item.key));
        return;
    }
    for (const auto& [slot, rect] : busButtons(item.rect, *input)) {
        if (rect.contains(p)) {
            runMenu(createBusMenu(item.key, slot));
            return;
        }
    }
}

void AudioMixerPanel::leftPress(const Item& item, const RowGeo& geo, const QPoint& p, const QPoint& global)
{
    Engine& engine = context_.engine();
    const SwitcherState& state = engine.state();
    switch (item.kind) {
    case Input: {
        const QString key = keyText(item.key);
        if (geo.ai.contains(p)) {
            send(QStringLiteral("AudioAI"), key);
            return;
        }
        const InputItem* input = engine.input(item.key);
        if (input) {
            for (const auto& [slot, rect] : busButtons(item.rect, *input)) {
                if (rect.contains(p)) {
                    send(QStringLiteral("AudioBus"), key, slotLetter(slot));
                    return;
                }
            }
        }
        if (geo.speaker.contains(p)) {
            if (input && heldOffAir(*input))
                QToolTip::showText(global, soundRuleText(), this, geo.speaker);
            else
                send(QStringLiteral("Audio"), key);
            return;
        }
        if (geo.follow.contains(p)) {
            send(QStringLiteral("AudioAuto"), key);
            return;
        }
        if (geo.solo.contains(p)) {
            if (input && !input->solo) {
                QStringList others;
                for (const InputItem& other : state.inputs) {
                    if (other.key != item.key && other.solo)
                        others.append(keyText(other.key));
                }
                for (const QString& other : std::as_const(others))
                    send(QStringLiteral("SoloOff"), other);
            }
            send(QStringLiteral("Solo"), key);
            return;
        }
        if (geo.gear.contains(p)) {
            AudioSettingsWindow::openFor(context_, item.key, window());
            return;
        }
        if (balanceZone(geo.balance).contains(p)) {
            drag_ = Drag{InputBalance, item.key, 0, geo.balance, 0, 0, 0};
            dragTo(p);
            return;
        }
        faderPress(InputFader, item, geo, p);
        return;
    }
    case Bus: {
        const QString letter = audioBusLetter(item.number);
        if (geo.speaker.contains(p))
            send(QStringLiteral("BusXAudio"), QString(), letter);
        else if (geo.solo.contains(p))
            send(QStringLiteral("BusXSolo"), QString(), letter);
        else if (geo.sendMaster.contains(p))
            send(QStringLiteral("BusXSendToMaster"), QString(), letter);
        else if (geo.gear.contains(p))
            emit notImplemented(tr("버스 오디오 플러그인"));
        else
            faderPress(BusFader, item, geo, p);
        return;
    }
    case Master: {
        if (geo.speaker.contains(p)) {
            send(QStringLiteral("MasterAudio"));
        } else if (geo.gear.contains(p)) {
            AudioSettingsWindow::openMaster(context_, window());
        } else if (geo.info.contains(p)) {
            emit audioEngineRequested();
        } else if (geo.hp.contains(p)) {
            send(QStringLiteral("SetHeadphonesVolume"), QString(),
                 state.headphonesVolume < 1 ? QStringLiteral("100") : QStringLiteral("0"));
        } else if (!geo.knob.isNull() && std::hypot(p.x() - geo.knob.x(), p.y() - geo.knob.y()) <= 11.0) {
            drag_ = Drag{HeadphonesKnob, {}, 0, {}, 0, p.y(), state.headphonesVolume};
        } else {
            faderPress(MasterFader, item, geo, p);
        }
        return;
    }
    default:
        return;
    }
}

void AudioMixerPanel::faderPress(int mode, const Item& item, const RowGeo& geo, const QPoint& p)
{
    if (geo.fader.isEmpty() || !faderZone(geo.fader).contains(p))
        return;
    drag_ = Drag{mode, item.key, item.number, geo.fader, 0, 0, 0};
    const double v = std::clamp(faderValue(item), 0.0, 100.0);
    const int cx = geo.fader.left() + int(std::lround(v * geo.fader.width() / 100.0));
    const int cy = (geo.fader.top() + geo.fader.bottom()) / 2;
    const QRect handle(QPoint(cx - 6, cy - 9), QPoint(cx + 5, cy + 10));
    if (handle.contains(p)) {
        drag_.grab = p.x() - (cx - 1);
        return;
    }
    fader(item, volumeAt(geo.fader, p.x()));
}

void AudioMixerPanel::dragTo(const QPoint& p)
{
    Engine& engine = context_.engine();
    const SwitcherState& state = engine.state();
    switch (drag_.mode) {
    case MasterFader: {
        const int position = dragPosition(drag_.rect, drag_.grab, p.x());
        if (position != int(std::lround(state.masterVolume)))
            send(QStringLiteral("SetMasterVolume"), QString(), QString::number(position));
        break;
    }
    case InputFader: {
        const InputItem* input = engine.input(drag_.key);
        if (!input)
            break;
        const int position = dragPosition(drag_.rect, drag_.grab, p.x());
        if (position != int(std::lround(input->volume)))
            send(QStringLiteral("SetVolume"), keyText(drag_.key), QString::number(position));
        break;
    }
    case InputBalance: {
        const InputItem* input = engine.input(drag_.key);
        if (!input)
            break;
        const int w1 = std::max(drag_.rect.width(), 1);
        double b = std::round(((p.x() - drag_.rect.left()) * 2.0 / w1 - 1.0) * 20.0) / 20.0;
        b = std::clamp(b, -1.0, 1.0);
        if (b == 0.0)
            b = 0.0; // no "-0"
        if (b != input->balance)
            send(QStringLiteral("SetBalance"), keyText(drag_.key), QString::number(b, 'g', 6));
        break;
    }
    case BusFader: {
        if (drag_.bus < 1 || drag_.bus > kAudioBuses)
            break;
        const int position = dragPosition(drag_.rect, drag_.grab, p.x());
        if (position != int(std::lround(state.audioMix.buses[std::size_t(drag_.bus - 1)].volume))) {
            send(QStringLiteral("SetBus%1Volume").arg(audioBusLetter(drag_.bus)), QString(),
                 QString::number(position));
        }
        break;
    }
    case HeadphonesKnob: {
        const int v = std::clamp(drag_.startValue + drag_.startY - p.y(), 0, 100);
        if (v != state.headphonesVolume)
            send(QStringLiteral("SetHeadphonesVolume"), QString(), QString::number(v));
        break;
    }
    default:
        break;
    }
}

void AudioMixerPanel::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(event->position().toPoint());
}

void AudioMixerPanel::mouseReleaseEvent(QMouseEvent*)
{
    drag_ = Drag{};
}

void AudioMixerPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const Item* found = event->button() == Qt::LeftButton && p.y() >= kBand ? itemAt(p) : nullptr;
    if (found && !found->collapsed) {
        const Item item = *found;
        const RowGeo geo = geometry(item);
        if (faderZone(geo.fader).contains(p)) {
            drag_ = Drag{};
            fader(item, 100);
            return;
        }
        if (item.kind == Input && balanceZone(geo.balance).contains(p)) {
            drag_ = Drag{};
            send(QStringLiteral("SetBalance"), keyText(item.key), QStringLiteral("0"));
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void AudioMixerPanel::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int d = event->angleDelta().y();
    if (!context_.engine().settings().audio.disableMixerScrollWheel && std::abs(d) >= 120 && p.y() >= kBand) {
        for (const Item& candidate : std::as_const(items_)) {
            if (candidate.kind < Master || !candidate.rect.contains(p))
                continue;
            const Item item = candidate;
            if (!item.collapsed && item.kind != Recording) {
                const RowGeo geo = geometry(item);
                if (faderZone(geo.fader).contains(p)) {
                    fader(item, d / 120 + int(std::lround(faderValue(item))));
                    event->accept();
                    return;
                }
            }
            break;
        }
    }
    if (scrollBar_->isVisible())
        scrollBar_->setValue(scrollBar_->value() + (-d) / 3);
    event->accept();
}

QString AudioMixerPanel::toolTipAt(const QPoint& p) const
{
    const Item* found = itemAt(p);
    if (!found)
        return QString();
    const Item& item = *found;
    const RowGeo geo = geometry(item);
    if (geo.chip.contains(p) || geo.name.contains(p))
        return name(item) + QLatin1Char('\n') + tr("오른쪽 클릭: 이 줄 접기/펴기");
    if (item.collapsed)
        return QString();
    if (faderZone(geo.fader).contains(p))
        return tr("볼륨 %1 dB · 끌기 또는 마우스 휠, 두 번 클릭: 0 dB").arg(dbText(faderValue(item), false));
    if (item.kind != Input)
        return QString();
    const InputItem* input = inputOf(item);
    if (!input)
        return QString();
    if (geo.speaker.contains(p))
        return heldOffAir(*input) ? soundRuleText() : tr("이 입력 소리 켜기/끄기");
    if (geo.follow.contains(p))
        return tr("오디오 자동 믹스: 켜면 송출될 때 소리가 켜지고, 송출에서 빠지면 꺼집니다");
    if (geo.solo.contains(p))
        return tr("솔로: 이 입력만 헤드폰으로 듣기 (오른쪽 클릭: 여러 입력 함께)");
    if (balanceZone(geo.balance).contains(p))
        return tr("밸런스 (두 번 클릭: 가운데)");
    return QString();
}

bool AudioMixerPanel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

} // namespace tolv::ui
