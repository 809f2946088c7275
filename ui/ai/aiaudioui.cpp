/*
 * Provides the texts, role menu, role drop-downs and tile overlay that show an input's AI audio
 * state and let the operator change it. Changes leave as named functions through callFunction,
 * carrying the input's key as text. The widgets keep the key rather than a pointer to the input,
 * and their sync methods look it up again and redraw from the engine's state. AiTileOverlay puts a
 * badge on a tile and, for audio-only inputs, a compact AudioRoleBox. Tiles and Strips offer the
 * same functions through abstract interfaces.
 */
#include "ui/ai/aiaudioui.h"

#include "ai/aiwindows.h"
#include "audio/aiaudioconfig.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/ai/aiaudioinputpage.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QVariant>
#include <QWheelEvent>

#include <cmath>

namespace tolv::ui {

namespace {

// The disambiguation tells apart equal source texts with different meanings, as intentText needs
// for its middle step. boxTr below uses a context of its own, so a text moved between the two
// helpers also changes its place in the catalogue.
QString uiTr(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("tolv::ui::AiAudioUi", text, disambiguation);
}

QString boxTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AudioRoleBox", text);
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// A drop-down list that leaves the wheel to the view around it.
class NoWheelCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // An ignored wheel event goes on to the parent, so the surrounding view scrolls. Handled by
    // the combo, it would step the selection as a user's choice and choose would send a new role.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The "AI" badge: a rounded plate in the accent colour.
class AiBadge final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The plate is filled without a pen. The pen is then set to white because drawText draws with
    // it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AiAudioUi::accent());
        painter.drawRoundedRect(rect(), 3, 3);
        painter.setPen(Qt::white);
        painter.setFont(theme::uiFont(10, true));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("AI"));
    }
};

// Stateless adapter that forwards to the free functions, so one instance serves all tiles and
// engines.
class Tiles final : public AiAudioTiles {
public:
    void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) override
    {
        AiAudioUi::appendRoleMenu(menu, parent, engine, key);
    }
    void attachTile(QWidget* tile, Engine& engine, const QUuid& key) override
    {
        // The returned overlay can be dropped because the tile is its parent and deletes it.
        AiAudioUi::attachTile(tile, engine, key);
    }
};

class Strips final : public AiAudioStrips {
public:
    QString stripText(const InputItem& input) const override { return AiAudioUi::stripText(input); }
    QColor accent() const override { return AiAudioUi::accent(); }
    void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input) override
    {
        AiAudioUi::fillRoleMenu(menu, engine, input);
    }
    QWidget* inputPage(Engine& engine, const QUuid& input, QWidget* parent) override
    {
        // The page belongs to the given parent. With a null parent, the caller has to delete it.
        return new AiAudioInputPage(engine, input, parent);
    }
};

} // namespace

namespace AiAudioUi {

QColor accent()
{
    return theme::category(7);
}

// Values that would round to zero are shown without a sign, so -0.04 gives "0.0 dB" and not a
// signed zero. Otherwise the sign is added by hand to the absolute value, with a true minus
// character: -3.26 gives "−3.3 dB".
QString gainText(double db)
{
    if (std::abs(db) < 0.05)
        return QStringLiteral("0.0 dB");
    const QString sign = db < 0 ? QString(QChar(0x2212)) : QStringLiteral("+");
    return sign + QString::number(std::abs(db), 'f', 1) + QStringLiteral(" dB");
}

QLabel* hintLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #7d858e;"));
    return label;
}

// Empty while the AI is off. With the AI on, a missing role is reported before any gain.
QString stripText(const InputItem& input)
{
    if (!input.aiAudio)
        return QString();
    if (input.audioRole.kind == AudioRoleKind::None)
        return uiTr("AI: 역할 없음");
    // The measured gain counts only while the AI is active. Otherwise 0.0 dB is shown, whatever
    // value aiGainDb still holds.
    const double gain = input.aiLive.active ? double(input.aiLive.aiGainDb) : 0.0;
    return QStringLiteral("AI ") + gainText(gain);
}

QString reachText(audio::OutputReach::Block block)
{
    // The texts are chosen by the enumerators' numeric values, so reordering Block would silently
    // pair reasons with the wrong text. A value without a case gives an empty string.
    switch (int(block)) {
    case 0: return uiTr("출력에 나갑니다");
    case 1: return uiTr("소리가 없는 입력");
    case 2: return uiTr("음소거되어 있습니다");
    case 3: return uiTr("마스터·버스 어디에도 보내지 않습니다");
    case 4: return uiTr("지금 출력에 들리지 않습니다 (자동 믹스 / 전환)");
    case 5: return uiTr("페이더가 내려가 있습니다");
    case 6: return uiTr("마스터가 꺼져 있거나 내려가 있습니다");
    case 7: return uiTr("버스가 꺼져 있거나 내려가 있습니다");
    case 8: return uiTr("출력으로 나가는 경로가 없습니다");
    case 9: return uiTr("출력에서 너무 작습니다");
    default: return QString();
    }
}

