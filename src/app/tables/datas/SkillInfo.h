// An equipment skill row: what the info cards show and the parameters the battle acts on.
#pragma once
#include <optional>
#include <string>

struct SkillInfo {
    int id = 0;
    std::string skillName;
    int skillLevel = 1;
    std::string description;
    double parameter1 = 0;
    std::optional<double> parameter2;
};
