#include "ui/ai/aisettingspage.h"

#include "ai/aiclient.h"
#include "ai/catalogue.h"
#include "engine/settings/settings.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

constexpr const char* kGreen = "#15853a";
constexpr const char* kRed = "#b3261e";
constexpr const char* kGrey = "#5d646c";
constexpr int kLevelOk = 1;
constexpr int kLevelFailed = 2;
constexpr int kLevelInfo = 0;

QString pageText(const char* source)
{
    return QCoreApplication::translate("tolv::ui::AiSettingsPage", source);
}

QString colour(const char* c)
{
    return QStringLiteral("color: %1;").arg(QLatin1String(c));
}

// The eye of the key field's show/hide action, drawn at run time; the
// "hide" form is crossed out.
QIcon eyeIcon(bool crossed)
{
    QPixmap pixmap(64, 64);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(QStringLiteral("#4a525b"));
    QPainterPath outline(QPointF(3, 16));
    outline.quadTo(QPointF(16, 3), QPointF(29, 16));
    outline.quadTo(QPointF(16, 29), QPointF(3, 16));
    p.setPen(QPen(ink, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    if (crossed) {
        p.setPen(QPen(ink, 2.6));
        p.drawLine(QPointF(6, 27), QPointF(26, 5));
    }
    return QIcon(pixmap);
}

QLabel* greyLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(colour(kGrey));
    return label;
}

bool canListModels(ai::Service service)
{
    const ai::ServiceInfo& info = ai::serviceInfo(service);
    return info.modelsApi != ai::ModelsApi::None && !info.modelsPath.isNull();
}

bool canCheck(ai::Service service)
{
    const ai::ServiceInfo& info = ai::serviceInfo(service);
    return !info.checkPath.isNull() && !info.baseUrl.isEmpty();
}

QString lastFour(const QByteArray& key)
{
    return key.size() >= 8 ? QString::fromLatin1(key.right(4)) : QString();
}

} // namespace

AiSettingsPage::AiSettingsPage(const QString& secretFolder, QWidget* parent)
    : QScrollArea(parent)
    , store_(secretFolder)
    , client_(new ai::AiClient(this))
    , chooseFolder_([](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    })
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // In the scroll area before its rows: each row is styled once, where
    // it stays, not again when the whole page moves into the viewport.
    auto* inner = new QWidget(this);
    setWidget(inner);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(24, 14, 24, 18);
    layout->setSpacing(8);

    auto* title = new QLabel(pageText("AI 연결"), inner);
    title->setFont(theme::uiFont(14, true));
    layout->addWidget(title);
    layout->addWidget(greyLabel(
        pageText("AI 기능이 쓸 서비스를 고릅니다. 앞의 상자를 켠 항목만 씁니다(AI 기능은 다음 업데이트부터). API 키는 이 "
           "컴퓨터의 사용자 계정에만 저장되고 설정 내보내기·프리셋·로그에는 들어가지 않으며, [모델 불러오기]·[연결 "
           "확인]을 누를 때만 그 서비스로 보냅니다."),
        inner));

    readKeyStates();
    for (ai::Section section : ai::sections()) {
        ai::LocalDetector* detector = ai::makeLocalDetector(section, this);
        detectors_.insert(int(section), detector);
        connect(detector, &ai::LocalDetector::finished, this,
                [this, section](const QList<ai::LocalModel>& models) { localFound(section, models); });
    }
    sections_ = layout;
    layout->addStretch(1);
    // The first section now; the others a turn of the event loop each, so
    // that the page never holds the GUI thread (and its frame clock) for all
    // its rows at once.
    buildNextSection();
}

bool AiSettingsPage::rowsBuilt() const
{
    return sectionsBuilt_ >= int(ai::sections().size());
}

void AiSettingsPage::finishRows()
{
    while (!rowsBuilt())
        buildNextSection();
}

