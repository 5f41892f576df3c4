// The instrument's display pages offered per model class and edition: the names of
// the display page combo, the keyword sent for each and the reply the instrument
// gives for it.
#pragma once

#include <span>
#include <string_view>

#include <QStringList>

// Names of the display page combo: seven on class 1, nineteen on classes 2-4
// (entries 4 and 5 differ on classes 3-4; the E edition lacks four pages).
QStringList DisplayPageNames(int modelClass, bool eEdition);
// The same names as the words the configuration files write for the combo's entries.
std::span<const std::string_view> DisplayPageWords(int modelClass, bool eEdition);

// The keyword of the combo entry at `index` ("SETU", "EXT_RANGE_CONFIG"), and the reply
// that confirms it: the keyword, except "SETUP", "SETUP1", "OPTION_D/A" and "V_I_P_GRAPH".
// Empty for an index the combo does not have. `eEdition` counts on class 2 only.
std::string_view DisplayPageKeyword(int modelClass, bool eEdition, int index);
std::string_view DisplayPageReply(int modelClass, bool eEdition, int index);
