/*
 * Shows the program's name and version, the update and file association controls, and the
 * components it uses with their licence texts. The component table is built anew on each request:
 * the constructor fills the list from it, and each change of the current row builds it again to
 * look up the same index. The list and the table must therefore keep the same order and length
 * while the page is open. Update settings are not held here but passed through to the update box.
 */
#include "ui/settings/aboutpage.h"

#include "ai/vision/detection.h"
#include "ai/vision/ort.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ndi/ndibackend.h"
#include "outputs/lameruntime.h"
#include "ui/settings/aboutupdatebox.h"
#include "ui/settings/fileassociationbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

extern "C" {
#include <libavutil/avutil.h>
}

#ifndef ZEVO_SPEEXDSP_VERSION
// A definition from the build has to be a plain string literal, because the macro is used inside
// QStringLiteral below.
#define ZEVO_SPEEXDSP_VERSION ""
#endif

namespace tolv::ui {

namespace {

// The name goes into the title, the edition and several component texts, so an empty application
// name is replaced to keep those sentences whole.
QString appName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("ZEVO") : name;
}

// For versions that are asked of a library or set by the build and may turn out empty.
QString orText(const QString& text, const QString& otherwise)
{
    return text.isEmpty() ? otherwise : text;
}

} // namespace

// The flag is a parameter of the other overload, so the table can be had with or without the NDI
// row whatever the build.
QList<AboutSettingsPage::Component> AboutSettingsPage::components()
{
    return components(ndi::builtWithSdk());
}

