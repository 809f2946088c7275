/*
 * Empty definitions: a call returns at once and leaves the on-air state, JSON object or input
 * untouched.
 */
#include "news/newsgfxinputs.h"

namespace tolv::news {

void addNewsBarClaims(const InputItem&, const ClaimContext&, OnAirState&) {}

void addQuoteClaims(const InputItem&, const ClaimContext&, OnAirState&) {}

void addInputGraphicsJson(const InputItem&, QJsonObject&) {}

void readInputGraphicsJson(const QJsonObject&, InputItem&) {}

} // namespace tolv::news