QString intentText(int step)
{
    switch (step) {
    case -2: return uiTr("훨씬 조용하게");
    case -1: return uiTr("조용하게");
    case 1: return uiTr("또렷하게");
    case 2: return uiTr("훨씬 또렷하게");
    // Covers step 0 and also any step outside -2 to 2.
    default: return uiTr("기본", "AI music presence: the middle of five steps");
    }
}

QString modeText(int mode)
{
    return mode == 1 ? uiTr("정해 둔 값으로 줄이기") : uiTr("AI 자동");
}

QString faderNote()
{
    return uiTr("두 방식 모두 페이더는 움직이지 않습니다. 페이더 앞의 AI 단계에서만 줄였다가 되돌립니다.");
}

// Adds the AI switch and the role choices to an existing menu, and nothing if the menu is null or
// the key unknown. The check marks are a snapshot of the input at this moment, so a menu kept for
// later must be filled again to be current.
void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& key)
{
    const InputItem* input = menu ? engine.input(key) : nullptr;
    if (!input)
        return;
    const QString inputText = keyText(key);
    // The actions run after this function has returned, so they capture the engine pointer and the
    // key text by value and not the input, which may be gone by then. The engine has to outlive
    // the menu.
    Engine* e = &engine;

    QAction* ai = menu->addAction(uiTr("AI 사용"));
    ai->setCheckable(true);
    ai->setChecked(input->aiAudio);
    QObject::connect(ai, &QAction::triggered, menu, [e, inputText](bool checked) {
        callFunction(*e, checked ? QStringLiteral("AudioAIOn") : QStringLiteral("AudioAIOff"), inputText);
    });
    menu->addSeparator();

    // The value is the argument SetAudioRole receives: "None", "MIC3" for the third microphone, or
    // "BGM:" followed by a type id.
    auto addRole = [e, inputText](QMenu* to, const QString& text, const QString& value, bool checked) {
        QAction* action = to->addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        QObject::connect(action, &QAction::triggered, to, [e, inputText, value] {
            callFunction(*e, QStringLiteral("SetAudioRole"), inputText, value);
        });
    };
    const AudioRole& role = input->audioRole;
    addRole(menu, uiTr("역할 없음"), QStringLiteral("None"), role.kind == AudioRoleKind::None);
    QMenu* mics = menu->addMenu(QStringLiteral("MIC"));
    for (int n = 1; n <= 10; ++n) {
        const QString text = QStringLiteral("MIC%1").arg(n);
        addRole(mics, text, text, role.kind == AudioRoleKind::Mic && role.micNumber == n);
    }
    QMenu* music = menu->addMenu(QStringLiteral("BGM"));
    // The display name is only the label. Value and check mark use the id, so renaming a type in
    // the settings doesn't detach inputs from it.
    for (const BgmPreset& type : aiAudioConfig(engine.settings()).bgm)
        addRole(music, type.displayName(), QStringLiteral("BGM:") + type.id,
                role.kind == AudioRoleKind::Bgm && role.bgmType == type.id);
}

void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key)
{
    const InputItem* input = engine.input(key);
    // Returns before touching the slot, so an input without sound neither creates an empty menu
    // nor leaves a stray separator in an existing one.
    if (!input || !input->hasAudio)
        return;
    if (menu)
        menu->addSeparator();
    else
        menu = std::make_unique<QMenu>(parent);
    fillRoleMenu(menu->addMenu(uiTr("오디오 역할 · AI")), engine, key);
}

QObject* attachTile(QWidget* tile, Engine& engine, const QUuid& key)
{
    // The tile becomes the overlay's parent, so the caller must not delete the result. A null tile
    // gives null.
    return tile ? new AiTileOverlay(tile, engine, key) : nullptr;
}

AiAudioTiles& tiles()
{
    // Created at the first call and shared from then on, so callers may keep the reference but
    // don't own the object.
    static Tiles tiles;
    return tiles;
}

AiAudioStrips& strips()
{
    static Strips strips;
    return strips;
}

} // namespace AiAudioUi

// --- AudioRoleBox -----------------------------------------------------------