void AiSettingsPage::buildNextSection()
{
    if (rowsBuilt())
        return;
    const ai::Section section = ai::sections().at(sectionsBuilt_++);
    const std::size_t first = rows_.size();
    auto* group = new QGroupBox(ai::sectionTitle(section).replace(QLatin1Char('&'), QLatin1String("&&")), widget());
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(12, 10, 12, 10);
    groupLayout->setSpacing(10);
    for (const ai::Row* row : ai::rowsIn(section))
        groupLayout->addWidget(buildRow(*row, group));
    sections_->insertWidget(sections_->count() - 1, group);
    for (std::size_t i = first; i < rows_.size(); ++i) {
        RowUi& row = *rows_[i];
        if (loaded_)
            loadRow(row, *loaded_);
        else if (localRow(row))
            fillLocal(row);
        updateEnabled(row);
    }
    for (const ai::ServiceInfo& info : ai::services())
        updateKeyUi(info.service);
    if (!rowsBuilt())
        QTimer::singleShot(0, this, &AiSettingsPage::buildNextSection);
}

AiSettingsPage::~AiSettingsPage()
{
    // Late network answers and detector reports must not reach a page that
    // is going away.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void AiSettingsPage::readKeyStates()
{
    for (const ai::ServiceInfo& info : ai::services()) {
        if (!ai::hasKey(info.service))
            continue;
        KeyState state;
        const QString name = ai::secretName(info.service);
        state.stored = store_.contains(name);
        if (state.stored) {
            const QByteArray key = store_.read(name);
            state.readable = !key.isEmpty();
            state.tail = lastFour(key);
        }
        keys_.insert(int(info.service), state);
    }
}

bool AiSettingsPage::localRow(const RowUi& row) const
{
    return row.row->service == ai::Service::Local;
}

AiSettingsPage::RowUi* AiSettingsPage::ownerUi(ai::Service service) const
{
    const ai::Row* owner = ai::keyOwner(service);
    for (const auto& row : rows_) {
        if (row->row == owner)
            return row.get();
    }
    return nullptr;
}

QWidget* AiSettingsPage::buildRow(const ai::Row& catalogueRow, QWidget* parent)
{
    auto ui = std::make_unique<RowUi>();
    RowUi& r = *ui;
    r.row = &catalogueRow;
    const ai::Service service = catalogueRow.service;
    const bool local = service == ai::Service::Local;

    r.container = new QWidget(parent);
    r.container->setObjectName(QStringLiteral("aiRow_") + QString(catalogueRow.id).replace(QLatin1Char('/'), QLatin1Char('_')));
    auto* rowLayout = new QVBoxLayout(r.container);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);

    auto* header = new QHBoxLayout;
    r.enable = new QCheckBox(ai::rowName(catalogueRow), r.container);
    r.enable->setObjectName(QStringLiteral("enable"));
    r.enable->setFont(theme::uiFont(12, true));
    header->addWidget(r.enable);
    header->addStretch(1);
    if (!catalogueRow.docs.isEmpty()) {
        auto* docs = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(catalogueRow.docs.toHtmlEscaped(), pageText("문서").toHtmlEscaped()),
                                r.container);
        docs->setObjectName(QStringLiteral("docs"));
        docs->setOpenExternalLinks(true);
        docs->setToolTip(catalogueRow.docs);
        header->addWidget(docs);
    }
    rowLayout->addLayout(header);

    r.body = new QWidget(r.container);
    auto* grid = new QGridLayout(r.body);
    grid->setContentsMargins(22, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int line = 0;
    if (ai::hasKey(service)) {
        grid->addWidget(new QLabel(pageText("API 키:"), r.body), 0, 0);
        r.keyState = new QLabel(r.body);
        r.keyState->setObjectName(QStringLiteral("keyState"));
        r.keyState->setWordWrap(true);
        if (ai::keyOwner(service) == &catalogueRow) {
            auto* keyLine = new QHBoxLayout;
            keyLine->setSpacing(6);
            r.keyEdit = new QLineEdit(r.body);
            r.keyEdit->setObjectName(QStringLiteral("key"));
            r.keyEdit->setEchoMode(QLineEdit::Password);
            r.keyEdit->setMinimumWidth(150);
            r.keyEdit->setClearButtonEnabled(false);
            r.eye = r.keyEdit->addAction(eyeIcon(false), QLineEdit::TrailingPosition);
            r.eye->setCheckable(true);
            r.eye->setToolTip(pageText("키 보기"));
            r.clear = new QPushButton(pageText("지우기"), r.body);
            r.clear->setObjectName(QStringLiteral("clear"));
            r.clear->setToolTip(pageText("저장된 키를 지웁니다 (확인을 누르면 삭제)"));
            keyLine->addWidget(r.keyEdit, 1);
            keyLine->addWidget(r.clear);
            grid->addLayout(keyLine, 0, 1);
            grid->addWidget(r.keyState, 1, 1);
            line = 2;
        } else {
            r.keyState->setTextFormat(Qt::RichText);
            grid->addWidget(r.keyState, 0, 1);
            line = 1;
        }
    }

    grid->addWidget(new QLabel(pageText("모델:"), r.body), line, 0);
    auto* modelLine = new QHBoxLayout;
    modelLine->setSpacing(6);
    r.model = new QComboBox(r.body);
    r.model->setObjectName(QStringLiteral("model"));
    r.model->setMinimumWidth(150);
    modelLine->addWidget(r.model, 1);
    if (local) {
        r.model->setEditable(false);
        r.model->setPlaceholderText(pageText("모델을 고르세요"));
    } else {
        r.model->setEditable(true);
        r.model->setInsertPolicy(QComboBox::NoInsert);
        r.model->addItems(catalogueRow.models);
        r.model->lineEdit()->setPlaceholderText(pageText("모델 ID"));
        r.model->setCurrentIndex(-1);
        r.model->setEditText(QString());
        if (canListModels(service)) {
            r.loadModels = new QPushButton(pageText("모델 불러오기"), r.body);
            r.loadModels->setObjectName(QStringLiteral("loadModels"));
            r.loadModels->setToolTip(pageText("이 서비스에서 이 키로 쓸 수 있는 모델 목록을 받아 옵니다"));
            modelLine->addWidget(r.loadModels);
        }
        if (canCheck(service)) {
            r.check = new QPushButton(pageText("연결 확인"), r.body);
            r.check->setObjectName(QStringLiteral("check"));
            r.check->setToolTip(pageText("읽기만 하는 요청 하나로 키와 연결을 확인합니다 (생성·과금 없음)"));
            modelLine->addWidget(r.check);
        }
    }
    grid->addLayout(modelLine, line, 1);

    r.status = new QLabel(r.body);
    r.status->setObjectName(QStringLiteral("status"));
    r.status->setWordWrap(true);
    r.status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    r.status->setTextFormat(Qt::PlainText); // a service's detail text is never rich text
    r.status->hide();
    grid->addWidget(r.status, line + 1, 1);
    int next = line + 2;
    const QString note = ai::rowNote(catalogueRow);
    if (!note.isEmpty())
        grid->addWidget(greyLabel(note, r.body), next++, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(r.body, 1);
    ai::LocalDetector* detector = detectors_.value(int(catalogueRow.section));
    if (local && detector && detector->available()) {
        auto* column = new QVBoxLayout;
        r.redetect = new QPushButton(pageText("다시 찾기"), r.container);
        r.redetect->setObjectName(QStringLiteral("redetect"));
        r.redetect->setToolTip(detector->usesFolder()
                                   ? pageText("모델 폴더에서 whisper.cpp 모델 파일(ggml *.bin)을 다시 찾습니다")
                                   : pageText("이 컴퓨터의 Ollama(포트 11434)·LM Studio(포트 1234)에 설치된 모델을 다시 "
                                        "찾습니다"));
        column->addWidget(r.redetect);
        if (detector->usesFolder()) {
            r.folderButton = new QPushButton(pageText("폴더 선택"), r.container);
            r.folderButton->setObjectName(QStringLiteral("folderButton"));
            r.folderButton->setToolTip(pageText("모델 파일이 있는 폴더를 고릅니다 (ZEVO의 모델 폴더와 함께 찾습니다)"));
            column->addWidget(r.folderButton);
            r.folderLabel = greyLabel(QString(), r.body);
            r.folderLabel->setObjectName(QStringLiteral("folderLabel"));
            r.folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(r.folderLabel, next++, 1);
        }
        column->addStretch(1);
        bottom->addLayout(column);
    }
    rowLayout->addLayout(bottom);

    RowUi* self = ui.get();
    connect(r.enable, &QCheckBox::toggled, this, [this, self] { updateEnabled(*self); });
    if (r.eye) {
        connect(r.eye, &QAction::toggled, this, [self](bool shown) {
            self->keyEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            self->eye->setIcon(eyeIcon(shown));
            self->eye->setToolTip(shown ? pageText("키 숨기기") : pageText("키 보기"));
        });
        connect(r.keyEdit, &QLineEdit::textEdited, this, [this, service] {
            keys_[int(service)].cleared = false;
            updateKeyUi(service);
        });
        connect(r.clear, &QPushButton::clicked, this, [this, self, service] {
            self->keyEdit->clear();
            if (keys_.value(int(service)).stored)
                keys_[int(service)].cleared = true;
            updateKeyUi(service);
        });
    } else if (r.keyState) {
        connect(r.keyState, &QLabel::linkActivated, this, [this, service] { goToOwner(service); });
    }
    if (r.loadModels)
        connect(r.loadModels, &QPushButton::clicked, this, [this, self] { loadModels(*self); });
    if (r.check)
        connect(r.check, &QPushButton::clicked, this, [this, self] { checkConnection(*self); });
    if (local) {
        connect(r.model, &QComboBox::currentIndexChanged, this, [this, self] { updateEnabled(*self); });
        if (r.redetect) {
            const ai::Section section = catalogueRow.section;
            connect(r.redetect, &QPushButton::clicked, this, [this, section] { detectSection(section); });
        }
        if (r.folderButton)
            connect(r.folderButton, &QPushButton::clicked, this, [this, self] { chooseFolderFor(*self); });
    }

    QWidget* container = r.container;
    rows_.push_back(std::move(ui));
    return container;
}

void AiSettingsPage::updateKeyUi(ai::Service service)
{
    RowUi* owner = ownerUi(service);
    if (!owner || !owner->keyEdit)
        return;
    const KeyState state = keys_.value(int(service));
    const bool typed = !owner->keyEdit->text().trimmed().isEmpty();
    const bool kept = state.stored && !state.cleared;
    const QString id = ai::serviceId(service);

    if (kept)
        owner->keyEdit->setPlaceholderText(pageText("새 키를 넣으면 바뀝니다"));
    else if (id == QLatin1String("rtzr"))
        owner->keyEdit->setPlaceholderText(QStringLiteral("client_id:client_secret"));
    else if (id == QLatin1String("higgsfield"))
        owner->keyEdit->setPlaceholderText(pageText("키ID:비밀"));
    else
        owner->keyEdit->setPlaceholderText(pageText("API 키 붙여 넣기"));

    QString text;
    if (typed)
        text = pageText("확인을 누르면 저장됩니다");
    else if (state.cleared)
        text = pageText("지움 (확인을 누르면 삭제됩니다)");
    else if (state.stored && !state.readable)
        text = pageText("저장된 키를 읽을 수 없습니다. 다시 넣으세요.");
    else if (!state.stored)
        text = pageText("저장된 키 없음");
    else if (!state.tail.isEmpty())
        text = pageText("저장됨 (끝 4자리 …%1)").arg(state.tail);
    else
        text = pageText("저장됨");
    owner->keyState->setText(text);
    const bool good = !typed && kept && state.readable;
    owner->keyState->setStyleSheet(colour(good ? kGreen : kGrey));
    owner->clear->setEnabled(typed || kept);

    const QString ownerSection = ai::sectionTitle(owner->row->section);
    const QString serviceName = ai::serviceInfo(service).name;
    for (const auto& row : rows_) {
        if (row->row->service != service || row.get() == owner || !row->keyState)
            continue;
        row->keyState->setStyleSheet(colour(kGrey));
        if (typed || (kept && state.readable)) {
            row->keyState->setText(pageText("%1 항목의 %2 키 사용").arg(ownerSection, serviceName).toHtmlEscaped());
        } else {
            row->keyState->setText(pageText("%1 키가 없습니다.").arg(serviceName).toHtmlEscaped() +
                                   QStringLiteral(" <a href=\"#key\">%1</a>")
                                       .arg(pageText("%1 항목에서 넣기").arg(ownerSection).toHtmlEscaped()));
        }
    }
}

void AiSettingsPage::goToOwner(ai::Service service)
{
    RowUi* owner = ownerUi(service);
    if (!owner)
        return;
    ensureWidgetVisible(owner->container, 0, 40);
    if (!owner->enable->isChecked())
        owner->enable->setChecked(true);
    if (owner->keyEdit)
        owner->keyEdit->setFocus(Qt::OtherFocusReason);
}

void AiSettingsPage::updateEnabled(RowUi& row)
{
    if (!localRow(row)) {
        row.body->setEnabled(row.enable->isChecked());
        return;
    }
    const int section = int(row.row->section);
    row.enable->setEnabled(row.enable->isChecked() || !found_.value(section).isEmpty() || !row.wantedModel.isEmpty());
    row.body->setEnabled(row.enable->isChecked());
    row.model->setEnabled(row.enable->isChecked() && row.model->count() > 0 &&
                          !row.model->itemData(0).toString().isEmpty());
}

QByteArray AiSettingsPage::keyFor(ai::Service service) const
{
    if (RowUi* owner = ownerUi(service); owner && owner->keyEdit) {
        const QString typed = owner->keyEdit->text().trimmed();
        if (!typed.isEmpty())
            return typed.toUtf8();
    }
    if (keys_.value(int(service)).cleared)
        return QByteArray();
    return store_.read(ai::secretName(service));
}

void AiSettingsPage::setStatus(RowUi& row, const QString& text, int level)
{
    row.status->setText(text);
    row.status->setVisible(!text.isEmpty());
    row.status->setStyleSheet(colour(level == kLevelOk ? kGreen : level == kLevelFailed ? kRed : kGrey));
}

void AiSettingsPage::loadModels(RowUi& row)
{
    const QByteArray key = keyFor(row.row->service);
    row.loadModels->setEnabled(false);
    setStatus(row, pageText("모델 목록을 받는 중…"), kLevelInfo);
    RowUi* self = &row;
    client_->listModels(*row.row, key, this, [this, self](const ai::Result& result, const QStringList& ids) {
        self->loadModels->setEnabled(true);
        if (result.kind != ai::ErrorKind::Ok) {
            setStatus(*self, ai::describe(result), kLevelFailed);
            return;
        }
        const QString typed = self->model->currentText().trimmed();
        self->model->clear();
        self->model->addItems(ids);
        self->model->setCurrentIndex(self->model->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive));
        self->model->setEditText(typed);
        if (ids.isEmpty())
            setStatus(*self, pageText("이 키로 쓸 수 있는 모델이 없습니다."), kLevelFailed);
        else
            setStatus(*self, QCoreApplication::translate("tolv::ui::AiSettingsPage", "모델 %n개를 불러왔습니다.", nullptr, int(ids.size())), kLevelOk);
    });
}

