#include "ui/inputs/sourceforms.h"

#include "engine/model/sourceparams.h"
#include "engine/settings/settings.h"
#include "ndi/ndibackend.h"
#include "platform/web/webhost.h"
#include "sources/desktopcapturesource.h"
#include "sources/videodelaysource.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/sourcepages.h"
#include "ui/kit/streamrows.h"
#include "ui/theme/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

const char* const kNetworkPageKey = "inputSelect/networkPage";

QVBoxLayout* column(QWidget* form, int left, int top, int right, int bottom)
{
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A row that ends with one push button at its right.
QPushButton* addButtonRow(QVBoxLayout* layout, const QString& text, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* button = new QPushButton(text, parent);
    sizeFormButton(button);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

} // namespace

// --- network sources ---

NetworkSourceForm::NetworkSourceForm(QWidget* parent)
    : NetworkSourceForm(ndi::builtWithSdk(), parent)
{
}

NetworkSourceForm::NetworkSourceForm(bool withNdi, QWidget* parent)
    : InputForm(parent)
{
    QVBoxLayout* layout = column(this, 6, 6, 10, 10);
    omt_ = new OmtSourcePage(this);
    connect(omt_, &OmtSourcePage::changed, this, &InputForm::changed);
    connect(omt_, &OmtSourcePage::activated, this, &InputForm::activated);
    if (!withNdi) {
        auto* note = new QLabel(tr("NDI 지원 없이 빌드됨: 이 목록에는 OMT 소스만 나옵니다."), this);
        note->setObjectName(QStringLiteral("ndiNotBuiltNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
        layout->addWidget(omt_, 1);
        return;
    }
    auto* row = new QHBoxLayout;
    choice_ = addSubChoice(row, {QStringLiteral("NDI®"), QStringLiteral("OMT")}, this);
    layout->addLayout(row);
    ndi_ = new NdiSourcePage(this);
    connect(ndi_, &NdiSourcePage::changed, this, &InputForm::changed);
    connect(ndi_, &NdiSourcePage::activated, this, &InputForm::activated);
    pages_ = new QStackedWidget(this);
    pages_->addWidget(ndi_);
    pages_->addWidget(omt_);
    layout->addWidget(pages_, 1);
    showPage(QSettings().value(QLatin1String(kNetworkPageKey)).toString() == QLatin1String("OMT") ? 1 : 0);
    connect(choice_, &QButtonGroup::idClicked, this, [this](int id) {
        showPage(id);
        QSettings().setValue(QLatin1String(kNetworkPageKey), id == 1 ? QStringLiteral("OMT") : QStringLiteral("NDI"));
    });
}

void NetworkSourceForm::showPage(int id)
{
    if (!pages_)
        return;
    pages_->setCurrentIndex(id);
    choice_->button(id)->setChecked(true);
    emit changed();
}

QString NetworkSourceForm::addInputValue() const
{
    if (pages_ && pages_->currentWidget() == ndi_)
        return ndi_->addInputValue();
    return omt_->addInputValue();
}

void NetworkSourceForm::setValue(const QString& value)
{
    if (ndi_ && value.startsWith(QLatin1String("NDI|"), Qt::CaseInsensitive)) {
        showPage(0);
        ndi_->selectSource(value.mid(4));
        return;
    }
    showPage(1);
    omt_->selectSource(value.startsWith(QLatin1String("OMT|")) ? value.mid(4) : value);
}

// --- display capture ---

QStringList listedWindows(const QStringList& descriptions)
{
    static const QRegularExpression numberOnly(QStringLiteral("^Window 0x[0-9a-fA-F]+$"));
    QStringList listed;
    for (const QString& description : descriptions) {
        if (!description.trimmed().isEmpty() && !numberOnly.match(description).hasMatch())
            listed << description;
    }
    return listed;
}

DisplayCaptureForm::DisplayCaptureForm(QWidget* parent)
    : InputForm(parent)
{
    const char* const context = "tolv::ui::DesktopForm";
    QVBoxLayout* layout = column(this, 6, 6, 10, 10);
    sources_ = new QListWidget(this);
    sources_->setObjectName(QStringLiteral("displayCaptureSources"));
    sources_->setViewMode(QListView::IconMode);
    sources_->setIconSize(QSize(96, 54));
    sources_->setGridSize(QSize(170, 100));
    sources_->setResizeMode(QListView::Adjust);
    sources_->setMovement(QListView::Static);
    sources_->setWordWrap(true);
    layout->addWidget(sources_, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QCoreApplication::translate(context, "창 캡처 방법"), this));
    method_ = new QComboBox(this);
    method_->addItems({QStringLiteral("Default"), QStringLiteral("GDI"), QStringLiteral("WindowsGraphicsCapture"),
                       QStringLiteral("DWM")});
    method_->setToolTip(QCoreApplication::translate(
        context, "ZEVO는 운영체제 캡처(Qt: Windows Graphics Capture / DXGI)를 씁니다. 다른 방법은 저장만 합니다."));
    row->addWidget(method_);
    row->addStretch();
    auto* refreshButton = new QPushButton(QCoreApplication::translate(context, "새로 고침"), this);
    sizeFormButton(refreshButton);
    row->addWidget(refreshButton);
    layout->addLayout(row);

    auto* hint = new QLabel(QCoreApplication::translate(context,
                                                        "다른 PC의 화면은 그 PC에 '%1 화면 보내기'를 설치하면 'NDI / "
                                                        "OMT'에 저절로 나타납니다. 설치 없이 브라우저 링크로 받으려면 "
                                                        "'%2'를 쓰세요.")
                                .arg(QCoreApplication::applicationName(),
                                     InputSelectDialog::typeName(InputSelectDialog::PcCapture)),
                            this);
    hint->setObjectName(QStringLiteral("displayCaptureHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    connect(refreshButton, &QPushButton::clicked, this, &DisplayCaptureForm::refresh);
    connect(sources_, &QListWidget::itemSelectionChanged, this, &InputForm::changed);
    connect(sources_, &QListWidget::itemDoubleClicked, this, &InputForm::activated);
    refresh();
}

void DisplayCaptureForm::refresh()
{
    sources_->clear();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const int n = int(i) + 1;
        QPixmap picture(96, 54);
        picture.fill(QColor(0x2b, 0x5f, 0xa8));
        {
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            painter.setFont(theme::uiFont(18, true));
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(n));
        }
        const QSize size = screens.at(i)->geometry().size();
        auto* item = new QListWidgetItem(QIcon(picture),
                                         QCoreApplication::translate("tolv::ui::DesktopForm", "디스플레이 %1\n%2x%3")
                                             .arg(n)
                                             .arg(size.width())
                                             .arg(size.height()),
                                         sources_);
        item->setData(Qt::UserRole, QStringLiteral("Display%1").arg(n));
    }
    QStringList descriptions;
    for (const media::CapturableWindow& window : media::capturableWindows())
        descriptions << window.description;
    const QStringList windows = listedWindows(descriptions);
    if (!windows.isEmpty()) {
        QPixmap picture(96, 54);
        picture.fill(QColor(0x3a, 0x40, 0x48));
        {
            QPainter painter(&picture);
            painter.setPen(QPen(QColor(0xc8, 0xcd, 0xd3), 1));
            painter.drawRect(QRect(QPoint(6, 6), QPoint(88, 46)));
            painter.fillRect(QRect(QPoint(6, 6), QPoint(89, 13)), QColor(0x56, 0x5e, 0x68));
        }
        for (const QString& description : windows) {
            auto* item = new QListWidgetItem(QIcon(picture), description, sources_);
            item->setData(Qt::UserRole, QStringLiteral("Window:") + description);
        }
    }
    emit changed();
}

QString DisplayCaptureForm::addInputValue() const
{
    const QListWidgetItem* item = sources_->currentItem();
    if (!item || !item->isSelected())
        return QString();
    return QStringLiteral("DesktopCapture|%1|%2").arg(item->data(Qt::UserRole).toString(), method_->currentText());
}

void DisplayCaptureForm::setValue(const QString& value)
{
    for (int i = 0; i < sources_->count(); ++i) {
        if (sources_->item(i)->data(Qt::UserRole).toString() == value) {
            sources_->setCurrentRow(i);
            return;
        }
    }
}

// --- streams ---

StreamForm::StreamForm(QWidget* parent)
    : InputForm(parent)
{
    QVBoxLayout* layout = column(this, 40, 6, 10, 10);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    rows_ = new StreamRows(form, SourceParams(), this);
    rows_->typeBox->setFixedWidth(500);

    auto* about = new QPlainTextEdit(this);
    about->setReadOnly(true);
    about->setPlainText(
        tr("FFmpeg(LGPL) 라이브러리로 RTSP·Transport Stream(UDP·TCP)·HTTP·HLS·RTMP·SRT 스트림을 엽니다.\n스트림 "
           "유형(전송 방식)·버퍼·저지연 모드·SRT 지연 시간·디코더 지연·암호·하드웨어 디코더를 적용합니다.\nFFmpeg "
           "라이브러리를 불러올 수 없으면 SRT 외의 스트림은 내장 플레이어로 엽니다."));
    layout->addWidget(about, 1);
    QPushButton* clear = addButtonRow(layout, tr("지우기"), this);

    connect(rows_, &StreamRows::typeChanged, this, &InputForm::changed);
    connect(rows_->url, &QLineEdit::textChanged, this, &InputForm::changed);
    connect(rows_->host, &QLineEdit::textChanged, this, &InputForm::changed);
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit* field : {rows_->url, rows_->host, rows_->streamId, rows_->passphrase})
            field->clear();
    });
}

