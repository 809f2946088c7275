#include "ui/news/newsgraphicswindow.h"

namespace tolv::ui {

QWidget* NewsGraphicsWindow::open(Engine&, QWidget*)
{
    return nullptr;
}

} // namespace tolv::ui
