// The 27 equipment skills, keyed by skill id.
#pragma once
#include "SkillInfo.h"
#include <map>

extern const std::map<int, SkillInfo> PSkills;
