// The names of system configuration files: the ending Save gives a chosen name and the
// ending Load asks of one.
#pragma once

#include <QString>

// The name Save writes: a name ending in ".txt" (case counts) gets "_SysConfig.txt" in place
// of ".txt" unless "SysConfig" stands right before it; any other name gets "_SysConfig.txt"
// after it.
QString CompleteSysConfigName(const QString& name);

// Load takes a name whose nine characters before the last four are "SysConfig" (case
// counts; the last four may be anything).
bool IsSysConfigFileName(const QString& name);