AudioRoleBox::AudioRoleBox(Engine& engine, const QUuid& key, bool compact, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
    , compact_(compact)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(compact ? 4 : 8);
    grid->setVerticalSpacing(compact ? 4 : 6);
    auto* micLabel = new QLabel(QStringLiteral("MIC"), this);
    auto* bgmLabel = new QLabel(QStringLiteral("BGM"), this);
    mic_ = new NoWheelCombo(this);
    bgm_ = new NoWheelCombo(this);
    mic_->setObjectName(QStringLiteral("aiMicRole"));
    bgm_->setObjectName(QStringLiteral("aiBgmRole"));
    mic_->setToolTip(boxTr("이 입력이 어떤 마이크인지 정합니다 (AI가 말소리 크기를 맞춤)"));
    bgm_->setToolTip(boxTr("이 입력이 어떤 음악인지 정합니다 (말할 때 AI가 줄였다가 되돌림)"));
    grid->addWidget(micLabel, 0, 0);
    grid->addWidget(mic_, 0, 1);
    grid->addWidget(bgmLabel, 1, 0);
    grid->addWidget(bgm_, 1, 1);
    grid->setColumnStretch(1, 1);

    if (compact) {
        for (QWidget* w : {static_cast<QWidget*>(mic_), static_cast<QWidget*>(bgm_),
                           static_cast<QWidget*>(micLabel), static_cast<QWidget*>(bgmLabel)})
            w->setFont(theme::uiFont(11));
        // Has to follow the loop above, which gives the labels the plain font as well.
        micLabel->setFont(theme::uiFont(10, true));
        bgmLabel->setFont(theme::uiFont(10, true));
        mic_->setFixedHeight(20);
        bgm_->setFixedHeight(20);
        // The chosen property selects the accent border. It is set in sync, and arg replaces every
        // %1 with the same colour.
        setStyleSheet(QStringLiteral(
            "QLabel { color: #c9ced4; background: transparent; }"
            "QComboBox { background: rgba(28,32,36,235); color: #e8eaed; border: 1px solid #4a525b;"
            " border-radius: 3px; padding: 0px 4px; }"
            "QComboBox:hover { border-color: %1; }"
            "QComboBox[chosen=\"true\"] { border-color: %1; color: white; }"
            "QComboBox::drop-down { border: none; width: 14px; }"
            "QComboBox::down-arrow { image: url(:/ui/spin-down.png); width: 8px; height: 5px; }"
            "QComboBox QAbstractItemView { background: #23272c; color: #e8eaed; border: 1px solid #4a525b;"
            " selection-background-color: #2a6dc0; }")
                          .arg(AiAudioUi::accent().name()));
    }

    mic_->addItem(boxTr("없음"), QStringLiteral("None"));
    // Because "none" sits at index 0, MICn has index n. sync uses the microphone number directly
    // as the index.
    for (int n = 1; n <= 10; ++n)
        mic_->addItem(QStringLiteral("MIC%1").arg(n), QStringLiteral("MIC%1").arg(n));

    // activated reports the user's choices and not setCurrentIndex, so refreshing the lists in
    // sync doesn't send a role back to the engine.
    connect(mic_, &QComboBox::activated, this, [this] { choose(mic_); });
    connect(bgm_, &QComboBox::activated, this, [this] { choose(bgm_); });
    followState(engine_, this, [this] { sync(); });
    // The music types come from the settings, so a type added or renamed there has to refresh the
    // list as well.
    connect(&engine_, &Engine::settingsChanged, this, &AudioRoleBox::sync);
    sync();
}

void AudioRoleBox::sync()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    syncing_ = true;
    const AudioRole& role = input->audioRole;
    const AiAudioConfig config = aiAudioConfig(engine_.settings());
    // The signature holds what the music list is made of, for example "u3f2a9c01=Jazz;", plus "?"
    // and the id of a role whose type no longer exists. The list is refilled only when it changes,
    // so ordinary refreshes don't clear a list the user may have open.
    QString signature;
    for (const BgmPreset& type : config.bgm)
        signature += type.id + QLatin1Char('=') + type.displayName() + QLatin1Char(';');
    const bool missing = role.kind == AudioRoleKind::Bgm && !config.find(role.bgmType);
    if (missing)
        signature += QLatin1Char('?') + role.bgmType;
    // signed_ forces the first fill. With no types the signature is empty, equal to the initial
    // one, and the "none" entry would otherwise be missing.
    if (!signed_ || signature != signature_) {
        signed_ = true;
        signature_ = signature;
        bgm_->clear();
        bgm_->addItem(boxTr("없음"), QStringLiteral("None"));
        for (const BgmPreset& type : config.bgm)
            bgm_->addItem(type.displayName(), QStringLiteral("BGM:") + type.id);
        // The placeholder carries empty data, which choose ignores, so picking it sends nothing.
        if (missing)
            bgm_->addItem(boxTr("(설정에 없는 종류)"), QString());
    }
    mic_->setCurrentIndex(role.kind == AudioRoleKind::Mic && role.micNumber >= 0 ? std::min(role.micNumber, 10) : 0);
    int bgmIndex = 0;
    if (role.kind == AudioRoleKind::Bgm) {
        bgmIndex = bgm_->findData(QStringLiteral("BGM:") + role.bgmType, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The type is not in the settings, so the placeholder just described, which is the last
        // entry, is selected.
        if (bgmIndex < 0)
            bgmIndex = bgm_->count() - 1;
    }
    bgm_->setCurrentIndex(bgmIndex);
    if (compact_) {
        for (QComboBox* list : {mic_, bgm_}) {
            const bool chosen = list->currentIndex() > 0;
            // A style sheet rule on a property takes effect only when the widget is polished
            // again. That is done just on a change, because it restyles the whole combo.
            if (list->property("chosen").toBool() != chosen) {
                list->setProperty("chosen", chosen);
                list->style()->unpolish(list);
                list->style()->polish(list);
            }
        }
    }
    syncing_ = false;
}