QString StreamForm::addInputValue() const
{
    const StreamRows& r = *rows_;
    const QString type = r.type();
    const QString listen = r.listening() ? r.listenAddress->text().trimmed() : QString();
    const QString listenSuffix = listen.isEmpty() ? QString() : QLatin1Char('|') + listen;
    if (r.srt()) {
        const QString host = r.host->text().trimmed();
        const bool listener = type.contains(QLatin1String("Listener"));
        if (host.isEmpty() && !listener)
            return QString();
        QUrl address;
        address.setScheme(QStringLiteral("srt"));
        address.setHost(host.isEmpty() ? QStringLiteral("0.0.0.0") : host);
        address.setPort(r.port->value());
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("mode"), listener ? QStringLiteral("listener")
                                                   : type.contains(QLatin1String("Rendezvous"))
                                                       ? QStringLiteral("rendezvous")
                                                       : QStringLiteral("caller"));
        query.addQueryItem(QStringLiteral("latency"), QString::number(qint64(r.latency->value()) * 1000));
        if (!r.passphrase->text().isEmpty()) {
            query.addQueryItem(QStringLiteral("passphrase"), r.passphrase->text());
            query.addQueryItem(QStringLiteral("pbkeylen"), r.keyLength->currentText());
        }
        if (!r.streamId->text().isEmpty())
            query.addQueryItem(QStringLiteral("streamid"), r.streamId->text());
        address.setQuery(query);
        return QStringLiteral("Stream|%1|%2|%3|%4|%5|%6|%7")
                   .arg(address.toString(), type, QString::number(r.buffer->value()),
                        trueFalse(r.lowLatency->isChecked()), QString::number(r.decoderDelay->value()),
                        trueFalse(r.hardwareDecoder->isChecked()), QString::number(r.audioTrack()))
               + listenSuffix;
    }
    const QString text = r.url->text().trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return QString();
    QString value = QStringLiteral("Stream|%1|%2|%3|%4")
                        .arg(text, type, QString::number(r.buffer->value()), trueFalse(r.lowLatency->isChecked()));
    // The decoder, the audio track and the listen address follow only
    // where one of them is not the default.
    if (!listenSuffix.isEmpty() || !r.hardwareDecoder->isChecked() || r.audioTrack() != 0)
        value += QStringLiteral("|0|%1|%2").arg(trueFalse(r.hardwareDecoder->isChecked())).arg(r.audioTrack())
            + listenSuffix;
    return value;
}