// Row numbers matter: the list on the page shows these rows in this order and showComponent()
// finds a component by index. Versions of Qt, FFmpeg, LAME and ONNX Runtime are read from the
// libraries when this is called; most others are fixed text that has to be updated along with the
// component.
QList<AboutSettingsPage::Component> AboutSettingsPage::components(bool withNdi)
{
    const QString app = appName();
    const QString ffmpeg = QString::fromLatin1(av_version_info());
    const QList<vision::ModelInfo> models = vision::models();
    // The order of models() counts here: person first, face second. value() returns an empty
    // ModelInfo for a missing index, where at() would assert, so a shorter list only leaves the
    // hash and source blank in the text.
    const vision::ModelInfo person = models.value(0);
    const vision::ModelInfo face = models.value(1);
    const QString onnxRuntime = vision::ort::Runtime::instance().version();
    // LGPL v3 is written as additions to GPL v3, so rows under it list both texts.
    const QString lgpl3 = QStringLiteral(":/licenses/LGPL-3.0.txt");
    const QString gpl3 = QStringLiteral(":/licenses/GPL-3.0.txt");

    // The fields are name, version, licence, notice files and role. An empty list of notice files
    // means that there is no text to show. Where several values go into one text, a single arg()
    // call fills them in one pass, so a percent sign within a hash or source is not taken for
    // another marker.
    QList<Component> table = {
        {QStringLiteral("Qt"),
         QString::fromLatin1(qVersion()),
         QStringLiteral("LGPL v3"),
         {lgpl3, gpl3},
         tr("화면·창·네트워크·HTTP 서버·멀티미디어·셰이더 도구. %1은 Qt를 동적 라이브러리로 쓰므로 사용자가 호환되는 "
            "Qt 빌드로 바꿀 수 있습니다.")
             .arg(app)},
        {QStringLiteral("FFmpeg"),
         ffmpeg,
         tr("LGPL v3 (공유 빌드)"),
         {lgpl3, gpl3},
         tr("송출·SRT·멀티코더·FFmpeg 녹화 형식: libavcodec·libavformat·libavutil·libswscale·libswresample을 동적 "
            "라이브러리로 씁니다. 이 플랫폼에서는 운영체제의 FFmpeg 공유 라이브러리를 쓰며(%1에 동봉하지 않음), "
            "사용자가 "
            "같은 이름의 다른 빌드로 바꿀 수 있습니다. 소프트웨어 H.264·HEVC 인코딩은 그 빌드의 libx264·libx265가 "
            "맡습니다.")
             .arg(app)},
        {QStringLiteral("FFmpeg (Qt Multimedia)"),
         ffmpeg,
         tr("LGPL v2.1 이상"),
         {QStringLiteral(":/licenses/LGPL-2.1.txt")},
         tr("Qt Multimedia의 FFmpeg 백엔드로 미디어 파일 디코드·MP4 녹화")},
        {QStringLiteral("LAME"),
         orText(media::lame::version(), QStringLiteral("3.100")),
         tr("LGPL v2 이상"),
         {QStringLiteral(":/licenses/LAME-COPYING.txt")},
         tr("MP3 녹화: 녹화할 때 불러오는 %1(운영체제의 LAME 패키지)이며, 사용자가 같은 이름의 다른 빌드로 바꿀 수 "
            "있습니다. 소스: LAME 프로젝트의 소스 배포판.")
             .arg(media::lame::libraryFileName())},
        {QStringLiteral("SRT (libsrt)"),
         QStringLiteral("1.5.7"),
         QStringLiteral("MPL 2.0"),
         {QStringLiteral(":/licenses/MPL-2.0.txt")},
         tr("SRT 송출과 입력: FFmpeg(libavformat)이 쓰는 SRT 라이브러리. 소스: SRT Alliance의 소스 배포판.")},
        {QStringLiteral("Mbed TLS"),
         QStringLiteral("3.6.7"),
         QStringLiteral("Apache 2.0"),
         {QStringLiteral(":/licenses/MbedTLS-LICENSE.txt")},
         tr("SRT 암호화: FFmpeg(libavformat)의 SRT 빌드가 쓰는 암호 라이브러리. 소스: Mbed TLS 프로젝트의 소스 "
            "배포판.")},
        {QStringLiteral("V4L2 · PulseAudio"),
         tr("운영체제"),
         tr("Linux 구성요소"),
         {},
         tr("Linux에서 카메라(V4L2)와 마이크·소리(PulseAudio) (%1에 동봉하지 않음)").arg(app)},
        {QStringLiteral("speexdsp"),
         orText(QStringLiteral(ZEVO_SPEEXDSP_VERSION), tr("운영체제")),
         QStringLiteral("BSD 3-Clause"),
         {QStringLiteral(":/licenses/speexdsp-COPYING.txt")},
         tr("AI 오디오 믹스의 말소리 감지(Xiph.Org), 이 컴퓨터 안에서만 동작합니다. 소스: 운영체제의 speexdsp "
            "패키지.")},
        {QStringLiteral("Noto Sans KR"),
         QStringLiteral("2.004"),
         QStringLiteral("SIL Open Font License 1.1"),
         {QStringLiteral(":/fonts/NotoSansKR-OFL.txt")},
         tr("한글과 라틴 문자의 화면 글꼴")},
        {QStringLiteral("MET Norway Locationforecast"),
         QStringLiteral("2.0"),
         QStringLiteral("CC BY 4.0 · NLOD 2.0"),
         {},
         tr("뉴스 바 티커의 자동 날씨 자료(노르웨이 기상청). 뉴스 바가 날씨 선택 'MET Norway 자동'을 쓸 때만 받습니다. "
            "표시 의무: \"Weather data: MET Norway\"")},
        {tr("기상청 단기예보 조회서비스"),
         QStringLiteral("2.0"),
         tr("공공누리 제1유형 (출처표시)"),
         {},
         tr("뉴스 바 티커의 국내 날씨 자료(공공데이터포털). 제품의 자체 서비스를 거쳐 받습니다. 상업적 이용 가능. "
            "표시 의무: \"자료: 기상청\"")},
        {QStringLiteral("ONNX Runtime"),
         orText(onnxRuntime, tr("불러오지 않음")),
         QStringLiteral("MIT"),
         {QStringLiteral(":/licenses/ONNXRuntime-LICENSE.txt"),
          QStringLiteral(":/licenses/ONNXRuntime-ThirdPartyNotices.txt")},
         tr("AI 비전의 로컬 추론: 실행할 때 불러오는 ONNX Runtime 동적 라이브러리(CPU). 소스: Microsoft의 소스 "
            "배포판.")},
        {QStringLiteral("YOLOX-Nano"),
         QStringLiteral("0.1.1rc0"),
         QStringLiteral("Apache 2.0"),
         {QStringLiteral(":/licenses/YOLOX-LICENSE.txt")},
         tr("AI 비전: 사람 찾기 모델 (Megvii, %1 안에 그대로 포함). SHA-256 %2. 출처: %3")
             .arg(app, person.sha256, person.source)},
        {QStringLiteral("YuNet"),
         QStringLiteral("2026may"),
         QStringLiteral("MIT"),
         {QStringLiteral(":/licenses/YuNet-LICENSE.txt")},
         tr("AI 비전: 얼굴과 눈·코·입 위치를 찾는 모델 (OpenCV Zoo). SHA-256 %1. 출처: %2")
             .arg(face.sha256, face.source)},
        {QStringLiteral("QR Code generator"),
         QStringLiteral("1.8.0"),
         QStringLiteral("MIT"),
         {QStringLiteral(":/licenses/qrcodegen-LICENSE.txt")},
         tr("원격 카메라·화면 링크의 QR 코드. 소스: Project Nayuki의 소스 배포판(운영체제의 qrcodegen 패키지).")},
        {QStringLiteral("Open Media Transport (VMX)"),
         QStringLiteral("31724bb"),
         QStringLiteral("MIT"),
         {QStringLiteral(":/licenses/OMT-LICENSE.txt")},
         tr("OMT 입력: VMX 코덱(libvmx)과 참조 라이브러리 libomtnet을 따라 작성한 OMT 프로토콜 구현")},
    };
    // Appended last, so the 16 rows before it keep the indexes 0 to 15 with and without NDI.
    if (withNdi) {
        // This path is listed only if the resource exists. The other rows name their files
        // unchecked, and a missing one shows up as a message in the notices.
        const QString licences = QStringLiteral(":/licenses/NDI-Licenses.txt");
        table.append({QStringLiteral("NDI®"), QStringLiteral("6"), tr("NDI SDK 라이선스 (Vizrt NDI AB)"),
                      QFile::exists(licences) ? QStringList{licences} : QStringList(),
                      tr("NDI 입력: 실행할 때 불러오는 NDI 런타임(시스템 라이브러리 폴더의 %1)이며, 런타임 자체의 "
                         "라이선스 고지를 따릅니다. NDI SDK 라이선스와 NDI 웹 주소: %2")
                              .arg(ndi::runtime::libraryFileName(), ndi::linkHtml())
                          + QStringLiteral("<br>") + ndi::trademarkNotice().toHtmlEscaped()});
    }
    return table;
}