void AiSettingsPage::checkConnection(RowUi& row)
{
    const QByteArray key = keyFor(row.row->service);
    row.check->setEnabled(false);
    setStatus(row, pageText("확인하는 중…"), kLevelInfo);
    RowUi* self = &row;
    client_->check(*row.row, key, this, [this, self](const ai::Result& result) {
        self->check->setEnabled(true);
        setStatus(*self, ai::describe(result), result.kind == ai::ErrorKind::Ok ? kLevelOk : kLevelFailed);
    });
}

bool AiSettingsPage::commitKeys(QString* error)
{
    bool ok = true;
    for (const auto& row : rows_) {
        if (!row->keyEdit)
            continue;
        const ai::Service service = row->row->service;
        const QString name = ai::secretName(service);
        KeyState& state = keys_[int(service)];
        const QByteArray key = row->keyEdit->text().trimmed().toUtf8();
        if (!key.isEmpty()) {
            QString reason;
            if (store_.write(name, key, &reason)) {
                state = KeyState{true, true, lastFour(key), false};
                row->keyEdit->clear();
            } else {
                ok = false;
                if (error)
                    *error = QStringLiteral("%1: %2").arg(ai::serviceInfo(service).name, reason);
            }
        } else if (state.cleared) {
            if (store_.remove(name)) {
                state = KeyState{};
            } else {
                // A failed removal names its reason as a failed write does.
                ok = false;
                if (error)
                    *error = QStringLiteral("%1: cannot remove the secret %2").arg(ai::serviceInfo(service).name, name);
            }
        }
        updateKeyUi(service);
    }
    return ok;
}