void StreamForm::setValue(const QString& value)
{
    rows_->url->setText(value);
}

// --- video delay ---

VideoDelayForm::VideoDelayForm(QWidget* parent)
    : InputForm(parent)
{
    const Settings settings = Settings::load();
    frameRate_ = settings.display.frameRate;
    const QSize output = settings.display.outputSize;

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 14, 20, 20);
    grid->setHorizontalSpacing(12);
    const Qt::Alignment labelAlign = Qt::AlignRight | Qt::AlignVCenter;
    auto addBox = [&](int row, const QString& label, const QString& item, const QString& tip) {
        grid->addWidget(new QLabel(label, this), row, 0, labelAlign);
        auto* box = new QComboBox(this);
        box->addItem(item);
        box->setFixedWidth(370);
        box->setToolTip(tip);
        grid->addWidget(box, row, 1);
        return box;
    };
    addBox(0, tr("출처:"), QStringLiteral("Output"), tr("카메라 입력을 출처로 쓰는 것은 다음 단계에서 구현합니다"));
    addBox(1, tr("해상도:"), QStringLiteral("%1x%2").arg(output.width()).arg(output.height()), QString())
        ->setEnabled(false);
    addBox(2, tr("저장 방식:"), tr("JPEG 메모리 버퍼"),
           tr("저장 코덱 대신 메모리 안 JPEG 프레임으로 지연을 만듭니다. 클립 저장은 아직 없습니다."));
    grid->addWidget(new QLabel(tr("초:"), this), 3, 0, labelAlign);
    seconds_ = new QSlider(Qt::Horizontal, this);
    seconds_->setRange(1, 120);
    seconds_->setValue(20);
    seconds_->setTickPosition(QSlider::TicksBelow);
    seconds_->setTickInterval(5);
    seconds_->setFixedWidth(370);
    grid->addWidget(seconds_, 3, 1);
    info_ = new QLabel(this);
    grid->addWidget(info_, 4, 1, Qt::AlignHCenter);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);

    connect(seconds_, &QSlider::valueChanged, this, [this] {
        updateInfo();
        emit changed();
    });
    updateInfo();
}

