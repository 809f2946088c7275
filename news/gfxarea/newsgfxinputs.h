#pragma once
// What quote card and news bar inputs put into their input's news JSON: the
// settings under "newsBar" or "quote" (by the input's type) in the input's
// "newsGraphics" preset element; reading it never fails: a bad object leaves
// the input as it was, and a quote's "imageFile" reads no file. What they
// put on air (addNewsBarClaims, addQuoteClaims) is the coordinator's
// (news/core/coordinator.h).
//
// Threads: pure functions; any thread.

#include <QJsonObject>

namespace tolv {

struct InputItem;

namespace news {

// Adds (or replaces) "newsBar" or "quote" with the input's settings.
void addInputGraphicsJson(const InputItem& input, QJsonObject& json);
// Reads "newsBar" or "quote" back over the defaults: on success the whole
// settings value is replaced, its runtime fields starting afresh.
void readInputGraphicsJson(const QJsonObject& json, InputItem& input);

} // namespace news
} // namespace tolv