// Returns an empty string both for a file that cannot be opened and for an empty one;
// showComponent() reports either as not found.
QString AboutSettingsPage::licenceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The member widgets are created without a parent. They get one, and with it an owner, when the
// layouts they are added to are installed on the page, which the scroll area takes over at the
// end.
AboutSettingsPage::AboutSettingsPage(QWidget* parent)
    : QScrollArea(parent)
    , list_(new QListWidget)
    , role_(new QLabel)
    , notices_(new QPlainTextEdit)
    , updateBox_(new update::AboutUpdateBox)
{
    // Lets the page follow the width of the viewport. With the horizontal scroll bar switched off,
    // a page of fixed width would be cut off and the long labels would not wrap to fit.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 18, 24, 18);

    const QString app = appName();
    // The label is rich text because of the bold tag, so name and version are escaped before they
    // go in.
    auto* title
        = new QLabel(QStringLiteral("<b>%1 %2</b>").arg(app.toHtmlEscaped(), Settings::appVersion().toHtmlEscaped()));
    title->setStyleSheet(QStringLiteral("font-size: 16px;"));
    layout->addWidget(title);
    auto* facts = new QFormLayout;
    facts->addRow(tr("에디션:"), new QLabel(app));
    facts->addRow(tr("최대 해상도:"), new QLabel(QStringLiteral("7680x4320")));
    facts->addRow(tr("입력:"), new QLabel(tr("제한 없음")));
    layout->addLayout(facts);

    layout->addSpacing(6);
    layout->addWidget(new QLabel(tr("<b>업데이트</b>")));
    layout->addWidget(updateBox_);
    // Leaves out the heading together with the box, so no empty section remains.
    if (FileAssociationBox::wanted()) {
        layout->addSpacing(6);
        layout->addWidget(new QLabel(tr("<b>파일 연결</b>")));
        layout->addWidget(new FileAssociationBox);
    }

    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("<b>사용한 오픈 소스 구성요소</b>")));
    auto* row = new QHBoxLayout;
    list_->setFixedWidth(250);
    list_->setMinimumHeight(150);
    // Adds one item per table row in table order, which makes the list's row number the index for
    // showComponent().
    for (const Component& component : components())
        list_->addItem(QStringLiteral("%1 %2 — %3").arg(component.name, component.version, component.licence));
    row->addWidget(list_);
    auto* details = new QVBoxLayout;
    role_->setWordWrap(true);
    // Setting the flags replaces the label's defaults, so link clicks have to be named again next
    // to text selection. setOpenExternalLinks() then opens them in the browser.
    role_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    role_->setOpenExternalLinks(true);
    details->addWidget(role_);
    notices_->setReadOnly(true);
    notices_->setMinimumHeight(170);
    // Licence texts come with their own line breaks and indents; without wrapping and in a
    // monospace font they keep that layout.
    notices_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono;
    mono.setFamilies(fonts::monospaceFamilies(QStringLiteral("Menlo")));
    mono.setPointSize(10);
    notices_->setFont(mono);
    details->addWidget(notices_, 1);
    row->addLayout(details, 1);
    layout->addLayout(row, 1);

    auto* note
        = new QLabel(tr("%1은 독립된 프로그램이며, LGPL 라이브러리는 동적으로 연결되어 있어 사용자가 같은 이름의 "
                        "호환 빌드로 바꿀 수 있습니다.")
                         .arg(app));
    note->setWordWrap(true);
    layout->addWidget(note);
    // The same condition as for the NDI row in components(), so the notice at the foot of the page
    // and the row appear together.
    if (ndi::builtWithSdk()) {
        auto* trademark = new QLabel(ndi::trademarkNotice().toHtmlEscaped() + QLatin1Char(' ') + ndi::linkHtml());
        trademark->setObjectName(QStringLiteral("ndiTrademark"));
        trademark->setWordWrap(true);
        // Set explicitly so that the text is not left to Qt's guess: the notice is escaped plain
        // text, while linkHtml() has to act as markup.
        trademark->setTextFormat(Qt::RichText);
        trademark->setOpenExternalLinks(true);
        layout->addWidget(trademark);
    }
    // The layout is already set on the page here. Qt requires that order: if the layout comes
    // after setWidget(), the page does not become visible.
    setWidget(page);

    // Connected before the first row is selected, so that setCurrentRow(0) runs showComponent()
    // and fills the details. The other way round they would stay blank until the user picks
    // another row.
    connect(list_, &QListWidget::currentRowChanged, this, &AboutSettingsPage::showComponent);
    list_->setCurrentRow(0);
}

