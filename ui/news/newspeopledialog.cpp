#include "ui/news/newspeopledialog.h"

namespace tolv::ui {

QWidget* NewsPeopleDialog::open(Engine&, QWidget*)
{
    return nullptr;
}

} // namespace tolv::ui