void VideoDelayForm::updateInfo()
{
    const int seconds = seconds_->value();
    const double frames = frameRate_ * seconds;
    // What the pictures may hold: the delay's budget while it would be the
    // only one (budgetOfOne), that of all delays together.
    info_->setText(tr("%1프레임, %2초 @ %3 FPS (메모리 한도 %4 MB, 모든 지연 입력 %5 MB)")
                       .arg(QString::number(frames, 'f', 1))
                       .arg(seconds)
                       .arg(QString::number(frameRate_, 'f', 2))
                       .arg(media::VideoDelaySource::budgetOfOne() >> 20)
                       .arg(media::VideoDelaySource::budgetOfAll() >> 20));
}

QString VideoDelayForm::addInputValue() const
{
    return QStringLiteral("VideoDelay|%1").arg(seconds_->value());
}

void VideoDelayForm::setValue(const QString& value)
{
    seconds_->setValue(value.toInt(nullptr, 10));
}

// --- web pages ---

WebBrowserForm::WebBrowserForm(QWidget* parent)
    : InputForm(parent)
{
    QVBoxLayout* layout = column(this, 20, 6, 10, 10);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addWidget(new QLabel(QStringLiteral("URL"), this), 0, 0, right);
    url_ = new QLineEdit(this);
    grid->addWidget(url_, 0, 1, 1, 4);
    grid->addWidget(new QLabel(tr("너비"), this), 1, 0, right);
    width_ = new QSpinBox(this);
    width_->setRange(16, 3840);
    width_->setValue(1920);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("CSS"), this), 1, 2, Qt::AlignRight | Qt::AlignTop);
    css_ = new QPlainTextEdit(this);
    css_->setFixedHeight(70);
    grid->addWidget(css_, 1, 3, 3, 2);
    grid->addWidget(new QLabel(tr("높이"), this), 2, 0, right);
    height_ = new QSpinBox(this);
    height_->setRange(16, 2160);
    height_->setValue(1080);
    grid->addWidget(height_, 2, 1);
    grid->addWidget(new QLabel(tr("브라우저 버전"), this), 3, 0, right);
    auto* versionRow = new QHBoxLayout;
    auto* version = new QComboBox(this);
    version->addItem(platform::webHostStatus());
    auto* noGpu = new QCheckBox(tr("GPU 가속 끄기"), this);
    noGpu->setEnabled(false);
    noGpu->setToolTip(tr("WebView2는 항상 GPU 합성을 씁니다"));
    versionRow->addWidget(version);
    versionRow->addWidget(noGpu);
    grid->addLayout(versionRow, 3, 1);
    grid->setColumnStretch(4, 1);

    auto* area = new QFrame(this);
    area->setFrameShape(QFrame::Box);
    layout->addWidget(area, 1);
    QPushButton* clear = addButtonRow(layout, tr("지우기"), this);

    connect(url_, &QLineEdit::textChanged, this, &InputForm::changed);
    connect(clear, &QPushButton::clicked, this, [this] {
        url_->clear();
        css_->clear();
    });
}

QString WebBrowserForm::addInputValue() const
{
    const QString url = url_->text().trimmed();
    if (url.isEmpty() || !QUrl::fromUserInput(url).isValid())
        return QString();
    QString value = QStringLiteral("Browser|%1|%2x%3")
                        .arg(url, QString::number(width_->value()), QString::number(height_->value()));
    const QString css = css_->toPlainText().trimmed();
    if (!css.isEmpty())
        value += QLatin1Char('|') + css;
    return value;
}

void WebBrowserForm::setValue(const QString& value)
{
    url_->setText(value);
}

} // namespace tolv::ui

#include "moc_sourceforms.cpp"
