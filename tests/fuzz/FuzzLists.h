// Program-side values the fuzz inputs choose from, shared by the targets and the seed writer so that a
// seed's parameter bytes mean to both what they mean to the other.
#pragma once

#include <span>
#include <vector>

// The codes a list row can hold on a model class: those with a list name, with every element part
// the class has on classes 3-4.
std::vector<int> FuzzRowCodes(int modelClass);

// The numeric item list the program builds for those rows (index 0 the count), at the list's size.
std::vector<int> FuzzNumericItemList(int modelClass, bool measuring, bool thdGraph,
                                     std::span<const int> rows);
