// Inside the player-record module: the one record object, and the load step run on first use.
#pragma once
#include "UserRecord.h"

namespace dataUser::detail {

// The record object without triggering the load step (the load step itself fills it).
UserData& record();
// Runs the load step unless it has run.
void ensureLoaded();
// The record a load starts from: every field at its default, the four starting items equipped.
UserData makeTemplate();

} // namespace dataUser::detail
