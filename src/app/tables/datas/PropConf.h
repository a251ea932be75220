// The item table: advance materials (ItemId 1-15), strengthen resources (16-30), bomb (100), shield (101).
#pragma once
#include <map>
#include <optional>
#include <string>

struct PropRow {
    int id = 0;
    std::string name;
    std::optional<int> type; // picture index 1..3; the bomb and shield rows have none
    int quality = 0;
    std::optional<int> experience; // what a resource gives when fed
    std::optional<int> sell;       // diamonds paid for a resource by the depot
    std::optional<int> pay;        // nothing reads it
    std::string describe;
};

extern const std::map<int, PropRow> PropConf;
