// Changes that grant something and take (or pay) currencies in one step, saved so that a crash at any
// moment leaves the player either before the change or after it: never charged without the item.
#pragma once
#include "UserRecord.h"
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

// A user-settings value that a trade sets together with the currencies (the first-draw flag, the
// tutorial's step).
struct TradeSetting {
    std::string key;
    std::variant<bool, int> value;
};

namespace dataUser {

// Runs `change` on the record (grants through the gift_ operations, everything else through the
// fields; nothing inside it may save), then saves: first the save file, which carries the change and
// the trade's settings values, then the settings. False (after a console line) when the save file
// could not be written: the whole record is then put back as it was, in the same objects, and nothing
// is granted or charged.
bool trade(const std::function<void(UserData&)>& change, const std::vector<TradeSetting>& settings = {});

} // namespace dataUser

// The journal that links the two files; used by the save functions only.
namespace tradeJournal {

// The settings key that holds the number of the last trade the settings have taken.
inline constexpr const char* SETTINGS_KEY = "TradeSeq";
// The save file's field with the last trade: {"seq": n, "settings": {key: value, ...}}.
inline constexpr const char* FILE_FIELD = "trade";

// Trade numbers run from 1 to SEQ_SPAN and then start at 1 again (0 is "no trade yet").
inline constexpr int SEQ_SPAN = 1 << 30;
// The number after `seq`.
int nextSeq(int seq);
// Whether trade number `a` is later than `b`, judged on the circle of numbers, so that the count never
// runs out: a number stuck at a limit would stop recovery for good.
bool isLater(int a, int b);

// Forgets the journal (a new load of the record).
void reset();
// Adds the last trade to the save file's JSON.
void stamp(nlohmann::json& saveFile);
// Reads the last trade from a save file just read and, when the settings have not taken it (a crash
// between the two writes), writes its values into the settings now.
void recover(const nlohmann::json& saveFile);
// The trade number the settings are to hold; saveData writes it with every flush, so a later
// settings write of the same run also takes the trade.
int seq();

} // namespace tradeJournal
