#pragma once
// What the window tests do with a modal window they open (a question, a
// warning, a file dialog, an editor): answer it once the event loop has
// shown it.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tolv::ui::probes {

// Runs answer on the next modal window that opens (other than after, the
// one already open) once the event loop gets to it.
inline void onNextModal(std::function<void(QWidget*)> answer, QWidget* after = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, after] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == after)
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

} // namespace tolv::ui::probes
