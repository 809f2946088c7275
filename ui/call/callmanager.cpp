// The call manager window (one card per call input, the guest server's
// state, the chat with every guest), its toggle and callui::install.
#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "call/callwindows.h"
#include "call/joincodewindows.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "ui/call/callui.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

namespace tolv::ui {

namespace {

// CallCard and CallManagerWindow both translate through this one context, so the card's strings
// are looked up under the window's name.
QString trc(const char* text)
{
    return QCoreApplication::translate("tolv::ui::CallManagerWindow", text);
}

// The engine of the installed main window; cleared when it goes, so a form
// made after a start-up has shut down never reads a deleted engine.
QPointer<Engine> gEngine;
// 0 name and password, 1 name and input title, 2 name only; kept for the run.
int gCardDisplayMode = 0;

// Shows one call input. The card keeps the input's key rather than a pointer and looks the input
// up at each paint, so it follows state changes with a plain update(). Its height and the join
// code box are fixed in the constructor, so a change of call mode shows fully only once
// CallManagerWindow::rebuild has made a new card.
class CallCard final : public QFrame {
public:
    CallCard(Engine& engine, const QUuid& key, std::function<void()> repaintAll, QWidget* parent)
        : QFrame(parent)
        , engine_(engine)
        , key_(key)
        , repaintAll_(std::move(repaintAll))
    {
        const InputItem* input = engine.input(key);
        // A false mode means guests join this side; a true mode means this side connects to an
        // address. A key the engine does not know gives the small card without a box.
        const bool hosted = input && !input->call.mode;
        setFixedSize(230, hosted ? 168 : 112);
        setCursor(Qt::PointingHandCursor);
        setToolTip(trc("누르면 표시를 바꿉니다: 이름 + 비밀번호 / 이름 + 입력 제목 / 이름"));
        if (hosted) {
            // The join code box below the text.
            auto* layout = new QVBoxLayout(this);
            // The lowest text row ends at 103, so a top margin of 106 keeps the box clear of the
            // painted text and leaves it 168 - 106 = 62 pixels.
            layout->setContentsMargins(0, 106, 0, 0);
            if (auto* joinCodes = windowService<call::JoinCodeWindows>()) {
                QWidget* box = joinCodes->createBox(engine, key, this, true);
                // A child widget inherits its parent's cursor, so without this the box would show
                // the card's pointing hand.
                box->setCursor(Qt::ArrowCursor);
                layout->addWidget(box);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const InputItem* input = engine_.input(key_);
        // The input can be gone while its card still exists; the card then paints nothing until
        // the next rebuild deletes it.
        if (!input)
            return;
        const CallRuntime& run = input->call.runtime;
        // Grey stays for the states the switch does not name.
        QColor face(QStringLiteral("#555c64"));
        switch (run.state) {
        case CallState::Disconnected:
        case CallState::Error:
            face = QColor(QStringLiteral("#b8332f"));
            break;
        case CallState::Connecting:
            face = QColor(QStringLiteral("#2f6fc0"));
            break;
        case CallState::Connected:
            // Only Amber and Red change the colour of a connected call; another quality value
            // counts as good and paints green.
            face = run.quality == CallQuality::Amber ? QColor(QStringLiteral("#c98a1e"))
                : run.quality == CallQuality::Red    ? QColor(QStringLiteral("#b8332f"))
                                                     : QColor(QStringLiteral("#1f8f4a"));
            break;
        default:
            break;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        // The one-pixel inset leaves room for the antialiased edge: a 230 by 168 card is filled
        // over 228 by 166.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        p.setPen(Qt::white);
        const bool connected = run.state == CallState::Connected;
        const bool connectMode = input->call.mode;
        // Draws one line of text between two pixel rows, both included: 6 to 27 is 22 pixels high.
        // Rows are absolute, so an empty text leaves its row blank and moves nothing below it.
        auto band = [&](int first, int last, const QFont& font, const QString& text) {
            if (text.isEmpty())
                return;
            p.setFont(font);
            p.drawText(QRect(10, first, width() - 20, last - first + 1), Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        QString name = run.guest;
        if (name.isEmpty())
            name = connectMode ? trc("(연결 안 됨)") : trc("(대기 중)");
        // The number is filled in before the name, so a percent sign in a guest's name is not
        // taken for a placeholder.
        band(6, 27, theme::uiFont(14, true), QStringLiteral("%1. %2").arg(engine_.numberOf(key_)).arg(name));
        // Display mode 2 matches neither branch and leaves this empty, which band skips. In mode 0
        // a connecting input shows the address it calls, since the password belongs to the hosting
        // side.
        QString second;
        if (gCardDisplayMode == 0)
            second = connectMode ? input->call.connectAddress : trc("비밀번호 %1").arg(input->call.password);
        else if (gCardDisplayMode == 1)
            second = input->title;
        band(28, 45, theme::uiFont(12), second);
        const QFont small = theme::uiFont(11);
        if (connected) {
            band(50, 67, small, run.video);
            band(68, 85, small, run.audio);
            // The route line appears only once a route is known. Just the value "relay" is
            // labelled as relayed; other values read as direct.
            if (!run.route.isEmpty())
                band(86, 103, small,
                     trc("경로 %1 · 왕복 %2 ms")
                         .arg(run.route == QLatin1String("relay") ? trc("중계") : trc("직접"))
                         .arg(run.rttMs));
        } else {
            // Without a connection the first small row carries the status text, or the plain name
            // of the state when there is none.
            band(50, 67, small, run.statusText.isEmpty() ? call::stateName(run.state) : run.statusText);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The mode is shared by the cards, so one click steps them together: 0, 1, 2, then (2 + 1)
        // % 3 = 0 again. The callback repaints the other cards too, which would otherwise keep the
        // old mode on screen.
        gCardDisplayMode = (gCardDisplayMode + 1) % 3;
        if (repaintAll_)
            repaintAll_();
        event->accept();
    }

private:
    Engine& engine_;
    QUuid key_;
    std::function<void()> repaintAll_;
};

// Follows the engine and the call service through signals: inputsChanged rebuilds the cards,
// callChanged only repaints them, chatAdded appends a line and serverChanged rewrites the two
// labels. The connections use the window as context, so they end when it is deleted.
class CallManagerWindow final : public QDialog {
public:
    CallManagerWindow(Engine& engine, QWidget* parent)
        : QDialog(parent)
        , engine_(engine)
    {
        setObjectName(QStringLiteral("callManager"));
        setWindowTitle(trc("통화 관리자"));
        setModal(false);
        resize(980, 520);
        auto* layout = new QVBoxLayout(this);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(196);
        auto* container = new QWidget(scroll);
        container->setObjectName(QStringLiteral("callCards"));
        row_ = new QHBoxLayout(container);
        row_->setContentsMargins(4, 4, 4, 4);
        scroll->setWidget(container);
        layout->addWidget(scroll);
        server_ = new QLabel(this);
        server_->setObjectName(QStringLiteral("callManagerServer"));
        server_->setWordWrap(true);
        server_->setStyleSheet(QStringLiteral("color: #8d959e;"));
        layout->addWidget(server_);
        rule_ = new QLabel(this);
        rule_->setObjectName(QStringLiteral("callManagerCodeRule"));
        rule_->setWordWrap(true);
        layout->addWidget(rule_);
        auto* chatHeading = new QLabel(trc("채팅 (연결된 모든 게스트에게 보입니다)"), this);
        chatHeading->setFont(theme::uiFont(12, true));
        layout->addWidget(chatHeading);
        chat_ = new QListWidget(this);
        chat_->setObjectName(QStringLiteral("callChat"));
        // Every line is one line of one font: the list lays out from the
        // first item's size instead of measuring each.
        chat_->setUniformItemSizes(true);
        layout->addWidget(chat_, 1);
        auto* sendRow = new QHBoxLayout;
        message_ = new QLineEdit(this);
        message_->setObjectName(QStringLiteral("callMessage"));
        message_->setPlaceholderText(trc("메시지"));
        message_->setMaxLength(2000);
        sendRow->addWidget(message_, 1);
        auto* send = new QPushButton(trc("보내기"), this);
        // A push button in a dialog is auto-default, so Enter in the field would click it as well
        // as emit returnPressed, and sendChat would run twice.
        send->setAutoDefault(false);
        sendRow->addWidget(send);
        layout->addLayout(sendRow);

        connect(send, &QPushButton::clicked, this, [this] { sendChat(); });
        connect(message_, &QLineEdit::returnPressed, this, [this] { sendChat(); });
        connect(&engine_, &Engine::inputsChanged, this, [this] { rebuild(); });
        // Without a call service the window still opens: the cards follow the engine, the chat
        // stays empty and refreshServer reports that there is no server.
        if (call::CallService* service = call::CallService::instance()) {
            connect(service, &call::CallService::callChanged, this, [this] { repaintCards(); });
            connect(service, &call::CallService::chatAdded, this,
                    [this](const call::ChatLine& line) { appendChat(line); });
            connect(service, &call::CallService::serverChanged, this, [this] { refreshServer(); });
            const QList<call::ChatLine>& history = service->chatHistory();
            // Starts at the oldest line that will be kept. With 30 lines more than kMaxChatLines,
            // i begins at 30, so no item is made just to be trimmed again.
            for (qsizetype i = qMax<qsizetype>(0, history.size() - call::CallService::kMaxChatLines);
                 i < history.size(); ++i)
                appendChat(history.at(i));
        }
        // The signals report only later changes, so the present state is filled in once by hand.
        rebuild();
        refreshServer();
    }

private:
    void rebuild()
    {
        // The list is emptied before the widgets go, so repaintCards can never reach a deleted
        // card.
        cards_.clear();
        // takeAt returns null once the row is empty, which ends the loop. A layout item does not
        // own its widget, so both are deleted; for the trailing stretch widget() is null and that
        // delete does nothing.
        while (QLayoutItem* item = row_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const InputItem& input : engine_.state().inputs) {
            // Inputs with a remote source share the video-call type but are not calls with a guest
            // of their own here, so they get no card.
            if (input.type != InputType::VideoCall || !input.call.remote.isEmpty())
                continue;
            auto* card = new CallCard(
                engine_, input.key, [this] { repaintCards(); }, row_->parentWidget());
            row_->addWidget(card);
            cards_ << card;
        }
        if (cards_.isEmpty()) {
            // The add-input picker's name of the video-call type.
            const QString type = QCoreApplication::translate("tolv::ui::InputSelectDialog", "%1 영상 통화")
                                     .arg(QCoreApplication::applicationName());
            auto* placeholder = new QLabel(trc("영상 통화 입력이 없습니다. 입력 추가 > %1(으)로 만드세요.").arg(type),
                                           row_->parentWidget());
            placeholder->setObjectName(QStringLiteral("callPlaceholder"));
            row_->addWidget(placeholder);
        }
        // The stretch takes the spare width and keeps the cards at the left. It goes with the
        // other items at the next rebuild.
        row_->addStretch(1);
    }

    void repaintCards()
    {
        // update() only schedules a paint, so several callChanged signals in a row can merge into
        // one repaint.
        for (CallCard* card : std::as_const(cards_))
            card->update();
    }

    void refreshServer()
    {
        const call::CallService* service = call::CallService::instance();
        server_->setText(service ? trc("통화 서버: %1").arg(service->serverStatus()) : trc("통화 서버 없음"));
        if (service && service->relayMode())
            rule_->setText(trc("식별 코드: %1").arg(service->joinCodeRule()));
        else
            rule_->setText(trc("식별 코드는 설정 > 영상 통화에서 중계 서버를 쓸 때 나옵니다. 지금은 링크와 비밀번호로 "
                               "참가합니다."));
        rule_->setVisible(!rule_->text().isEmpty());
    }

    void appendChat(const call::ChatLine& line)
    {
        QString who;
        // A notice has no speaker. A chat line without a sender is shown under the application's
        // name.
        if (!line.notice)
            who = (line.sender.isEmpty() ? QCoreApplication::applicationName() : line.sender) + QStringLiteral(": ");
        // Passing chat_ as parent appends the item at once. The three-text form of arg fills the
        // placeholders in one pass, so "%1" typed in a message stays as typed.
        auto* item = new QListWidgetItem(
            QStringLiteral("[%1] %2%3").arg(line.time.toString(QStringLiteral("HH:mm")), who, line.text), chat_);
        if (line.notice)
            item->setForeground(theme::palette().textDim);
        // The list keeps the last lines the service keeps.
        while (chat_->count() > call::CallService::kMaxChatLines)
            delete chat_->takeItem(0);
        // Scrolling lays the list out: once for all the lines of one pass
        // of the event loop, not once a line.
        if (!scrollPending_) {
            scrollPending_ = true;
            QTimer::singleShot(0, chat_, [this] {
                scrollPending_ = false;
                chat_->scrollToBottom();
            });
        }
    }

    void sendChat()
    {
        const QString text = message_->text().trimmed();
        if (text.isEmpty())
            return;
        // The input name is empty because the chat goes to the guests of every call. The field is
        // cleared only on success; after a failure the text stays for another try and the reason
        // pops up at the field.
        const FunctionResult result = callFunction(engine_, QStringLiteral("VideoCallSendChat"), QString(), text);
        if (result.ok)
            message_->clear();
        else
            QToolTip::showText(message_->mapToGlobal(QPoint(0, 0)), result.message, message_);
    }

    Engine& engine_;
    QHBoxLayout* row_ = nullptr;
    // Borrowed pointers: the card container owns the widgets, and rebuild renews this list
    // together with them.
    QList<CallCard*> cards_;
    QLabel* server_ = nullptr;
    QLabel* rule_ = nullptr;
    QListWidget* chat_ = nullptr;
    QLineEdit* message_ = nullptr;
    bool scrollPending_ = false;
};

// The window toggleCallManager made. The pointer turns null by itself when the window is deleted.
QPointer<CallManagerWindow> gWindow;

} // namespace

// Makes a separate window that is not recorded in gWindow and does not delete itself on close; the
// caller or the parent disposes of it.
QDialog* callui::makeCallManager(Engine& engine, QWidget* parent)
{
    return new CallManagerWindow(engine, parent);
}

// Null when toggleCallManager has no window alive; a window from makeCallManager is not found
// here.
QDialog* callui::openCallManager()
{
    return gWindow.data();
}

// Ties the call windows to one main window. Installing again replaces the remembered engine and
// remote menu.
void callui::install(QWidget* window, PanelContext& context)
{
    Engine& engine = context.engine();
    gEngine = &engine;
    setRemoteMenu(context.service<RemoteInputMenu>());
    // The window is the connection's context, so the toggle stops working when it is deleted and
    // the captured pointer is not used after that.
    QObject::connect(&engine, &Engine::callManagerToggleRequested, window,
                     [window, &engine] { toggleCallManager(window, engine); });
}

Engine* callui::installedEngine()
{
    return gEngine.data();
}

void callui::toggleCallManager(QWidget* parent, Engine& engine)
{
    if (gWindow && gWindow->isVisible()) {
        gWindow->close();
        return;
    }
    if (!gWindow) {
        gWindow = new CallManagerWindow(engine, parent);
        // Closing deletes the window, so the next one is built afresh from the engine's inputs and
        // the service's chat history.
        gWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    showActive(gWindow);
}

} // namespace tolv::ui
