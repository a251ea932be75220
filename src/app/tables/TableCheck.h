// Collects design-table errors found at load: each names the table, the row and the rule it breaks.
#pragma once
#include <string>
#include <vector>

struct TableError {
    std::string table; // e.g. "GameList"
    std::string row;   // the row's key as text, e.g. "24" or "3/2" for a nested row
    std::string rule;  // what is wrong, in words
};

class TableErrors {
  public:
    void add(std::string table, std::string row, std::string rule) {
        errors_.push_back({std::move(table), std::move(row), std::move(rule)});
    }
    bool empty() const { return errors_.empty(); }
    const std::vector<TableError>& all() const { return errors_; }
    // "GameList row 24: boss must be the first entry of the last wave", one line each.
    std::string text() const {
        std::string out;
        for (const auto& e : errors_)
            out += e.table + " row " + e.row + ": " + e.rule + "\n";
        return out;
    }

  private:
    std::vector<TableError> errors_;
};