void AiSettingsPage::load(const Settings& settings)
{
    loaded_ = settings.ai;
    for (const auto& row : rows_)
        loadRow(*row, settings.ai);
}

void AiSettingsPage::loadRow(RowUi& row, const ai::AiSettings& settings)
{
    const ai::RowSettings entry = settings.effective(row.row->id);
    {
        const QSignalBlocker blocker(row.enable);
        row.enable->setChecked(entry.enabled);
    }
    if (localRow(row)) {
        row.wantedModel = entry.model.isEmpty() ? QString() : entry.runtime + QLatin1Char('|') + entry.model;
        row.folder = entry.folder;
        ai::LocalDetector* detector = detectors_.value(int(row.row->section));
        if (detector && detector->usesFolder())
            detector->setFolder(entry.folder);
        fillLocal(row);
    } else {
        row.model->setCurrentIndex(row.model->findText(entry.model, Qt::MatchExactly | Qt::MatchCaseSensitive));
        row.model->setEditText(entry.model);
    }
    updateEnabled(row);
}

void AiSettingsPage::apply(Settings& settings) const
{
    QSet<QString> shown;
    for (const auto& row : rows_) {
        shown.insert(row->row->id);
        ai::RowSettings entry = settings.ai.effective(row->row->id);
        entry.enabled = row->enable->isChecked();
        if (localRow(*row)) {
            const QString data = row->model->currentData().toString();
            const qsizetype bar = data.indexOf(QLatin1Char('|'));
            entry.runtime = bar >= 1 ? data.left(bar) : QString();
            entry.model = bar >= 1 ? data.mid(bar + 1) : QString();
            entry.folder = row->folder;
        } else {
            entry.model = row->model->currentText().trimmed();
        }
        settings.ai.entries.insert(row->row->id, entry);
    }
    // A row not built yet gives what it was loaded with.
    if (!loaded_)
        return;
    for (const ai::Section section : ai::sections()) {
        for (const ai::Row* row : ai::rowsIn(section)) {
            if (!shown.contains(row->id))
                settings.ai.entries.insert(row->id, loaded_->effective(row->id));
        }
    }
}

