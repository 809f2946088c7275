#pragma once
// The functions that work the file list of video list, photos and
// presentation inputs. So far ListAdd: the Value names a file (a relative
// path is taken in the documents folder) that must be a regular file ("File
// not found: %1"); a video list gets the files a playlist names (or the
// file itself), a photos or presentation input the file itself, each with a
// switch that is on. The current item, the highlight and the play state
// stay.
//
// withList finds the list input a call aims at: its Input resolved as every
// function does; an empty Input means the first video list of the input
// list, else the preview input. An input of another kind answers "Input %1
// is not a List, Photos or PowerPoint input.". The action runs on the item,
// and its success marks the inputs changed; a failed action changes nothing.
//
// Threads: GUI thread only, like the engine.

#include "engine/model/functioncall.h"

#include <functional>

namespace tolv {

class AreaContext;
class FunctionTable;
struct InputItem;

namespace extras {

FunctionResult withList(AreaContext& context, const FunctionCall& call,
                        const std::function<FunctionResult(InputItem&)>& action);
void registerListFunctions(FunctionTable& table, AreaContext& context);

} // namespace extras
} // namespace tolv