void AudioRoleBox::choose(QComboBox* list)
{
    if (syncing_)
        return;
    const QString value = list->currentData().toString();
    if (value.isEmpty())
        return;
    const InputItem* input = engine_.input(key_);
    bool send = true;
    // "None" in one list clears only a role of that list's own kind. With a BGM role set, choosing
    // "none" under MIC sends nothing and the music role stays.
    if (value == QLatin1String("None")) {
        const AudioRoleKind own = list == mic_ ? AudioRoleKind::Mic : AudioRoleKind::Bgm;
        send = input && input->audioRole.kind == own;
    }
    if (send)
        callFunction(engine_, QStringLiteral("SetAudioRole"), keyText(key_), value);
    // Sets both lists from the engine again, also when nothing was sent, so they show the role the
    // engine holds and not merely what was clicked.
    sync();
}

// --- AiTileOverlay -----------------------------------------------------------

AiTileOverlay::AiTileOverlay(QWidget* tile, Engine& engine, const QUuid& key)
    : QObject(tile)
    , tile_(tile)
    , engine_(engine)
    , key_(key)
{
    setObjectName(QStringLiteral("aiTileOverlay"));
    badge_ = new AiBadge(tile);
    badge_->setFixedSize(22, 14);
    // Clicks on the badge go through to the tile beneath it.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->setObjectName(QStringLiteral("aiTileBadge"));
    badge_->hide();
    tile->installEventFilter(this);
    followState(engine_, this, [this] { sync(); });
    connect(&engine_, &Engine::inputsChanged, this, &AiTileOverlay::sync);
    sync();
}

void AiTileOverlay::sync()
{
    const InputItem* input = engine_.input(key_);
    // Either the tile's own property or the model's flag is enough to hide the overlay. An unknown
    // input counts as silent below, so badge and roles are hidden then too.
    const bool allowed = !tile_->property("collapsed").toBool() && !(input && input->collapsed);
    const bool sounding = input && input->hasAudio;
    if (sounding && isAudioOnlyInput(*input)) {
        // The role box is created when the input first proves to be audio-only, so other tiles
        // never carry one. Later it is only shown or hidden.
        if (!roles_) {
            roles_ = new AudioRoleBox(engine_, key_, true, tile_);
            roles_->setObjectName(QStringLiteral("aiTileRoles"));
        }
        roles_->setVisible(allowed);
    } else if (roles_) {
        roles_->hide();
    }
    badge_->setVisible(sounding && input->aiAudio && allowed);
    place();
}

void AiTileOverlay::place()
{
    const int s = tile_->property("stripWidth").toInt();
    const int w = tile_->property("tileWidth").toInt();
    const int h = tile_->property("thumbHeight").toInt();
    badge_->move(s + 4, 4);
    badge_->raise();
    if (roles_) {
        // The box is centred with a cap on its width. For a strip of 10, a tile width of 320 and a
        // thumbnail height of 180, m is 206 and the box lands at x 77, y 72, 176 wide. Its height
        // of 44 is two rows of 20 plus the compact spacing of 4.
        const int m = std::min(w, 206);
        roles_->setGeometry(s + (w - m + 21) / 2, (h - 44) / 2 + 4, m - 30, 44);
    }
}

bool AiTileOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Showing or resizing the tile can change the properties that place reads. The event is only
    // observed, and the base call lets it go on to the tile.
    if (watched == tile_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        sync();
    return QObject::eventFilter(watched, event);
}

} // namespace tolv::ui