void AiSettingsPage::carry(const Settings& from, Settings& to)
{
    to.ai = from.ai;
}

void AiSettingsPage::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (detectionStarted_)
        return;
    detectionStarted_ = true;
    detectLocalModels();
}

void AiSettingsPage::detectLocalModels()
{
    for (ai::Section section : ai::sections())
        detectSection(section);
}

void AiSettingsPage::detectSection(ai::Section section)
{
    ai::LocalDetector* detector = detectors_.value(int(section));
    if (!detector)
        return;
    if (detector->available()) {
        for (const auto& row : rows_) {
            if (!localRow(*row) || row->row->section != section)
                continue;
            setStatus(*row, pageText("이 컴퓨터에서 로컬 모델을 찾는 중…"), kLevelInfo);
            if (row->redetect)
                row->redetect->setEnabled(false);
        }
    }
    detector->detect();
}

void AiSettingsPage::localFound(ai::Section section, const QList<ai::LocalModel>& models)
{
    found_.insert(int(section), models);
    searched_.insert(int(section), true);
    for (const auto& row : rows_) {
        if (!localRow(*row) || row->row->section != section)
            continue;
        const QString current = row->model->currentData().toString();
        if (!current.isEmpty())
            row->wantedModel = current;
        fillLocal(*row);
        if (row->redetect)
            row->redetect->setEnabled(true);
    }
}

