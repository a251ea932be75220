// The save file's JSON form of the player record, and its tolerant reading: a damaged field falls back to
// the record it is read into, and every repair is named.
#pragma once
#include "UserRecord.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

nlohmann::json encodeUserData(const UserData& record);

// Merges `saved` field by field over `record` (the template). Missing fields and fields of a wrong type
// keep the template's value; items without a catalogue row are dropped; levels stop at their first gap.
// Each repair adds a line to `repairs`. `saved` must be a JSON object.
void mergeUserData(const nlohmann::json& saved, UserData& record, std::vector<std::string>& repairs);