// Replaces both the role text and the notices for the selected row.
void AboutSettingsPage::showComponent(int row)
{
    const QList<Component> table = components();
    // QListWidget reports row -1 when no item is current; the old text then stays.
    if (row < 0 || row >= table.size())
        return;
    // Refers into the local table, so it is valid only until this function returns.
    const Component& component = table.at(row);
    role_->setText(component.role);
    // Has to set a text of its own before returning, or the notices of the row selected before
    // would remain.
    if (component.noticeFiles.isEmpty()) {
        notices_->setPlainText(tr("운영체제 구성요소: 별도 라이선스 파일 없음"));
        return;
    }
    // Joins the files with a dashed line between them, so the Qt row shows the LGPL and then the
    // GPL. A file that cannot be read puts a line with its path in its place, and the others still
    // appear.
    QStringList texts;
    for (const QString& path : component.noticeFiles) {
        const QString text = licenceText(path);
        texts << (text.isEmpty() ? tr("(라이선스 파일을 찾을 수 없음: %1)").arg(path) : text);
    }
    notices_->setPlainText(texts.join(QStringLiteral("\n\n----------\n\n")));
}

// Hands the callback on to the update box by move; the page keeps no copy.
void AboutSettingsPage::setLiveCheck(std::function<QString()> check)
{
    updateBox_->setLiveCheck(std::move(check));
}

// Reads only what the update box shows; the rest of the page does not depend on the settings.
void AboutSettingsPage::load(const Settings& settings)
{
    updateBox_->load(settings);
}

// The counterpart of load(): the update box writes its values back into settings.
void AboutSettingsPage::apply(Settings& settings) const
{
    updateBox_->apply(settings);
}

// Copies the whole update group between two Settings objects without touching the widgets, so
// values that are still being edited in the box are not included.
void AboutSettingsPage::carry(const Settings& from, Settings& to)
{
    to.update = from.update;
}

// Counts the items in the list and not the table, so it tells what the page really shows.
int AboutSettingsPage::componentCount() const
{
    return list_->count();
}

// The notices as they stand for the current row, including the messages for missing files.
QString AboutSettingsPage::shownText() const
{
    return notices_->toPlainText();
}

} // namespace tolv::ui

#include "moc_aboutpage.cpp"