void AiSettingsPage::fillLocal(RowUi& row)
{
    const int section = int(row.row->section);
    ai::LocalDetector* detector = detectors_.value(section);
    const QList<ai::LocalModel> models = found_.value(section);
    const bool searched = searched_.value(section);
    const auto shownName = [](const QString& runtime, const QString& name) {
        return runtime == QLatin1String("whispercpp") ? QFileInfo(name).fileName() : name;
    };
    {
        const QSignalBlocker blocker(row.model);
        row.model->clear();
        int selection = -1;
        for (const ai::LocalModel& m : models) {
            const QString data = m.runtime + QLatin1Char('|') + m.name;
            row.model->addItem(QStringLiteral("%1 (%2)").arg(shownName(m.runtime, m.name), ai::runtimeName(m.runtime)),
                               data);
            row.model->setItemData(row.model->count() - 1, m.name, Qt::ToolTipRole);
            if (data == row.wantedModel)
                selection = row.model->count() - 1;
        }
        if (!row.wantedModel.isEmpty() && selection < 0) {
            const qsizetype bar = row.wantedModel.indexOf(QLatin1Char('|'));
            const QString runtime = bar < 0 ? row.wantedModel : row.wantedModel.left(bar);
            const QString name = bar < 0 ? QString() : row.wantedModel.mid(bar + 1);
            const QString text = searched ? pageText("%1 (%2, 지금 찾을 수 없음)") : QStringLiteral("%1 (%2)");
            row.model->addItem(text.arg(shownName(runtime, name), ai::runtimeName(runtime)), row.wantedModel);
            selection = row.model->count() - 1;
        }
        if (selection < 0 && models.size() == 1)
            selection = 0;
        if (row.model->count() == 0)
            row.model->addItem(pageText("설치된 로컬 모델 없음"), QString());
        if (row.model->count() == 1 && row.model->itemData(0).toString().isEmpty())
            selection = 0;
        row.model->setCurrentIndex(selection);
    }

    if (row.folderLabel && detector) {
        QStringList shown;
        for (const QString& folder : detector->folders())
            shown << QDir::toNativeSeparators(folder);
        row.folderLabel->setText(pageText("찾는 폴더: %1").arg(shown.join(QLatin1String("; "))));
    }

    if (!detector || !detector->available()) {
        setStatus(row,
                  pageText("아직 ZEVO가 지원하는 로컬 모델이 없습니다. 지원하는 모델을 설치하면 여기에 나오고 기본으로 "
                     "선택됩니다."),
                  kLevelInfo);
    } else if (searched && models.isEmpty()) {
        setStatus(row,
                  detector->usesFolder()
                      ? pageText("whisper.cpp 모델 파일(ggml-*.bin)을 모델 폴더에 넣거나 [폴더 선택]으로 고르면 여기서 고를 "
                           "수 있습니다.")
                      : pageText("Ollama 또는 LM Studio를 설치하면(실행 중이어야 합니다) 여기서 고를 수 있습니다."),
                  kLevelInfo);
    } else if (searched) {
        if (detector->usesFolder()) {
            setStatus(row, pageText("찾은 whisper.cpp 모델: %1개").arg(models.size()), kLevelOk);
        } else {
            const qsizetype ollama = std::count_if(models.begin(), models.end(), [](const ai::LocalModel& m) {
                return m.runtime == QLatin1String("ollama");
            });
            setStatus(row, pageText("이 컴퓨터에서 찾은 모델: Ollama %1개, LM Studio %2개").arg(ollama).arg(models.size() - ollama),
                      kLevelOk);
        }
    } else if (detectionStarted_) {
        setStatus(row, pageText("이 컴퓨터에서 로컬 모델을 찾는 중…"), kLevelInfo);
    } else {
        setStatus(row, QString(), kLevelInfo);
    }
    updateEnabled(row);
}

void AiSettingsPage::chooseFolderFor(RowUi& row)
{
    ai::LocalDetector* detector = detectors_.value(int(row.row->section));
    if (!detector)
        return;
    QString start = row.folder;
    if (start.isEmpty())
        start = detector->folders().value(0);
    const QString chosen = chooseFolder_(this, pageText("whisper.cpp 모델 폴더"), start);
    if (chosen.isEmpty())
        return;
    row.folder = QDir::cleanPath(chosen);
    detector->setFolder(row.folder);
    detectSection(row.row->section);
}

} // namespace tolv::ui
