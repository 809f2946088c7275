#include "extras/listfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "platform/files.h"
#include "sources/inputextras.h"

#include <QFileInfo>

namespace tolv::extras {

FunctionResult withList(AreaContext& context, const FunctionCall& call,
                        const std::function<FunctionResult(InputItem&)>& action)
{
    QString error;
    QUuid key;
    if (!call.input.trimmed().isEmpty()) {
        key = context.resolveInput(call.input, &error);
    } else {
        for (const InputItem& item : context.state().inputs) {
            if (item.type == InputType::VideoList) {
                key = item.key;
                break;
            }
        }
        if (key.isNull())
            key = context.resolveInput(QStringLiteral("0"), &error);
    }
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = context.mutableInput(key);
    if (!item)
        return FunctionResult::failure(QStringLiteral("Input not found: %1").arg(call.input.trimmed()));
    if (item->type != InputType::VideoList && item->type != InputType::Photos && item->type != InputType::PowerPoint)
        return FunctionResult::failure(
            QStringLiteral("Input %1 is not a List, Photos or PowerPoint input.").arg(context.engine().numberOf(key)));
    FunctionResult result = action(*item);
    if (result.ok)
        context.inputsDirty();
    return result;
}

void registerListFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* const ctx = &context;
    table.add(FunctionGroup::InputTypes, QStringLiteral("ListAdd"), [ctx](const FunctionCall& call) {
        return withList(*ctx, call, [&call](InputItem& item) {
            const QString text = call.value.trimmed();
            const QString path = platform::files::userFilePath(text, platform::files::documentsFolder());
            if (path.isEmpty() || !QFileInfo(path).isFile())
                return FunctionResult::failure(QStringLiteral("File not found: %1").arg(text));
            const QStringList files
                = item.type == InputType::VideoList ? inputextras::expandPlaylist(path) : QStringList{path};
            for (const QString& file : files) {
                item.listItems.append(file);
                item.listEnabled.append(true);
            }
            return FunctionResult::success();
        });
    });
}

} // namespace tolv::extras
