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

// What `saved` holds that the game does not know: the keys it never writes, at every depth of the
// objects it writes, and by position in `levels`. In the depot's maps the entries are items, never
// unknown keys, but an unknown key inside an item is one. Empty when there is nothing.
nlohmann::json unknownKeys(const nlohmann::json& saved);
// Puts such keys back into a newly encoded record, where their place still exists (a sold item's keys go
// with it).
void addUnknownKeys(nlohmann::json& encoded, const nlohmann::json& unknown);
